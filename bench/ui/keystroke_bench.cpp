// Run: QT_QPA_PLATFORM=offscreen bench_keystroke -median 9 -iterations 2000
// Each measured iteration types one digit into the Length value box and one
// Backspace, so it covers two full keystroke-to-result round trips.
#include <QTest>

#include "support/ui_test_support.h"

class KeystrokeBench : public QObject {
    Q_OBJECT
private slots:
    void typeOneCharacter_data();
    void typeOneCharacter();
};

void KeystrokeBench::typeOneCharacter_data() {
    // clang-format off
    QTest::addColumn<QString>("start");
    QTest::newRow("short value") << QStringLiteral("12");
    QTest::newRow("long value") << QStringLiteral("123456.789012345e10");
    // clang-format on
}

void KeystrokeBench::typeOneCharacter() {
    QFETCH(QString, start);
    unitora::test::FakeServices services;
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    const auto page = unitora::test::PageOf(*window, 0);
    unitora::test::ClickRow(page.lst_In, 0);  // kilometer
    unitora::test::ClickRow(page.lst_Out, 7); // mile
    page.txt_In->setFocus();
    page.txt_In->setText(start);
    page.txt_In->end(false);
    QBENCHMARK {
        QTest::keyClick(page.txt_In, Qt::Key_5);
        QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    }
    QVERIFY(!page.txt_Out->text().isEmpty());
}

QTEST_MAIN(KeystrokeBench)
#include "keystroke_bench.moc"
