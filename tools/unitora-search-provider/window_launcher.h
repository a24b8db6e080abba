#pragma once
// Opening queries in the Unitora window, however many arrive: at most one
// window process is started at a time, and every later query is handed to
// the window over the session bus (its OpenQuery method), never by starting
// another process. Nothing here waits on the bus or on a child: calls go out
// asynchronously, and their answers, the window's name appearing and the
// started process ending arrive as events.
//
// A query is first offered to the window that owns its name. When none owns
// it, the window is started with the query on its command line, and the
// queries that arrive meanwhile wait, in order, until the name appears; they
// are dropped, with a warning, when that process ends (or has not taken the
// name after StartTimeoutMs) without taking it. Queries wait in order because
// each one the window opens is stored on its category's page: the last one
// shows, and the earlier ones of other categories are kept there too. At most
// MaxWaiting wait; beyond that the oldest is dropped, since the latest is
// what the person looks at. A query equal to the last one waiting is not
// queued twice, and at most one OpenQuery call is under way at a time.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>

class QSocketNotifier;

namespace unitora::search {

// The window's program and arguments for a query: `unitora --query=TEXT`,
// the window installed beside this program (or the one on PATH when there is
// none).
struct Command {
    QString program;
    QStringList arguments;
};
Command WindowCommand(const QString& query);

class WindowLauncher : public QObject {
    Q_OBJECT

public:
    static constexpr int MaxWaiting = 8;
    static constexpr int StartTimeoutMs = 30000;
    static constexpr int CallTimeoutMs = 10000;

    explicit WindowLauncher(QDBusConnection bus, QObject* parent = nullptr);
    ~WindowLauncher() override;
    WindowLauncher(const WindowLauncher&) = delete;
    WindowLauncher& operator=(const WindowLauncher&) = delete;

    // Opens `query` in the window, now or once the window can take it.
    // Returns at once.
    void Open(const QString& query);

private:
    void Next();
    void Answered(const QString& query, const QDBusMessage& reply);
    void Start(const QString& query);
    void StartEnded(const char* why);
    void Drop(const QString& query, const char* why);

    QDBusConnection bus_;
    std::deque<QString> waiting_;
    bool calling_ = false;
    // The window process started here that has not yet taken the name.
    qint64 started_ = 0;
    int startedFd_ = -1;
    std::unique_ptr<QSocketNotifier> startedEnd_;
    QTimer startTimeout_;
};

} // namespace unitora::search
