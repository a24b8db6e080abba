#include "unitora-search-provider/desktop_actions.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QtGlobal>

namespace unitora::search {

namespace {

constexpr int KlipperTimeoutMs = 2000;
constexpr int ToolTimeoutMs = 5000;

bool CopyThroughKlipper(const QString& text) {
    const QString service = QStringLiteral("org.kde.klipper");
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Asked first, so that the call never starts a Klipper of its own.
    if (!bus.interface() || !bus.interface()->isServiceRegistered(service)) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/klipper"),
                                                       QStringLiteral("org.kde.klipper.klipper"),
                                                       QStringLiteral("setClipboardContents"));
    call << text;
    return bus.call(call, QDBus::Block, KlipperTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// A clipboard tool reads the text on its standard input, then leaves a copy
// of itself in the background to serve it and exits.
bool CopyThroughTool(const QString& program, const QStringList& arguments, const QString& text) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) return false;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(path, arguments);
    if (!process.waitForStarted(ToolTimeoutMs)) return false;
    process.write(text.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(ToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(ToolTimeoutMs);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool CopyToClipboard(const QString& text) {
    if (CopyThroughKlipper(text)) return true;
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && CopyThroughTool(QStringLiteral("wl-copy"), {}, text))
        return true;
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        if (CopyThroughTool(QStringLiteral("xclip"),
                            {QStringLiteral("-selection"), QStringLiteral("clipboard")}, text))
            return true;
        if (CopyThroughTool(QStringLiteral("xsel"),
                            {QStringLiteral("--clipboard"), QStringLiteral("--input")}, text))
            return true;
    }
    return false;
}

QString WindowQueryFor(const Answer& answer) {
    const std::string reading = WindowQuery(answer.reading);
    return QString::fromStdString(reading.empty() ? answer.query : reading);
}

} // namespace unitora::search
