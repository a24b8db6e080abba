// LoadSettings over an arbitrary settings file, in memory: every key is
// applied whatever the file holds, the frame comes out within reach on one of
// the screens by the window's own fitting code, and the file that saving
// gives loads back to the window's state exactly.
//
// Nothing touches the disk: the file's reading and writing have their own
// tests, and here every run costs only the loader and the text rules.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fake_settings_window.h"
#include "frame_fit.h"
#include "settings.h"

namespace {

using unitora::Frame;
using unitora::FramePlacement;
using unitora::testing::FakeSettingsWindow;
using unitora::testing::WindowState;

void Check(bool condition) {
    if (!condition) std::abort();
}

// A primary screen with a panel at the top and a second screen above and to
// its right, as the window's frame setters see them.
constexpr std::array<Frame, 2> Screens{{{0, 24, 1280, 1000}, {1280, -300, 1920, 1080}}};

// The fake window, its frame placed as the real window places it.
class ScreenWindow : public FakeSettingsWindow {
public:
    using FakeSettingsWindow::FakeSettingsWindow;
    void SetFrameTop(int v) override { Place(FramePlacement::Edge::Top, v); }
    void SetFrameLeft(int v) override { Place(FramePlacement::Edge::Left, v); }
    void SetFrameWidth(int v) override { Place(FramePlacement::Edge::Width, v); }
    void SetFrameHeight(int v) override { Place(FramePlacement::Edge::Height, v); }
    Frame Current() const { return {state.left, state.top, state.width, state.height}; }

private:
    void Place(FramePlacement::Edge edge, int value) {
        calls.push_back("frame");
        const Frame fitted = placement_.Set(edge, value, Current(), Screens);
        state.left = fitted.left, state.top = fitted.top;
        state.width = fitted.width, state.height = fitted.height;
    }
    FramePlacement placement_;
};

bool OnAScreen(const Frame& frame) {
    for (const Frame& screen : Screens)
        if (unitora::FrameReachable(frame, screen)) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const WindowState initial;
    ScreenWindow loaded(initial);
    (void)unitora::LoadSettings(loaded, unitora::IniText(input), "Unitora");
    // The tab, then the maximized state or the four frame values, then three
    // values for each of the thirteen pages: nothing is skipped.
    Check(loaded.calls.size() == 1 + (loaded.state.maximized ? 1 : 4) + 13 * 3);
    for (const std::string& text : loaded.state.text) Check(unitora::Utf8PrefixLength(text, 1023) == text.size());
    // Whatever was stored, the frame can be reached, and fitting it again
    // changes nothing.
    if (!loaded.state.maximized) {
        Check(OnAScreen(loaded.Current()));
        Check(unitora::FitFrame(loaded.Current(), Screens) == loaded.Current());
    }

    // The saved file reads back to the same state.
    const std::string saved =
        unitora::WithIniEntries(input, unitora::SettingsEntries(loaded, "Unitora"));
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
