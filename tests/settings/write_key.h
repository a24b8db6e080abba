#pragma once
// One key written the way the program writes its keys: a write of several
// entries that holds just this one.
#include <string_view>

#include "settings/ini_file.h"

namespace unitora::testing {

inline WriteResult WriteKey(IniFile ini, std::string_view section, std::string_view key,
                            std::string_view value) {
    const IniFile::Entry entry{std::string(section), std::string(key), std::string(value)};
    return ini.WriteEntries({&entry, 1});
}

} // namespace unitora::testing
