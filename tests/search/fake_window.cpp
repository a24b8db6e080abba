// A stand-in for the Unitora window as the search provider meets it: started
// with `--query=TEXT`, it takes the window's name on the session bus after a
// start-up delay and answers OpenQuery(s) -> b with true; when another
// process owns the name it hands its query to that one and exits, as the
// window does. Every step is a line in LOG, so a test can count processes
// and queries:
//   start PID QUERY     the process started (QUERY empty without --query)
//   owner PID           it took the name
//   open PID QUERY      an OpenQuery call it answered
//   handed PID QUERY    it gave its query to the owner and ended
//   gave-up PID         it ended without taking the name
//   usage: fake_window LOG NAME PATH INTERFACE [--query=TEXT]
// Environment: FAKE_WINDOW_DELAY_MS (default 300), the start-up time before
// the name is asked for; FAKE_WINDOW_TAKES_NAME=no, the process ends with
// status 1 after that time instead, as a window that cannot open does.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {

QString logFile;

void Log(const QString& line) {
    QFile out(logFile);
    // One write of a whole line in append mode: lines of processes running
    // at once do not interleave.
    if (out.open(QIODevice::WriteOnly | QIODevice::Append)) out.write((line + QLatin1Char('\n')).toUtf8());
}

QString Pid() { return QString::number(QCoreApplication::applicationPid()); }

class Window : public QDBusVirtualObject {
public:
    explicit Window(QString interface) : interface_(std::move(interface)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != interface_ || message.member() != QLatin1String("OpenQuery") ||
            message.signature() != QLatin1String("s"))
            return false;
        Log(QStringLiteral("open %1 %2").arg(Pid(), message.arguments().front().toString()));
        connection.send(message.createReply(QVariant(true)));
        return true;
    }

private:
    QString interface_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: fake_window LOG NAME PATH INTERFACE [--query=TEXT]\n");
        return 2;
    }
    logFile = args[1];
    const QString name = args[2], path = args[3], interface = args[4];
    QString query;
    for (const QString& arg : args.mid(5))
        if (arg.startsWith(QLatin1String("--query="))) query = arg.mid(8);
    Log(QStringLiteral("start %1 %2").arg(Pid(), query));

    const int delay = qEnvironmentVariableIsSet("FAKE_WINDOW_DELAY_MS")
                          ? qEnvironmentVariableIntValue("FAKE_WINDOW_DELAY_MS")
                          : 300;
    const bool takesName = qEnvironmentVariable("FAKE_WINDOW_TAKES_NAME") != QLatin1String("no");
    QDBusConnection bus = QDBusConnection::sessionBus();
    Window window(interface);
    QTimer::singleShot(delay, &app, [&] {
        if (!takesName) {
            Log(QStringLiteral("gave-up %1").arg(Pid()));
            QCoreApplication::exit(1);
            return;
        }
        bus.registerVirtualObject(path, &window);
        const auto reply = bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService);
        if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            Log(QStringLiteral("owner %1").arg(Pid()));
            return;
        }
        QDBusMessage call =
            QDBusMessage::createMethodCall(name, path, interface, QStringLiteral("OpenQuery"));
        call << query;
        bus.call(call);
        Log(QStringLiteral("handed %1 %2").arg(Pid(), query));
        QCoreApplication::exit(0);
    });
    return app.exec();
}
