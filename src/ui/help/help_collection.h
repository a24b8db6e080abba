#pragma once
// The compiled Qt Help collection the help window shows (unitora.qhc beside
// unitora.qch): where it is looked for, where its pages lie inside it, and
// opening it only when it is safe and readable.
#include <QString>
#include <QStringList>
#include <QUrl>

class QHelpEngine;
class QObject;

namespace unitora::ui {

// The collection's file name, and the name under which the documentation and
// the messages know the help.
inline const QString HelpCollectionName = QStringLiteral("unitora.qhc");
inline const QString HelpFileName = QStringLiteral("UNITORA.HLP");

// The folders searched, in order, for the collection: beside the executable,
// the build tree's help folder (only when the executable runs from the build
// tree), the installed data folder relative to the executable, and the
// installed data folder itself.
QStringList HelpSearchPath();

// The collection file in the first search folder that holds it, or an empty
// text when none does.
QString HelpCollectionFile();

// Where the pages live inside the collection.
QUrl HelpHomePage();
QUrl HelpOnHelpPage();

// Whether `path` is a regular file (or a link to one). The help engine opens
// its files with a plain blocking open(): a FIFO or a device in place of a
// help file would hold the window thread, and with it every way out of the
// program, until someone writes to it. Only regular files are handed to the
// engine; the test opens nothing.
bool IsRegularHelpFile(const QString& path);

// A help engine on `collectionFile`, owned by `owner`, that has shown it can
// read the collection and its home page; or none, and why not.
struct OpenedHelp {
    QHelpEngine* engine = nullptr;
    QString failure; // set when engine is null
};
OpenedHelp OpenHelpCollection(const QString& collectionFile, QObject* owner);

} // namespace unitora::ui
