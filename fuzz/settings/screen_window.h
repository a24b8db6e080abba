#pragma once
// The window as the settings fuzz targets see it: its controls behave as the
// real ones where the settings rely on it (the tab strip refuses indexes
// outside -1..12, a list refuses an index it does not hold, one input text
// overflows), and its frame is placed by the real window's placement code on
// two screens.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "fake_settings_window.h"
#include "frame_fit.h"
#include "settings_window.h"

namespace unitora::fuzzing {

using unitora::testing::OverflowingText;
using unitora::testing::PageUnitCounts;
using unitora::testing::WindowState;

// A primary screen with a panel at the top and a second screen above and to
// its right, as the window's frame setters see them.
inline constexpr std::array<Frame, 2> Screens{{{0, 24, 1280, 1000}, {1280, -300, 1920, 1080}}};

// The window; it counts the calls that change it.
class ScreenWindow : public unitora::SettingsWindow {
public:
    explicit ScreenWindow(const WindowState& initial) : state(initial) {}
    WindowState state;
    int changes = 0;

    int TabIndex() const override { return state.tab; }
    void SetTabIndex(int index) override {
        ++changes;
        if (index < -1 || index > 12) throw std::out_of_range("Tab index out of bounds");
        state.tab = index;
    }
    int FrameTop() const override { return state.top; }
    int FrameLeft() const override { return state.left; }
    int FrameWidth() const override { return state.width; }
    int FrameHeight() const override { return state.height; }
    void SetFrameTop(int v) override { Place(FramePlacement::Edge::Top, v); }
    void SetFrameLeft(int v) override { Place(FramePlacement::Edge::Left, v); }
    void SetFrameWidth(int v) override { Place(FramePlacement::Edge::Width, v); }
    void SetFrameHeight(int v) override { Place(FramePlacement::Edge::Height, v); }
    bool IsMaximized() const override { return state.maximized; }
    void SetMaximized(bool v) override { ++changes, state.maximized = v; }
    int SelectedIn(int page) const override { return state.in.at(Index(page)); }
    int SelectedOut(int page) const override { return state.out.at(Index(page)); }
    void SetSelectedIn(int page, int index) override { ++changes, state.in.at(Index(page)) = Selection(page, index); }
    void SetSelectedOut(int page, int index) override { ++changes, state.out.at(Index(page)) = Selection(page, index); }
    std::string InputText(int page) const override { return state.text.at(Index(page)); }
    void SetInputText(int page, const std::string& text) override {
        ++changes;
        state.text.at(Index(page)) = text;
        if (text == OverflowingText) throw std::overflow_error("Floating point overflow");
    }

    Frame Current() const { return {state.left, state.top, state.width, state.height}; }

private:
    static std::size_t Index(int page) { return static_cast<std::size_t>(page); }
    static int Selection(int page, int index) {
        return index >= 0 && index < PageUnitCounts.at(Index(page)) ? index : -1;
    }
    void Place(FramePlacement::Edge edge, int value) {
        ++changes;
        const Frame fitted = placement_.Set(edge, value, Current(), Screens);
        state.left = fitted.left, state.top = fitted.top;
        state.width = fitted.width, state.height = fitted.height;
    }
    FramePlacement placement_;
};

inline bool OnAScreen(const Frame& frame) {
    for (const Frame& screen : Screens)
        if (unitora::FrameReachable(frame, screen)) return true;
    return false;
}

} // namespace unitora::fuzzing
