#pragma once
// The outer frame of a top-level window: put at a stored frame, fitted to
// the screens, and read back as the settings file keeps it.
#include <QEvent>
#include <QPoint>
#include <QSize>
#include <optional>

#include "settings/frame_fit.h"

class QWidget;

namespace unitora::ui {

class WindowFrame {
public:
    // Serves `window`, which outlives it and feeds it its events (Follow()).
    explicit WindowFrame(QWidget& window);

    // The outer frame in screen pixels, as the window system tells it. Before
    // the window is first shown, a size asked for is the size reported. On a
    // window system that neither places a client's window nor tells where it
    // is (Wayland), the place last set, kept as it was given, and the client
    // size, which is the size set.
    Frame Current() const;

    // Puts the window at a stored outer frame, fitted to the screens at no
    // less than the window's smallest size, with one move and one resize. A
    // size asked for before the window is shown is applied again once the
    // window manager has framed it. The frame the window already has changes
    // nothing, so a window nobody placed keeps the window system's place.
    void Set(const Frame& frame);

    // The window's Show, Move and Resize events, fed before the window
    // handles them; any other type is ignored.
    void Follow(QEvent::Type type);

private:
    bool KeepsStoredFrame() const;
    // What the window manager has put around the client area so far (none
    // before it has framed the window), as widths and heights.
    QSize Edges() const;
    FrameSize SmallestFrame() const;
    void ApplyPendingFrame();
    void ResizeFrame(int width, int height);

    QWidget& window_;
    // The outer size asked for before the window manager told its frame: it
    // is applied again once the frame is known, so a stored size does not
    // grow by the frame on every run.
    std::optional<int> pendingWidth_;
    std::optional<int> pendingHeight_;
    bool shownOnce_ = false;
    // The stored frame last put on the window, to fit again once the window
    // manager's frame is known.
    std::optional<PlacedFrame> placed_;
    // The stored place, where the window system cannot place the window.
    std::optional<QPoint> keptPlace_;
};

} // namespace unitora::ui
