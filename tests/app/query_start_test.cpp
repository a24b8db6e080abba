// Starting on a query given on the command line: the page, units and value
// it names, converted as if typed; the other pages' stored state kept and the
// queried page's state saved at exit; an unreadable query starting the window
// as always, with a word on standard error.
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "conversion/query.h"
#include "support/app_test_files.h"
#include "support/ui_test_support.h"
#include "ui/app/startup.h"
#include "ui/tab_set.h"

using unitora::test::CapturedStderr;
using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ReadAll;
using unitora::test::Section;
using unitora::test::UnitIndex;
using unitora::test::WriteAll;
using unitora::ui::UnitoraProgram;

namespace {

// What the output box shows for the page's value and units, from the core,
// written with the window's decimal mark (the point unless a test says).
QString Expected(int n, const QString& value, int in, int out, unitora::DecimalMark mark = {}) {
    return QString::fromStdString(unitora::ConvertText({n, in, out}, value.toStdString(), mark).text);
}

} // namespace

using Arguments = QStringList;
Q_DECLARE_METATYPE(std::optional<QString>)

class QueryStartTest : public QObject {
    Q_OBJECT
private slots:
    void queryArgument_data();
    void queryArgument();
    void startsOnTheQueriedPage_data();
    void startsOnTheQueriedPage();
    void queryWithoutTargetTakesTheFirstSuggestion();
    void otherPagesKeptAndQueriedPageSavedAsTyped();
    void valueAlreadyTypedIsLeftAsTyped();
    void typedValueReplacedIsTakenBackByCtrlZ();
    void unreadableQueryIsSaidInTheWindow();
    void unreadableQueryStartsAsAlways_data();
    void unreadableQueryStartsAsAlways();
    void overflowOfTheQueryIsShownOnce();
};

void QueryStartTest::queryArgument_data() {
    QTest::addColumn<Arguments>("arguments");
    QTest::addColumn<std::optional<QString>>("query");
    const QString km = QStringLiteral("5 km in mi");
    using Q = std::optional<QString>;
    QTest::newRow("none") << Arguments{QStringLiteral("unitora")} << Q();
    QTest::newRow("separate") << Arguments{QStringLiteral("unitora"), QStringLiteral("--query"), km} << Q(km);
    QTest::newRow("joined") << Arguments{QStringLiteral("unitora"), QStringLiteral("--query=") + km} << Q(km);
    QTest::newRow("unknown arguments around it")
        << Arguments{QStringLiteral("unitora"), QStringLiteral("--frob"), QStringLiteral("--query"), km,
                     QStringLiteral("x")}
        << Q(km);
    QTest::newRow("the last one counts")
        << Arguments{QStringLiteral("unitora"), QStringLiteral("--query=1 m"), QStringLiteral("--query"), km}
        << Q(km);
    // A query that looks like an option is still the option's text.
    QTest::newRow("negative value") << Arguments{QStringLiteral("unitora"), QStringLiteral("--query"),
                                                 QStringLiteral("-40 degC to degF")}
                                    << Q(QStringLiteral("-40 degC to degF"));
    QTest::newRow("nothing after it")
        << Arguments{QStringLiteral("unitora"), QStringLiteral("--query")} << Q(QString());
    QTest::newRow("the program's own name is no option")
        << Arguments{QStringLiteral("--query"), QStringLiteral("5 km")} << Q();
    QTest::newRow("a value that is no option")
        << Arguments{QStringLiteral("unitora"), QStringLiteral("5 km in mi"), QStringLiteral("--queryx")}
        << Q();
}

void QueryStartTest::queryArgument() {
    QFETCH(Arguments, arguments);
    QFETCH(std::optional<QString>, query);
    QCOMPARE(unitora::ui::QueryArgument(arguments), query);
}

void QueryStartTest::startsOnTheQueriedPage_data() {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("unitIn");
    QTest::addColumn<QString>("unitOut");
    QTest::addColumn<QString>("value"); // as the value box holds it
    const QLocale point = QLocale::c();
    QTest::newRow("km in mi") << QStringLiteral("5 km in mi") << point << int(unitora::Length)
                              << QStringLiteral("kilometer") << QStringLiteral("mile") << QStringLiteral("5");
    QTest::newRow("°F in °C") << QStringLiteral("100 °F in °C") << point << int(unitora::Temperature)
                              << QStringLiteral("Fahrenheit") << QStringLiteral("Celsius")
                              << QStringLiteral("100");
    QTest::newRow("inch as the unit")
        << QStringLiteral("3 in to cm") << point << int(unitora::Length) << QStringLiteral("inch")
        << QStringLiteral("centimeter") << QStringLiteral("3");
    QTest::newRow("negative value") << QStringLiteral("-40 degC to degF") << point
                                    << int(unitora::Temperature) << QStringLiteral("Celsius")
                                    << QStringLiteral("Fahrenheit") << QStringLiteral("-40");
    QTest::newRow("the locale's comma")
        << QStringLiteral("5,5 km in mi") << QLocale(QLocale::German, QLocale::Germany)
        << int(unitora::Length) << QStringLiteral("kilometer") << QStringLiteral("mile")
        << QStringLiteral("5.5");
    QTest::newRow("not the first page kept on")
        << QStringLiteral("2 hours in minutes") << point << int(unitora::Time) << QStringLiteral("hour")
        << QStringLiteral("minute") << QStringLiteral("2");
}

void QueryStartTest::startsOnTheQueriedPage() {
    QFETCH(QString, query);
    QFETCH(QLocale, locale);
    QFETCH(int, category);
    QFETCH(QString, unitIn);
    QFETCH(QString, unitOut);
    QFETCH(QString, value);
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    // Stored on another page, with other units on the queried one.
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=5\n" + Section(category, 1, 0, "12")));
    UnitoraProgram program(file);
    auto& w = program.MainWindow();
    // The window takes its mark from the locale, as when the system's
    // settings change.
    const unitora::test::ProgramLocale programLocale(locale);
    const QString decimalMark = locale.decimalPoint();
    QVERIFY(program.OpenQuery(query));
    const auto page = PageOf(w, category);
    const int in = UnitIndex(category, unitIn.toStdString());
    const int out = UnitIndex(category, unitOut.toStdString());
    QVERIFY(in >= 0 && out >= 0);
    QCOMPARE(w.TabSet1->TabIndex(), category);
    QCOMPARE(w.Notebook1->PageIndex(), category);
    QCOMPARE(page.lst_In->SelectedIndex(), in);
    QCOMPARE(page.lst_Out->SelectedIndex(), out);
    QCOMPARE(page.txt_In->text(), value);
    QCOMPARE(page.txt_Out->text(),
             Expected(category, value, in, out, unitora::DecimalMark(decimalMark.toStdString())));
    QVERIFY(!page.txt_Out->text().isEmpty());
    QVERIFY(services.errors.isEmpty());

    // The window opens ready to type a new value over the queried one.
    QTimer::singleShot(0, &w, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), page.txt_In);
        QCOMPARE(page.txt_In->selectedText(), value);
        w.close();
    });
    QCOMPARE(program.Run(), 0);
}

void QueryStartTest::queryWithoutTargetTakesTheFirstSuggestion() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    const std::vector<unitora::QueryReading> suggested = unitora::ReadQuery("5 km");
    QVERIFY(!suggested.empty());
    QVERIFY(program.OpenQuery(QStringLiteral("5 km")));
    auto& w = program.MainWindow();
    const auto page = PageOf(w, unitora::Length);
    QCOMPARE(w.TabSet1->TabIndex(), int(unitora::Length));
    QCOMPARE(page.lst_In->SelectedIndex(), UnitIndex(unitora::Length, "kilometer"));
    // A target was picked, not left empty, and it is not the unit itself.
    QCOMPARE(page.lst_Out->SelectedIndex(), suggested.front().unitOut);
    QVERIFY(page.lst_Out->SelectedIndex() >= 0);
    QVERIFY(page.lst_Out->SelectedIndex() != page.lst_In->SelectedIndex());
    QCOMPARE(page.txt_Out->text(), Expected(unitora::Length, QStringLiteral("5"),
                                            page.lst_In->SelectedIndex(), page.lst_Out->SelectedIndex()));
    QVERIFY(!page.txt_Out->text().isEmpty());
}

void QueryStartTest::otherPagesKeptAndQueriedPageSavedAsTyped() {
    QCoreApplication::sendPostedEvents();
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    const QByteArray volume = Section(unitora::Volume, 2, 3, "7");
    const QByteArray mass = Section(unitora::Mass, 0, 1, "2.5");
    // The Length page already holds the query's value, in other units: only
    // the units change, and the conversion must follow them all the same.
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=2\n" + Section(unitora::Length, 1, 0, "5") + volume + mass));
    unitora::test::Replacements saves(file);
    UnitoraProgram program(file);
    QVERIFY(program.OpenQuery(QStringLiteral("5 km in mi")));
    auto& w = program.MainWindow();
    const int km = UnitIndex(unitora::Length, "kilometer");
    const int mi = UnitIndex(unitora::Length, "mile");
    QCOMPARE(PageOf(w, unitora::Length).txt_Out->text(),
             Expected(unitora::Length, QStringLiteral("5"), km, mi));
    QTimer::singleShot(0, &w, [&] { w.close(); });
    QCOMPARE(program.Run(), 0);

    const QByteArray text = ReadAll(file);
    QVERIFY2(text.contains("TabIndex=0\n"), text.constData());
    QVERIFY2(text.contains(Section(unitora::Length, km, mi, "5")), text.constData());
    QVERIFY2(text.contains(volume), text.constData());
    QVERIFY2(text.contains(mass), text.constData());
    QCOMPARE(saves.Count(), 1);
    QVERIFY(services.errors.isEmpty());
}

// A query whose value the page's box already holds changes only the units:
// the text typed there is left as it stands, its edits still undoable.
void QueryStartTest::valueAlreadyTypedIsLeftAsTyped() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    const auto page = PageOf(program.MainWindow(), unitora::Length);
    page.txt_In->insert(QStringLiteral("5"));
    QVERIFY(page.txt_In->isUndoAvailable());
    QVERIFY(program.OpenQuery(QStringLiteral("5 km in mi")));
    QCOMPARE(page.txt_In->text(), QStringLiteral("5"));
    QVERIFY(page.txt_In->isUndoAvailable());
    QCOMPARE(page.txt_Out->text(),
             Expected(unitora::Length, QStringLiteral("5"), UnitIndex(unitora::Length, "kilometer"),
                      UnitIndex(unitora::Length, "mile")));
    page.txt_In->undo();
    QVERIFY(page.txt_In->text().isEmpty());
}

// The query's value replaces what the person typed there as an edit of the
// box: Ctrl+Z brings the typed value back, converted, and that is what stays.
void QueryStartTest::typedValueReplacedIsTakenBackByCtrlZ() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    const auto page = PageOf(program.MainWindow(), unitora::Length);
    page.txt_In->insert(QStringLiteral("7"));
    QVERIFY(program.OpenQuery(QStringLiteral("5 km in mi")));
    QCOMPARE(page.txt_In->text(), QStringLiteral("5"));
    QTest::keyClick(page.txt_In, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(page.txt_In->text(), QStringLiteral("7"));
    QCOMPARE(page.txt_Out->text(),
             Expected(unitora::Length, QStringLiteral("7"), UnitIndex(unitora::Length, "kilometer"),
                      UnitIndex(unitora::Length, "mile")));
    QCOMPARE(program.MainWindow().State().pages[unitora::Length].text, "7");
}

// Started from a launcher there is no terminal to read: the window says it
// too, in a message that leaves the window in use, once the window shows.
void QueryStartTest::unreadableQueryIsSaidInTheWindow() {
    QCoreApplication::sendPostedEvents();
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    CapturedStderr err;
    QVERIFY(!program.OpenQuery(QStringLiteral("5 km in kg")));
    QVERIFY(services.notices.isEmpty());
    bool shownFirst = false;
    QTimer::singleShot(0, &program.MainWindow(), [&] {
        shownFirst = services.notices.size() == 1 && program.MainWindow().isVisible();
        program.MainWindow().close();
    });
    QCOMPARE(program.Run(), 0);
    QVERIFY(shownFirst);
    QCOMPARE(services.notices,
             QStringList{QStringLiteral(
                 "Unitora cannot read \"5 km in kg\" as a conversion such as \"5 km in mi\".")});
    QVERIFY(services.errors.isEmpty());
}

void QueryStartTest::unreadableQueryStartsAsAlways_data() {
    QTest::addColumn<QString>("query");
    QTest::newRow("empty") << QString();
    QTest::newRow("words") << QStringLiteral("hello there");
    QTest::newRow("units of two categories") << QStringLiteral("5 km in kg");
    QTest::newRow("unknown unit") << QStringLiteral("5 zorks in mi");
    // The point is this locale's mark: a comma is never guessed.
    QTest::newRow("comma under a point") << QStringLiteral("5,5 km in mi");
}

void QueryStartTest::unreadableQueryStartsAsAlways() {
    QFETCH(QString, query);
    FakeServices services;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("UNITORA.INI"));
    QVERIFY(WriteAll(file, "[Unitora]\nTabIndex=4\n" + Section(unitora::Length, 1, 0, "12")));
    UnitoraProgram plain(file);
    const unitora::WindowState asAlways = plain.MainWindow().State();

    UnitoraProgram program(file);
    CapturedStderr err;
    QVERIFY(!program.OpenQuery(query));
    const QByteArray said = err.Text();
    QVERIFY(program.MainWindow().State() == asAlways);
    QVERIFY2(said.startsWith("unitora: ") && said.contains('"' + query.toUtf8() + '"'), said.constData());
    QCOMPARE(said.count('\n'), 1);
    QVERIFY(services.errors.isEmpty());
}

void QueryStartTest::overflowOfTheQueryIsShownOnce() {
    FakeServices services;
    QTemporaryDir dir;
    UnitoraProgram program(dir.filePath(QStringLiteral("UNITORA.INI")));
    // Beyond the largest extended value once in millimetres.
    QVERIFY(program.OpenQuery(QStringLiteral("1e4932 km in mm")));
    QCOMPARE(services.errors, QStringList{QString::fromUtf8(unitora::OverflowMessage.data(),
                                                            qsizetype(unitora::OverflowMessage.size())) +
                                          '.'});
    QCOMPARE(program.MainWindow().TabSet1->TabIndex(), int(unitora::Length));
}

QTEST_MAIN(QueryStartTest)
#include "query_start_test.moc"
