#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ini_file.h"
#include "settings_window.h"

namespace unitora {

inline constexpr const char* SettingsFileName = "UNITORA.INI";

// Reads every key in the documented order and applies it to the window right
// after reading it. An error raised while applying a value (a refused tab
// index, an overflow in a restored conversion) does not stop the loading:
// the remaining keys are still applied, and the first error's message is
// returned so the caller can report it once.
std::optional<std::string> LoadSettings(SettingsWindow& window,
                                        const std::filesystem::path& file,
                                        const std::string& mainSection);
// The same over the file's contents already in memory.
std::optional<std::string> LoadSettings(SettingsWindow& window, const IniText& contents,
                                        const std::string& mainSection);

// Writes all 45 keys in the documented order, as one crash-safe replacement
// of the file (SaveMode::OneReplacement, SyncPolicy::Data). Throws
// UnableToWrite when the file cannot be written; then no key is written.
void SaveSettings(const SettingsWindow& window,
                  const std::filesystem::path& file,
                  const std::string& mainSection);

// The 45 keys SaveSettings writes, with the window's values, in writing order.
std::vector<IniFile::Entry> SettingsEntries(const SettingsWindow& window,
                                            const std::string& mainSection);

// How SaveSettings puts the 45 keys into the file.
enum class SaveMode {
    KeyByKey,         // one access, one new file and one rename per key, in
                      // the writing order; a failure stops at that key
    OneReplacement,   // the same keys in the same order applied in memory and
                      // written as one new file with one rename; a failure
                      // leaves every key as it was
};

// SaveSettings with a chosen sync policy and mode. With SyncPolicy::Data
// every replacement is crash-safe and the folder is synced once at the end,
// so all keys are on disk when SaveSettings returns.
void SaveSettings(const SettingsWindow& window,
                  const std::filesystem::path& file,
                  const std::string& mainSection,
                  SyncPolicy sync,
                  SaveMode mode = SaveMode::KeyByKey);

// The category sections, in page order.
inline constexpr int SettingsPageCount = 13;
extern const char* const SettingsPageSections[SettingsPageCount];

} // namespace unitora
