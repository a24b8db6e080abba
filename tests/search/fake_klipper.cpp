// A stand-in for Plasma's clipboard on a private session bus: it takes
// org.kde.klipper and keeps what setClipboardContents receives in a file, so
// a test can read what a program without a window put on the clipboard.
//   usage: fake_klipper FILE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QString>
#include <cstdio>

namespace {

class FakeKlipper : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.klipper.klipper")

public:
    explicit FakeKlipper(QString file) : file_(std::move(file)) {}

public slots:
    void setClipboardContents(const QString& text) {
        QFile out(file_);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(text.toUtf8());
        contents_ = text;
    }
    QString getClipboardContents() { return contents_; }

private:
    QString file_;
    QString contents_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_klipper FILE\n");
        return 2;
    }
    FakeKlipper klipper(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/klipper"), &klipper, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.kde.klipper"))) {
        std::fprintf(stderr, "fake_klipper: cannot take org.kde.klipper\n");
        return 1;
    }
    return app.exec();
}

#include "fake_klipper.moc"
