#pragma once
// The one entry point of the help module (libunitora-help.so), shared by the
// module that defines it and the loader that looks it up by name.
#include <QtGlobal>

class QString;
class QWidget;

// Runs help command `command` (a unitora::ui::HelpCommand) for the help file
// `*helpFile`, the name the application gave, over `parent`.
#define UNITORA_HELP_ENTRY "unitora_help_command"
extern "C" {
using UnitoraHelpEntry = void (*)(QWidget* parent, int command, const QString* helpFile);
Q_DECL_EXPORT void unitora_help_command(QWidget* parent, int command, const QString* helpFile);
}
