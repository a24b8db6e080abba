#pragma once
// What running a result does outside this process, which has no window:
// putting text on the clipboard (the window is window_launcher.h's).
#include <QString>

#include "unitora-search-provider/answers.h"

namespace unitora::search {

// Puts text on the clipboard: through Klipper's D-Bus interface when Klipper
// runs (Plasma's clipboard, which serves the text after this process exits),
// otherwise through wl-copy on Wayland or xclip or xsel on X11, each of which
// keeps serving the text in the background. False when none of them took it.
bool CopyToClipboard(const QString& text);

// The query that opens the window on an answer's reading: the reading
// written out, or the query as typed when no text reads back as it.
QString WindowQueryFor(const Answer& answer);

} // namespace unitora::search
