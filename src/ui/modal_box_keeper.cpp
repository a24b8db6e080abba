#include "ui/modal_box_keeper.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <cstdint>

namespace unitora::ui {
namespace {

// The window a box belongs to, or null.
QWidget* OwnerOf(const QWidget* box) {
    return box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
}

// Whether a window of the program other than the box and its own window is
// on the screen (the help window, say): the program is then in sight.
bool OtherWindowUp(const QWidget* box, const QWidget* owner) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window == box || window == owner || !window->isVisible() || window->isMinimized()) continue;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window || type == Qt::Dialog) return true;
    }
    return false;
}

void BringBack(QWidget* box) {
    // Queued: the window system is still delivering the change that led here.
    QMetaObject::invokeMethod(
        box,
        [box = QPointer<QWidget>(box)] {
            if (!box || !box->isVisible() || !box->isMinimized()) return;
            box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
            box->show();
            box->raise();
            box->activateWindow();
        },
        Qt::QueuedConnection);
}

} // namespace

ModalBoxKeeper::ModalBoxKeeper() {
    qApp->installEventFilter(this);
    qApp->installNativeEventFilter(this);
}

ModalBoxKeeper::~ModalBoxKeeper() {
    qApp->removeNativeEventFilter(this);
    qApp->removeEventFilter(this);
}

bool ModalBoxKeeper::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    // The X protocol's event codes; the high bit marks an event sent by
    // another client (the window manager's focus message is one).
    enum : std::uint8_t { ButtonPress = 4, FocusIn = 9, ClientMessage = 33 };
    const std::uint8_t code = *static_cast<const std::uint8_t*>(message) & 0x7f;
    if (code != ButtonPress && code != FocusIn && code != ClientMessage) return false;
    QWidget* box = QApplication::activeModalWidget();
    if (box != nullptr && box->isMinimized()) BringBack(box);
    return false;
}

bool ModalBoxKeeper::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::WindowStateChange && type != QEvent::WindowActivate) return false;
    auto* window = qobject_cast<QWidget*>(watched);
    if (window == nullptr || !window->isWindow()) return false;
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr || !box->isMinimized()) return false;
    if (window == box) {
        // Down alone (its window is up, or not shown yet), or with its window
        // while another window of the program stays up: that window takes no
        // input until the box is answered, so the box must be in sight.
        const QWidget* owner = OwnerOf(box);
        if (owner == nullptr || !owner->isMinimized() || OtherWindowUp(box, owner)) BringBack(box);
    } else if (!window->isMinimized()) {
        // The program is back on the screen: the box with it.
        BringBack(box);
    }
    return false;
}

} // namespace unitora::ui
