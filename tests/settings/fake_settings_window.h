#pragma once
// A window without a window system: it keeps the state the settings routines
// read and write, behaves like the real controls where the routines rely on it
// (the tab strip refuses indexes outside -1..12, a list refuses an index it
// does not hold, one chosen input text overflows), and records every call
// that changes it, in order.
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "settings_window.h"

namespace unitora::testing {

// Entries of each category's unit lists.
inline constexpr std::array<int, 13> PageUnitCounts = {24, 12, 20, 17, 13, 12, 11, 16, 10, 11, 5, 5, 7};

// An input text whose conversion the fake reports as an overflow.
inline const std::string OverflowingText = "1e4932";

struct WindowState {
    int tab = 0;
    int top = 100, left = 200, width = 399, height = 331;
    bool maximized = false;
    std::array<int, 13> in{}, out{};
    std::array<std::string, 13> text{};

    WindowState() { in.fill(-1); out.fill(-1); }
    bool operator==(const WindowState&) const = default;
};

class FakeSettingsWindow : public SettingsWindow {
public:
    WindowState state;
    std::vector<std::string> calls;

    FakeSettingsWindow() = default;
    explicit FakeSettingsWindow(WindowState initial) : state(std::move(initial)) {}

    int TabIndex() const override { return state.tab; }
    void SetTabIndex(int index) override {
        calls.push_back("SetTabIndex(" + std::to_string(index) + ")");
        if (index < -1 || index > 12) throw std::out_of_range("Tab index out of bounds");
        state.tab = index;
    }

    int FrameTop() const override { return state.top; }
    int FrameLeft() const override { return state.left; }
    int FrameWidth() const override { return state.width; }
    int FrameHeight() const override { return state.height; }
    void SetFrameTop(int v) override { Record("SetFrameTop", v); state.top = v; }
    void SetFrameLeft(int v) override { Record("SetFrameLeft", v); state.left = v; }
    void SetFrameWidth(int v) override { Record("SetFrameWidth", v); state.width = v; }
    void SetFrameHeight(int v) override { Record("SetFrameHeight", v); state.height = v; }

    bool IsMaximized() const override { return state.maximized; }
    void SetMaximized(bool v) override { Record("SetMaximized", v ? 1 : 0); state.maximized = v; }

    int SelectedIn(int page) const override { return state.in.at(Page(page)); }
    int SelectedOut(int page) const override { return state.out.at(Page(page)); }
    void SetSelectedIn(int page, int index) override {
        calls.push_back("SetSelectedIn(" + std::to_string(page) + "," + std::to_string(index) + ")");
        state.in.at(Page(page)) = Selection(page, index);
    }
    void SetSelectedOut(int page, int index) override {
        calls.push_back("SetSelectedOut(" + std::to_string(page) + "," + std::to_string(index) + ")");
        state.out.at(Page(page)) = Selection(page, index);
    }
    std::string InputText(int page) const override { return state.text.at(Page(page)); }
    void SetInputText(int page, const std::string& text) override {
        calls.push_back("SetInputText(" + std::to_string(page) + "," + text + ")");
        state.text.at(Page(page)) = text;
        if (text == OverflowingText) throw std::overflow_error("Floating point overflow");
    }

private:
    void Record(const char* name, int value) { calls.push_back(std::string(name) + "(" + std::to_string(value) + ")"); }
    static std::size_t Page(int page) { return static_cast<std::size_t>(page); }
    static int Selection(int page, int index) {
        return index >= 0 && index < PageUnitCounts.at(Page(page)) ? index : -1;
    }
};

} // namespace unitora::testing
