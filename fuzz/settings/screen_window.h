#pragma once
// The window's frame as the settings fuzz targets see it: a loaded state's
// frame placed by the real window's placement code on two screens.
#include <array>

#include "settings/frame_fit.h"
#include "settings/settings.h"

namespace unitora::fuzzing {

// A primary screen with a panel at the top and a second screen above and to
// its right, as the window's frame setters see them.
inline constexpr std::array<Frame, 2> Screens{{{0, 24, 1280, 1000}, {1280, -300, 1920, 1080}}};

// The frame the window ends with after applying `loaded` to a window whose
// frame is `current`'s: unchanged while maximized, else the stored frame
// fitted to the screens.
inline Frame PlacedFrame(const WindowState& loaded, const WindowState& current) {
    if (loaded.maximized) return current.frame;
    return PlaceFrame(loaded.frame, Screens).given;
}

inline bool OnAScreen(const Frame& frame) {
    for (const Frame& screen : Screens)
        if (unitora::FrameReachable(frame, screen)) return true;
    return false;
}

} // namespace unitora::fuzzing
