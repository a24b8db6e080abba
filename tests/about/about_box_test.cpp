// The About box: its texts and places, the unit count it is given, the way
// it opens, closes and remembers where the user left it.
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ui/about/about.h"
#include "catalogue/unit_tables.h"

namespace {

// Runs `whileOpen` once the box is showing modally, then makes sure the
// modal loop ends even when the checks did not close the box themselves.
void WhileShown(Tfrm_About& box, int count, const std::function<void()>& whileOpen) {
    QTimer::singleShot(0, &box, whileOpen);
    QTimer::singleShot(5000, &box, [&box] {
        if (box.isVisible()) box.done(QDialog::Rejected);
    });
    box.ShowModal(count);
}

int CountFromTables() {
    int count = 0;
    for (int c = 0; c < unitora::CategoryCount; ++c) count += static_cast<int>(unitora::UnitTable(c).size());
    return count;
}

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:

    void texts_data();
    void texts();
    void fixedPlaces_data();
    void fixedPlaces();
    void labelsSizedToTheirTextKeepTheirPlacesAndDoNotOverlap();
    void shadowedNameIsWhiteUnderneathOnePixelRightAndBelow();
    void clientAreaIsFixedAndTheTitleBarHasNoButtons();
    void pictureFillsThePanel();
    void startUpLeavesTheFontsPictureAndGlyphToTheFirstShowing();
    void pictureAndGlyphAreDrawnAtTheScreensScale();
    void keepsItsDesignOnALightPaletteAndFollowsADarkOne();
    void closingGivesTheKeyboardBackToTheMainWindow();
    void showsTheUnitCountOfTheTables();
    void opensModallyWithTheFocusOnOk();
    void firstShowingIsCentredThenTheBoxReopensWhereItWasLeft();
    void okHidesTheBoxWithoutDestroyingIt();
    void keys_data();
    void keys();
};

void AboutBoxTest::texts_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::newRow("shadow") << "Label2"
                            << "Unitora";
    QTest::newRow("name") << "Label1"
                          << "Unitora";
    QTest::newRow("version") << "Label3"
                             << "Version 1.31 - March 1, 1996";
    QTest::newRow("count caption") << "Label8"
                                   << "Total Units Supported: ";
    QTest::newRow("count before the first About command") << "Label9"
                                                          << "0";
    QTest::newRow("platform caption") << "Label10"
                                      << "Version Platform:";
    QTest::newRow("platform after creation") << "Label11"
                                             << "32-bit";
    QTest::newRow("credit line") << "Label6"
                                 << "Built with C++20 and Qt 6";
}

void AboutBoxTest::texts() {
    QFETCH(QString, control);
    QFETCH(QString, text);
    Tfrm_About box;
    QCOMPARE(box.windowTitle(), QStringLiteral("About"));
    auto* label = box.findChild<QLabel*>(control);
    QVERIFY2(label, qPrintable(control));
    QCOMPARE(label->text(), text);
    QCOMPARE(box.OKButton->text(), QStringLiteral("OK"));
}

void AboutBoxTest::fixedPlaces_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::newRow("Label3") << "Label3" << QRect(248, 48, 217, 17);
    QTest::newRow("Bevel1") << "Bevel1" << QRect(248, 93, 217, 2);
    QTest::newRow("Label6") << "Label6" << QRect(248, 128, 217, 17);
    QTest::newRow("OKButton") << "OKButton" << QRect(191, 194, 90, 27);
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 227, 177);
    QTest::newRow("Image1 inside Panel1") << "Image1" << QRect(1, 1, 225, 175);
}

void AboutBoxTest::fixedPlaces() {
    QFETCH(QString, control);
    QFETCH(QRect, place);
    Tfrm_About box;
    box.show();
    auto* widget = box.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    QCOMPARE(widget->geometry(), place);
}

void AboutBoxTest::labelsSizedToTheirTextKeepTheirPlacesAndDoNotOverlap() {
    Tfrm_About box;
    box.show();
    const struct {
        QLabel* label;
        QPoint place;
    } labels[] = {
        {box.Label2, {253, 9}},   {box.Label1, {252, 8}},    {box.Label8, {8, 200}},
        {box.Label9, {120, 200}}, {box.Label10, {344, 200}}, {box.Label11, {430, 200}},
    };
    for (const auto& [label, place] : labels) {
        QCOMPARE(label->pos(), place);
        // The whole text shows: the label is at least as wide as its text.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
    }
    // The bottom row reads as two pairs, each caption clear of its value,
    // and the name fits the box.
    QVERIFY(box.Label8->geometry().right() < box.Label9->x());
    QVERIFY(box.Label10->geometry().right() < box.Label11->x());
    QVERIFY(box.Label11->geometry().right() < 474);
    QVERIFY(box.Label2->geometry().right() < 474);
}

void AboutBoxTest::shadowedNameIsWhiteUnderneathOnePixelRightAndBelow() {
    Tfrm_About box;
    box.show();
    QCOMPARE(box.Label2->pos() - box.Label1->pos(), QPoint(1, 1));
    QCOMPARE(box.Label2->size(), box.Label1->size());
    QCOMPARE(box.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(box.Label1->palette().color(QPalette::WindowText) != QColor(Qt::white));
    // Siblings paint in their order among the parent's children: the white
    // copy first, the dark one over it.
    const QObjectList children = box.children();
    QVERIFY(children.indexOf(box.Label2) < children.indexOf(box.Label1));
    for (QLabel* name : {box.Label1, box.Label2}) {
        QVERIFY(!name->autoFillBackground());
        QCOMPARE(name->font().pixelSize(), 29);
        QVERIFY(name->font().bold());
        QVERIFY(name->font().italic());
    }
}

void AboutBoxTest::clientAreaIsFixedAndTheTitleBarHasNoButtons() {
    Tfrm_About box;
    QCOMPARE(box.size(), QSize(474, 226));
    QCOMPARE(box.minimumSize(), QSize(474, 226));
    QCOMPARE(box.maximumSize(), QSize(474, 226));
    const Qt::WindowFlags flags = box.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY(!flags.testFlag(button));
}

void AboutBoxTest::pictureFillsThePanel() {
    Tfrm_About box;
    box.show();
    const QPixmap picture = box.Image1->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.deviceIndependentSize(), QSizeF(225, 175));
    QCOMPARE(box.Panel1->frameShadow(), QFrame::Sunken);
    QCOMPARE(box.Image1->parentWidget(), box.Panel1);
}

void AboutBoxTest::startUpLeavesTheFontsPictureAndGlyphToTheFirstShowing() {
    // The box is built at start-up, before the main window shows: its
    // creation handler has run, but nothing only showing needs is done yet.
    Tfrm_About box;
    QCOMPARE(box.Label11->text(), QStringLiteral("32-bit"));
    QVERIFY(box.Image1->pixmap().isNull());
    QVERIFY(box.OKButton->icon().isNull());
    QVERIFY(!box.Label1->testAttribute(Qt::WA_SetFont));

    box.show();
    QVERIFY(!box.Image1->pixmap().isNull());
    QVERIFY(!box.OKButton->icon().isNull());
    QCOMPARE(box.Label1->font().pixelSize(), 29);
    QVERIFY(box.Label11->width() >= box.Label11->fontMetrics().horizontalAdvance(QStringLiteral("32-bit")));
}

// Run at the screen's own scale and again with QT_SCALE_FACTOR=2: the
// picture and the glyph are drawn from images made for that scale, not
// blown up from the ones for a plain screen.
void AboutBoxTest::pictureAndGlyphAreDrawnAtTheScreensScale() {
    Tfrm_About box;
    box.show();
    const qreal scale = box.devicePixelRatioF() > 1.0 ? 2.0 : 1.0;
    const QPixmap picture = box.Image1->pixmap();
    QCOMPARE(picture.devicePixelRatio(), scale);
    QCOMPARE(picture.size(), QSize(225, 175) * scale);
    QCOMPARE(box.Image1->size(), QSize(225, 175));

    const QString glyphFile =
        scale > 1.0 ? QStringLiteral(":/unitora/icons/ok@2x.png") : QStringLiteral(":/unitora/icons/ok.png");
    const QImage glyph = box.OKButton->icon().pixmap(box.OKButton->iconSize(), scale).toImage();
    QCOMPARE(glyph.size(), QSize(16, 16) * scale);
    QCOMPARE(glyph.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             QImage(glyphFile).convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

void AboutBoxTest::keepsItsDesignOnALightPaletteAndFollowsADarkOne() {
    const QPalette desktop = QApplication::palette();
    QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Shadow, Qt::black);
    QPalette light(QColor(0xef, 0xef, 0xef), QColor(0xef, 0xef, 0xef));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::ButtonText, Qt::black);

    // Black text on a light face, as designed, whatever light face the
    // desktop has.
    QApplication::setPalette(light);
    Tfrm_About box;
    box.show();
    const auto designed = [&box] {
        QVERIFY2(box.palette().color(QPalette::Window).lightness() >= 160,
                 qPrintable(box.palette().color(QPalette::Window).name()));
        for (QLabel* label :
             {box.Label1, box.Label3, box.Label6, box.Label8, box.Label9, box.Label10, box.Label11})
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(box.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    };
    designed();

    // The desktop turns dark while the box exists: it follows, as the
    // converter does, and its name keeps a copy that stands off its face.
    QApplication::setPalette(dark);
    QCOMPARE(box.palette().color(QPalette::Window), dark.color(QPalette::Window));
    for (QLabel* label :
         {box.Label1, box.Label3, box.Label6, box.Label8, box.Label9, box.Label10, box.Label11})
        QCOMPARE(label->palette().color(label->foregroundRole()), dark.color(QPalette::WindowText));
    QCOMPARE(box.OKButton->palette().color(QPalette::ButtonText), dark.color(QPalette::ButtonText));
    QCOMPARE(box.OKButton->palette().color(QPalette::Button), dark.color(QPalette::Button));
    QCOMPARE(box.Label2->palette().color(QPalette::WindowText), QColor(Qt::black));

    // And back.
    QApplication::setPalette(light);
    designed();
    QApplication::setPalette(desktop);
}

void AboutBoxTest::closingGivesTheKeyboardBackToTheMainWindow() {
    QWidget converter;
    converter.show();
    converter.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&converter));
    Tfrm_About box(&converter);
    WhileShown(box, 163, [&] { box.OKButton->click(); });
    QTRY_COMPARE(QApplication::activeWindow(), &converter);
}

void AboutBoxTest::showsTheUnitCountOfTheTables() {
    Tfrm_About box;
    QString shown;
    QString platform;
    WhileShown(box, unitora::TotalUnitCount(), [&] {
        shown = box.Label9->text();
        platform = box.Label11->text();
        box.OKButton->click();
    });
    QCOMPARE(shown, QString::number(CountFromTables()));
    QCOMPARE(platform, QStringLiteral("32-bit"));
    QVERIFY(box.Label9->width() >= box.Label9->fontMetrics().horizontalAdvance(shown));
    QVERIFY(box.Label9->font().bold());
}

void AboutBoxTest::opensModallyWithTheFocusOnOk() {
    QWidget converter;
    converter.show();
    Tfrm_About box(&converter);
    QWidget* modal = nullptr;
    QWidget* focus = nullptr;
    bool isDefault = false;
    WhileShown(box, 163, [&] {
        modal = QApplication::activeModalWidget();
        focus = box.focusWidget();
        isDefault = box.OKButton->isDefault();
        box.OKButton->click();
    });
    QCOMPARE(modal, &box);
    QCOMPARE(focus, box.OKButton);
    QVERIFY(isDefault);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void AboutBoxTest::firstShowingIsCentredThenTheBoxReopensWhereItWasLeft() {
    Tfrm_About box;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QPoint first;
    WhileShown(box, 163, [&] {
        first = box.pos();
        box.move(37, 52); // the user drags it away
        box.OKButton->click();
    });
    QCOMPARE(first,
             QPoint(screen.left() + (screen.width() - 474) / 2, screen.top() + (screen.height() - 226) / 2));

    QPoint second;
    WhileShown(box, 163, [&] {
        second = box.pos();
        box.OKButton->click();
    });
    QCOMPARE(second, QPoint(37, 52));
}

void AboutBoxTest::okHidesTheBoxWithoutDestroyingIt() {
    QPointer<Tfrm_About> box = new Tfrm_About;
    bool visibleWhileOpen = false;
    WhileShown(*box, 163, [&] {
        visibleWhileOpen = box->isVisible();
        QTest::mouseClick(box->OKButton, Qt::LeftButton);
    });
    QVERIFY(visibleWhileOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(box, "the box must survive OK so that the next About shows it again");
    QVERIFY(box->isHidden());
    QCOMPARE(box->result(), int(QDialog::Accepted));
    QCOMPARE(box->Label11->text(), QStringLiteral("32-bit"));

    // The next About command shows the very same box.
    bool visibleAgain = false;
    WhileShown(*box, 163, [&] {
        visibleAgain = box->isVisible();
        box->OKButton->click();
    });
    QVERIFY(visibleAgain);
    delete box;
}

void AboutBoxTest::keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter presses the default button") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter too") << int(Qt::Key_Enter) << true;
    QTest::newRow("Space presses the focused OK") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape: there is no Cancel to press") << int(Qt::Key_Escape) << false;
}

void AboutBoxTest::keys() {
    QFETCH(int, key);
    QFETCH(bool, closes);
    Tfrm_About box;
    bool openAfterKey = false;
    WhileShown(box, 163, [&] {
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, Qt::Key(key));
        openAfterKey = box.isVisible();
        if (openAfterKey) box.OKButton->click();
    });
    QCOMPARE(openAfterKey, !closes);
    QVERIFY(box.isHidden());
}

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
