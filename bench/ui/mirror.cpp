// The floor for the end-to-end keystroke benchmark: the least a Qt Widgets
// program does for a keystroke that changes a second box. One window with an
// input box on the left and a read-only box on the right that copies it, at
// the places and sizes of Unitora's value boxes and in its window font.
#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Mirror"));
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(13);
    font.setBold(true);
    window.setFont(font);
    auto* in = new QLineEdit(QStringLiteral("12"), &window);
    auto* out = new QLineEdit(QStringLiteral("12"), &window);
    out->setReadOnly(true);
    in->setGeometry(24, 24, 145, 24);
    out->setGeometry(222, 24, 145, 24);
    QObject::connect(in, &QLineEdit::textChanged, out, &QLineEdit::setText);
    window.resize(391, 285);
    in->setFocus();
    window.show();
    return app.exec();
}
