#pragma once
// How an error raised inside a window handler reaches the user.
//
// Qt's own code must never be unwound by an exception: a throw out of a slot
// would leave a QLineEdit or a QMenu half way through its own bookkeeping. So
// every handler body runs inside Guarded(), which catches the error and hands
// it to the innermost open ErrorScope instead. Who opened that scope decides
// what happens next:
//
//  - Application::notify opens one around the delivery of every event. When
//    the event has been fully handled (Qt's code included), it shows the
//    first error kept in the application error box, "<message>." titled
//    with the application's title. This is the one guard at the event
//    boundary; the rest of the failing handler was skipped, the program goes
//    on.
//  - A caller that wants the error itself (the settings layer setting an
//    input text, which must see the overflow of the conversion it set off)
//    opens its own ErrorScope around the call and rethrows what it caught
//    once Qt's code has returned.
//
// With no scope open at all (a handler run before the event loop or under a
// plain QApplication) the error box is shown at once.
#include <QApplication>
#include <QString>
#include <exception>
#include <utility>

class QWidget;

namespace unitora::ui {

class ErrorScope {
public:
    ErrorScope();
    ~ErrorScope();
    ErrorScope(const ErrorScope&) = delete;
    ErrorScope& operator=(const ErrorScope&) = delete;

    // The first error kept in this scope, now taken out of it (null if none).
    std::exception_ptr Take();
    // Rethrows the first error kept in this scope, if any.
    void RethrowIfAny();

private:
    friend void DeferError(std::exception_ptr error);
    ErrorScope* outer_;
    std::exception_ptr error_;
};

// Keeps `error` in the innermost open scope (the first error of a scope
// wins: the handler that raised it was cut short at that point), or shows it
// at once when no scope is open.
void DeferError(std::exception_ptr error);

// Runs `body`; whatever it throws is deferred, never propagated.
template <class F>
void Guarded(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        DeferError(std::current_exception());
    }
}

// The text an error shows in the error box, without the full stop.
QString ErrorMessage(const std::exception_ptr& error);

// Shows `error` in the application error box (through Services()), with a
// full stop after its message.
void ReportError(QWidget* parent, const std::exception_ptr& error);

// The program's application object: QApplication with the event-boundary
// guard described above.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace unitora::ui
