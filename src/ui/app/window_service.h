#pragma once
// One window for the desktop session: the running window owns a name on the
// session bus, and a later `unitora --query TEXT` hands its query to that
// window (which shows it and comes to the front) instead of opening a second
// one. Without a session bus each start opens its own window, as a start
// without a query always does.
#include <QDBusConnection>
#include <QObject>
#include <QString>

class Tfrm_Converter;

namespace unitora::ui {

// The name on the session bus and the object that serves it.
inline constexpr char WindowServiceName[] = "io.github.unitora.Unitora";
inline constexpr char WindowObjectPath[] = "/io/github/unitora/Unitora";

// Whether the session has a bus to talk to: DBUS_SESSION_BUS_ADDRESS is set,
// or the bus's socket is in XDG_RUNTIME_DIR. When neither holds nothing here
// touches D-Bus, so no bus is ever started on the program's behalf.
bool SessionBusExpected();

// The window's object on the bus. Method OpenQuery(s text) -> b: the window
// shows the query's conversion, is raised and activated, and answers true;
// false for a query it cannot read (the window is left as it was).
class WindowService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.unitora.Unitora.Window")
public:
    // Exports the object and asks for the name; while another window holds
    // the name this one waits in the bus's queue and takes it over when that
    // window ends.
    WindowService(Tfrm_Converter& window, QDBusConnection bus);
    ~WindowService() override;
    WindowService(const WindowService&) = delete;
    WindowService& operator=(const WindowService&) = delete;

    // The interface name the object is exported with.
    static QString InterfaceName();

public slots:
    Q_SCRIPTABLE bool OpenQuery(const QString& text);

private:
    Tfrm_Converter& window_;
    QDBusConnection bus_;
};

// Hands `text` to the window that owns the name on `bus`. True when that
// window read the query and shows it; false when no window owns the name, the
// call failed or timed out, or the window could not read the query.
bool HandQueryToRunningWindow(const QString& text, const QDBusConnection& bus);

} // namespace unitora::ui
