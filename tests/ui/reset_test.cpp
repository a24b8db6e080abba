// Reset: the question sound, the confirmation, and every page cleared only on
// a clear Yes.
#include <QAction>
#include <QSignalSpy>

#include "ui/tab_set.h"
#include "support/ui_test_support.h"

using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::test::ShownWindow;
using unitora::ui::Answer;

namespace {

struct PageState {
    int in;
    int out;
    QString input;
    QString output;
    bool operator==(const PageState&) const = default;
};

std::vector<PageState> StateOf(const Tfrm_Converter& window) {
    std::vector<PageState> state;
    for (int n = 0; n < unitora::CategoryCount; ++n) {
        const auto page = PageOf(window, n);
        state.push_back({page.lst_In->SelectedIndex(), page.lst_Out->SelectedIndex(), page.txt_In->text(),
                         page.txt_Out->text()});
    }
    return state;
}

// Every page in use: units chosen and a value converted.
void FillEveryPage(Tfrm_Converter& window) {
    for (int n = 0; n < 13; ++n) {
        PageOf(window, n).lst_In->SetSelectedIndex(1);
        PageOf(window, n).lst_Out->SetSelectedIndex(n % 2 == 0 ? 0 : 2);
        PageOf(window, n).txt_In->setText(QString::fromUtf8(std::to_string(n + 1)));
    }
}

} // namespace

class ResetTest : public QObject {
    Q_OBJECT
private slots:
    void answer_data();
    void answer();
    void confirmedOnCurrentLengthPageMovesFocusOnly();
    void shortcutStartsReset();
};

void ResetTest::answer_data() {
    // clang-format off
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("Yes") << int(Answer::Yes) << true;
    QTest::newRow("No (or Escape)") << int(Answer::No) << false;
    QTest::newRow("closed by the close box") << int(Answer::Closed) << false;
    // clang-format on
}

void ResetTest::answer() {
    QFETCH(int, answer);
    QFETCH(bool, cleared);
    FakeServices services;
    services.answer = Answer(answer);
    auto window = ShownWindow();
    QVERIFY(window);
    FillEveryPage(*window);
    for (int n = 0; n < 13; ++n)
        QVERIFY2(!PageOf(*window, n).txt_Out->text().isEmpty(), qPrintable(QString::number(n)));
    window->TabSet1->SetTabIndex(9);
    PageOf(*window, 9).lst_Out->setFocus(Qt::TabFocusReason);
    const auto before = StateOf(*window);

    window->Reset1Click();

    QCOMPARE(services.log.mid(0, 2), (QStringList{"beep", "ask"}));
    QVERIFY(services.errors.isEmpty());
    if (!cleared) {
        QVERIFY(StateOf(*window) == before);
        QCOMPARE(window->TabSet1->TabIndex(), 9);
        QCOMPARE(window->Notebook1->PageIndex(), 9);
        QVERIFY(PageOf(*window, 9).lst_Out->hasFocus());
        return;
    }
    for (int n = 0; n < 13; ++n) {
        const auto page = PageOf(*window, n);
        QCOMPARE(page.lst_In->SelectedIndex(), -1);
        QCOMPARE(page.lst_Out->SelectedIndex(), -1);
        QCOMPARE(page.txt_In->text(), QString());
        QCOMPARE(page.txt_Out->text(), QString());
    }
    QCOMPARE(window->TabSet1->TabIndex(), 0);
    QCOMPARE(window->Notebook1->PageIndex(), 0);
    QVERIFY(PageOf(*window, 0).txt_In->hasFocus());
    // The Edit menu works on that box.
    services.clipboard = QStringLiteral("8");
    window->RunEditCommand(window->Paste1);
    QCOMPARE(PageOf(*window, 0).txt_In->text(), QStringLiteral("8"));
}

void ResetTest::confirmedOnCurrentLengthPageMovesFocusOnly() {
    FakeServices services;
    services.answer = Answer::Yes;
    auto window = ShownWindow();
    QVERIFY(window);
    FillEveryPage(*window);
    PageOf(*window, 0).lst_In->setFocus(Qt::TabFocusReason);
    QSignalSpy changes(window->TabSet1, &unitora::ui::TabSet::Change);
    window->Reset1Click();
    QCOMPARE(changes.size(), 0);
    QVERIFY(PageOf(*window, 0).txt_In->hasFocus());
    QCOMPARE(PageOf(*window, 0).txt_In->text(), QString());
}

void ResetTest::shortcutStartsReset() {
    FakeServices services;
    services.answer = Answer::No;
    auto window = ShownWindow();
    QVERIFY(window);
    PageOf(*window, 0).txt_In->setFocus(Qt::TabFocusReason);
    QTest::keyClick(PageOf(*window, 0).txt_In, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(services.log, (QStringList{"beep", "ask"}));
    QTest::keyClick(PageOf(*window, 0).txt_In, Qt::Key_F1);
    QCOMPARE(services.log.last(), QStringLiteral("help 0"));
}

QTEST_MAIN(ResetTest)
#include "reset_test.moc"
