// LoadSettings over an arbitrary settings file, in memory: every value read
// is one the window can hold, and the frame comes out within reach on one of
// the screens by the window's own placement code. Nothing touches the
// disk, so each run costs only the loader and the reading of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "screen_window.h"
#include "settings/settings.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace unitora::fuzzing;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unitora::WindowState initial;
    const unitora::LoadedSettings loaded = unitora::LoadSettings(unitora::IniText(input), "Unitora", initial);
    // Only a refused tab is an error of the reading, and it keeps the tab.
    Check(!loaded.error || loaded.state.tab == initial.tab);
    Check(loaded.state.tab >= -1 && loaded.state.tab < unitora::CategoryCount);
    for (std::size_t page = 0; page < loaded.state.pages.size(); ++page) {
        const unitora::PageState& p = loaded.state.pages[page];
        const int units = static_cast<int>(unitora::UnitTable(static_cast<int>(page)).size());
        Check(p.in >= -1 && p.in < units && p.out >= -1 && p.out < units);
        Check(unitora::Utf8PrefixLength(p.text, 1023) == p.text.size());
    }
    // Whatever was stored, the frame the window places can be reached, and
    // fitting it again changes nothing.
    if (!loaded.state.maximized) {
        const unitora::Frame placed = PlacedFrame(loaded.state, initial);
        Check(OnAScreen(placed));
        Check(unitora::FitFrame(placed, Screens) == placed);
    }
    return 0;
}
