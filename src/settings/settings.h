#pragma once
// The window's state as the settings file keeps it, and the reading and
// writing of that file. The window builds a WindowState to save and applies
// the one it is given at start-up.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "settings/frame_fit.h"
#include "settings/ini_file.h"
#include "catalogue/unit_tables.h"

namespace unitora {

inline constexpr const char* SettingsFileName = "UNITORA.INI";

// The message of a TabIndex outside -1..CategoryCount - 1, which the tab
// strip refuses.
inline constexpr const char* TabIndexOutOfBounds = "Tab index out of bounds";

// One category page: the two list selections (-1 for none) and the input
// text (UTF-8).
struct PageState {
    int in = -1;
    int out = -1;
    std::string text;
    bool operator==(const PageState&) const = default;
};

struct WindowState {
    int tab = 0; // the selected tab, -1 for none
    Frame frame; // the outer frame in screen pixels
    bool maximized = false;
    std::array<PageState, CategoryCount> pages{};
    bool operator==(const WindowState&) const = default;
};

// What LoadSettings read, and the first error it met.
struct LoadedSettings {
    WindowState state;
    std::optional<std::string> error;
};

// Reads every key in the documented order. `current` is the window's state
// now: a key that is absent or does not read keeps its value. A TabIndex the
// tab strip would refuse keeps the current tab and gives the error "Tab index
// out of bounds"; reading goes on past it, since stopping there would leave
// every later key unread and the next save would overwrite the user's stored
// units and values. A unit index beyond its category's list reads as -1.
// While IsMaximized is set the frame keys are not read: the frame the window
// has becomes its normal frame, to which restoring returns.
LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& mainSection,
                            const WindowState& current);
// The same over the file's contents already in memory.
LoadedSettings LoadSettings(const IniText& contents, const std::string& mainSection,
                            const WindowState& current);

// The 45 keys SaveSettings writes, in writing order (IsMaximized after the
// frame, unlike the reading order).
std::vector<IniFile::Entry> SettingsEntries(const WindowState& state, const std::string& mainSection);

// Writes all 45 keys in the documented order as one crash-safe replacement
// of the file, durable when it returns. On failure the result holds the
// error "Unable to write to <file name>" and the file is as it was.
WriteResult SaveSettings(const WindowState& state, const std::filesystem::path& file,
                         const std::string& mainSection);

} // namespace unitora
