#pragma once
// How the program reaches its help. The help window and the Qt Help and Qt
// Sql libraries behind it sit in a module of their own (libunitora-help.so),
// loaded by the first help command, so the many runs that never ask for help
// neither load nor map them.
#include <QString>
#include <QStringList>

#include "ui/help/help_command.h"

class QWidget;

namespace unitora::ui {

// Runs `command` in the help module, loading the module first if this is the
// first help command. Returns an empty text, or, when the module cannot be
// loaded, why not (nothing else happens then, and a later command tries again).
QString GiveHelpCommand(QWidget* parent, HelpCommand command);

// The folders searched, in order, for the module: beside the executable, the
// build tree's program folder (only when the executable runs from the build
// tree), the installed module folder relative to the executable, and the
// installed module folder itself.
QStringList HelpModuleSearchPath();

} // namespace unitora::ui
