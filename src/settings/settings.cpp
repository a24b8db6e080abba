#include "settings/settings.h"

#include <cstddef>

namespace unitora {
namespace {

std::string Section(int page) { return std::string(CategoryName(page)); }

template <class Reader>
LoadedSettings LoadFrom(const Reader& ini, const std::string& mainSection, const WindowState& current) {
    LoadedSettings loaded{current, std::nullopt};
    WindowState& state = loaded.state;

    const int tab = ini.ReadInteger(mainSection, "TabIndex", current.tab);
    if (tab >= -1 && tab < CategoryCount)
        state.tab = tab;
    else
        loaded.error = TabIndexOutOfBounds;

    state.maximized = ini.ReadBool(mainSection, "IsMaximized", current.maximized);
    if (!state.maximized) {
        state.frame.top = ini.ReadInteger(mainSection, "FormTop", current.frame.top);
        state.frame.left = ini.ReadInteger(mainSection, "FormLeft", current.frame.left);
        state.frame.width = ini.ReadInteger(mainSection, "FormWidth", current.frame.width);
        state.frame.height = ini.ReadInteger(mainSection, "FormHeight", current.frame.height);
    }

    for (int page = 0; page < CategoryCount; ++page) {
        const std::string section = Section(page);
        const int units = static_cast<int>(UnitTable(page).size());
        const auto unit = [units](int index) { return index >= 0 && index < units ? index : -1; };
        PageState& p = state.pages[static_cast<std::size_t>(page)];
        p.in = unit(ini.ReadInteger(section, "FormatIn", -1));
        p.out = unit(ini.ReadInteger(section, "FormatOut", -1));
        p.text = ini.ReadString(section, "ValueIn", "");
    }
    return loaded;
}

} // namespace

LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& mainSection,
                            const WindowState& current) {
    return LoadFrom(IniFile(file), mainSection, current);
}

LoadedSettings LoadSettings(const IniText& contents, const std::string& mainSection,
                            const WindowState& current) {
    return LoadFrom(contents, mainSection, current);
}

std::vector<IniFile::Entry> SettingsEntries(const WindowState& state, const std::string& mainSection) {
    const auto integer = [](int value) { return std::to_string(value); };
    std::vector<IniFile::Entry> entries = {
        {mainSection, "TabIndex", integer(state.tab)},
        {mainSection, "FormTop", integer(state.frame.top)},
        {mainSection, "FormLeft", integer(state.frame.left)},
        {mainSection, "FormWidth", integer(state.frame.width)},
        {mainSection, "FormHeight", integer(state.frame.height)},
        {mainSection, "IsMaximized", state.maximized ? "1" : "0"},
    };
    for (int page = 0; page < CategoryCount; ++page) {
        const std::string section = Section(page);
        const PageState& p = state.pages[static_cast<std::size_t>(page)];
        entries.push_back({section, "FormatIn", integer(p.in)});
        entries.push_back({section, "FormatOut", integer(p.out)});
        entries.push_back({section, "ValueIn", p.text});
    }
    return entries;
}

void SaveSettings(const WindowState& state, const std::filesystem::path& file,
                  const std::string& mainSection) {
    // The user waits for this at every exit: one replacement holding all
    // keys in order is crash-safe, durable after two syncs (the new file's
    // data, then the folder), and on failure leaves the file as it was.
    IniFile(file).WriteEntries(SettingsEntries(state, mainSection));
}

} // namespace unitora
