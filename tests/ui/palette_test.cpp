// The read-only output boxes keep a face of their own on every palette, set
// before the window opens or changed while it is open.
#include <QApplication>
#include <QPalette>
#include <cstdlib>

#include "support/ui_test_support.h"

using unitora::test::ShownWindow;

namespace {

// A palette of the given faces, as a desktop colour scheme hands it over.
QPalette Scheme(QColor window, QColor button, QColor base, QColor text) {
    QPalette p(button, window);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    return p;
}

// The roles a box's face is chosen from.
bool SameFaces(const QPalette& a, const QPalette& b) {
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window, QPalette::Text})
        if (a.color(role) != b.color(role)) return false;
    return true;
}

// Lightness steps by which an output box must differ from an input box: the
// light palette's button face differs from white by 16.
constexpr int Visible = 12;

} // namespace

Q_DECLARE_METATYPE(QPalette)

class PaletteTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }
    void outputBoxesStandOut_data();
    void outputBoxesStandOut();
};

void PaletteTest::outputBoxesStandOut_data() {
    // clang-format off
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("buttonFace");  // the face is the button colour itself
    const QColor white(Qt::white), black(Qt::black);
    QTest::newRow("light: button face apart from white")
        << Scheme(QColor(0xef, 0xef, 0xef), QColor(0xef, 0xef, 0xef), white, black) << true;
    // Dark schemes often give buttons nearly the colour of the edit boxes.
    QTest::newRow("dark: button face like the boxes")
        << Scheme(QColor(0x22, 0x20, 0x20), QColor(0x42, 0x42, 0x45), QColor(0x3d, 0x3d, 0x3d), white)
        << false;
    QTest::newRow("dark: one face for all")
        << Scheme(QColor(0x16, 0x16, 0x16), QColor(0x16, 0x16, 0x16), QColor(0x16, 0x16, 0x16),
                  QColor(0xb0, 0xb0, 0xb0))
        << false;
    QTest::newRow("light: one face for all")
        << Scheme(QColor(0xf3, 0xf3, 0xf3), QColor(0xf3, 0xf3, 0xf3), QColor(0xf3, 0xf3, 0xf3), black)
        << false;
    // clang-format on
}

void PaletteTest::outputBoxesStandOut() {
    QFETCH(QPalette, palette);
    QFETCH(bool, buttonFace);
    const auto check = [&](Tfrm_Converter& window) {
        for (int n = 0; n < unitora::CategoryCount; ++n) {
            const auto page = unitora::test::PageOf(window, n);
            // A new palette reaches the widgets through posted events.
            QTRY_VERIFY(SameFaces(page.txt_In->palette(), palette));
            const QPalette in = page.txt_In->palette();
            const QPalette out = page.txt_Out->palette();
            QVERIFY2(std::abs(out.color(QPalette::Base).lightness() - in.color(QPalette::Base).lightness()) >=
                         Visible,
                     qPrintable(out.color(QPalette::Base).name()));
            if (buttonFace) QCOMPARE(out.color(QPalette::Base), palette.color(QPalette::Button));
            // Everything else follows the palette: the text stays readable.
            QCOMPARE(out.color(QPalette::Text), palette.color(QPalette::Text));
        }
    };
    {
        QApplication::setPalette(palette);
        auto window = ShownWindow();
        QVERIFY(window);
        check(*window);
    }
    if (QTest::currentTestFailed()) return;
    {
        // The desktop's scheme changes under an open window, from one whose
        // output box face is the new scheme's input box face.
        const QColor base = palette.color(QPalette::Base);
        const QColor other = base.lightness() > 127 ? Qt::black : Qt::white;
        QApplication::setPalette(Scheme(Qt::gray, base, other, base));
        auto window = ShownWindow();
        QVERIFY(window);
        QApplication::setPalette(palette);
        check(*window);
    }
}

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
