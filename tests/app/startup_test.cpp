// The program from start-up to exit: what exists before the window is shown,
// every way out writing the settings exactly once, and errors while loading
// or saving shown once without stopping the program.
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <QDialog>

#include <csignal>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <link.h>

#include "ui/about/about.h"
#include "ui/help/help_loader.h"
#include "ui/app/startup.h"
#include "ui/app/unplanned_exit.h"
#include "ui/tab_set.h"
#include "support/app_test_files.h"
#include "support/ui_test_support.h"

using unitora::test::CapturedStderr;
using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ReadAll;
using unitora::test::Replacements;
using unitora::test::WriteAll;
using unitora::ui::UnitoraProgram;

namespace {

using Action = std::function<void(UnitoraProgram&)>;

// Watches for a modal box with the real services in force (a box that really
// blocks in its own exec()) and sends the process SIGTERM while it is open.
// Should the box outlive the signal, it is closed after a while so the test
// fails instead of hanging.
class SignalIntoBox : public QObject {
public:
    SignalIntoBox() {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start();
    }
    QString boxSeen; // class of the box that was open at the signal
    bool boxOutlivedSignal = false;

private:
    void Poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) {
            polls_ = 0;
            return;
        }
        if (boxSeen.isEmpty()) {
            boxSeen = QString::fromLatin1(box->metaObject()->className());
            ::raise(SIGTERM);
        } else if (++polls_ > 500) {
            boxOutlivedSignal = true;
            if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
        }
    }
    QTimer timer_;
    int polls_ = 0;
};

// Put first in a step that runs inside the program's loop: a failed check
// returns from the step, and the window it would have closed then keeps the
// loop running until the suite's timeout. The guard closes it instead, so
// the test fails at once.
class CloseOnFailure {
public:
    explicit CloseOnFailure(QWidget& window) : window_(window) {}
    ~CloseOnFailure() {
        if (QTest::currentTestFailed()) window_.close();
    }
    CloseOnFailure(const CloseOnFailure&) = delete;
    CloseOnFailure& operator=(const CloseOnFailure&) = delete;

private:
    QWidget& window_;
};

// Whether a shared object whose file name contains `name` is mapped into
// this process.
bool Loaded(const char* name) {
    struct Search {
        const char* name;
        bool found;
    } search{name, false};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->name)) s->found = true;
            return 0;
        },
        &search);
    return search.found;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void creationPrecedesShowing();
    void everyWayOutSavesOnce_data();
    void everyWayOutSavesOnce();
    void exitWithTheWindowUpSavesOnceWithTheLastFrame();
    void exitAfterTheNormalWayOutRunsNothing();
    void loadErrorIsShownOnceAndLoadingGoesOn();
    void saveErrorIsShownOnceAndExitStillSucceeds();
    void frameOffEveryScreenComesBackOnScreen();
    void opensReadyToTypeOnTheStoredPage();
    void signalDuringAStartUpErrorBoxSavesOnceAndEnds();
    void signalWhileABoxIsOpenTakesTheNormalWayOut_data();
    void signalWhileABoxIsOpenTakesTheNormalWayOut();
    void signalWithAnUnwritableFileReportsOnStandardError();
    void hugeStoredFrameIsFittedToTheScreen();
    void sizeGivenAfterAStoredSizeIsTheOneSaved();
    void helpLibrariesWaitForTheFirstHelpCommand();
    void windowIconComesOnceTheWindowHasPainted();
};

void StartupTest::creationPrecedesShowing() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    QCOMPARE(program.MainWindow().windowTitle(), QStringLiteral("Unitora 32"));
    QVERIFY(!program.MainWindow().isVisible());
    // The About box already exists, hidden, with its creation's texts.
    const auto* about = program.MainWindow().findChild<Tfrm_About*>(QStringLiteral("frm_About"));
    QVERIFY(about);
    QVERIFY(!about->isVisible());
    QCOMPARE(about->Label11->text(), QStringLiteral("32-bit"));
    QCOMPARE(PageOf(program.MainWindow(), 0).lst_In->count(), 24);
    QVERIFY(services.errors.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("UNITORA.INI"))));
}

void StartupTest::everyWayOutSavesOnce_data() {
    QTest::addColumn<Action>("wayOut");
    QTest::newRow("Action > Exit") << Action([](UnitoraProgram& p) { p.MainWindow().Exit1->trigger(); });
    QTest::newRow("close box") << Action([](UnitoraProgram& p) { p.MainWindow().close(); });
    QTest::newRow("session end") << Action([](UnitoraProgram& p) {
        p.SessionEnding();
        QCoreApplication::quit();
    });
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        QTest::newRow(qPrintable(QStringLiteral("signal %1").arg(s)))
            << Action([s](UnitoraProgram&) { ::raise(s); });
}

void StartupTest::everyWayOutSavesOnce() {
    QFETCH(Action, wayOut);
    // A quit request left over from an earlier row must not end this one.
    QCoreApplication::sendPostedEvents();
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    Replacements saves(file);
    UnitoraProgram program(file);
    QTimer::singleShot(50, &program.MainWindow(), [&] {
        PageOf(program.MainWindow(), 2).txt_In->setText(QStringLiteral("7"));
        wayOut(program);
    });
    QCOMPARE(program.Run(), 0);
    QCOMPARE(saves.Count(), 1);
    const QByteArray text = ReadAll(file);
    QCOMPARE(text.count('='), 45);
    QVERIFY2(text.contains("[Volume]\nFormatIn=-1\nFormatOut=-1\nValueIn=7\n"), text.constData());
    QVERIFY(services.errors.isEmpty());
}

// What exit() runs when the process ends with the window still up (the X
// server gone): one save, with the frame as last told and the text typed; a
// save that already holds the state is not repeated, and after the normal way
// out it does nothing.
void StartupTest::exitWithTheWindowUpSavesOnceWithTheLastFrame() {
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    Replacements saves(file);
    {
        UnitoraProgram program(file);
        auto& w = program.MainWindow();
        QTimer::singleShot(50, &w, [&] {
            CloseOnFailure guard(w);
            w.move(123, 77);
            PageOf(w, 1).txt_In->setText(QStringLiteral("42"));
            unitora::ui::UnplannedExit::RunAtExit();
            unitora::ui::UnplannedExit::RunAtExit();
            QCOMPARE(saves.Count(), 1);
            const QByteArray text = ReadAll(file);
            QVERIFY2(text.contains("[Area]\nFormatIn=-1\nFormatOut=-1\nValueIn=42\n"), text.constData());
            QVERIFY2(text.contains("FormTop=77\nFormLeft=123\n"), text.constData());
            w.close();
        });
        QCOMPARE(program.Run(), 0);
        // The normal way out finds the state saved already.
        QCOMPARE(saves.Count(), 1);
    }
    // A session-end save that holds the state counts too; the normal way
    // out, once begun, leaves exit() nothing to do.
    UnitoraProgram program(file);
    QTimer::singleShot(50, &program.MainWindow(), [&] {
        CloseOnFailure guard(program.MainWindow());
        program.SessionEnding();
        unitora::ui::UnplannedExit::RunAtExit();
        QCOMPARE(saves.Count(), 2);
        PageOf(program.MainWindow(), 2).txt_In->setText(QStringLiteral("7"));
        QCoreApplication::quit();
    });
    QCOMPARE(program.Run(), 0);
    QCOMPARE(saves.Count(), 3);
    // The typing after the cancelled session end is what the file holds.
    const QByteArray text = ReadAll(file);
    QVERIFY2(text.contains("[Volume]\nFormatIn=-1\nFormatOut=-1\nValueIn=7\n"), text.constData());
    unitora::ui::UnplannedExit::RunAtExit();
    QCOMPARE(saves.Count(), 3);
    QVERIFY(services.errors.isEmpty());
}

// Once the normal way out has begun, exit() runs nothing: not while the
// window still stands after its last save, even when it changed since, and
// not once the program is gone, whether it ran or not.
void StartupTest::exitAfterTheNormalWayOutRunsNothing() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    Replacements saves(file);
    FakeServices services;
    {
        UnitoraProgram program(file);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        QCOMPARE(program.Run(), 0);
        QCOMPARE(saves.Count(), 1);
        PageOf(program.MainWindow(), 1).txt_In->setText(QStringLiteral("42"));
        unitora::ui::UnplannedExit::RunAtExit();
        QCOMPARE(saves.Count(), 1);
    }
    unitora::ui::UnplannedExit::RunAtExit();
    { UnitoraProgram neverRun(file); }
    unitora::ui::UnplannedExit::RunAtExit();
    QCOMPARE(saves.Count(), 1);
    QVERIFY2(!ReadAll(file).contains("ValueIn=42"), ReadAll(file).constData());
    QVERIFY(services.errors.isEmpty());
}

void StartupTest::loadErrorIsShownOnceAndLoadingGoesOn() {
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(
        file,
        "[Unitora]\nTabIndex=13\n[Length]\nFormatIn=0\nFormatOut=1\nValueIn=5\n"
        "[Area]\nFormatIn=1\nFormatOut=1\nValueIn=1e4933\n[Light]\nFormatIn=2\nFormatOut=0\nValueIn=1\n"));
    UnitoraProgram program(file);
    QCOMPARE(services.errors, QStringList{QStringLiteral("Tab index out of bounds.")});
    auto& w = program.MainWindow();
    QCOMPARE(w.TabSet1->TabIndex(), 0);
    QCOMPARE(PageOf(w, 0).txt_Out->text(), QStringLiteral("5000"));
    QCOMPARE(PageOf(w, 1).txt_In->text(), QStringLiteral("1e4933"));
    QVERIFY(PageOf(w, 1).txt_Out->text().isEmpty());
    // 1 flame in foot-candles: loading went on past both errors.
    QCOMPARE(PageOf(w, 12).txt_Out->text(), QStringLiteral("4"));
}

void StartupTest::saveErrorIsShownOnceAndExitStillSucceeds() {
    FakeServices services;
    QTemporaryDir dir;
    // The settings folder's place is taken by a file: no write can succeed,
    // whoever runs the test.
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("unitora")), "not a folder"));
    const QString file = dir.filePath(QStringLiteral("unitora/UNITORA.INI"));
    UnitoraProgram program(file);
    QTimer::singleShot(50, &program.MainWindow(), [&] { program.MainWindow().close(); });
    QCOMPARE(program.Run(), 0);
    QCOMPARE(services.errors, QStringList{QStringLiteral("Unable to write to UNITORA.INI.")});
}

void StartupTest::frameOffEveryScreenComesBackOnScreen() {
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file, "[Unitora]\nFormTop=-9000\nFormLeft=40000\nFormWidth=500\nFormHeight=400\n"));
    UnitoraProgram program(file);
    auto& w = program.MainWindow();
    const unitora::Frame frame = w.CurrentFrame();
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(
        QRect(frame.left, frame.top, frame.width, frame.height)));
    QCOMPARE(frame.width, 500);
    QCOMPARE(frame.height, 400);
    QVERIFY(services.errors.isEmpty());
}

void StartupTest::opensReadyToTypeOnTheStoredPage() {
    QCoreApplication::sendPostedEvents();
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=3\n[Time]\nFormatIn=0\nFormatOut=0\nValueIn=5\n"));
    UnitoraProgram program(file);
    QWidget* focused = nullptr;
    QString selected;
    QString typed;
    QTimer::singleShot(0, &program.MainWindow(), [&] {
        CloseOnFailure guard(program.MainWindow());
        QVERIFY(QTest::qWaitForWindowActive(&program.MainWindow()));
        focused = QApplication::focusWidget();
        // The stored value is selected: what the user types replaces it.
        if (auto* box = qobject_cast<QLineEdit*>(focused)) {
            selected = box->selectedText();
            QTest::keyClick(box, '7');
            typed = box->text();
        }
        program.MainWindow().close();
    });
    QCOMPARE(program.Run(), 0);
    QCOMPARE(focused, PageOf(program.MainWindow(), 3).txt_In);
    QCOMPARE(selected, QStringLiteral("5"));
    QCOMPARE(typed, QStringLiteral("7"));
}

void StartupTest::signalDuringAStartUpErrorBoxSavesOnceAndEnds() {
    QCoreApplication::sendPostedEvents();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=13\n[Length]\nFormatIn=0\nFormatOut=1\nValueIn=5\n"));
    Replacements saves(file);
    SignalIntoBox signal;
    UnitoraProgram program(file); // the load error's box opens in here
    QCOMPARE(signal.boxSeen, QStringLiteral("QMessageBox"));
    QVERIFY(!signal.boxOutlivedSignal);
    QCOMPARE(program.Run(), 0);
    QCOMPARE(saves.Count(), 1);
    QVERIFY(!program.MainWindow().isVisible());
    const QByteArray text = ReadAll(file);
    QCOMPARE(text.count('='), 45);
    QVERIFY2(text.contains("[Length]\nFormatIn=0\nFormatOut=1\nValueIn=5\n"), text.constData());
}

void StartupTest::signalWhileABoxIsOpenTakesTheNormalWayOut_data() {
    QTest::addColumn<Action>("openBox");
    QTest::addColumn<bool>("writable");
    QTest::newRow("About box") << Action([](UnitoraProgram& p) { p.MainWindow().About1->trigger(); }) << true;
    QTest::newRow("reset confirmation")
        << Action([](UnitoraProgram& p) { p.MainWindow().Reset1->trigger(); }) << true;
    // Exit with a file that cannot be written: the save's own error box.
    QTest::newRow("save error box") << Action([](UnitoraProgram& p) { p.MainWindow().Exit1->trigger(); })
                                    << false;
}

void StartupTest::signalWhileABoxIsOpenTakesTheNormalWayOut() {
    QFETCH(Action, openBox);
    QFETCH(bool, writable);
    QCoreApplication::sendPostedEvents();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    if (!writable) QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("UNITORA.INI")));
    Replacements saves(file);
    UnitoraProgram program(file);
    SignalIntoBox signal;
    QTimer::singleShot(0, &program.MainWindow(), [&] {
        PageOf(program.MainWindow(), 0).txt_In->setText(QStringLiteral("7"));
        openBox(program);
    });
    CapturedStderr err;
    QCOMPARE(program.Run(), 0);
    QVERIFY(!signal.boxSeen.isEmpty());
    QVERIFY(!signal.boxOutlivedSignal);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // One save: the file replaced once, or the failed save's box and no
    // second attempt, which would report on standard error.
    QCOMPARE(err.Text(), QByteArray());
    QCOMPARE(saves.Count(), writable ? 1 : 0);
    // The reset was not confirmed: the value stands.
    if (writable) QVERIFY(ReadAll(file).contains("[Length]\nFormatIn=-1\nFormatOut=-1\nValueIn=7\n"));
}

void StartupTest::signalWithAnUnwritableFileReportsOnStandardError() {
    QCoreApplication::sendPostedEvents();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("UNITORA.INI")));
    UnitoraProgram program(file);
    SignalIntoBox boxes; // would answer a box; none may open
    QTimer::singleShot(0, &program.MainWindow(), [] { ::raise(SIGTERM); });
    CapturedStderr err;
    // Nobody saw a box: the exit code tells the failure, as when the display
    // goes.
    QCOMPARE(program.Run(), 1);
    QVERIFY2(boxes.boxSeen.isEmpty(), qPrintable(boxes.boxSeen));
    // One failed save, reported once.
    QCOMPARE(err.Text(), QByteArray("unitora: Unable to write to UNITORA.INI.\n"));
}

void StartupTest::hugeStoredFrameIsFittedToTheScreen() {
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file,
                     "[Unitora]\nFormTop=2147483647\nFormLeft=2147483647\n"
                     "FormWidth=2147483647\nFormHeight=2147483647\n"));
    UnitoraProgram program(file);
    auto& w = program.MainWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const unitora::Frame frame = w.CurrentFrame();
    QVERIFY(frame.width <= area.width() && frame.height <= area.height());
    QVERIFY(frame.top >= area.top() && frame.top <= area.bottom());
    QVERIFY(frame.left + unitora::FrameGrip <= area.right() + 1);
    QTimer::singleShot(0, &w, [&] { w.close(); });
    QCOMPARE(program.Run(), 0);
    // The fitted frame is what the next start reads: the file heals.
    const QByteArray text = ReadAll(file);
    QVERIFY2(text.contains(QByteArray("FormWidth=") + QByteArray::number(frame.width) + '\n'),
             text.constData());
    QVERIFY(!text.contains("2147483647"));
}

// Once the window is shown, the frame read back is the one it has: a size the
// user gives it after a stored size was applied is the size saved, even where
// no window manager ever frames the window.
void StartupTest::sizeGivenAfterAStoredSizeIsTheOneSaved() {
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file, "[Unitora]\nFormTop=20\nFormLeft=30\nFormWidth=500\nFormHeight=400\n"));
    UnitoraProgram program(file);
    auto& w = program.MainWindow();
    QSize outer;
    QTimer::singleShot(50, &w, [&] {
        w.resize(560, 430);
        outer = w.frameGeometry().size();
        w.close();
    });
    QCOMPARE(program.Run(), 0);
    QVERIFY(outer.width() >= 560 && outer.height() >= 430);
    const QByteArray text = ReadAll(file);
    const QByteArray size = "FormWidth=" + QByteArray::number(outer.width()) +
                            "\nFormHeight=" + QByteArray::number(outer.height()) + '\n';
    QVERIFY2(text.contains(size), text.constData());
    QVERIFY(services.errors.isEmpty());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"

void StartupTest::helpLibrariesWaitForTheFirstHelpCommand() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    program.MainWindow().show();
    QVERIFY(!Loaded("libunitora-help"));
    QVERIFY(!Loaded("libQt6Help"));
    QVERIFY(!Loaded("libQt6Sql"));

    QCOMPARE(unitora::ui::GiveHelpCommand(&program.MainWindow(), unitora::ui::HelpCommand::Contents),
             QString());
    QVERIFY(Loaded("libunitora-help"));
    QVERIFY(Loaded("libQt6Help"));
    QWidget* help = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window != &program.MainWindow()) help = window;
    QVERIFY(help);
    QCOMPARE(help->windowTitle(), QStringLiteral("Unitora Help"));
}

void StartupTest::windowIconComesOnceTheWindowHasPainted() {
    FakeServices services;
    QTemporaryDir dir;
    QApplication::setWindowIcon(QIcon());
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    QVERIFY(QApplication::windowIcon().isNull());
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &program.MainWindow(), [&] {
        if (!QApplication::windowIcon().isNull()) program.MainWindow().close();
    });
    poll.start(10);
    QTimer::singleShot(5000, &program.MainWindow(), [&] { program.MainWindow().close(); });
    QCOMPARE(program.Run(), 0);
    // Every size an X11 window carries, each drawn for its size.
    const QIcon icon = QApplication::windowIcon();
    for (int size : {16, 32, 64, 128}) {
        const QPixmap drawn = icon.pixmap(QSize(size, size));
        QCOMPARE(drawn.size(), QSize(size, size));
        QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
}
