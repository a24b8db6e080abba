// The page layout: the arithmetic alone, then the widgets following their
// panel's size.
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>

#include "ui/conv_layout.h"
#include "ui/tab_set.h"
#include "support/ui_test_support.h"

using unitora::test::PageOf;
using unitora::ui::ComputePageLayout;

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void designPanelPlacesControls();
    void widerWindowMovesControls();
    void hiddenPageFollowsWhenShown();
    void unitNamesFitTheirRows_data();
    void unitNamesFitTheirRows();
};

void LayoutTest::numbers_data() {
    // clang-format off
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<int>("inWidth");
    QTest::addColumn<int>("outLeft");
    QTest::addColumn<int>("arrowLeft");
    QTest::addColumn<int>("listWidth");
    QTest::addColumn<int>("inListLeft");
    QTest::addColumn<int>("outListLeft");
    QTest::addColumn<int>("listHeight");
    // Arrow 26 wide, input box at 24.
    QTest::newRow("design 391x264, arrow 182.5 -> 182") << 391 << 264 << 145 << 222 << 182 << 104 << 65 << 263 << 184;
    QTest::newRow("650 wide, 240.5 -> 240, 172.8 -> 173") << 650 << 264 << 240 << 386 << 312 << 173 << 91 << 453 << 184;
    QTest::newRow("64 high: negative lists") << 391 << 64 << 145 << 222 << 182 << 104 << 65 << 263 << -16;
    QTest::newRow("80 high: empty lists") << 391 << 80 << 145 << 222 << 182 << 104 << 65 << 263 << 0;
    QTest::newRow("50 wide: 18.5 -> 18") << 50 << 264 << 18 << 8 << 12 << 13 << 29 << 13 << 184;
    QTest::newRow("150 wide: 55.5 -> 56") << 150 << 264 << 56 << 70 << 62 << 40 << 40 << 86 << 184;
    QTest::newRow("250 wide: 92.5 -> 92") << 250 << 264 << 92 << 134 << 112 << 66 << 50 << 160 << 184;
    QTest::newRow("393 wide: arrow 183.5 -> 184") << 393 << 264 << 145 << 224 << 184 << 104 << 65 << 265 << 184;
    // clang-format on
}

void LayoutTest::numbers() {
    QFETCH(int, W);
    QFETCH(int, H);
    const auto p = ComputePageLayout(W, H, 24, 26);
    QTEST(p.InWidth, "inWidth");
    QTEST(p.OutLeft, "outLeft");
    QTEST(p.ArrowLeft, "arrowLeft");
    QTEST(p.ListWidth, "listWidth");
    QTEST(p.InListLeft, "inListLeft");
    QTEST(p.OutListLeft, "outListLeft");
    QTEST(p.ListHeight, "listHeight");
}

namespace {

void CheckPage(const unitora::test::PageControls& page, int W, int H) {
    QCOMPARE(page.pan->size(), QSize(W, H));
    const auto p = ComputePageLayout(W, H, 24, page.lab->width());
    QCOMPARE(page.txt_In->geometry(), QRect(24, 24, p.InWidth, 24));
    QCOMPARE(page.txt_Out->geometry(), QRect(p.OutLeft, 24, p.InWidth, 24));
    QCOMPARE(page.lab->pos(), QPoint(p.ArrowLeft, 24));
    QCOMPARE(page.lst_In->geometry(), QRect(p.InListLeft, 56, p.ListWidth, std::max(p.ListHeight, 0)));
    QCOMPARE(page.lst_Out->geometry(), QRect(p.OutListLeft, 56, p.ListWidth, std::max(p.ListHeight, 0)));
}

} // namespace

void LayoutTest::designPanelPlacesControls() {
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    // The window opens with the design's client area: a 391 x 264 panel.
    QCOMPARE(page.pan->size(), QSize(391, 264));
    QCOMPARE(page.lab->width(), 26);
    QCOMPARE(page.txt_In->geometry(), QRect(24, 24, 145, 24));
    QCOMPARE(page.txt_Out->geometry(), QRect(222, 24, 145, 24));
    QCOMPARE(page.lab->x(), 182);
    QCOMPARE(page.lst_In->geometry(), QRect(65, 56, 104, 184));
    QCOMPARE(page.lst_Out->geometry(), QRect(263, 56, 104, 184));
    QCOMPARE(window->TabSet1->height(), 21);
}

void LayoutTest::widerWindowMovesControls() {
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    window->resize(650, window->height() + 40);
    QTRY_COMPARE(PageOf(*window, 0).pan->size(), QSize(650, 304));
    CheckPage(PageOf(*window, 0), 650, 304);
    QCOMPARE(PageOf(*window, 0).txt_Out->x(), 386);
    QCOMPARE(PageOf(*window, 0).lst_In->width(), 173);
}

void LayoutTest::hiddenPageFollowsWhenShown() {
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    window->resize(520, window->height() - 100);
    QTRY_COMPARE(PageOf(*window, 0).pan->size(), QSize(520, 164));
    window->TabSet1->SetTabIndex(7);
    QTRY_COMPARE(PageOf(*window, 7).pan->size(), QSize(520, 164));
    CheckPage(PageOf(*window, 7), 520, 164);
    // Low enough for the lists to vanish, then back.
    window->resize(520, window->height() - 100);
    QTRY_COMPARE(PageOf(*window, 7).pan->size(), QSize(520, 64));
    QCOMPARE(PageOf(*window, 7).lst_In->height(), 0);
    window->TabSet1->SetTabIndex(0);
    QTRY_COMPARE(PageOf(*window, 0).pan->size(), QSize(520, 64));
    CheckPage(PageOf(*window, 0), 520, 64);
}

void LayoutTest::unitNamesFitTheirRows_data() {
    // clang-format off
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<bool>("allTellApart");
    // At the design size every list still tells all its units apart; a
    // narrower window may not, and the tooltips are left for that.
    QTest::newRow("design size") << 0 << true;
    QTest::newRow("wider") << 260 << true;
    QTest::newRow("narrower") << -90 << false;
    // clang-format on
}

void LayoutTest::unitNamesFitTheirRows() {
    // No list scrolls sideways: a row is never wider than its list, and a
    // name that does not fit is cut with "…" to a text that does.
    QFETCH(int, widthChange);
    QFETCH(bool, allTellApart);
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    const int width = window->width() + widthChange;
    window->resize(width, window->height());
    for (int n = 0; n < unitora::CategoryCount; ++n) {
        window->TabSet1->SetTabIndex(n);
        const auto page = PageOf(*window, n);
        QTRY_COMPARE(page.pan->width(), width);
        for (auto* list : {page.lst_In, page.lst_Out}) {
            QCOMPARE(list->width(), ComputePageLayout(width, page.pan->height(), 24, 26).ListWidth);
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
            QVERIFY(!list->horizontalScrollBar()->isVisible());
            QSet<QString> shown;
            for (int row = 0; row < list->count(); ++row) {
                const QString name = list->item(row)->text();
                const QString text = list->ShownName(row);
                const QRect place = list->visualRect(list->model()->index(row, 0));
                const QString where = QStringLiteral("page %1 row %2: %3").arg(n).arg(row).arg(text);
                QVERIFY2(place.width() <= list->viewport()->width(), qPrintable(where));
                QVERIFY2(list->fontMetrics().horizontalAdvance(text) < place.width(), qPrintable(where));
                QVERIFY2(text == name || text.contains(QChar(0x2026)), qPrintable(where));
                shown.insert(text);
            }
            if (allTellApart) QCOMPARE(shown.size(), list->count());
        }
    }
}

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
