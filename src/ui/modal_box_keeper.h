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
//    shown, as for an error at start-up) comes back at once;
//  - a box that went down with its window comes back with it, whenever any
//    window of the program is restored or activated.
#include <QObject>

namespace unitora::ui {

class ModalBoxKeeper : public QObject {
public:
    // Watches every window of the application from now on.
    ModalBoxKeeper();
    ~ModalBoxKeeper() override;
    ModalBoxKeeper(const ModalBoxKeeper&) = delete;
    ModalBoxKeeper& operator=(const ModalBoxKeeper&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace unitora::ui
