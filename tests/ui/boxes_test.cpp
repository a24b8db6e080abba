// The program's modal boxes (the error box, the reset confirmation and the
// About box): dialogs of the window they belong to, with the program's icon
// and one OK look, and never left minimised out of reach.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <functional>

#include "ui/about/about.h"
#include "ui/modal_box_keeper.h"
#include "ui/program_icon.h"
#include "ui/ui_services_qt.h"

using unitora::ui::QtUiServices;

namespace {

QImage Picture(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage(); }

// Opens the box of `kind` ("error", "confirm" or "about") over `owner`,
// runs `whileOpen` on it once it shows, and makes sure it closes afterwards.
void WithBox(const QString& kind, QWidget* owner, const std::function<void(QDialog*)>& whileOpen) {
    auto* done = new QObject;
    QTimer::singleShot(0, done, [whileOpen] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box) whileOpen(box);
        if (QWidget* still = QApplication::activeModalWidget())
            if (auto* dialog = qobject_cast<QDialog*>(still)) dialog->reject();
    });
    QtUiServices services;
    if (kind == QLatin1String("error")) {
        services.ShowError(owner, QStringLiteral("Floating point overflow."));
    } else if (kind == QLatin1String("confirm")) {
        services.AskResetConfirmation(owner);
    } else {
        Tfrm_About about(owner);
        about.ShowModal(163);
    }
    delete done;
}

void AddKinds() {
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"error", "confirm", "about"}) QTest::newRow(kind) << QString::fromLatin1(kind);
}

} // namespace

class BoxesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::setWindowIcon(QIcon()); }

    void everyBoxIsADialogOfItsWindow_data() { AddKinds(); }
    void everyBoxIsADialogOfItsWindow();
    void boxesShowTheProgramsIconBeforeTheWindowHasOne_data();
    void boxesShowTheProgramsIconBeforeTheWindowHasOne();
    void okLooksTheSameInEveryBox();
    void minimisedBoxNeverStaysOutOfReach_data();
    void minimisedBoxNeverStaysOutOfReach();
};

void BoxesTest::everyBoxIsADialogOfItsWindow() {
    QFETCH(QString, kind);
    QWidget converter;
    converter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter));
    Qt::WindowFlags flags;
    QWindow* transientParent = nullptr;
    bool modal = false;
    WithBox(kind, &converter, [&](QDialog* box) {
        flags = box->windowFlags();
        transientParent = box->windowHandle() ? box->windowHandle()->transientParent() : nullptr;
        modal = box->isModal();
    });
    // Window managers keep a dialog with its window and, most of them,
    // offer it no minimise or maximise button.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(transientParent, converter.windowHandle());
    QVERIFY(modal);
}

void BoxesTest::boxesShowTheProgramsIconBeforeTheWindowHasOne_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    QTest::newRow("error box at start-up") << "error" << false;
    QTest::newRow("error box") << "error" << true;
    QTest::newRow("confirmation") << "confirm" << true;
}

void BoxesTest::boxesShowTheProgramsIconBeforeTheWindowHasOne() {
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    // The application's icon is not set yet, as at start-up.
    QWidget converter;
    if (shown) converter.show();
    QImage icon;
    WithBox(kind, &converter, [&](QDialog* box) { icon = Picture(box->windowIcon(), 32); });
    const QImage program = Picture(unitora::ui::ProgramIcon(), 32);
    QVERIFY(!program.isNull());
    QCOMPARE(icon, program);
}

void BoxesTest::okLooksTheSameInEveryBox() {
    QWidget converter;
    converter.show();
    QImage about, error;
    WithBox(QStringLiteral("about"), &converter,
            [&](QDialog* box) { about = Picture(static_cast<Tfrm_About*>(box)->OKButton->icon(), 16); });
    WithBox(QStringLiteral("error"), &converter, [&](QDialog* box) {
        if (QAbstractButton* ok = static_cast<QMessageBox*>(box)->button(QMessageBox::Ok))
            error = Picture(ok->icon(), 16);
    });
    QVERIFY(!about.isNull());
    QCOMPARE(error, about);
}

void BoxesTest::minimisedBoxNeverStaysOutOfReach_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("how");
    for (const char* kind : {"error", "confirm", "about"})
        for (const char* how : {"alone", "before the window shows", "with its window"})
            QTest::addRow("%s, %s", kind, how) << QString::fromLatin1(kind) << QString::fromLatin1(how);
}

void BoxesTest::minimisedBoxNeverStaysOutOfReach() {
    QFETCH(QString, kind);
    QFETCH(QString, how);
    unitora::ui::ModalBoxKeeper keeper;
    QWidget converter;
    if (how != QLatin1String("before the window shows")) {
        converter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&converter));
    }
    bool back = false;
    bool stayedDownWithItsWindow = true;
    WithBox(kind, &converter, [&](QDialog* box) {
        if (how == QLatin1String("with its window")) {
            // The whole program goes down, the window first (as a window
            // manager minimises a window with its dialogs); the box stays
            // down until the window comes back.
            converter.showMinimized();
            box->showMinimized();
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            stayedDownWithItsWindow = box->isMinimized();
            converter.showNormal();
        } else {
            box->showMinimized();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!box->isMinimized(), 2000);
        back = box->isVisible() && !box->isMinimized() && QApplication::activeModalWidget() == box;
    });
    QVERIFY(stayedDownWithItsWindow);
    QVERIFY(back);
}

QTEST_MAIN(BoxesTest)
#include "boxes_test.moc"
