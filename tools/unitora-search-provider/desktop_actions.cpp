#include "unitora-search-provider/desktop_actions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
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

Command WindowCommand(const QString& query) {
    // The install layout puts the window's folder at a fixed place relative
    // to this program's (UNITORA_WINDOW_FROM_PROGRAM_DIR), so a moved prefix
    // still finds its own window.
    const QString beside =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" UNITORA_WINDOW_FROM_PROGRAM_DIR "/" UNITORA_WINDOW_PROGRAM));
    const QFileInfo info(beside);
    const QString program =
        info.isFile() && info.isExecutable() ? beside : QStringLiteral(UNITORA_WINDOW_PROGRAM);
    return {program, {QStringLiteral("--query=") + query}};
}

bool OpenWindow(const QString& query) {
    const Command command = WindowCommand(query);
    return QProcess::startDetached(command.program, command.arguments);
}

bool OpenWindowOn(const Answer& answer) {
    const std::string reading = WindowQuery(answer.reading);
    return OpenWindow(QString::fromStdString(reading.empty() ? answer.query : reading));
}

} // namespace unitora::search
