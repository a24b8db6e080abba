#pragma once
// One window for the desktop session: the running window owns a name on the
// session bus, and a later `unitora --query TEXT` hands its query to that
// window (which shows it and comes to the front) instead of opening a second
// one. Without a session bus each start opens its own window, as a start
// without a query always does.
//
// A start asks for the name as its first step, before it builds its window,
// and the bus answers while the window is built: of two starts at once one
// owns the name before either reads the settings file, and the other hands
// its query to it. The owner takes the queries handed to it only once its
// own start is done, so they are applied after its own, in the order they
// came.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <functional>
#include <future>
#include <optional>
#include <vector>

namespace unitora::ui {

// The name on the session bus and the object that serves it.
inline constexpr char WindowServiceName[] = "io.github.unitora.Unitora";
inline constexpr char WindowObjectPath[] = "/io/github/unitora/Unitora";

// How long a start with a query waits for the running window's answer.
inline constexpr int HandOffTimeoutMs = 5000;

// Whether the session has a bus to talk to: DBUS_SESSION_BUS_ADDRESS is set,
// or the bus's socket is in XDG_RUNTIME_DIR. When neither holds nothing here
// touches D-Bus, so no bus is ever started on the program's behalf.
bool SessionBusExpected();

// The window's object on the bus. Method OpenQuery(s text) -> b: the window
// shows the query's conversion, is raised and activated, and answers true.
// It answers false, and is raised as it stands, for a query it cannot read
// and for any query while it has a modal box open (an error box among them:
// the box is answered first, so boxes never pile up).
class WindowService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.unitora.Unitora.Window")
public:
    // What a query does to the window: shows it and gives back its
    // conversion's error (shown by the service), or nullopt when the query
    // cannot be read (the window is left as it was).
    struct Shown {
        std::optional<QString> error;
    };
    using Opener = std::function<std::optional<Shown>(const QString&)>;

    // Not on any bus yet, and taking no query until Serve().
    WindowService();
    ~WindowService() override;
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    // The interface name the object is exported with.
    static QString InterfaceName();

    // From now on queries go to `window` through `open`; the ones that came
    // before are taken now, in order (a caller that gave up waiting gets no
    // query applied).
    void Serve(QWidget& window, Opener open);

public slots:
    Q_SCRIPTABLE bool OpenQuery(const QString& text);

private:
    bool Take(const QString& text);
    void Raise();

    struct Waiting {
        QDBusMessage call;
        QString text;
        QElapsedTimer since;
    };
    QWidget* window_ = nullptr;
    Opener open_;
    std::vector<Waiting> waiting_;
    // An error box asked for and not closed yet.
    bool errorBoxDue_ = false;
};

// The answer to a start's request for the name.
enum class NameClaim {
    NoBus, // no session bus to be reached: each start is on its own
    Owner, // this start owns the name: its window is the session's
    Taken, // another window owns it
};

// Asks for the name on the session bus for `service`, on a thread of its
// own, so the caller builds its window meanwhile. With `handing`, a start
// that means to hand a query over, the request does not wait in the bus's
// queue; otherwise this window takes the name over when the one that owns it
// ends.
class WindowNameRequest {
public:
    WindowNameRequest(WindowService& service, bool handing);
    ~WindowNameRequest();
    WindowNameRequest(const WindowNameRequest&) = delete;
    WindowNameRequest& operator=(const WindowNameRequest&) = delete;

    // Waits for the bus's answer (there by now, as a rule).
    NameClaim Answer();
    // Asks once more, now and waiting for the answer: the window that owned
    // the name has ended since.
    NameClaim AskAgain();
    QDBusConnection Bus() const;

private:
    WindowService& service_;
    bool handing_;
    std::future<NameClaim> answer_;
    std::optional<NameClaim> got_;
};

// What became of a query handed to the running window.
enum class HandOff {
    Shown,      // the window shows it
    NoWindow,   // no window owns the name (or it ended before it answered)
    Refused,    // the window could not read it or had a box open
    Unanswered, // the window did not answer in time
};

// Hands `text` to the window that owns the name on `bus`.
HandOff HandQueryToRunningWindow(const QString& text, const QDBusConnection& bus);

} // namespace unitora::ui
