#include "ui/help/help_module.h"

#include "ui/help/help.h"

extern "C" void unitora_help_command(QWidget* parent, int command) {
    unitora::ui::OpenHelp(parent, static_cast<unitora::ui::HelpCommand>(command));
}
