#pragma once
// Our stand-in for the system help engine: the compiled Qt Help collection
// built from help/ (unitora.qhc beside unitora.qch), shown in one non-modal
// help window. Its messages name the help by the file name the program's
// documentation gives it, UNITORA.HLP.
#include "ui/help/help_collection.h"
#include "ui/help/help_command.h"

class QWidget;

namespace unitora::ui {

// Opens (or raises) the help window in the state that `command` asks for:
// Contents at the contents page, PartialKey on the keyword index with an
// empty keyword ready to type, HelpOnHelp at the page about the help window.
// A help file that cannot be found or read shows a message in the help window
// itself; nothing is thrown.
void OpenHelp(QWidget* parent, HelpCommand command);

// The help window, or null before the first help command (and after its
// owner was destroyed).
QWidget* HelpWindow();

} // namespace unitora::ui
