// The real services (message boxes, clipboard) and the error guard at the
// event boundary.
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "ui_services_qt.h"
#include "ui_test_support.h"

using unitora::test::FakeServices;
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

// A widget whose event handler throws, as a handler without Guarded would.
class Throwing : public QWidget {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("Thrown in a handler");
        return QWidget::event(e);
    }
};

} // namespace

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    void errorBox();
    void resetConfirmation_data();
    void resetConfirmation();
    void clipboardIsPlainTextToTheFirstZero();

    void errorAtEventBoundaryIsShownOnce();
    void errorScopeGivesTheErrorToItsCaller();
};

void ServicesTest::errorBox() {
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
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("answer");
    QTest::newRow("Enter presses the default Yes") << "enter" << int(Answer::Yes);
    QTest::newRow("Escape answers No") << "escape" << int(Answer::No);
    QTest::newRow("No") << "no" << int(Answer::No);
    QTest::newRow("close box") << "close" << int(Answer::Closed);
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
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"12\u0000" u"34", 5));
    QCOMPARE(services.ClipboardText(), QStringLiteral("12"));
    QGuiApplication::clipboard()->clear();
    QVERIFY(!services.ClipboardHasText());
    QCOMPARE(services.ClipboardText(), QString());
}

void ServicesTest::errorAtEventBoundaryIsShownOnce() {
    FakeServices services;
    // A handler's error deferred inside an event: shown once that event is done.
    QWidget target;
    int handled = 0;
    QObject::connect(&target, &QWidget::windowTitleChanged, [&] {
        unitora::ui::Guarded([&] {
            ++handled;
            throw unitora::FloatingPointOverflow();
        });
        unitora::ui::Guarded([&] { throw std::runtime_error("second"); });
    });
    target.setWindowTitle("x");  // no event boundary: shown at once
    QCOMPARE(services.errors, (QStringList{"Floating point overflow.", "second."}));
    services.errors.clear();
    QTimer::singleShot(0, &target, [&] { target.setWindowTitle("y"); });
    QTRY_COMPARE(handled, 2);
    // Inside an event only the first error is kept and shown.
    QCOMPARE(services.errors, QStringList{"Floating point overflow."});

    // An exception thrown straight out of an event handler stops at the boundary.
    Throwing throwing;
    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&throwing, &user);
    QCOMPARE(services.errors.last(), QStringLiteral("Thrown in a handler."));
}

void ServicesTest::errorScopeGivesTheErrorToItsCaller() {
    FakeServices services;
    unitora::ui::ErrorScope outer;
    {
        unitora::ui::ErrorScope inner;
        unitora::ui::Guarded([] { throw std::runtime_error("Tab index out of bounds"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, inner.RethrowIfAny());
        inner.RethrowIfAny();  // taken: nothing left
    }
    QVERIFY(!outer.Take());
    QVERIFY(services.errors.isEmpty());
}

UNITORA_UI_TEST_MAIN(ServicesTest)
#include "services_test.moc"
