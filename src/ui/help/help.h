#pragma once
// Our stand-in for the system help engine. The application names its help
// file the classic way ("UNITORA.HLP"); this layer maps that name to the
// compiled Qt Help collection built from help/ (unitora.qhc beside
// unitora.qch) and shows it in one non-modal help window.
#include <QString>
#include <QStringList>

#include "ui/help/help_command.h"

class QWidget;

namespace unitora::ui {

void SetHelpFile(const QString& name);

// Opens (or raises) the help window in the state that `command` asks for:
// Contents at the contents page, PartialKey on the keyword index with an
// empty keyword ready to type, HelpOnHelp at the page about the help window.
// A help file that cannot be found or read shows a message in the help window
// itself; nothing is thrown.
void OpenHelp(QWidget* parent, HelpCommand command);

// The folders searched, in order, for the collection that the help file name
// maps to: beside the executable, the build tree's help folder (only when
// the executable runs from the build tree), the installed data folder
// relative to the executable, and the installed data folder itself.
QStringList HelpSearchPath();
// Replaces the search path (an empty list restores the default one).
void SetHelpSearchPath(const QStringList& folders);

// The collection file that the current help file maps to, or an empty text
// when none of the search folders holds it.
QString HelpCollectionFile();

// The help window, or null before the first help command (and after its
// owner was destroyed).
QWidget* HelpWindow();

} // namespace unitora::ui
