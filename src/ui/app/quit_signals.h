#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into an orderly quit of the event loop, so
// that a terminated Unitora still saves its settings like any other exit.
// The signal handler only writes one byte to a socket; everything else runs
// later on the GUI thread.
#include <QObject>

class QSocketNotifier;

namespace unitora::ui {

class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

signals:
    // Emitted on the GUI thread with the signal's number.
    void quitRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace unitora::ui
