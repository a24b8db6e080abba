#pragma once
// What the settings routines need of the main window, and nothing more, so
// they can be tested without a window system.
#include <string>

namespace unitora {

class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;

    // The selected tab, -1 for none. SetTabIndex throws std::runtime_error
    // ("Tab index out of bounds") for an index outside -1..12.
    virtual int TabIndex() const = 0;
    virtual void SetTabIndex(int index) = 0;

    // The outer frame in screen pixels.
    virtual int FrameTop() const = 0;
    virtual int FrameLeft() const = 0;
    virtual int FrameWidth() const = 0;
    virtual int FrameHeight() const = 0;
    virtual void SetFrameTop(int) = 0;
    virtual void SetFrameLeft(int) = 0;
    virtual void SetFrameWidth(int) = 0;
    virtual void SetFrameHeight(int) = 0;

    virtual bool IsMaximized() const = 0;
    virtual void SetMaximized(bool) = 0;

    // Per category page 0..12: the two list selections (-1 for none) and the
    // input text. Selecting runs no conversion; setting a different input
    // text runs the page's conversion and may throw FloatingPointOverflow.
    virtual int SelectedIn(int page) const = 0;
    virtual int SelectedOut(int page) const = 0;
    virtual void SetSelectedIn(int page, int index) = 0;
    virtual void SetSelectedOut(int page, int index) = 0;
    virtual std::string InputText(int page) const = 0;   // UTF-8
    virtual void SetInputText(int page, const std::string& text) = 0;
};

} // namespace unitora
