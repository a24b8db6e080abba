#pragma once
// Where the settings file lives: $XDG_CONFIG_HOME/unitora/UNITORA.INI, by
// default ~/.config/unitora/UNITORA.INI.
#include <filesystem>

namespace unitora {

// The place from the three sources, in order: XDG_CONFIG_HOME when it is an
// absolute path (a relative one is ignored, as the XDG base directory rules
// ask), else HOME/.config when HOME is an absolute path, else the home folder
// that the password database gives. Each may be null. With none of them, the
// bare file name.
std::filesystem::path SettingsPath(const char* xdgConfigHome, const char* home, const char* passwordHome);

// The same from this process's environment and its user's password entry.
std::filesystem::path SettingsPath();

} // namespace unitora
