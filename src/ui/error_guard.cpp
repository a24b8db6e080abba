#include "error_guard.h"

#include <QThread>

#include "ui_services.h"

namespace unitora::ui {
namespace {

// Handlers run on the GUI thread only, but Qt delivers events on its own
// threads too; each thread keeps its own chain of scopes.
thread_local ErrorScope* innermost = nullptr;

bool OnGuiThread() {
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace

ErrorScope::ErrorScope() : outer_(innermost) { innermost = this; }

ErrorScope::~ErrorScope() { innermost = outer_; }

std::exception_ptr ErrorScope::Take() { return std::exchange(error_, nullptr); }

void ErrorScope::RethrowIfAny() {
    if (auto error = Take()) std::rethrow_exception(error);
}

void DeferError(std::exception_ptr error) {
    if (!error) return;
    if (innermost != nullptr) {
        if (!innermost->error_) innermost->error_ = std::move(error);
        return;
    }
    ReportError(QApplication::activeWindow(), error);
}

QString ErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ReportError(QWidget* parent, const std::exception_ptr& error) {
    if (!error) return;
    Services().ShowError(parent, ErrorMessage(error) + QLatin1Char('.'));
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (!OnGuiThread()) return QApplication::notify(receiver, event);
    std::exception_ptr error;
    bool handled = false;
    {
        ErrorScope scope;
        try {
            handled = QApplication::notify(receiver, event);
        } catch (...) {
            // An event handler of our own that threw without Guarded().
            DeferError(std::current_exception());
        }
        error = scope.Take();
    }
    // The scope is closed before the box runs its own event loop, so errors
    // inside that loop are reported by their own events.
    if (error) ReportError(QApplication::activeWindow(), error);
    return handled;
}

} // namespace unitora::ui
