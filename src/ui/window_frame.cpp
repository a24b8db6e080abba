#include "ui/window_frame.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace unitora::ui {
namespace {

// Whether a client may place its own window and is told where it is. A
// Wayland compositor does neither: it places every window itself and never
// says where. Qt 6.4 offers no capability query for it, so the platform's
// name decides (its Wayland plugins are "wayland", "wayland-egl", ...).
bool PlatformPlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// The screens' available areas, the primary screen's first.
std::vector<Frame> ScreenAreas() {
    std::vector<Frame> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const bool primary = screen == QGuiApplication::primaryScreen();
        areas.insert(primary ? areas.begin() : areas.end(),
                     {area.left(), area.top(), area.width(), area.height()});
    }
    return areas;
}

} // namespace

WindowFrame::WindowFrame(QWidget& window) : window_(window) {}

Frame WindowFrame::Current() const {
    if (KeepsStoredFrame()) {
        const QRect inner = window_.geometry();
        const QPoint place = keptPlace_.value_or(inner.topLeft());
        return {place.x(), place.y(), inner.width(), inner.height()};
    }
    const QRect outer = window_.frameGeometry();
    // Until the window is shown, the size asked for is the size it will take.
    const bool pending = !shownOnce_;
    return {outer.left(), outer.top(), pending ? pendingWidth_.value_or(outer.width()) : outer.width(),
            pending ? pendingHeight_.value_or(outer.height()) : outer.height()};
}

void WindowFrame::Set(const Frame& frame) {
    // A place the window system never tells is kept as it was given, so the
    // window writes back what it read.
    if (KeepsStoredFrame()) keptPlace_ = QPoint(frame.left, frame.top);
    const Frame current = Current();
    if (frame == current) return;
    // Stored numbers may be anything: they are fitted to the screens before
    // Qt sees them, so a window never costs more than a screenful of pixels
    // and its title bar stays within reach.
    placed_ = PlaceFrame(frame, ScreenAreas(), SmallestFrame());
    const Frame fitted = placed_->given;
    if (KeepsStoredFrame()) {
        // Only the size is the client's to set, and it is the size it reads back.
        if (fitted.width != current.width || fitted.height != current.height)
            window_.resize(fitted.width, fitted.height);
        return;
    }
    if (fitted.left != current.left || fitted.top != current.top) window_.move(fitted.left, fitted.top);
    if (fitted.width == current.width && fitted.height == current.height) return;
    if (!shownOnce_) {
        if (fitted.width != current.width) pendingWidth_ = fitted.width;
        if (fitted.height != current.height) pendingHeight_ = fitted.height;
    }
    ResizeFrame(fitted.width, fitted.height);
}

void WindowFrame::Follow(QEvent::Type type) {
    switch (type) {
    case QEvent::Show:
        shownOnce_ = true;
        ApplyPendingFrame();
        break;
    case QEvent::Move:
    case QEvent::Resize: ApplyPendingFrame(); break;
    default: break;
    }
}

bool WindowFrame::KeepsStoredFrame() const { return !PlatformPlacesWindows() && !window_.isMaximized(); }

QSize WindowFrame::Edges() const { return window_.frameGeometry().size() - window_.geometry().size(); }

FrameSize WindowFrame::SmallestFrame() const {
    // Qt keeps a window at least as large as its layout's smallest size; the
    // frame adds what the window manager has put around it so far.
    QSize client = window_.minimumSize();
    if (window_.layout()) client = client.expandedTo(window_.layout()->totalMinimumSize());
    const QSize outer = client + Edges();
    return {outer.width(), outer.height()};
}

void WindowFrame::ResizeFrame(int width, int height) {
    const QSize edges = Edges();
    window_.resize(std::max(width - edges.width(), 0), std::max(height - edges.height(), 0));
}

void WindowFrame::ApplyPendingFrame() {
    if (!shownOnce_ || (!pendingWidth_ && !pendingHeight_)) return;
    const QRect frame = window_.frameGeometry();
    // Until the window manager has framed the window its frame is unknown.
    if (frame == window_.geometry()) return;
    const Frame wanted{frame.left(), frame.top(), pendingWidth_.value_or(frame.width()),
                       pendingHeight_.value_or(frame.height())};
    pendingWidth_.reset();
    pendingHeight_.reset();
    if (window_.isMaximized() || window_.isFullScreen()) return;
    // Fitted again now that the frame's edges are known: a window held at its
    // smallest size may be taller than the size it was placed with.
    placed_ =
        RefitFrame(placed_.value_or(PlacedFrame{wanted, wanted}), wanted, ScreenAreas(), SmallestFrame());
    const Frame fitted = placed_->given;
    if (fitted.left != wanted.left || fitted.top != wanted.top) window_.move(fitted.left, fitted.top);
    ResizeFrame(fitted.width, fitted.height);
}

} // namespace unitora::ui
