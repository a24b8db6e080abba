// The floor for Unitora's start-up benchmark: a bare Qt Widgets program of
// the same shape (menu bar, 13 tabs, 26 edit boxes, 26 lists holding 163
// names each side) and nothing else: no settings, no conversions, no help.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor 32"));
    for (const char* title : {"&Action", "&Edit", "&Help"}) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
        for (int i = 0; i < 4; ++i) menu->addAction(QStringLiteral("Item %1").arg(i));
    }
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* stack = new QStackedWidget;
    auto* tabs = new QTabBar;
    tabs->setShape(QTabBar::RoundedSouth);
    constexpr int kUnitsPerPage[13] = {24, 12, 20, 17, 13, 12, 11, 16, 10, 11, 5, 5, 7};
    for (int page = 0; page < 13; ++page) {
        tabs->addTab(QStringLiteral("Page %1").arg(page));
        auto* panel = new QWidget;
        auto* in = new QLineEdit(panel);
        auto* out = new QLineEdit(panel);
        out->setReadOnly(true);
        auto* listIn = new QListWidget(panel);
        auto* listOut = new QListWidget(panel);
        for (int u = 0; u < kUnitsPerPage[page]; ++u) {
            listIn->addItem(QStringLiteral("unit %1").arg(u));
            listOut->addItem(QStringLiteral("unit %1").arg(u));
        }
        in->setGeometry(24, 24, 145, 24);
        out->setGeometry(222, 24, 145, 24);
        listIn->setGeometry(65, 56, 104, 184);
        listOut->setGeometry(263, 56, 104, 184);
        stack->addWidget(panel);
    }
    QObject::connect(tabs, &QTabBar::currentChanged, stack, &QStackedWidget::setCurrentIndex);
    layout->addWidget(stack);
    layout->addWidget(tabs);
    window.setCentralWidget(central);
    window.resize(391, 285);
    window.show();
    return app.exec();
}
