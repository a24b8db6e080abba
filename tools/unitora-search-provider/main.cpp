// unitora-search-provider: Unitora's converter in the desktop's search. One
// small process without a window serves KRunner (org.kde.krunner1) and GNOME
// Shell (org.gnome.Shell.SearchProvider2) on one bus name. The session bus
// starts it when a launcher first asks, and it exits after a minute without
// a call, so it costs nothing while nobody searches.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <cstdio>

#include "conversion/number_text.h"
#include "unitora-search-provider/bus_types.h"
#include "unitora-search-provider/desktop_actions.h"
#include "unitora-search-provider/gnome_provider.h"
#include "unitora-search-provider/krunner_runner.h"
#include "unitora-search-provider/window_launcher.h"
#include "version.h"

namespace {

constexpr int DefaultIdleSeconds = 60;
constexpr int MaxIdleSeconds = 24 * 60 * 60;

int Fail(const QString& message) {
    std::fprintf(stderr, "unitora-search-provider: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace unitora::search;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("unitora-search-provider"));
    QCoreApplication::setApplicationVersion(QStringLiteral(UNITORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Answers unit conversions typed into KRunner or GNOME's overview (\"5 km in mi\").\n"
                       "The session bus starts it on demand as " UNITORA_BUS_NAME "."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption idleOption(
        QStringLiteral("idle-timeout"),
        QStringLiteral("Exit after <seconds> without a call (default %1; 0: never).").arg(DefaultIdleSeconds),
        QStringLiteral("seconds"), QString::number(DefaultIdleSeconds));
    parser.addOption(idleOption);
    parser.process(app);
    bool ok = false;
    const int idleSeconds = parser.value(idleOption).toInt(&ok);
    if (!ok || idleSeconds < 0 || idleSeconds > MaxIdleSeconds)
        return Fail(QStringLiteral("--idle-timeout takes whole seconds from 0 to %1").arg(MaxIdleSeconds));

    // Results use the locale's decimal mark, read once at start.
    const unitora::DecimalMark mark = unitora::SystemDecimalMark();

    RegisterBusTypes();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return Fail(QStringLiteral("no session bus: ") + bus.lastError().message());
    WindowLauncher window(bus);
    Clipboard clipboard(bus);
    KRunnerRunner runner(mark, window, clipboard);
    GnomeSearchProvider provider(mark, window);
    // The objects are in place before the name is taken, so the call that
    // started this process finds them.
    if (!bus.registerObject(QStringLiteral(UNITORA_KRUNNER_PATH), &runner, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(QStringLiteral(UNITORA_GNOME_PATH), &provider, QDBusConnection::ExportAllSlots))
        return Fail(QStringLiteral("could not export the search objects"));
    if (!bus.registerService(QStringLiteral(UNITORA_BUS_NAME)))
        return Fail(QStringLiteral("the name " UNITORA_BUS_NAME " is taken: ") + bus.lastError().message());

    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(idleSeconds * 1000);
    QObject::connect(&idle, &QTimer::timeout, &app, [&bus] {
        // The name goes first: a launcher asking from now on starts a new
        // process instead of waiting on this one.
        bus.unregisterService(QStringLiteral(UNITORA_BUS_NAME));
        QCoreApplication::quit();
    });
    if (idleSeconds > 0) {
        const auto restart = [&idle] { idle.start(); };
        QObject::connect(&runner, &KRunnerRunner::Used, &idle, restart);
        QObject::connect(&provider, &GnomeSearchProvider::Used, &idle, restart);
        idle.start();
    }
    return app.exec();
}
