#include "settings/settings.h"

#include <cstddef>

namespace unitora {
namespace {

std::string Section(int page) { return std::string(CategoryName(page)); }

LoadedSettings LoadFrom(const IniText& text, const std::string& mainSection, const WindowState& current) {
    // The keys read are the keys written, found in one pass over the text.
    const std::vector<IniFile::Entry> written = SettingsEntries(current, mainSection);
    std::vector<IniKeyName> keys;
    keys.reserve(written.size());
    for (const IniFile::Entry& entry : written) keys.push_back({entry.section, entry.key});
    const IniValues ini = text.Read(keys);

    LoadedSettings loaded{current, std::nullopt};
    WindowState& state = loaded.state;

    const int tab = ini.ReadInteger(mainSection, IniKey("TabIndex"), current.tab);
    if (tab >= -1 && tab < CategoryCount)
        state.tab = tab;
    else
        loaded.error = TabIndexOutOfBounds;

    state.maximized = ini.ReadBool(mainSection, IniKey("IsMaximized"), current.maximized);
    if (!state.maximized) {
        state.frame.top = ini.ReadInteger(mainSection, IniKey("FormTop"), current.frame.top);
        state.frame.left = ini.ReadInteger(mainSection, IniKey("FormLeft"), current.frame.left);
        state.frame.width = ini.ReadInteger(mainSection, IniKey("FormWidth"), current.frame.width);
        state.frame.height = ini.ReadInteger(mainSection, IniKey("FormHeight"), current.frame.height);
    }

    for (int page = 0; page < CategoryCount; ++page) {
        const std::string section = Section(page);
        const int units = static_cast<int>(UnitTable(page).size());
        const auto unit = [units](int index) { return index >= 0 && index < units ? index : -1; };
        PageState& p = state.pages[static_cast<std::size_t>(page)];
        p.in = unit(ini.ReadInteger(section, IniKey("FormatIn"), -1));
        p.out = unit(ini.ReadInteger(section, IniKey("FormatOut"), -1));
        p.text = ini.ReadString(section, IniKey("ValueIn"), "");
    }
    return loaded;
}

} // namespace

LoadedSettings LoadSettings(const std::filesystem::path& file, const std::string& mainSection,
                            const WindowState& current) {
    // The file is read once, and its text passed over once for the 45 keys.
    return LoadFrom(IniFile(file).Contents(), mainSection, current);
}

LoadedSettings LoadSettings(const IniText& contents, const std::string& mainSection,
                            const WindowState& current) {
    return LoadFrom(contents, mainSection, current);
}

std::vector<IniFile::Entry> SettingsEntries(const WindowState& state, const std::string& mainSection) {
    const auto integer = [](int value) { return std::to_string(value); };
    std::vector<IniFile::Entry> entries = {
        {mainSection, std::string(IniKey("TabIndex")), integer(state.tab)},
        {mainSection, std::string(IniKey("FormTop")), integer(state.frame.top)},
        {mainSection, std::string(IniKey("FormLeft")), integer(state.frame.left)},
        {mainSection, std::string(IniKey("FormWidth")), integer(state.frame.width)},
        {mainSection, std::string(IniKey("FormHeight")), integer(state.frame.height)},
        {mainSection, std::string(IniKey("IsMaximized")), state.maximized ? "1" : "0"},
    };
    for (int page = 0; page < CategoryCount; ++page) {
        const std::string section = Section(page);
        const PageState& p = state.pages[static_cast<std::size_t>(page)];
        entries.push_back({section, std::string(IniKey("FormatIn")), integer(p.in)});
        entries.push_back({section, std::string(IniKey("FormatOut")), integer(p.out)});
        entries.push_back({section, std::string(IniKey("ValueIn")), p.text});
    }
    return entries;
}

WriteResult SaveSettings(const WindowState& state, const std::filesystem::path& file,
                         const std::string& mainSection) {
    // The user waits for this at every exit: one replacement holding all
    // keys in order is crash-safe, durable after two syncs (the new file's
    // data, then the folder), and on failure leaves the file as it was.
    return IniFile(file).WriteEntries(SettingsEntries(state, mainSection));
}

} // namespace unitora
