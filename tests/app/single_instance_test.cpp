// One window for the session: a start with a query hands it to the window
// that already runs, over the session bus, and ends without a window of its
// own; a start with no window running opens its own, owns the name and takes
// the queries after it. The other side of each handoff is the real program.
// Run under a private session bus (dbus-run-session), as CTest does.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include "conversion/convert.h"
#include "support/app_test_files.h"
#include "support/ui_test_support.h"
#include "ui/app/startup.h"
#include "ui/app/window_service.h"
#include "ui/tab_set.h"

using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ReadAll;
using unitora::test::Section;
using unitora::test::UnitIndex;
using unitora::test::WriteAll;
using unitora::ui::HandOff;
using unitora::ui::HandQueryToRunningWindow;
using unitora::ui::NameClaim;
using unitora::ui::UnitoraProgram;
using unitora::ui::WindowNameRequest;
using unitora::ui::WindowService;

namespace {

QString ServiceName() { return QString::fromLatin1(unitora::ui::WindowServiceName); }

// The real program, its settings in `configHome`, on this test's bus.
std::unique_ptr<QProcess> StartProgram(const QStringList& arguments, const QString& configHome,
                                       bool platformFromEnvironment = true) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    if (!platformFromEnvironment) environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral(UNITORA_PROGRAM), arguments);
    return process;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void queryGoesToTheRunningWindow_data();
    void queryGoesToTheRunningWindow();
    void firstStartOwnsTheNameAndTakesLaterQueries();
    void noWindowToHandTo();
    void queriesWhileABoxIsOpenAreRefusedNotStacked();
};

void SingleInstanceTest::initTestCase() {
    if (!unitora::ui::SessionBusExpected() || !QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus: run under dbus-run-session");
    // A private bus: no window of anyone's owns the name.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(ServiceName()));
}

void SingleInstanceTest::queryGoesToTheRunningWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("platformFromEnvironment");
    QTest::addColumn<bool>("minimized");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("unitIn");
    QTest::addColumn<QString>("unitOut");
    QTest::addColumn<QString>("value");
    // Qt's own option still chooses the platform (without it the program
    // would find no display); an unknown argument is ignored as ever.
    QTest::newRow("beside Qt's options")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--frob"),
                       QStringLiteral("--query"), QStringLiteral("100 °F in °C")}
        << false << false << int(unitora::Temperature) << QStringLiteral("Fahrenheit")
        << QStringLiteral("Celsius") << QStringLiteral("100");
    QTest::newRow("to a minimized window")
        << QStringList{QStringLiteral("--query=3 ft in m")} << true << true << int(unitora::Length)
        << QStringLiteral("foot") << QStringLiteral("meter") << QStringLiteral("3");
}

void SingleInstanceTest::queryGoesToTheRunningWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, platformFromEnvironment);
    QFETCH(bool, minimized);
    QFETCH(int, category);
    QFETCH(QString, unitIn);
    QFETCH(QString, unitOut);
    QFETCH(QString, value);
    QCoreApplication::sendPostedEvents();
    FakeServices services;
    QTemporaryDir dir;
    QTemporaryDir childConfig;
    WindowService service;
    WindowNameRequest name(service, false);
    QCOMPARE(name.Answer(), NameClaim::Owner);
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    program.TakeQueriesFrom(service);
    auto& w = program.MainWindow();
    std::unique_ptr<QProcess> child;
    bool childEnded = false;
    QTimer::singleShot(0, &w, [&] {
        if (minimized) w.showMinimized();
        child = StartProgram(arguments, childConfig.path(), platformFromEnvironment);
        QObject::connect(child.get(), &QProcess::finished, &w, [&] {
            childEnded = true;
            w.close();
        });
    });
    // Should the child never end, the test fails instead of hanging.
    QTimer::singleShot(60000, &w, [&] { w.close(); });
    QCOMPARE(program.Run(), 0);

    QVERIFY2(childEnded, "the second start did not end");
    QCOMPARE(child->exitStatus(), QProcess::NormalExit);
    QCOMPARE(child->exitCode(), 0);
    // It opened no window: no window of its own saved settings at its exit.
    QVERIFY(!QFile::exists(childConfig.filePath(QStringLiteral("unitora/UNITORA.INI"))));

    const auto page = PageOf(w, category);
    const int in = UnitIndex(category, unitIn.toStdString());
    const int out = UnitIndex(category, unitOut.toStdString());
    QCOMPARE(w.TabSet1->TabIndex(), category);
    QCOMPARE(page.lst_In->SelectedIndex(), in);
    QCOMPARE(page.lst_Out->SelectedIndex(), out);
    QCOMPARE(page.txt_In->text(), value);
    QCOMPARE(
        page.txt_Out->text(),
        QString::fromStdString(
            unitora::ConvertText({category, in, out}, value.toStdString(), unitora::DecimalMark{}).text));
    QVERIFY(!w.isMinimized());
    QVERIFY(services.errors.isEmpty());
}

void SingleInstanceTest::firstStartOwnsTheNameAndTakesLaterQueries() {
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("unitora/UNITORA.INI"));
    QVERIFY(QDir(config.path()).mkdir(QStringLiteral("unitora")));
    const QByteArray volume = Section(unitora::Volume, 2, 3, "7");
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=2\n" + volume));
    auto window = StartProgram({QStringLiteral("--query"), QStringLiteral("5 km in mi")}, config.path());
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(ServiceName()), 30000);

    // A query it cannot read leaves it as it was, and says so.
    QCOMPARE(HandQueryToRunningWindow(QStringLiteral("5 km in kg"), QDBusConnection::sessionBus()),
             HandOff::Refused);
    QCOMPARE(HandQueryToRunningWindow(QStringLiteral("7 ft in m"), QDBusConnection::sessionBus()),
             HandOff::Shown);
    window->terminate();
    QVERIFY(window->waitForFinished(30000));
    QCOMPARE(window->exitStatus(), QProcess::NormalExit);
    QCOMPARE(window->exitCode(), 0);
    // The name goes with the window.
    QTRY_VERIFY_WITH_TIMEOUT(!bus->isServiceRegistered(ServiceName()), 30000);

    // Saved as if typed: the last query's page is current and holds it; the
    // stored page of another category is kept.
    const QByteArray text = ReadAll(file);
    QVERIFY2(text.contains("TabIndex=0\n"), text.constData());
    QVERIFY2(text.contains(Section(unitora::Length, UnitIndex(unitora::Length, "foot"),
                                   UnitIndex(unitora::Length, "meter"), "7")),
             text.constData());
    QVERIFY2(text.contains(volume), text.constData());
}

void SingleInstanceTest::noWindowToHandTo() {
    // No owner of the name on a working bus, and no bus at all: both say no,
    // and the caller opens its own window.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(ServiceName()));
    QCOMPARE(HandQueryToRunningWindow(QStringLiteral("5 km in mi"), QDBusConnection::sessionBus()),
             HandOff::NoWindow);
    const QDBusConnection none =
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none"));
    QVERIFY(!none.isConnected());
    QCOMPARE(HandQueryToRunningWindow(QStringLiteral("5 km in mi"), none), HandOff::NoWindow);
}

namespace {

// An error box that holds its own loop, as the real one does: `whileOpen`
// runs inside it, then it is answered; `afterClose` runs from the main loop
// once it has gone.
class BlockingErrorBox : public FakeServices {
public:
    std::function<void()> whileOpen;
    std::function<void()> afterClose;

    void ShowError(QWidget* parent, const QString& message) override {
        FakeServices::ShowError(parent, message);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            if (whileOpen) std::exchange(whileOpen, nullptr)();
            loop.quit();
        });
        loop.exec();
        if (afterClose)
            QMetaObject::invokeMethod(qApp, std::exchange(afterClose, nullptr), Qt::QueuedConnection);
    }
};

} // namespace

// At most one box at a time: a query whose conversion overflows opens the
// error box, and every query that arrives while it is open is refused, the
// window raised with its box; once it is answered, queries are taken again.
void SingleInstanceTest::queriesWhileABoxIsOpenAreRefusedNotStacked() {
    QCoreApplication::sendPostedEvents();
    BlockingErrorBox box;
    QTemporaryDir dir;
    WindowService service;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    program.TakeQueriesFrom(service);
    auto& w = program.MainWindow();
    const QString overflow = QStringLiteral("1e4932 km in mm");
    QList<bool> whileOpen;
    bool first = false;
    bool afterwards = false;
    box.whileOpen = [&] {
        for (const QString& query : {overflow, QStringLiteral("3 ft in m"), overflow})
            whileOpen << service.OpenQuery(query);
    };
    box.afterClose = [&] {
        afterwards = service.OpenQuery(QStringLiteral("3 ft in m"));
        w.close();
    };
    QTimer::singleShot(0, &w, [&] { first = service.OpenQuery(overflow); });
    // Should the box never open, the test fails instead of hanging.
    QTimer::singleShot(30000, &w, [&] { w.close(); });
    QCOMPARE(program.Run(), 0);
    QVERIFY(first);
    QCOMPARE(whileOpen, (QList<bool>{false, false, false}));
    QCOMPARE(box.errors.size(), 1);
    QVERIFY(afterwards);
    QCOMPARE(PageOf(w, unitora::Length).txt_In->text(), QStringLiteral("3"));
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
