#pragma once
// GNOME Shell's search provider interface (org.gnome.Shell.SearchProvider2).
// The Shell splits what is typed into terms at blanks; they are joined again
// with single spaces and read as one query.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "conversion/number_text.h"
#include "unitora-search-provider/window_launcher.h"

namespace unitora::search {

class GnomeSearchProvider : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")

public:
    // The most ids GetResultMetas answers; later ones are left out. The Shell
    // asks for the results it shows, at most three a provider, and a result
    // set here never holds more than QuerySuggestionCount (five): the bound
    // leaves room for a Shell that shows more, while a caller sending
    // thousands gets a reply as quick as anyone's.
    static constexpr qsizetype MaxResultMetas = 16;

    // Results are written with `mark` as their point; `window` opens them.
    GnomeSearchProvider(DecimalMark mark, WindowLauncher& window, QObject* parent = nullptr)
        : QObject(parent), mark_(mark), window_(window) {}

public slots:
    QStringList GetInitialResultSet(const QStringList& terms);
    // Every query is answered afresh: answering costs less than filtering.
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    // id, name ("3.106855961 mi"), description (the query), icon and
    // clipboardText (the number, which the Shell copies on activation), for
    // the first MaxResultMetas ids.
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    // The Shell has copied the result's clipboardText; this opens the window
    // on the result's reading, with the value and both units filled in.
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    // Opens the window on the query as typed.
    void LaunchSearch(const QStringList& terms, uint timestamp);

signals:
    void Used(); // every call, for the idle exit

private:
    DecimalMark mark_;
    WindowLauncher& window_;
};

} // namespace unitora::search
