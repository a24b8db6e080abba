#include "unitora-search-provider/window_launcher.h"

#include <QCoreApplication>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <sys/syscall.h>
#include <unistd.h>

namespace unitora::search {

namespace {

const QString WindowName = QStringLiteral(UNITORA_WINDOW_BUS_NAME);

// A descriptor that becomes readable when process `pid` ends, though it is
// no child of this one (the window is started detached, so that it outlives
// this program's idle exit); -1 when the kernel has none to give.
int ProcessEndFd(qint64 pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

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

WindowLauncher::WindowLauncher(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(std::move(bus)) {
    auto* watcher =
        new QDBusServiceWatcher(WindowName, bus_, QDBusServiceWatcher::WatchForRegistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        // Whoever took the name (the process started here, or a window a
        // person started meanwhile, to which that process then hands its
        // query) takes the waiting queries.
        if (started_ != 0) StartEnded(nullptr);
        Next();
    });
    startTimeout_.setSingleShot(true);
    startTimeout_.setInterval(StartTimeoutMs);
    connect(&startTimeout_, &QTimer::timeout, this,
            [this] { StartEnded("has not taken its name on the bus in time"); });
}

WindowLauncher::~WindowLauncher() {
    startedEnd_.reset();
    if (startedFd_ >= 0) ::close(startedFd_);
}

void WindowLauncher::Open(const QString& query) {
    if (!waiting_.empty() && waiting_.back() == query) return;
    if (waiting_.size() == MaxWaiting) {
        Drop(waiting_.front(), "more queries arrived than the window can be given at once");
        waiting_.pop_front();
    }
    waiting_.push_back(query);
    Next();
}

void WindowLauncher::Next() {
    if (calling_ || started_ != 0 || waiting_.empty()) return;
    const QString query = waiting_.front();
    waiting_.pop_front();
    QDBusMessage call =
        QDBusMessage::createMethodCall(WindowName, QStringLiteral(UNITORA_WINDOW_PATH),
                                       QStringLiteral(UNITORA_WINDOW_INTERFACE), QStringLiteral("OpenQuery"));
    call << query;
    // The name is never started by the bus: this class decides when a
    // window process starts.
    call.setAutoStartService(false);
    calling_ = true;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call, CallTimeoutMs), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, query](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        calling_ = false;
        Answered(query, done->reply());
        Next();
    });
}

void WindowLauncher::Answered(const QString& query, const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ReplyMessage) {
        if (!reply.arguments().value(0).toBool()) Drop(query, "the window did not take it");
        return;
    }
    // No window owns the name (the bus answers so at once, since the call
    // may not start one).
    const QString error = reply.errorName();
    if (error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) {
        Start(query);
        return;
    }
    Drop(query, qPrintable(reply.errorMessage()));
}

void WindowLauncher::Start(const QString& query) {
    const Command command = WindowCommand(query);
    qint64 pid = 0;
    if (!QProcess::startDetached(command.program, command.arguments, QString(), &pid) || pid <= 0) {
        Drop(query, "the window could not be started");
        return;
    }
    started_ = pid;
    startTimeout_.start();
    startedFd_ = ProcessEndFd(pid);
    if (startedFd_ >= 0) {
        startedEnd_ = std::make_unique<QSocketNotifier>(startedFd_, QSocketNotifier::Read);
        connect(startedEnd_.get(), &QSocketNotifier::activated, this,
                [this] { StartEnded("ended before it took its name on the bus"); });
    } else if (errno == ESRCH) {
        // Gone already (a window that handed its query over, or failed).
        QTimer::singleShot(0, this, [this, pid] {
            if (started_ == pid) StartEnded("ended before it took its name on the bus");
        });
    }
    // Otherwise (no pidfd) only the name or the time limit ends the wait.
}

// The started process took the name (`why` null) or will not: its wait ends.
// When it will not, the queries that waited for it are dropped, since the
// next start would most likely fail the same way.
void WindowLauncher::StartEnded(const char* why) {
    const qint64 pid = started_;
    started_ = 0;
    startTimeout_.stop();
    startedEnd_.reset();
    if (startedFd_ >= 0) ::close(startedFd_);
    startedFd_ = -1;
    if (why == nullptr || waiting_.empty()) return;
    qWarning("unitora-search-provider: the window (process %lld) %s; %d waiting queries dropped",
             static_cast<long long>(pid), why, static_cast<int>(waiting_.size()));
    waiting_.clear();
}

void WindowLauncher::Drop(const QString& query, const char* why) {
    qWarning("unitora-search-provider: the query \"%s\" was not opened: %s", qUtf8Printable(query.left(80)),
             why);
}

} // namespace unitora::search
