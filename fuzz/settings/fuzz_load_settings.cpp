// LoadSettings over an arbitrary settings file, in memory: every key is
// applied whatever the file holds, and the frame comes out within reach on
// one of the screens by the window's own placement code. Nothing touches the
// disk, so each run costs only the loader and the reading of the text.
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
    ScreenWindow loaded{WindowState()};
    (void)unitora::LoadSettings(loaded, unitora::IniText(input), "Unitora");
    // The tab, then the maximized state or the four frame values, then three
    // values for each of the thirteen pages: nothing is skipped.
    Check(loaded.changes == 1 + (loaded.state.maximized ? 1 : 4) + 13 * 3);
    for (const std::string& text : loaded.state.text) Check(unitora::Utf8PrefixLength(text, 1023) == text.size());
    // Whatever was stored, the frame can be reached, and fitting it again
    // changes nothing.
    if (!loaded.state.maximized) {
        Check(OnAScreen(loaded.Current()));
        Check(unitora::FitFrame(loaded.Current(), Screens) == loaded.Current());
    }
    return 0;
}
