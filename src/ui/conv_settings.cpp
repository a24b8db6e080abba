// The window's stored state: what is saved, and applying what was loaded.
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <vector>

#include "ui/conv.h"
#include "ui/page_widgets.h"
#include "ui/tab_set.h"

namespace {

bool CompositorPlacesWindows() {
    // A Wayland client cannot place its own window.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

unitora::WindowState Tfrm_Converter::State() const {
    unitora::WindowState state;
    state.tab = TabSet1->TabIndex();
    state.top = FrameTop();
    state.left = FrameLeft();
    state.width = FrameWidth();
    state.height = FrameHeight();
    state.maximized = isMaximized();
    for (std::size_t n = 0; n < Pages.size(); ++n) {
        const Page& page = Pages[n];
        state.pages[n] = {page.lst_In->SelectedIndex(), page.lst_Out->SelectedIndex(),
                          page.txt_In->text().toStdString()};
    }
    return state;
}

std::optional<std::string> Tfrm_Converter::ApplyState(const unitora::WindowState& state) {
    std::optional<std::string> error;
    if (!TabSet1->SetTabIndex(state.tab)) error = unitora::TabIndexOutOfBounds;
    if (state.maximized) {
        // The frame the window has now becomes its normal frame.
        SetMaximized(true);
    } else {
        SetFrameTop(state.top);
        SetFrameLeft(state.left);
        SetFrameWidth(state.width);
        SetFrameHeight(state.height);
    }
    // The conversions that the new texts set off are this caller's to answer
    // for: their errors come back here instead of to the error box.
    conversionErrors_ = &error;
    for (std::size_t n = 0; n < Pages.size(); ++n) {
        const Page& page = Pages[n];
        const unitora::PageState& stored = state.pages[n];
        // Selecting runs no conversion; a different text does.
        page.lst_In->SetSelectedIndex(stored.in);
        page.lst_Out->SetSelectedIndex(stored.out);
        page.txt_In->setText(QString::fromStdString(stored.text));
    }
    conversionErrors_ = nullptr;
    return error;
}

int Tfrm_Converter::FrameTop() const { return frameGeometry().top(); }

int Tfrm_Converter::FrameLeft() const { return frameGeometry().left(); }

int Tfrm_Converter::FrameWidth() const {
    if (!shownOnce_ && pendingFrameWidth_) return *pendingFrameWidth_;
    return frameGeometry().width();
}

int Tfrm_Converter::FrameHeight() const {
    if (!shownOnce_ && pendingFrameHeight_) return *pendingFrameHeight_;
    return frameGeometry().height();
}

void Tfrm_Converter::SetFrameTop(int top) {
    // The same value changes nothing, so a window nobody has placed keeps the
    // place the window system gives it.
    if (top == FrameTop()) return;
    PlaceFrame(unitora::FramePlacement::Edge::Top, top);
}

void Tfrm_Converter::SetFrameLeft(int left) {
    if (left == FrameLeft()) return;
    PlaceFrame(unitora::FramePlacement::Edge::Left, left);
}

void Tfrm_Converter::SetFrameWidth(int width) {
    if (width == FrameWidth()) return;
    PlaceFrame(unitora::FramePlacement::Edge::Width, width);
}

void Tfrm_Converter::SetFrameHeight(int height) {
    if (height == FrameHeight()) return;
    PlaceFrame(unitora::FramePlacement::Edge::Height, height);
}

void Tfrm_Converter::PlaceFrame(unitora::FramePlacement::Edge edge, int value) {
    // Stored numbers may be anything: they are fitted to the screens before
    // Qt sees them, so a window never costs more than a screenful of pixels
    // and its title bar stays within reach. The primary screen's area
    // comes first.
    std::vector<unitora::Frame> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const bool primary = screen == QGuiApplication::primaryScreen();
        areas.insert(primary ? areas.begin() : areas.end(),
                     {area.left(), area.top(), area.width(), area.height()});
    }
    const unitora::Frame current{FrameLeft(), FrameTop(), FrameWidth(), FrameHeight()};
    const unitora::Frame fitted = framePlacement_.Set(edge, value, current, areas);

    if ((fitted.left != current.left || fitted.top != current.top) && !CompositorPlacesWindows())
        move(fitted.left, fitted.top);
    if (fitted.width == current.width && fitted.height == current.height) return;
    const int frameWidth = frameGeometry().width() - geometry().width();
    const int frameHeight = frameGeometry().height() - geometry().height();
    if (!shownOnce_) {
        if (fitted.width != current.width) pendingFrameWidth_ = fitted.width;
        if (fitted.height != current.height) pendingFrameHeight_ = fitted.height;
    }
    resize(std::max(fitted.width - frameWidth, 0), std::max(fitted.height - frameHeight, 0));
}

void Tfrm_Converter::ApplyPendingFrame() {
    if (!shownOnce_ || (!pendingFrameWidth_ && !pendingFrameHeight_)) return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    // Until the window manager has framed the window its frame is unknown.
    if (frame == client) return;
    const int width = pendingFrameWidth_.value_or(frame.width()) - (frame.width() - client.width());
    const int height = pendingFrameHeight_.value_or(frame.height()) - (frame.height() - client.height());
    pendingFrameWidth_.reset();
    pendingFrameHeight_.reset();
    if (!isMaximized() && !isFullScreen()) resize(std::max(width, 0), std::max(height, 0));
}

bool Tfrm_Converter::IsMaximized() const { return isMaximized(); }

void Tfrm_Converter::SetMaximized(bool maximized) {
    setWindowState(maximized ? (windowState() | Qt::WindowMaximized)
                             : (windowState() & ~Qt::WindowMaximized));
}
