#include "settings.h"

#include <exception>
#include <vector>

namespace unitora {

const char* const SettingsPageSections[SettingsPageCount] = {
    "Length", "Area",     "Volume",      "Time",  "Speed", "Mass", "Force",
    "Energy", "Power",    "Pressure",    "Temperature", "Angle", "Light",
};

namespace {

// Collects the first error raised while one key is read and applied, and
// lets loading go on: stopping at the first refused value would leave every
// later key unapplied, and the next save would then overwrite the user's
// stored units and values with that emptiness.
class FirstError {
public:
    template <typename Step>
    void Run(Step&& step) {
        try {
            step();
        } catch (const std::exception& error) {
            if (!message_) message_ = error.what();
        }
    }
    std::optional<std::string> Take() { return std::move(message_); }

private:
    std::optional<std::string> message_;
};

template <class Reader>
std::optional<std::string> LoadFrom(SettingsWindow& window, const Reader& ini, const std::string& mainSection) {
    FirstError errors;

    errors.Run([&] { window.SetTabIndex(ini.ReadInteger(mainSection, "TabIndex", window.TabIndex())); });

    bool maximized = false;
    errors.Run([&] { maximized = ini.ReadBool(mainSection, "IsMaximized", window.IsMaximized()); });
    if (maximized) {
        // The frame keys are not read: the frame the window has now becomes
        // its normal frame, to which restoring returns.
        errors.Run([&] { window.SetMaximized(true); });
    } else {
        errors.Run([&] { window.SetFrameTop(ini.ReadInteger(mainSection, "FormTop", window.FrameTop())); });
        errors.Run([&] { window.SetFrameLeft(ini.ReadInteger(mainSection, "FormLeft", window.FrameLeft())); });
        errors.Run([&] { window.SetFrameWidth(ini.ReadInteger(mainSection, "FormWidth", window.FrameWidth())); });
        errors.Run([&] { window.SetFrameHeight(ini.ReadInteger(mainSection, "FormHeight", window.FrameHeight())); });
    }

    for (int page = 0; page < SettingsPageCount; ++page) {
        const char* section = SettingsPageSections[page];
        errors.Run([&] { window.SetSelectedIn(page, ini.ReadInteger(section, "FormatIn", -1)); });
        errors.Run([&] { window.SetSelectedOut(page, ini.ReadInteger(section, "FormatOut", -1)); });
        errors.Run([&] { window.SetInputText(page, ini.ReadString(section, "ValueIn", "")); });
    }
    return errors.Take();
}

} // namespace

std::optional<std::string> LoadSettings(SettingsWindow& window, const std::filesystem::path& file,
                                        const std::string& mainSection) {
    return LoadFrom(window, IniFile(file), mainSection);
}

std::optional<std::string> LoadSettings(SettingsWindow& window, const IniText& contents,
                                        const std::string& mainSection) {
    return LoadFrom(window, contents, mainSection);
}

std::vector<IniFile::Entry> SettingsEntries(const SettingsWindow& window, const std::string& mainSection) {
    const auto integer = [](int value) { return std::to_string(value); };
    // The writing order differs from the reading order: IsMaximized comes last.
    std::vector<IniFile::Entry> entries = {
        {mainSection, "TabIndex", integer(window.TabIndex())},
        {mainSection, "FormTop", integer(window.FrameTop())},
        {mainSection, "FormLeft", integer(window.FrameLeft())},
        {mainSection, "FormWidth", integer(window.FrameWidth())},
        {mainSection, "FormHeight", integer(window.FrameHeight())},
        {mainSection, "IsMaximized", window.IsMaximized() ? "1" : "0"},
    };
    for (int page = 0; page < SettingsPageCount; ++page) {
        const char* section = SettingsPageSections[page];
        entries.push_back({section, "FormatIn", integer(window.SelectedIn(page))});
        entries.push_back({section, "FormatOut", integer(window.SelectedOut(page))});
        entries.push_back({section, "ValueIn", window.InputText(page)});
    }
    return entries;
}

void SaveSettings(const SettingsWindow& window, const std::filesystem::path& file,
                  const std::string& mainSection, SyncPolicy sync, SaveMode mode) {
    IniFile ini(file, sync);
    const std::vector<IniFile::Entry> entries = SettingsEntries(window, mainSection);
    if (mode == SaveMode::OneReplacement) {
        ini.WriteEntries(entries);
    } else {
        for (const IniFile::Entry& entry : entries) ini.WriteString(entry.section, entry.key, entry.value);
    }
    // Each replacement above was already crash-safe; one sync of the folder
    // makes the last rename durable, and with it all earlier ones.
    if (sync == SyncPolicy::Data) ini.SyncFolder();
}

void SaveSettings(const SettingsWindow& window, const std::filesystem::path& file,
                  const std::string& mainSection) {
    // The user waits for this at every exit. Forty-five crash-safe
    // replacements cost one disk sync each (a third of a second on an
    // ordinary disk); one replacement holding the same keys in the same order
    // is just as crash-safe, durable after two syncs, and on failure leaves
    // the file exactly as it was.
    SaveSettings(window, file, mainSection, SyncPolicy::Data, SaveMode::OneReplacement);
}

} // namespace unitora
