#include "ui/app/window_service.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDir>
#include <QFileInfo>
#include <QMetaClassInfo>
#include <QWidget>

#include <utility>

#include "ui/ui_services.h"

namespace unitora::ui {
namespace {

// Owns or waits for the name on `bus`; the object is there before the name,
// so a call that comes the moment the name is owned finds it.
NameClaim Claim(QDBusConnection bus, WindowService& service, bool handing) {
    if (!bus.isConnected()) return NameClaim::NoBus;
    QDBusConnectionInterface* daemon = bus.interface();
    if (daemon == nullptr) return NameClaim::NoBus;
    bus.registerObject(QString::fromLatin1(WindowObjectPath), &service,
                       QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = daemon->registerService(
        QString::fromLatin1(WindowServiceName),
        handing ? QDBusConnectionInterface::DontQueueService : QDBusConnectionInterface::QueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) return NameClaim::NoBus;
    return reply.value() == QDBusConnectionInterface::ServiceRegistered ? NameClaim::Owner : NameClaim::Taken;
}

} // namespace

bool SessionBusExpected() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QDir(runtime).filePath(QStringLiteral("bus"))).exists();
}

WindowService::WindowService() = default;

WindowService::~WindowService() = default;

QString WindowService::InterfaceName() {
    const QMetaObject& meta = staticMetaObject;
    return QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

void WindowService::Serve(QWidget& window, Opener open) {
    window_ = &window;
    open_ = std::move(open);
    for (Waiting& waiting : std::exchange(waiting_, {})) {
        // The caller has given up and said so: the query is not applied
        // behind its back.
        const bool taken = waiting.since.elapsed() < HandOffTimeoutMs && Take(waiting.text);
        QDBusConnection::sessionBus().send(waiting.call.createReply(taken));
    }
}

bool WindowService::OpenQuery(const QString& text) {
    if (window_ == nullptr) {
        // The window is still starting: the answer comes once it has shown
        // its own query.
        if (calledFromDBus()) {
            setDelayedReply(true);
            Waiting waiting{message(), text, {}};
            waiting.since.start();
            waiting_.push_back(std::move(waiting));
        }
        return false;
    }
    return Take(text);
}

bool WindowService::Take(const QString& text) {
    // A box open (an error box of an earlier query, the About box, the
    // reset question) is answered first; the window comes up with it.
    if (errorBoxDue_ || QApplication::activeModalWidget() != nullptr) {
        Raise();
        return false;
    }
    const std::optional<Shown> shown = open_(text);
    Raise();
    if (!shown) return false;
    // The caller has its answer before the error box holds this window.
    if (shown->error) {
        errorBoxDue_ = true;
        QMetaObject::invokeMethod(
            window_,
            [this, message = *shown->error] {
                Services().ShowError(window_, message);
                errorBoxDue_ = false;
            },
            Qt::QueuedConnection);
    }
    return true;
}

void WindowService::Raise() {
    if (window_->isMinimized()) window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

WindowNameRequest::WindowNameRequest(WindowService& service, bool handing)
    : service_(service), handing_(handing), answer_(std::async(std::launch::async, [&service, handing] {
          // Connecting is the slow part: the bus's answer to the name comes
          // with little more.
          return Claim(QDBusConnection::sessionBus(), service, handing);
      })) {}

WindowNameRequest::~WindowNameRequest() {
    const NameClaim claim = Answer();
    if (claim == NameClaim::NoBus) return;
    QDBusConnection bus = Bus();
    bus.unregisterObject(QString::fromLatin1(WindowObjectPath));
    bus.unregisterService(QString::fromLatin1(WindowServiceName));
}

NameClaim WindowNameRequest::Answer() {
    if (!got_) got_ = answer_.get();
    return *got_;
}

NameClaim WindowNameRequest::AskAgain() {
    Answer();
    got_ = Claim(Bus(), service_, handing_);
    return *got_;
}

QDBusConnection WindowNameRequest::Bus() const { return QDBusConnection::sessionBus(); }

HandOff HandQueryToRunningWindow(const QString& text, const QDBusConnection& bus) {
    if (!bus.isConnected()) return HandOff::NoWindow;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(WindowServiceName), QString::fromLatin1(WindowObjectPath),
        WindowService::InterfaceName(), QStringLiteral("OpenQuery"));
    call << text;
    // No window owns the name: the bus says so at once, and starts nothing
    // (the name is no activatable service).
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOffTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return reply.arguments().size() == 1 && reply.arguments().front().toBool() ? HandOff::Shown
                                                                                   : HandOff::Refused;
    // The window ended between the question and the answer, or none was
    // there: the caller opens its own.
    switch (QDBusError(reply).type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::UnknownObject:
    case QDBusError::Disconnected: return HandOff::NoWindow;
    case QDBusError::NoReply:
        // No answer in time, or the window ended without one.
        if (QDBusConnectionInterface* daemon = bus.interface())
            if (!daemon->isServiceRegistered(QString::fromLatin1(WindowServiceName)).value())
                return HandOff::NoWindow;
        return HandOff::Unanswered;
    default: return HandOff::Unanswered;
    }
}

} // namespace unitora::ui
