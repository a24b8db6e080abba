// The window's stored state: what is saved, and applying what was loaded.
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "ui/conv.h"
#include "ui/page_widgets.h"
#include "ui/tab_set.h"

namespace {

// Whether a client may place its own window and is told where it is. A
// Wayland compositor does neither: it places every window itself and never
// says where. Qt 6.4 offers no capability query for it, so the platform's
// name decides (its Wayland plugins are "wayland", "wayland-egl", ...).
bool PlatformPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The screens' available areas, the primary screen's first.
std::vector<unitora::Frame> ScreenAreas() {
    std::vector<unitora::Frame> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const bool primary = screen == QGuiApplication::primaryScreen();
        areas.insert(primary ? areas.begin() : areas.end(),
                     {area.left(), area.top(), area.width(), area.height()});
    }
    return areas;
}

} // namespace

unitora::WindowState Tfrm_Converter::State() const { return StateWithFrame(CurrentFrame()); }

unitora::Frame Tfrm_Converter::CurrentFrame() const {
    if (KeepsStoredFrame()) {
        const QRect inner = geometry();
        const QPoint place = keptPlace_.value_or(inner.topLeft());
        return {place.x(), place.y(), inner.width(), inner.height()};
    }
    const QRect outer = frameGeometry();
    // Until the window is shown, the size asked for is the size it will take.
    const bool pending = !shownOnce_;
    return {outer.left(), outer.top(), pending ? pendingFrameWidth_.value_or(outer.width()) : outer.width(),
            pending ? pendingFrameHeight_.value_or(outer.height()) : outer.height()};
}

unitora::WindowState Tfrm_Converter::StateWithFrame(const unitora::Frame& frame) const {
    unitora::WindowState state;
    state.tab = TabSet1->TabIndex();
    state.frame = frame;
    state.maximized = isMaximized();
    for (std::size_t n = 0; n < Pages.size(); ++n) state.pages[n] = Pages[n].State();
    return state;
}

std::optional<std::string> Tfrm_Converter::ApplyState(const unitora::WindowState& state) {
    std::optional<std::string> error;
    if (!TabSet1->SetTabIndex(state.tab)) error = unitora::TabIndexOutOfBounds;
    if (state.maximized) {
        // The frame the window has now becomes its normal frame.
        SetMaximized(true);
    } else {
        SetFrame(state.frame);
    }
    // The conversions that the new texts set off are this caller's to answer
    // for: their errors come back here instead of to the error box.
    conversionErrors_ = &error;
    for (std::size_t n = 0; n < Pages.size(); ++n) Pages[n].Apply(state.pages[n]);
    conversionErrors_ = nullptr;
    return error;
}

bool Tfrm_Converter::KeepsStoredFrame() const { return !PlatformPlacesWindows() && !isMaximized(); }

unitora::FrameSize Tfrm_Converter::SmallestFrame() const {
    // Qt keeps a window at least as large as its layout's smallest size; the
    // frame adds what the window manager has put around it so far.
    QSize client = minimumSize();
    if (layout()) client = client.expandedTo(layout()->totalMinimumSize());
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    return {client.width() + frame.width() - inner.width(),
            client.height() + frame.height() - inner.height()};
}

void Tfrm_Converter::SetFrame(const unitora::Frame& frame) {
    // A place the window system never tells is kept as it was given, so the
    // window writes back what it read.
    if (KeepsStoredFrame()) keptPlace_ = QPoint(frame.left, frame.top);
    const unitora::Frame current = CurrentFrame();
    // The same frame changes nothing, so a window nobody has placed keeps the
    // place the window system gives it.
    if (frame == current) return;
    // Stored numbers may be anything: they are fitted to the screens before
    // Qt sees them, so a window never costs more than a screenful of pixels
    // and its title bar stays within reach.
    placed_ = unitora::PlaceFrame(frame, ScreenAreas(), SmallestFrame());
    const unitora::Frame fitted = placed_->given;
    if (KeepsStoredFrame()) {
        // Only the size is the client's to set, and it is the size it reads back.
        if (fitted.width != current.width || fitted.height != current.height)
            resize(fitted.width, fitted.height);
        return;
    }
    if (fitted.left != current.left || fitted.top != current.top) move(fitted.left, fitted.top);
    if (fitted.width == current.width && fitted.height == current.height) return;
    if (!shownOnce_) {
        if (fitted.width != current.width) pendingFrameWidth_ = fitted.width;
        if (fitted.height != current.height) pendingFrameHeight_ = fitted.height;
    }
    ResizeFrame(fitted.width, fitted.height);
}

void Tfrm_Converter::ResizeFrame(int width, int height) {
    const int frameWidth = frameGeometry().width() - geometry().width();
    const int frameHeight = frameGeometry().height() - geometry().height();
    resize(std::max(width - frameWidth, 0), std::max(height - frameHeight, 0));
}

void Tfrm_Converter::ApplyPendingFrame() {
    if (!shownOnce_ || (!pendingFrameWidth_ && !pendingFrameHeight_)) return;
    const QRect frame = frameGeometry();
    // Until the window manager has framed the window its frame is unknown.
    if (frame == geometry()) return;
    const unitora::Frame wanted{frame.left(), frame.top(), pendingFrameWidth_.value_or(frame.width()),
                                pendingFrameHeight_.value_or(frame.height())};
    pendingFrameWidth_.reset();
    pendingFrameHeight_.reset();
    if (isMaximized() || isFullScreen()) return;
    // Fitted again now that the frame's edges are known: a window held at its
    // smallest size may be taller than the size it was placed with.
    placed_ = unitora::RefitFrame(placed_.value_or(unitora::PlacedFrame{wanted, wanted}), wanted,
                                  ScreenAreas(), SmallestFrame());
    const unitora::Frame fitted = placed_->given;
    if (fitted.left != wanted.left || fitted.top != wanted.top) move(fitted.left, fitted.top);
    ResizeFrame(fitted.width, fitted.height);
}

bool Tfrm_Converter::IsMaximized() const { return isMaximized(); }

void Tfrm_Converter::SetMaximized(bool maximized) {
    setWindowState(maximized ? (windowState() | Qt::WindowMaximized)
                             : (windowState() & ~Qt::WindowMaximized));
}
