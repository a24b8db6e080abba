// Unitora: a desktop unit converter.
#include "conv.h"
#include "error_guard.h"

int main(int argc, char** argv) {
    unitora::ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Unitora"));

    Tfrm_Converter window;
    unitora::ui::Guarded([&] { window.FormCreate(); });
    window.show();
    return QApplication::exec();
}
