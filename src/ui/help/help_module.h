#pragma once
// The one entry point of the help module (libunitora-help.so), shared by the
// module that defines it and the loader that looks it up by name.
#include <QtGlobal>

class QWidget;

// Runs help command `command` (a unitora::ui::HelpCommand) over `parent`.
#define UNITORA_HELP_ENTRY "unitora_help_command"
extern "C" {
using UnitoraHelpEntry = void (*)(QWidget* parent, int command);
Q_DECL_EXPORT void unitora_help_command(QWidget* parent, int command);
}
