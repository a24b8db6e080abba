#pragma once
// A modal box minimised must never leave the program out of reach: its
// window takes no input while the box is open, so a box out of sight would
// leave nothing to answer.
//
// Window managers treat a box that is a dialog of its window (the type and
// transient hints Qt gives a parented QDialog) in their own ways: some offer
// no minimise button, some (Openbox, whatever the hints say) minimise the
// box together with its window and bring both back together, and some
// minimise the box alone. The keeper handles what is left to the program:
//  - a box minimised while its window stays up (or before the window is
//    shown, as for an error at start-up), or while another window of the
//    program does, comes back at once;
//  - a box that went down with its window comes back with it, whenever any
//    window of the program is restored or activated.
// Under X11 Qt hides from the program what happens to a window the box
// blocks (the help window, say): a click on it is dropped, and the focus the
// window manager hands it goes nowhere, since it cannot pass to a box out of
// sight. The keeper reads those in the window system's own events, so a
// click on any window of the program, or its activation, brings the box
// back.
#include <QAbstractNativeEventFilter>
#include <QObject>

namespace unitora::ui {

class ModalBoxKeeper : public QObject, public QAbstractNativeEventFilter {
public:
    // Watches every window of the application from now on.
    ModalBoxKeeper();
    ~ModalBoxKeeper() override;
    ModalBoxKeeper(const ModalBoxKeeper&) = delete;
    ModalBoxKeeper& operator=(const ModalBoxKeeper&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace unitora::ui
