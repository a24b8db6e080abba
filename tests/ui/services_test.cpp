// The real services (message boxes, clipboard), and the error box shown by
// the handler that met the error.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "conversion/convert.h"
#include "ui/ui_services_qt.h"
#include "support/ui_test_support.h"

using unitora::test::FakeServices;
using unitora::test::PageOf;
using unitora::ui::Answer;
using unitora::ui::QtUiServices;

namespace {

// Runs `act` on the modal box once it is up (the box runs its own loop).
void WhenBoxShows(std::function<void(QMessageBox*)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            WhenBoxShows(act);
            return;
        }
        act(box);
    });
}

} // namespace

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    void errorBox();
    void resetConfirmation_data();
    void resetConfirmation();
    void clipboardIsPlainTextToTheFirstZero();

    void overflowBoxBlocksInsideTheKeyAndIsShownOnce();
};

void ServicesTest::errorBox() {
    QApplication::setApplicationName(QStringLiteral("Unitora"));
    QtUiServices services;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    WhenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    services.ShowError(nullptr, QStringLiteral("Floating point overflow."));
    QCOMPARE(title, QStringLiteral("Unitora"));
    QCOMPARE(text, QStringLiteral("Floating point overflow."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
}

void ServicesTest::resetConfirmation_data() {
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter presses the default Yes") << "enter" << int(Answer::Yes);
    QTest::newRow("Escape answers No") << "escape" << int(Answer::No);
    QTest::newRow("No") << "no" << int(Answer::No);
    QTest::newRow("close box") << "close" << int(Answer::Closed);
    // clang-format on
}

void ServicesTest::resetConfirmation() {
    QFETCH(QString, how);
    QFETCH(int, answer);
    QtUiServices services;
    QString title, text;
    QStringList captions;
    QString defaultCaption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenBoxShows([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton* b : box->buttons()) captions << b->text();
        if (box->defaultButton()) defaultCaption = box->defaultButton()->text();
        if (how == "enter") QTest::keyClick(box, Qt::Key_Return);
        if (how == "escape") QTest::keyClick(box, Qt::Key_Escape);
        if (how == "no") {
            for (QAbstractButton* b : box->buttons())
                if (b->text() == "&No") b->click();
        }
        if (how == "close") box->close();
    });
    QCOMPARE(int(services.AskResetConfirmation(nullptr)), answer);
    QCOMPARE(title, QStringLiteral("Confirm"));
    QCOMPARE(text, QStringLiteral("Do you want to reset Unitora?  All recent choices will be forgotten."));
    QCOMPARE(icon, QMessageBox::Question);
    captions.sort();
    QCOMPARE(captions, (QStringList{"&No", "&Yes"}));
    QCOMPARE(defaultCaption, QStringLiteral("&Yes"));
}

void ServicesTest::clipboardIsPlainTextToTheFirstZero() {
    QtUiServices services;
    services.SetClipboardText(QStringLiteral("42.5"));
    QVERIFY(services.ClipboardHasText());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42.5"));
    QCOMPARE(services.ClipboardText(), QStringLiteral("42.5"));
    QGuiApplication::clipboard()->setText(
        QString::fromUtf16(u"12\u0000"
                           u"34",
                           5));
    QCOMPARE(services.ClipboardText(), QStringLiteral("12"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(!services.ClipboardHasText());
    QCOMPARE(services.ClipboardText(), QString());
}

void ServicesTest::overflowBoxBlocksInsideTheKeyAndIsShownOnce() {
    // The real services: the box runs its own loop inside the key's handler.
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    const auto page = PageOf(*window, 0);
    page.lst_In->SetSelectedIndex(0);  // kilometer
    page.lst_Out->SetSelectedIndex(1); // meter
    QTest::keyClicks(page.txt_In, "1e493");
    const QString before = page.txt_Out->text();
    QStringList boxes;
    QString inputDuringBox;
    WhenBoxShows([&](QMessageBox* box) {
        boxes << box->text();
        inputDuringBox = page.txt_In->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(page.txt_In, Qt::Key_2);
    // The box has come and gone while the key was handled: shown once, with
    // the text as typed in the box and the output as it was.
    QCOMPARE(boxes, QStringList{"Floating point overflow."});
    QCOMPARE(inputDuringBox, QStringLiteral("1e4932"));
    QCOMPARE(page.txt_Out->text(), before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The input box goes on taking keys afterwards.
    QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    QTest::keyClick(page.txt_In, Qt::Key_Backspace);
    QCOMPARE(page.txt_In->text(), QStringLiteral("1e49"));
    QCOMPARE(page.txt_Out->text(),
             QString::fromStdString(unitora::ConvertText({0, 0, 1}, "1e49", unitora::DecimalMark{}).text));
    QCOMPARE(boxes.size(), 1);
}

QTEST_MAIN(ServicesTest)
#include "services_test.moc"
