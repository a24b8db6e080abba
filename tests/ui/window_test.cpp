// The main window: its make-up, live conversion, the tab strip and the
// window as the settings layer drives it.
#include <QAction>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QToolButton>
#include <algorithm>
#include <stdexcept>

#include "conversion/convert.h"
#include "ui/tab_set.h"
#include "support/ui_test_support.h"

using unitora::test::ClickRow;
using unitora::test::EditMenuCopy;
using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ShownWindow;

namespace {

// The conversion core's own answer, for checking that the window shows it.
QString Converted(int category, const char* input, int in, int out) {
    return QString::fromStdString(
        unitora::ConvertText({category, in, out}, input, unitora::DecimalMark{}).text);
}

// The next control that Tab reaches.
QWidget* NextTabStop(QWidget* from) {
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus)) w = w->nextInFocusChain();
    return w;
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void controlsAreNamedAndDescribed();
    void menuItems_data();
    void menuItems();
    void fillUnitListsFillsEveryPage();

    void typingConverts();
    void listSelectionByUserConverts_data();
    void listSelectionByUserConverts();
    void keyboardSelectsFromNoSelection_data();
    void keyboardSelectsFromNoSelection();
    void selectionFromCodeDoesNotConvert();
    void userCannotDeselect();
    void cutNamesShowWholeAsTooltips_data();
    void cutNamesShowWholeAsTooltips();
    void overflowShowsErrorAndKeepsOutput();
    void decimalMarkFollowsLocaleChange();

    void tabSwitchKeepsPagesAndMovesFocus();
    void categoryKeysWorkFromEveryControl();
    void stripsScrollArrowsAreNoTabStops();
    void boxEnteredOtherThanByClickSelectsItsText_data();
    void boxEnteredOtherThanByClickSelectsItsText();
    void tabIndexOutOfBoundsIsRefused_data();
    void tabIndexOutOfBoundsIsRefused();
    void tabIndexMinusOneMarksNoTab();

    void settingsInputTextConvertsOnceAndPropagatesOverflow();
    void settingsFrameAndMaximized();
};

void WindowTest::controlsAreNamedAndDescribed() {
    auto window = ShownWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Unitora 32"));
    QCOMPARE(window->TabSet1->count(), 13);
    for (int n = 0; n < 13; ++n) {
        const auto page = PageOf(*window, n);
        const QString number = QString::number(n);
        const auto name = unitora::CategoryName(n);
        const QString category = QString::fromUtf8(name.data(), qsizetype(name.size()));
        QCOMPARE(window->TabSet1->tabText(n), category);
        // Each control is found by its own name.
        QCOMPARE(window->findChild<QWidget*>("pan_" + number), page.pan);
        QCOMPARE(window->findChild<QLabel*>("lab_" + number), page.lab);
        QCOMPARE(window->findChild<QLineEdit*>("txt_In" + number), page.txt_In);
        QCOMPARE(window->findChild<QListWidget*>("lst_In" + number), page.lst_In);
        QCOMPARE(window->findChild<QLineEdit*>("txt_Out" + number), page.txt_Out);
        QCOMPARE(window->findChild<QListWidget*>("lst_Out" + number), page.lst_Out);
        QCOMPARE(page.txt_In->accessibleName(), category + " value");
        QCOMPARE(page.lst_In->accessibleName(), category + " input unit");
        QCOMPARE(page.txt_Out->accessibleName(), category + " result");
        QCOMPARE(page.lst_Out->accessibleName(), category + " output unit");
        QVERIFY(!page.txt_In->isReadOnly());
        QVERIFY(page.txt_Out->isReadOnly());
        QCOMPARE(page.txt_In->maxLength(), 32767);
        // Focus order within the page.
        QCOMPARE(NextTabStop(page.txt_In), static_cast<QWidget*>(page.lst_In));
        QCOMPARE(NextTabStop(page.lst_In), static_cast<QWidget*>(page.txt_Out));
        QCOMPARE(NextTabStop(page.txt_Out), static_cast<QWidget*>(page.lst_Out));
    }
    const QFont font = PageOf(*window, 3).txt_In->font();
    QCOMPARE(font.pixelSize(), 13);
    QVERIFY(font.bold());
    // The tab strip and the arrow are regular under the bold window font.
    QCOMPARE(PageOf(*window, 3).lab->font().pixelSize(), 24);
    QCOMPARE(PageOf(*window, 3).lab->font().weight(), QFont::Normal);
    QCOMPARE(window->TabSet1->font().pixelSize(), 9);
    QCOMPARE(window->TabSet1->font().weight(), QFont::Normal);
    QCOMPARE(window->findChild<QTabBar*>("TabSet1"), static_cast<QTabBar*>(window->TabSet1));
    QVERIFY(window->findChild<QWidget*>("Notebook1") != nullptr);
}

void WindowTest::menuItems_data() {
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("Reset1") << "Reset1" << "Main1" << "&Reset" << QKeySequence(Qt::CTRL | Qt::Key_R);
    QTest::newRow("N1") << "N1" << "Main1" << "" << QKeySequence();
    QTest::newRow("Exit1") << "Exit1" << "Main1" << "E&xit" << QKeySequence();
    QTest::newRow("Cut1") << "Cut1" << "Edit1" << "Cu&t" << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Copy1") << "Copy1" << "Edit1" << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Paste1") << "Paste1" << "Edit1" << "&Paste" << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Contents1") << "Contents1" << "Help1" << "&Contents" << QKeySequence(Qt::Key_F1);
    QTest::newRow("SearchforHelpOn1") << "SearchforHelpOn1" << "Help1" << "&Search for Help On..." << QKeySequence();
    QTest::newRow("HowtoUseHelp1") << "HowtoUseHelp1" << "Help1" << "&How to Use Help" << QKeySequence();
    QTest::newRow("N2") << "N2" << "Help1" << "" << QKeySequence();
    QTest::newRow("About1") << "About1" << "Help1" << "&About..." << QKeySequence();
    // clang-format on
}

void WindowTest::menuItems() {
    QFETCH(QString, name);
    QFETCH(QString, menu);
    auto window = ShownWindow();
    QVERIFY(window);
    const QStringList captions = {"&Action", "&Edit", "&Help"};
    const QList<QAction*> bar = window->MainMenu1->actions();
    QCOMPARE(bar.size(), 3);
    for (int i = 0; i < 3; ++i) QCOMPARE(bar[i]->text(), captions[i]);

    auto* owner = window->findChild<QMenu*>(menu);
    QVERIFY(owner);
    QAction* item = nullptr;
    for (QAction* a : owner->actions())
        if (a->objectName() == name) item = a;
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(item->isSeparator(), name.startsWith('N'));
    if (!item->isSeparator()) QTEST(item->text(), "caption");
    QTEST(item->shortcut(), "shortcut");
}

void WindowTest::fillUnitListsFillsEveryPage() {
    auto window = ShownWindow();
    QVERIFY(window);
    const int counts[13] = {24, 12, 20, 17, 13, 12, 11, 16, 10, 11, 5, 5, 7};
    int total = 0;
    for (int n = 0; n < 13; ++n) {
        const auto page = PageOf(*window, n);
        QCOMPARE(page.lst_In->count(), counts[n]);
        QCOMPARE(page.lst_Out->count(), counts[n]);
        const auto table = unitora::UnitTable(n);
        for (int i = 0; i < counts[n]; ++i) {
            const QString unit = QString::fromUtf8(table[i].Name.data(), qsizetype(table[i].Name.size()));
            QCOMPARE(page.lst_In->item(i)->text(), unit);
            QCOMPARE(page.lst_Out->item(i)->text(), unit);
        }
        QCOMPARE(page.lst_In->SelectedIndex(), -1);
        QCOMPARE(page.lst_Out->SelectedIndex(), -1);
        QVERIFY(page.txt_In->text().isEmpty());
        QVERIFY(page.txt_Out->text().isEmpty());
        total += counts[n];
    }
    QCOMPARE(total, 163);
    QCOMPARE(PageOf(*window, 0).lst_In->item(0)->text(), QStringLiteral("kilometer"));
    QCOMPARE(window->TabSet1->TabIndex(), 0);
    QCOMPARE(window->Notebook1->PageIndex(), 0);
}

void WindowTest::typingConverts() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);  // kilometer
    page.lst_Out->SetSelectedIndex(1); // meter
    QTest::keyClicks(page.txt_In, "5");
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5000"));
    QTest::keyClicks(page.txt_In, ".5");
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5500"));
    QTest::keyClick(page.txt_In, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    QCOMPARE(page.txt_In->text(), QString());
    QCOMPARE(page.txt_Out->text(), QString());
    QTest::keyClicks(page.txt_In, "abc"); // dropped by the key filter
    QCOMPARE(page.txt_In->text(), QString());
    QVERIFY(services.errors.isEmpty());
}

void WindowTest::listSelectionByUserConverts_data() {
    // clang-format off
    QTest::addColumn<bool>("outputList");
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("input list, mouse") << false << false;
    QTest::newRow("input list, keyboard") << false << true;
    QTest::newRow("output list, mouse") << true << false;
    QTest::newRow("output list, keyboard") << true << true;
    // clang-format on
}

void WindowTest::listSelectionByUserConverts() {
    QFETCH(bool, outputList);
    QFETCH(bool, byKeyboard);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);  // kilometer
    page.lst_Out->SetSelectedIndex(1); // meter
    page.txt_In->setText(QString::fromUtf8("2"));
    QCOMPARE(page.txt_Out->text(), QStringLiteral("2000"));
    auto* list = outputList ? page.lst_Out : page.lst_In;
    if (byKeyboard) {
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keyClick(list, Qt::Key_Down);
    } else {
        ClickRow(list, outputList ? 2 : 1);
    }
    // kilometer -> centimeter, or meter -> meter.
    QCOMPARE(page.txt_Out->text(), outputList ? QStringLiteral("200000") : QStringLiteral("2"));
    QCOMPARE(list->SelectedIndex(), outputList ? 2 : 1);
}

void WindowTest::keyboardSelectsFromNoSelection_data() {
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("selected");
    // Entering a list without a selection puts its focus frame on the first
    // row; these keys must select a unit even when the frame stays there.
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0;
    QTest::newRow("End") << int(Qt::Key_End) << 23;
    // Type-ahead searches from the top: "kilometer", not "kiloparsec".
    QTest::newRow("k") << int(Qt::Key_K) << 0;
    // clang-format on
}

void WindowTest::keyboardSelectsFromNoSelection() {
    QFETCH(int, key);
    QFETCH(int, selected);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_Out->SetSelectedIndex(1); // meter
    page.txt_In->setText(QString::fromUtf8("3"));
    QVERIFY(page.txt_Out->text().isEmpty());
    page.lst_In->setFocus();
    QTRY_VERIFY(page.lst_In->hasFocus());
    QTest::keyClick(page.lst_In, static_cast<Qt::Key>(key));
    QCOMPARE(page.lst_In->SelectedIndex(), selected);
    const std::string expected = unitora::ConvertText({0, selected, 1}, "3", unitora::DecimalMark{}).text;
    QCOMPARE(page.txt_Out->text(), QString::fromStdString(expected));
}

void WindowTest::selectionFromCodeDoesNotConvert() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.txt_In->setText(QString::fromUtf8("5"));
    QCOMPARE(page.txt_Out->text(), QString());
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    QCOMPARE(page.lst_In->SelectedIndex(), 0);
    QCOMPARE(page.lst_Out->SelectedIndex(), 1);
    QCOMPARE(page.txt_Out->text(), QString()); // nothing ran
    // A user's click on the unit already selected converts like any click.
    ClickRow(page.lst_Out, 1);
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5000"));
    // An index that is no row leaves the list without a selection, silently.
    page.lst_Out->SetSelectedIndex(24);
    QCOMPARE(page.lst_Out->SelectedIndex(), -1);
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5000"));
}

void WindowTest::cutNamesShowWholeAsTooltips_data() {
    // clang-format off
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("cut");
    // The lists at the window's design size, 104 pixels wide.
    QTest::newRow("leapyear (366 days)") << 3 << 3 << true;
    QTest::newRow("year (365 days)") << 3 << 4 << true;
    QTest::newRow("day") << 3 << 7 << false;
    QTest::newRow("hour") << 3 << 8 << false;
    QTest::newRow("centimeter/sec") << 4 << 5 << true;
    QTest::newRow("ton (refrigeration)") << 8 << 9 << true;
    QTest::newRow("horsepower") << 8 << 3 << false;
    // clang-format on
}

void WindowTest::cutNamesShowWholeAsTooltips() {
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(bool, cut);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    window->TabSet1->SetTabIndex(page);
    for (auto* list : {PageOf(*window, page).lst_In, PageOf(*window, page).lst_Out}) {
        QCOMPARE(list->width(), 104);
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());
        list->scrollToItem(list->item(row));
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        QCOMPARE(QToolTip::isVisible(), cut);
        QCOMPARE(list->ShownName(row) != list->item(row)->text(), cut);
        if (cut) QCOMPARE(QToolTip::text(), list->item(row)->text());
    }
}

void WindowTest::userCannotDeselect() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* list = PageOf(*window, 0).lst_In;
    ClickRow(list, 3);
    QCOMPARE(list->SelectedIndex(), 3);
    const QRect place = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
    QCOMPARE(list->SelectedIndex(), 3);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list->SelectedIndex(), 3);
}

void WindowTest::overflowShowsErrorAndKeepsOutput() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);  // kilometer: the value is divided by 0.001
    page.lst_Out->SetSelectedIndex(1); // meter
    QTest::keyClicks(page.txt_In, "1e493");
    const QString before = page.txt_Out->text();
    QVERIFY(!before.isEmpty());
    QVERIFY(services.errors.isEmpty());
    // 1e4932 km is beyond the largest extended value in meters.
    QTest::keyClicks(page.txt_In, "2");
    QCOMPARE(services.errors, QStringList{"Floating point overflow."});
    QCOMPARE(page.txt_In->text(), QStringLiteral("1e4932"));
    QCOMPARE(page.txt_Out->text(), before);
    // The next change converts again.
    QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    QCOMPARE(page.txt_Out->text(), before);
    QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    QCOMPARE(page.txt_Out->text(), Converted(0, "1e49", 0, 1));
    QCOMPARE(services.errors.size(), 1);
    // A user's list click that overflows goes through the same guard.
    ClickRow(page.lst_Out, 0); // kilometer to kilometer
    QTest::keyClicks(page.txt_In, "32");
    const QString same = Converted(0, "1e4932", 0, 0);
    QCOMPARE(page.txt_Out->text(), same);
    QCOMPARE(services.errors.size(), 1);
    ClickRow(page.lst_Out, 2); // to centimeter
    QCOMPARE(services.errors.size(), 2);
    QCOMPARE(page.txt_Out->text(), same);
}

void WindowTest::decimalMarkFollowsLocaleChange() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    PageOf(*window, 0).lst_In->SetSelectedIndex(1);
    PageOf(*window, 0).lst_Out->SetSelectedIndex(0);
    PageOf(*window, 0).txt_In->setText(QString::fromUtf8("1500"));
    QCOMPARE(PageOf(*window, 0).txt_Out->text(), QStringLiteral("1.5"));
    const unitora::test::ProgramLocale german(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(PageOf(*window, 0).txt_Out->text(), QStringLiteral("1.5")); // nothing rewritten
    PageOf(*window, 0).txt_In->setText(QString::fromUtf8("2500"));
    QCOMPARE(PageOf(*window, 0).txt_Out->text(), QStringLiteral("2,5"));
}

// Ctrl+Tab and Ctrl+PgDn go to the next category, Ctrl+Shift+Tab and
// Ctrl+PgUp to the one before, round at either end, whichever control has
// the focus; the value box's text is left as it was.
void WindowTest::categoryKeysWorkFromEveryControl() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int by;
    };
    const Key keys[] = {{Qt::Key_Tab, Qt::ControlModifier, 1},
                        {Qt::Key_PageDown, Qt::ControlModifier, 1},
                        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, -1},
                        {Qt::Key_PageUp, Qt::ControlModifier, -1}};
    for (int start : {0, 5, 12}) {
        for (const Key& key : keys) {
            window->TabSet1->SetTabIndex(start);
            const auto page = PageOf(*window, start);
            page.txt_In->setText(QStringLiteral("12"));
            for (QWidget* control : {static_cast<QWidget*>(page.txt_In), static_cast<QWidget*>(page.txt_Out),
                                     static_cast<QWidget*>(page.lst_In), static_cast<QWidget*>(page.lst_Out),
                                     static_cast<QWidget*>(window->TabSet1)}) {
                window->TabSet1->SetTabIndex(start);
                control->setFocus(Qt::OtherFocusReason);
                QTRY_VERIFY(control->hasFocus());
                QTest::keyClick(control, key.key, key.modifiers);
                const int expected = (start + key.by + 13) % 13;
                QVERIFY2(window->TabSet1->TabIndex() == expected,
                         qPrintable(QStringLiteral("from %1 in %2 by %3: %4")
                                        .arg(start)
                                        .arg(control->objectName())
                                        .arg(key.by)
                                        .arg(window->TabSet1->TabIndex())));
                QCOMPARE(window->Notebook1->PageIndex(), expected);
            }
            QCOMPARE(page.txt_In->text(), QStringLiteral("12"));
        }
    }
    QVERIFY(services.log.isEmpty());
}

void WindowTest::tabSwitchKeepsPagesAndMovesFocus() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    PageOf(*window, 0).lst_In->SetSelectedIndex(0);
    PageOf(*window, 0).lst_Out->SetSelectedIndex(1);
    PageOf(*window, 0).txt_In->setText(QString::fromUtf8("3"));
    PageOf(*window, 1).txt_In->setText(QString::fromUtf8("4"));
    PageOf(*window, 10).txt_In->setText(QString::fromUtf8("100"));
    auto* in0 = PageOf(*window, 0).txt_In;
    in0->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(in0->hasFocus());
    in0->selectAll();
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("3"));

    QSignalSpy changes(window->TabSet1, &unitora::ui::TabSet::Change);
    // The user's click on tab 1, then QTabBar moving by itself to tab 10.
    QTest::mouseClick(window->TabSet1, Qt::LeftButton, {}, window->TabSet1->tabRect(1).center());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(window->TabSet1->TabIndex(), 1);
    QCOMPARE(window->Notebook1->PageIndex(), 1);
    QVERIFY(PageOf(*window, 1).txt_In->hasFocus());
    // Entered whole, and the Edit menu follows.
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("4"));
    window->TabSet1->setCurrentIndex(10);
    QCOMPARE(window->Notebook1->PageIndex(), 10);
    QVERIFY(PageOf(*window, 10).txt_In->hasFocus());
    QCOMPARE(PageOf(*window, 10).txt_In->selectedText(), QStringLiteral("100"));

    // Focus on no page control: the page changes, the focus stays.
    window->TabSet1->setFocus();
    window->TabSet1->SetTabIndex(0);
    QCOMPARE(window->Notebook1->PageIndex(), 0);
    QVERIFY(window->TabSet1->hasFocus());
    QCOMPARE(PageOf(*window, 0).txt_In->text(), QStringLiteral("3"));
    QCOMPARE(PageOf(*window, 0).txt_Out->text(), QStringLiteral("3000"));
    QCOMPARE(PageOf(*window, 0).lst_In->SelectedIndex(), 0);
    QCOMPARE(PageOf(*window, 0).lst_Out->SelectedIndex(), 1);
    QCOMPARE(PageOf(*window, 10).txt_In->text(), QStringLiteral("100"));
    // Setting the current index again changes nothing.
    const int before = changes.size();
    window->TabSet1->SetTabIndex(0);
    QCOMPARE(changes.size(), before);
}

void WindowTest::stripsScrollArrowsAreNoTabStops() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    // At the window's size the tabs do not all fit: the strip shows its
    // arrows, which the mouse uses and the keyboard passes by (the strip's
    // own arrow keys move between the categories).
    const QList<QToolButton*> arrows = window->TabSet1->findChildren<QToolButton*>();
    QCOMPARE(arrows.size(), 2);
    QVERIFY(std::any_of(arrows.begin(), arrows.end(), [](QToolButton* arrow) { return arrow->isVisible(); }));
    auto* value = PageOf(*window, 0).txt_In;
    window->TabSet1->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(window->TabSet1->hasFocus());
    QTest::keyClick(window->TabSet1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), value);
    QTest::keyClick(value, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window->TabSet1));
    // The right arrow still scrolls the strip for the mouse.
    QToolButton* right = arrows.last()->x() > arrows.first()->x() ? arrows.last() : arrows.first();
    const int firstTabLeft = window->TabSet1->tabRect(0).left();
    QTest::mouseClick(right, Qt::LeftButton);
    QTRY_VERIFY(window->TabSet1->tabRect(0).left() < firstTabLeft);
}

void WindowTest::boxEnteredOtherThanByClickSelectsItsText_data() {
    // clang-format off
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Shift+Tab into the input box") << "backtab" << "in" << "3";
    QTest::newRow("Tab into the output box") << "tab" << "out" << "3000";
    QTest::newRow("click into the input box") << "click" << "in" << "";
    // clang-format on
}

void WindowTest::boxEnteredOtherThanByClickSelectsItsText() {
    QFETCH(QString, way);
    QFETCH(QString, box);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    page.txt_In->setText(QString::fromUtf8("3"));
    QLineEdit* target = box == "in" ? page.txt_In : page.txt_Out;
    if (way == "click") {
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() - 4, target->height() / 2));
    } else {
        // From the input list: Tab goes on to the output box, Shift+Tab back
        // to the input box.
        page.lst_In->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(page.lst_In->hasFocus());
        QTest::keyClick(page.lst_In, Qt::Key_Tab, way == "tab" ? Qt::NoModifier : Qt::ShiftModifier);
    }
    QTRY_VERIFY(target->hasFocus());
    QTEST(target->selectedText(), "selected");
}

void WindowTest::tabIndexOutOfBoundsIsRefused_data() {
    // clang-format off
    QTest::addColumn<int>("index");
    QTest::newRow("13") << 13;
    QTest::newRow("-2") << -2;
    QTest::newRow("1000") << 1000;
    // clang-format on
}

void WindowTest::tabIndexOutOfBoundsIsRefused() {
    QFETCH(int, index);
    auto window = ShownWindow();
    QVERIFY(window);
    window->TabSet1->SetTabIndex(4);
    QSignalSpy changes(window->TabSet1, &unitora::ui::TabSet::Change);
    QVERIFY(!window->TabSet1->SetTabIndex(index));
    // A stored state's refusal comes back as the error to show.
    unitora::WindowState stored = window->State();
    stored.tab = index;
    QCOMPARE(window->ApplyState(stored), std::optional<std::string>("Tab index out of bounds"));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(window->TabSet1->TabIndex(), 4);
    QCOMPARE(window->Notebook1->PageIndex(), 4);
}

void WindowTest::tabIndexMinusOneMarksNoTab() {
    auto window = ShownWindow();
    QVERIFY(window);
    window->TabSet1->SetTabIndex(2);
    window->TabSet1->SetTabIndex(-1);
    QCOMPARE(window->TabSet1->TabIndex(), -1);
    QCOMPARE(window->Notebook1->PageIndex(), 2); // the page stays in view
    // A click on the tab that QTabBar itself still holds as current selects
    // it; the page in view stays, and so does the keyboard in its control.
    const auto page2 = PageOf(*window, 2);
    page2.lst_Out->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(page2.lst_Out->hasFocus());
    QSignalSpy changes(window->TabSet1, &unitora::ui::TabSet::Change);
    const QRect tab2 = window->TabSet1->tabRect(2);
    QVERIFY(window->TabSet1->rect().contains(tab2.center()));
    QTest::mouseClick(window->TabSet1, Qt::LeftButton, {}, tab2.center());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(window->TabSet1->TabIndex(), 2);
    QVERIFY(page2.lst_Out->hasFocus());
    window->TabSet1->SetTabIndex(-1);
    window->TabSet1->SetTabIndex(0);
    QCOMPARE(window->TabSet1->TabIndex(), 0);
    QCOMPARE(window->Notebook1->PageIndex(), 0);
    // Painting with no tab marked works (offscreen, grabbed).
    window->TabSet1->SetTabIndex(-1);
    QVERIFY(!window->TabSet1->grab().isNull());
}

void WindowTest::settingsInputTextConvertsOnceAndPropagatesOverflow() {
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    unitora::WindowState stored = window->State();
    stored.pages[0] = {0, 1, "12.5"};
    QSignalSpy outputs(page.txt_Out, &QLineEdit::textChanged);
    QCOMPARE(window->ApplyState(stored), std::nullopt);
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(page.txt_Out->text(), QStringLiteral("12500"));
    QCOMPARE(window->State().pages[0].text, std::string("12.5"));
    // The same text again changes nothing.
    QCOMPARE(window->ApplyState(stored), std::nullopt);
    QCOMPARE(outputs.size(), 1);
    // The caller gets the first overflow itself; no box is shown, and the
    // pages after it are still applied.
    stored.pages[0].text = "1e4932";
    stored.pages[1] = {1, 3, "1e4905"}; // a second overflow: the first is the one kept
    stored.pages[3] = {0, 1, "2"};
    QCOMPARE(window->ApplyState(stored), std::optional<std::string>("Floating point overflow"));
    QVERIFY(services.errors.isEmpty());
    QCOMPARE(page.txt_In->text(), QStringLiteral("1e4932"));
    QCOMPARE(page.txt_Out->text(), QStringLiteral("12500"));
    QCOMPARE(PageOf(*window, 3).txt_Out->text(), Converted(3, "2", 0, 1));
    // Text that does not read is no error.
    stored.pages[0].text = "abc";
    stored.pages[1].text.clear();
    QCOMPARE(window->ApplyState(stored), std::nullopt);
    QCOMPARE(page.txt_Out->text(), QStringLiteral("invalid number"));
    // UTF-8 round trip.
    stored.pages[2].text = "1\u00a0\u00e9";
    QCOMPARE(window->ApplyState(stored), std::nullopt);
    QCOMPARE(window->State().pages[2].text, std::string("1\u00a0\u00e9"));
}

void WindowTest::settingsFrameAndMaximized() {
    Tfrm_Converter window;
    window.FormCreate();
    // Before showing: the frame asked for is the frame reported, as a whole
    // (its left edge is out of reach with the window's first width, not with
    // the stored one).
    const unitora::Frame stored{-400, 20, 500, 400};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const unitora::Frame area{screen.left(), screen.top(), screen.width(), screen.height()};
    QVERIFY(unitora::FrameReachable(stored, area));
    QVERIFY(!unitora::FrameReachable({stored.left, stored.top, window.CurrentFrame().width, stored.height},
                                     area));
    unitora::WindowState state = window.State();
    state.frame = stored;
    QCOMPARE(window.ApplyState(state), std::nullopt);
    QCOMPARE(window.CurrentFrame(), stored);
    QVERIFY(!window.isMaximized());
    // Stored maximized: the frame the window has becomes its normal frame,
    // to which it comes back.
    state.maximized = true;
    QCOMPARE(window.ApplyState(state), std::nullopt);
    QVERIFY(window.isMaximized());
    QCOMPARE(window.State().maximized, true);
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    QVERIFY(!window.isMaximized());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.CurrentFrame().width, 500);
    QCOMPARE(window.CurrentFrame().height, 400);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
