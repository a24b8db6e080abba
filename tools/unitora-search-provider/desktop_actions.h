#pragma once
// What running a result does outside this process, which has no window:
// putting text on the clipboard (the window is window_launcher.h's).
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <vector>

#include "unitora-search-provider/answers.h"

class QDBusMessage;
class QProcess;

namespace unitora::search {

// Puts text on the clipboard: through Klipper's D-Bus interface when Klipper
// runs (Plasma's clipboard, which serves the text after this process exits),
// otherwise through wl-copy on Wayland or xclip, then xsel, on X11, each of
// which keeps serving the text in the background. Nothing here waits: the
// call and the tools run while the provider answers other calls. One copy
// runs at a time, and a text asked for meanwhile replaces any text still
// waiting, since the clipboard keeps only the last.
class Clipboard : public QObject {
    Q_OBJECT

public:
    static constexpr int KlipperTimeoutMs = 2000;
    static constexpr int ToolTimeoutMs = 5000;

    explicit Clipboard(QDBusConnection bus, QObject* parent = nullptr);
    void Copy(const QString& text);

private:
    struct Tool {
        QString program;
        QStringList arguments;
    };
    void Begin();
    void KlipperAnswered(const QDBusMessage& reply);
    void NextTool();
    // The running tool ended: the copy is done, or the next tool is tried.
    void ToolEnded(bool copied);
    void Done(bool copied);

    QDBusConnection bus_;
    std::optional<QString> waiting_;
    bool busy_ = false;
    QString text_;
    std::vector<Tool> tools_; // still to try for text_, first first
    QProcess* tool_ = nullptr;
    QTimer toolTimeout_;
};

// The query that opens the window on an answer's reading: the reading
// written out, or the query as typed when no text reads back as it.
QString WindowQueryFor(const Answer& answer);

} // namespace unitora::search
