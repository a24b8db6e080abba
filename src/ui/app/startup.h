#pragma once
// The program's life from process start to exit: application object, help
// file, main window and its settings, the hidden About box, the event loop,
// and the one save of the settings on every way out.
#include <QString>

namespace unitora::ui {

// Where the settings file lives: $XDG_CONFIG_HOME/unitora/UNITORA.INI, by
// default ~/.config/unitora/UNITORA.INI.
QString SettingsFilePath();

// Runs Unitora and returns the process's exit code (always 0).
int RunUnitora(int& argc, char** argv);

} // namespace unitora::ui
