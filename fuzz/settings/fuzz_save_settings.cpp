// Saving over an arbitrary settings file: the state loaded from it, written
// back into it as the program writes its 45 keys, loads back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unitora::WindowState initial;
    const unitora::WindowState loaded =
        unitora::LoadSettings(unitora::IniText(input), "Unitora", initial).state;

    const std::string saved =
        unitora::WithIniEntries(std::string(input), unitora::SettingsEntries(loaded, "Unitora"));
    const unitora::WindowState reloaded =
        unitora::LoadSettings(unitora::IniText(saved), "Unitora", initial).state;
    // While maximized the frame is not read back, and it was not read either.
    Check(reloaded == loaded);
    return 0;
}
