// Input editing: the key filter, focus tracking and the Edit menu on the
// clipboard.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>

#include "support/ui_test_support.h"

using unitora::test::ClickRow;
using unitora::test::EditMenuCopy;
using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ShownWindow;
using unitora::ui::KeyAccepted;

class EditTest : public QObject {
    Q_OBJECT
private slots:
    void keyFilter_data();
    void keyFilter();
    void typedKeysAreFiltered_data();
    void typedKeysAreFiltered();
    void keysHeldWithAltOrMetaEnterNothing_data();
    void keysHeldWithAltOrMetaEnterNothing();
    void accessKeysOpenTheMenusFromAnInputBox_data();
    void accessKeysOpenTheMenusFromAnInputBox();

    void keypadDecimalKeyTypesThePoint_data();
    void keypadDecimalKeyTypesThePoint();

    void focusTracking();
    void comingBackFromAMenuKeepsTheCaret_data();
    void comingBackFromAMenuKeepsTheCaret();
    void editMenuStates_data();
    void editMenuStates();
    void editMenuReachedFromAnotherMenuRunsTheRule_data();
    void editMenuReachedFromAnotherMenuRunsTheRule();

    void cutCopyPasteRoundTrip();
    void pasteIsNotFiltered();
    void longPasteIsCutToTheBoxLimit();
    void shortcutsGoThroughTheEditMenu_data();
    void shortcutsGoThroughTheEditMenu();
    void contextMenuGoesThroughTheEditMenu();
    void clipboardKeysHaveOneOwnerWhereverTheFocus_data();
    void clipboardKeysHaveOneOwnerWhereverTheFocus();
};

namespace {

QPoint ActionCentre(QMenuBar* bar, QMenu* menu) { return bar->actionGeometry(menu->menuAction()).center(); }

} // namespace

void EditTest::keyFilter_data() {
    // clang-format off
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    for (char c : std::string("0123456789+-Ee "))
        QTest::addRow("'%c'", c) << uint(uchar(c)) << QString() << true;
    QTest::newRow("backspace") << 8u << "12" << true;
    QTest::newRow("code 1") << 1u << "" << true;
    QTest::newRow("code 31") << 31u << "" << true;
    QTest::newRow("code 0") << 0u << "" << false;
    QTest::newRow("first point") << uint('.') << "12" << true;
    QTest::newRow("second point") << uint('.') << "2.5" << false;
    QTest::newRow("second point, caret before") << uint('.') << ".5" << false;
    QTest::newRow("comma") << uint(',') << "1" << false;
    QTest::newRow("'/'") << uint('/') << "" << false;
    QTest::newRow("'a'") << uint('a') << "" << false;
    QTest::newRow("'d' (code 100)") << uint('d') << "" << false;
    QTest::newRow("'g' (code 103)") << uint('g') << "" << false;
    QTest::newRow("'h' (code 104)") << uint('h') << "" << false;
    QTest::newRow("'x'") << uint('x') << "" << false;
    QTest::newRow("'F'") << uint('F') << "" << false;
    QTest::newRow("DEL") << 127u << "" << false;
    QTest::newRow("e acute") << 0xE9u << "" << false;
    QTest::newRow("code 200") << 200u << "" << false;
    QTest::newRow("arrow") << 0x2192u << "" << false;
    // clang-format on
}

void EditTest::keyFilter() {
    QFETCH(uint, code);
    QFETCH(QString, text);
    QTEST(KeyAccepted(char32_t(code), text), "accepted");
}

void EditTest::typedKeysAreFiltered_data() {
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number with exponent") << "1.5e-3" << "1.5e-3";
    QTest::newRow("comma dropped") << "1,5" << "15";
    QTest::newRow("second point dropped") << "2.5.1" << "2.51";
    QTest::newRow("letters dropped") << "1kgE2h" << "1E2";
    QTest::newRow("accented dropped") << "3\u00e9\u00fc4" << "34";
    QTest::newRow("signs and blanks") << " +-3 " << " +-3 ";
    // clang-format on
}

void EditTest::typedKeysAreFiltered() {
    QFETCH(QString, typed);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 4).txt_In;
    for (const QChar c : typed) {
        // QTest types ASCII only; other characters come as their own key.
        if (c.unicode() < 128)
            QTest::keyClick(box, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
    QTEST(box->text(), "shown");
    // With the whole text selected, a point is still refused while one is there.
    box->setText("2.5");
    box->selectAll();
    QTest::keyClick(box, '.');
    QCOMPARE(box->text(), QStringLiteral("2.5"));
    // Editing keys keep working.
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral(".5"));
}

void EditTest::keysHeldWithAltOrMetaEnterNothing_data() {
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    const int alt = Qt::AltModifier;
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << alt << "q";
    QTest::newRow("Alt+B") << int(Qt::Key_B) << alt << "b";
    QTest::newRow("Alt+Z") << int(Qt::Key_Z) << alt << "z";
    QTest::newRow("Alt+comma") << int(Qt::Key_Comma) << alt << ",";
    QTest::newRow("Alt+5") << int(Qt::Key_5) << alt << "5";
    QTest::newRow("Alt+Shift+Q") << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << "Q";
    QTest::newRow("Meta+Q") << int(Qt::Key_Q) << int(Qt::MetaModifier) << "q";
    QTest::newRow("Ctrl+Alt+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier) << "q";
    // QLineEdit would insert this one; the filter refuses "/".
    QTest::newRow("Ctrl+keypad slash")
        << int(Qt::Key_Slash) << int(Qt::ControlModifier | Qt::KeypadModifier) << "/";
    // clang-format on
}

void EditTest::keysHeldWithAltOrMetaEnterNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "12");
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(box->text(), QStringLiteral("12"));
    // The box still takes typing afterwards.
    QTest::keyClick(box, '3');
    QCOMPARE(box->text(), QStringLiteral("123"));
}

void EditTest::accessKeysOpenTheMenusFromAnInputBox_data() {
    // clang-format off
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+A") << int(Qt::Key_A) << "Main1";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "Edit1";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << "Help1";
    // clang-format on
}

void EditTest::accessKeysOpenTheMenusFromAnInputBox() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "12");
    auto* opened = window->findChild<QMenu*>(menu);
    QVERIFY(opened);
    QTest::keyClick(box, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY(opened->isVisible());
    opened->close();
    QTRY_VERIFY(!opened->isVisible());
    QCOMPARE(box->text(), QStringLiteral("12"));
}

void EditTest::keypadDecimalKeyTypesThePoint_data() {
    // clang-format off
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("shown");
    // The keypad's decimal key sends what the keyboard layout says: a comma
    // under German, a point under English.
    QTest::newRow("keypad comma") << "2" << int(Qt::Key_Comma) << "," << true << "2.5";
    QTest::newRow("keypad point") << "2" << int(Qt::Key_Period) << "." << true << "2.5";
    QTest::newRow("keypad point sending a comma") << "2" << int(Qt::Key_Period) << "," << true << "2.5";
    QTest::newRow("keypad comma, a point already there") << "2." << int(Qt::Key_Comma) << "," << true << "2.5";
    QTest::newRow("comma of the main keys") << "2" << int(Qt::Key_Comma) << "," << false << "25";
    QTest::newRow("keypad plus is itself") << "2" << int(Qt::Key_Plus) << "+" << true << "2+5";
    // clang-format on
}

void EditTest::keypadDecimalKeyTypesThePoint() {
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, keypad);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, before);
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key(key), text, keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QTest::keyClick(box, '5');
    QTEST(box->text(), "shown");
}

void EditTest::focusTracking() {
    // The Edit menu works on the edit box that has the focus, input or
    // output, and on none while another control has it.
    FakeServices services;
    services.clipboard = QStringLiteral("7");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    const auto noBoxTracked = [&] {
        window->Edit1Click();
        return !window->Cut1->isEnabled() && !window->Copy1->isEnabled() && !window->Paste1->isEnabled();
    };
    QVERIFY(noBoxTracked());
    page.lst_In->SetSelectedIndex(0);  // kilometer
    page.lst_Out->SetSelectedIndex(1); // meter
    page.txt_In->setText(QStringLiteral("25"));
    page.txt_In->setFocus(Qt::TabFocusReason);
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("25"));
    page.txt_Out->setFocus(Qt::TabFocusReason);
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("25000")); // output boxes are tracked too
    page.lst_Out->setFocus(Qt::TabFocusReason);
    QVERIFY(noBoxTracked());
    // Opening a menu keeps the window's focused control.
    page.txt_In->setFocus(Qt::TabFocusReason);
    window->Edit1->popup(window->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(window->Edit1->isVisible());
    QVERIFY(window->Cut1->isEnabled());
    window->Edit1->close();
    QTRY_VERIFY(!window->Edit1->isVisible());
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("25"));
}

void EditTest::comingBackFromAMenuKeepsTheCaret_data() {
    // clang-format off
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+A, Esc, Esc") << "Main1";
    QTest::newRow("Alt+E, Esc, Esc") << "Edit1";
    QTest::newRow("another window and back") << "window";
    // clang-format on
}

void EditTest::comingBackFromAMenuKeepsTheCaret() {
    // The whole text is selected when the box is entered from another
    // control, not when the keyboard comes back to it from the menu bar or
    // another window.
    QFETCH(QString, way);
    FakeServices services;
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setText(QStringLiteral("25"));
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
    QTRY_VERIFY(box->hasFocus());
    box->setCursorPosition(1);
    if (way == "window") {
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    } else {
        auto* menu = window->findChild<QMenu*>(way);
        QTest::keyClick(box, way == "Main1" ? Qt::Key_A : Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        QTest::keyClick(window->MainMenu1, Qt::Key_Escape);
    }
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QString());
    QTest::keyClick(box, '9');
    QCOMPARE(box->text(), QStringLiteral("295"));
    box->selectAll();
    QCOMPARE(EditMenuCopy(*window, services), QStringLiteral("295"));
}

void EditTest::editMenuStates_data() {
    // clang-format off
    QTest::addColumn<QString>("focus");      // none, list, in, out
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectSome");
    QTest::addColumn<bool>("clipboardText");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<QString>("selectedAfter");
    QTest::newRow("no focus") << "none" << "12" << true << true << false << false << false << "";
    QTest::newRow("list") << "list" << "12" << true << true << false << false << false << "";
    QTest::newRow("input, selection, clipboard") << "in" << "1234" << true << true << true << true << true << "23";
    QTest::newRow("input, selection, no clipboard") << "in" << "1234" << true << false << true << true << false << "23";
    QTest::newRow("input, no selection, clipboard") << "in" << "1234" << false << true << false << false << true << "";
    QTest::newRow("empty input, no clipboard") << "in" << "" << false << false << false << false << false << "";
    QTest::newRow("output, no selection") << "out" << "100000" << false << true << false << true << false << "100000";
    QTest::newRow("output, part selected") << "out" << "100000" << true << true << false << true << false << "00";
    QTest::newRow("empty output") << "out" << "" << false << true << false << false << false << "";
    // clang-format on
}

void EditTest::editMenuStates() {
    QFETCH(QString, focus);
    QFETCH(QString, text);
    QFETCH(bool, selectSome);
    QFETCH(bool, clipboardText);
    FakeServices services;
    if (clipboardText) services.clipboard = QStringLiteral("7");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    QLineEdit* box = focus == "out" ? page.txt_Out : page.txt_In;
    box->setText(text);
    if (focus == "list") page.lst_In->setFocus(Qt::TabFocusReason);
    if (focus == "in" || focus == "out") {
        box->setFocus(Qt::MouseFocusReason);
        box->deselect();
        if (selectSome) box->setSelection(1, 2);
    }
    // The menu's own opening runs the rule.
    emit window->Edit1->aboutToShow();
    QTEST(window->Cut1->isEnabled(), "cut");
    QTEST(window->Copy1->isEnabled(), "copy");
    QTEST(window->Paste1->isEnabled(), "paste");
    QTEST(box->selectedText(), "selectedAfter");
}

void EditTest::editMenuReachedFromAnotherMenuRunsTheRule_data() {
    // clang-format off
    QTest::addColumn<QString>("way");
    QTest::newRow("Alt+A, then Right") << "keys";
    QTest::newRow("click Action, slide to Edit") << "mouse";
    // clang-format on
}

void EditTest::editMenuReachedFromAnotherMenuRunsTheRule() {
    QFETCH(QString, way);
    FakeServices services;
    services.clipboard = QStringLiteral("7");
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "25");
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QAction* item : {window->Cut1, window->Copy1, window->Paste1}) item->setEnabled(false);
    if (way == "keys") {
        QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(window->Main1->isVisible());
        QTest::keyClick(window->Main1, Qt::Key_Right);
    } else {
        QTest::mouseClick(window->MainMenu1, Qt::LeftButton, {},
                          ActionCentre(window->MainMenu1, window->Main1));
        QTRY_VERIFY(window->Main1->isVisible());
        // Through the window system, as the pointer moves: the open menu
        // passes the move on to the menu bar.
        QWindow* frame = window->windowHandle();
        QTest::mouseMove(
            frame, window->MainMenu1->mapTo(window.get(), ActionCentre(window->MainMenu1, window->Edit1)));
    }
    QTRY_VERIFY(window->Edit1->isVisible());
    QVERIFY(!window->Main1->isVisible());
    QVERIFY(window->Cut1->isEnabled());
    QVERIFY(window->Copy1->isEnabled());
    QVERIFY(window->Paste1->isEnabled());
    // And the item does its work: Cut takes the whole "25".
    QTest::keyClick(window->Edit1, Qt::Key_T);
    QTRY_VERIFY(!window->Edit1->isVisible());
    QCOMPARE(services.clipboard, QStringLiteral("25"));
    QCOMPARE(box->text(), QString());
}

void EditTest::cutCopyPasteRoundTrip() {
    FakeServices services;
    services.clipboard = QStringLiteral("old");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    page.txt_In->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page.txt_In, "12");
    QCOMPARE(page.txt_Out->text(), QStringLiteral("12000"));

    // Copy with nothing selected keeps the clipboard.
    page.txt_In->deselect();
    window->RunEditCommand(window->Copy1);
    QCOMPARE(services.clipboard, QStringLiteral("old"));
    // Cut of the whole text empties the box and the output with it.
    page.txt_In->selectAll();
    window->RunEditCommand(window->Cut1);
    QCOMPARE(services.clipboard, QStringLiteral("12"));
    QCOMPARE(page.txt_In->text(), QString());
    QCOMPARE(page.txt_Out->text(), QString());
    // Paste at the caret, twice.
    window->RunEditCommand(window->Paste1);
    window->RunEditCommand(window->Paste1);
    QCOMPARE(page.txt_In->text(), QStringLiteral("1212"));
    QCOMPARE(page.txt_Out->text(), QStringLiteral("1212000"));
    // Copy of the result, nothing of it selected: all of it.
    page.txt_Out->setFocus(Qt::TabFocusReason);
    page.txt_Out->deselect();
    window->RunEditCommand(window->Copy1);
    QCOMPARE(services.clipboard, QStringLiteral("1212000"));
    // Paste replaces the selection; no text on the clipboard by then
    // empties it.
    page.txt_In->setFocus(Qt::TabFocusReason);
    page.txt_In->setSelection(0, 2);
    services.clipboard = QStringLiteral("9");
    window->Edit1Click();
    window->Paste1Click();
    QCOMPARE(page.txt_In->text(), QStringLiteral("912"));
    page.txt_In->setSelection(0, 1);
    services.clipboard.reset();
    window->Paste1Click();
    QCOMPARE(page.txt_In->text(), QStringLiteral("12"));
}

void EditTest::pasteIsNotFiltered() {
    FakeServices services;
    services.clipboard = QStringLiteral("12abc");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    page.txt_In->setFocus(Qt::TabFocusReason);
    window->RunEditCommand(window->Paste1);
    QCOMPARE(page.txt_In->text(), QStringLiteral("12abc"));
    QCOMPARE(page.txt_Out->text(), QStringLiteral("invalid number"));
}

void EditTest::longPasteIsCutToTheBoxLimit() {
    // Ten million characters, of which only the first 32,767 fit: zeros and
    // a 5 that still read as the number 5; the nines after it are cut.
    const int limit = unitora::ui::CategoryPage::InputMaxLength;
    FakeServices services;
    services.clipboard =
        QString(limit - 1, QLatin1Char('0')) + QLatin1Char('5') + QString(10'000'000, QLatin1Char('9'));
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    page.txt_In->setFocus(Qt::TabFocusReason);
    window->RunEditCommand(window->Paste1);
    QCOMPARE(page.txt_In->text().size(), limit);
    QVERIFY(page.txt_In->text().endsWith(QLatin1String("05")));
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5000"));
    // Typing stops at the same limit.
    page.txt_In->end(false);
    QTest::keyClick(page.txt_In, Qt::Key_1);
    QCOMPARE(page.txt_In->text().size(), limit);
    QCOMPARE(page.txt_Out->text(), QStringLiteral("5000"));
}

void EditTest::shortcutsGoThroughTheEditMenu_data() {
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::addColumn<QString>("inputAfter");
    // Input holds "34" with "4" selected; the clipboard holds "7".
    QTest::newRow("Ctrl+C in input") << "in" << int(Qt::Key_C) << "4" << "34";
    QTest::newRow("Ctrl+X in input") << "in" << int(Qt::Key_X) << "4" << "3";
    QTest::newRow("Ctrl+V in input") << "in" << int(Qt::Key_V) << "7" << "37";
    QTest::newRow("Ctrl+C in output copies all") << "out" << int(Qt::Key_C) << "34000" << "34";
    QTest::newRow("Ctrl+X in output does nothing") << "out" << int(Qt::Key_X) << "7" << "34";
    QTest::newRow("Ctrl+V in output does nothing") << "out" << int(Qt::Key_V) << "7" << "34";
    QTest::newRow("Ctrl+C in a list does nothing") << "list" << int(Qt::Key_C) << "7" << "34";
    QTest::newRow("Ctrl+V in a list does nothing") << "list" << int(Qt::Key_V) << "7" << "34";
    QTest::newRow("Ctrl+C in the output list does nothing") << "output list" << int(Qt::Key_C) << "7" << "34";
    // clang-format on
}

void EditTest::shortcutsGoThroughTheEditMenu() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    FakeServices services;
    services.clipboard = QStringLiteral("7");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);
    page.lst_Out->SetSelectedIndex(1);
    page.txt_In->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(page.txt_In, "34");
    page.txt_In->setSelection(1, 1);
    // Stale states from an earlier opening must not decide.
    window->Cut1->setEnabled(focus != "in");
    window->Paste1->setEnabled(focus != "in");
    QWidget* target = page.txt_In;
    if (focus == "out") target = page.txt_Out;
    if (focus == "list") {
        target = page.lst_In;
        ClickRow(page.lst_In, 0);
    }
    if (focus == "output list") {
        target = page.lst_Out;
        ClickRow(page.lst_Out, 1);
    }
    target->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(target->hasFocus());
    if (focus == "out") page.txt_Out->deselect();
    // The keystroke is the Edit menu's alone: no control acts on it by its
    // own way to the system clipboard (a list would copy its current row).
    QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QTEST(services.clipboard.value_or(QString()), "clipboardAfter");
    QTEST(page.txt_In->text(), "inputAfter");
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("untouched"));
}

void EditTest::contextMenuGoesThroughTheEditMenu() {
    FakeServices services;
    services.clipboard = QStringLiteral("5");
    auto window = ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.txt_Out->setText(QStringLiteral("250"));
    page.txt_Out->setFocus(Qt::MouseFocusReason);
    page.txt_Out->deselect();
    std::unique_ptr<QMenu> menu(window->CreateEditContextMenu(page.txt_Out));
    QHash<QString, QAction*> items;
    for (QAction* a : menu->actions()) items.insert(a->objectName(), a);
    // A read-only box offers Copy alone.
    QVERIFY(items.contains("edit-copy"));
    QVERIFY(items.value("edit-copy")->isEnabled());
    items.value("edit-copy")->trigger();
    QCOMPARE(services.clipboard, QStringLiteral("250"));

    page.txt_In->setFocus(Qt::MouseFocusReason);
    std::unique_ptr<QMenu> inputMenu(window->CreateEditContextMenu(page.txt_In));
    items.clear();
    for (QAction* a : inputMenu->actions()) items.insert(a->objectName(), a);
    QVERIFY(items.contains("edit-cut") && items.contains("edit-paste"));
    // Each entry shows the key that chooses it while the menu is open.
    QVERIFY(items.value("edit-paste")
                ->text()
                .endsWith(QLatin1Char('\t') +
                          QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)));
    QVERIFY(!items.value("edit-cut")->isEnabled()); // nothing selected
    items.value("edit-paste")->trigger();
    QCOMPARE(page.txt_In->text(), QStringLiteral("250"));
    // The entry checks the rule again when it runs: an emptied clipboard
    // disables Paste by then.
    services.clipboard.reset();
    page.txt_In->selectAll();
    items.value("edit-paste")->trigger();
    QCOMPARE(page.txt_In->text(), QStringLiteral("250"));
}

void EditTest::clipboardKeysHaveOneOwnerWhereverTheFocus_data() {
    // clang-format off
    QTest::addColumn<QString>("state");
    QTest::newRow("context menu open (Shift+F10)") << "context";
    QTest::newRow("Edit menu open (Alt+E)") << "edit menu";
    QTest::newRow("menu bar active (Alt+A, Esc)") << "menu bar";
    // clang-format on
}

void EditTest::clipboardKeysHaveOneOwnerWhereverTheFocus() {
    // Ctrl+V pastes once through the Edit menu's rule in every state; Qt
    // warns when two owners compete for a key.
    QFETCH(QString, state);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Aa]mbiguous")));
    FakeServices services;
    services.clipboard = QStringLiteral("7");
    auto window = ShownWindow();
    QVERIFY(window);
    auto* box = PageOf(*window, 0).txt_In;
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClicks(box, "25");
    bool leftOpen = false;
    const auto pressInPopup = [&leftOpen] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) return;
        QTest::keyClick(popup, Qt::Key_V, Qt::ControlModifier);
        if (QApplication::activePopupWidget() == popup) {
            leftOpen = true;
            popup->close();
        }
    };
    if (state == "context") {
        QTimer::singleShot(0, pressInPopup);
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    } else if (state == "edit menu") {
        QTest::keyClick(box, Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(window->Edit1->isVisible());
        pressInPopup();
    } else {
        QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(window->Main1->isVisible());
        QTest::keyClick(window->Main1, Qt::Key_Escape);
        QTRY_VERIFY(!window->Main1->isVisible());
        QVERIFY(window->MainMenu1->hasFocus());
        QTest::keyClick(window->MainMenu1, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->text(), QStringLiteral("257"));
    QVERIFY(!leftOpen);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
}

QTEST_MAIN(EditTest)
#include "edit_test.moc"
