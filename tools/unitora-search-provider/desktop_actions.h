#pragma once
// What running a result does outside this process, which has no window:
// putting text on the clipboard and starting the Unitora window.
#include <QString>
#include <QStringList>

#include "unitora-search-provider/answers.h"

namespace unitora::search {

// Puts text on the clipboard: through Klipper's D-Bus interface when Klipper
// runs (Plasma's clipboard, which serves the text after this process exits),
// otherwise through wl-copy on Wayland or xclip or xsel on X11, each of which
// keeps serving the text in the background. False when none of them took it.
bool CopyToClipboard(const QString& text);

// The program and arguments that open the window on a query:
// `unitora --query=TEXT`, the window installed beside this program (or the
// one on PATH when there is none).
struct Command {
    QString program;
    QStringList arguments;
};
Command WindowCommand(const QString& query);

// Starts WindowCommand(query), detached; false when it could not start.
bool OpenWindow(const QString& query);
// Opens the window on an answer's reading (its query as typed when no text
// reads back as that reading).
bool OpenWindowOn(const Answer& answer);

} // namespace unitora::search
