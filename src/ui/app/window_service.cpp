#include "ui/app/window_service.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QMetaClassInfo>

#include <optional>
#include <string>

#include "ui/conv.h"
#include "ui/ui_services.h"

namespace unitora::ui {
namespace {

// How long a start with a query waits for the running window's answer before
// it opens a window of its own.
constexpr int HandOffTimeoutMs = 5000;

} // namespace

bool SessionBusExpected() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo(QDir(runtime).filePath(QStringLiteral("bus"))).exists();
}

WindowService::WindowService(Tfrm_Converter& window, QDBusConnection bus)
    : window_(window), bus_(std::move(bus)) {
    if (!bus_.isConnected()) return;
    bus_.registerObject(QString::fromLatin1(WindowObjectPath), this, QDBusConnection::ExportScriptableSlots);
    if (QDBusConnectionInterface* daemon = bus_.interface())
        daemon->registerService(QString::fromLatin1(WindowServiceName),
                                QDBusConnectionInterface::QueueService,
                                QDBusConnectionInterface::DontAllowReplacement);
}

WindowService::~WindowService() {
    if (!bus_.isConnected()) return;
    bus_.unregisterObject(QString::fromLatin1(WindowObjectPath));
    bus_.unregisterService(QString::fromLatin1(WindowServiceName));
}

QString WindowService::InterfaceName() {
    const QMetaObject& meta = staticMetaObject;
    return QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
}

bool WindowService::OpenQuery(const QString& text) {
    const Tfrm_Converter::QueryOutcome outcome = window_.OpenQuery(text.toStdString());
    if (!outcome.read) return false;
    window_.ReadyToType();
    if (window_.isMinimized()) window_.setWindowState(window_.windowState() & ~Qt::WindowMinimized);
    window_.show();
    window_.raise();
    window_.activateWindow();
    // The caller has its answer before the error box holds this window.
    if (outcome.error)
        QMetaObject::invokeMethod(
            &window_,
            [window = &window_, message = QString::fromStdString(*outcome.error) + QLatin1Char('.')] {
                Services().ShowError(window, message);
            },
            Qt::QueuedConnection);
    return true;
}

bool HandQueryToRunningWindow(const QString& text, const QDBusConnection& bus) {
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(WindowServiceName), QString::fromLatin1(WindowObjectPath),
        WindowService::InterfaceName(), QStringLiteral("OpenQuery"));
    call << text;
    // No window owns the name: the bus says so at once, and starts nothing
    // (the name is no activatable service).
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOffTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1 &&
           reply.arguments().front().toBool();
}

} // namespace unitora::ui
