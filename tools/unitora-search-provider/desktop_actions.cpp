#include "unitora-search-provider/desktop_actions.h"

#include <QByteArray>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>
#include <utility>

namespace unitora::search {

Clipboard::Clipboard(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    toolTimeout_.setSingleShot(true);
    toolTimeout_.setInterval(ToolTimeoutMs);
    connect(&toolTimeout_, &QTimer::timeout, this, [this] {
        // A tool that hangs (an X server that does not answer) is ended,
        // and the next one tried.
        if (tool_) tool_->kill();
    });
}

void Clipboard::Copy(const QString& text) {
    waiting_ = text;
    if (!busy_) Begin();
}

void Clipboard::Begin() {
    busy_ = true;
    text_ = *waiting_;
    waiting_.reset();
    tools_.clear();
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) tools_.push_back({QStringLiteral("wl-copy"), {}});
    if (qEnvironmentVariableIsSet("DISPLAY")) {
        tools_.push_back(
            {QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")}});
        tools_.push_back(
            {QStringLiteral("xsel"), {QStringLiteral("--clipboard"), QStringLiteral("--input")}});
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.klipper"), QStringLiteral("/klipper"),
        QStringLiteral("org.kde.klipper.klipper"), QStringLiteral("setClipboardContents"));
    call << text_;
    // Never a Klipper of its own: without one the bus answers at once.
    call.setAutoStartService(false);
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, KlipperTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        KlipperAnswered(done->reply());
    });
}

void Clipboard::KlipperAnswered(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage)
        Done(true);
    else
        NextTool();
}

void Clipboard::ToolEnded(bool copied) {
    toolTimeout_.stop();
    tool_->deleteLater();
    tool_ = nullptr;
    if (copied)
        Done(true);
    else
        NextTool();
}

// A clipboard tool reads the text on its standard input, then leaves a copy
// of itself in the background to serve it and exits.
void Clipboard::NextTool() {
    while (!tools_.empty()) {
        const Tool tool = tools_.front();
        tools_.erase(tools_.begin());
        const QString path = QStandardPaths::findExecutable(tool.program);
        if (path.isEmpty()) continue;
        tool_ = new QProcess(this);
        tool_->setStandardOutputFile(QProcess::nullDevice());
        tool_->setStandardErrorFile(QProcess::nullDevice());
        connect(tool_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            ToolEnded(status == QProcess::NormalExit && code == 0);
        });
        connect(tool_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // The other errors end in finished().
            if (error == QProcess::FailedToStart) ToolEnded(false);
        });
        toolTimeout_.start();
        tool_->start(path, tool.arguments);
        // Kept until the tool has started, then written to its input.
        tool_->write(text_.toUtf8());
        tool_->closeWriteChannel();
        return;
    }
    Done(false);
}

void Clipboard::Done(bool copied) {
    if (!copied)
        qWarning(
            "unitora-search-provider: nothing took the text for the clipboard: no Klipper, and no "
            "clipboard tool for this display");
    busy_ = false;
    if (waiting_) Begin();
}

QString WindowQueryFor(const Answer& answer) {
    const std::string reading = WindowQuery(answer.reading);
    return QString::fromStdString(reading.empty() ? answer.query : reading);
}

} // namespace unitora::search
