// Saving over an arbitrary settings file: the state loaded from it, written
// back into it as the program writes its 45 keys, loads back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen_window.h"
#include "settings.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace unitora::fuzzing;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const WindowState initial;
    ScreenWindow loaded(initial);
    (void)unitora::LoadSettings(loaded, unitora::IniText(input), "Unitora");

    const std::string saved =
        unitora::WithIniEntries(std::string(input), unitora::SettingsEntries(loaded, "Unitora"));
    ScreenWindow reloaded(initial);
    (void)unitora::LoadSettings(reloaded, unitora::IniText(saved), "Unitora");
    WindowState expected = loaded.state;
    if (expected.maximized) {   // the frame is not read back when maximized
        expected.top = initial.top, expected.left = initial.left;
        expected.width = initial.width, expected.height = initial.height;
    }
    Check(reloaded.state == expected);
    return 0;
}
