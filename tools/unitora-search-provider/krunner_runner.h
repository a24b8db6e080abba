#pragma once
// KRunner's D-Bus runner interface (org.kde.krunner1): the matches for what
// is typed, the actions every match offers, and running a match or one of
// its actions.
#include <QObject>
#include <QString>

#include "conversion/number_text.h"
#include "unitora-search-provider/bus_types.h"
#include "unitora-search-provider/desktop_actions.h"
#include "unitora-search-provider/window_launcher.h"

namespace unitora::search {

class KRunnerRunner : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.krunner1")

public:
    // Results are written with `mark` as their point; `window` opens them,
    // `clipboard` takes their numbers.
    KRunnerRunner(DecimalMark mark, WindowLauncher& window, Clipboard& clipboard, QObject* parent = nullptr)
        : QObject(parent), mark_(mark), window_(window), clipboard_(clipboard) {}

public slots:
    RemoteActions Actions();
    RemoteMatches Match(const QString& query);
    // The default action (an empty actionId) opens the window on the match's
    // reading; the others copy its number, or its number with the unit.
    void Run(const QString& matchId, const QString& actionId);
    // The end of a match session: nothing is kept between queries.
    void Teardown();

signals:
    void Used(); // every call, for the idle exit

private:
    DecimalMark mark_;
    WindowLauncher& window_;
    Clipboard& clipboard_;
};

} // namespace unitora::search
