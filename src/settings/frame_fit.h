#pragma once
// Where a window may be put from stored numbers: any four 32-bit integers
// come out as a frame the user can see and reach. The arithmetic is done in
// 64 bits, so no value, however large, overflows on the way.
#include <span>

namespace unitora {

// An outer window frame or a screen's available area, in screen pixels.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

// The smallest outer size a window can take.
struct FrameSize {
    int width = 0;
    int height = 0;
    bool operator==(const FrameSize&) const = default;
};

// How much of the top edge must stay on the screen so the title bar can be
// taken with the mouse.
inline constexpr int FrameGrip = 32;

// A frame is within reach on an area when its size is at most the area's and
// not negative, its top edge lies on the area with FrameGrip pixels below it
// (the whole of a lower frame), and at least FrameGrip pixels of the top edge
// (the whole of a narrower frame) lie across the area's width.
//
// FitFrame first raises the wanted size to `smallest`, the size the window
// will really have. It gives back a frame within reach on one of `areas` (the
// first is the primary screen's) unchanged. Any other is fitted to the area
// it overlaps most, or the first when it overlaps none: its size cut to the
// area's, and the whole frame moved onto the area. With no area at all, the
// place and size are only kept within -32767..32767 and 0..32767.
Frame FitFrame(const Frame& wanted, std::span<const Frame> areas, FrameSize smallest = {});

// Whether `frame` is within reach on `area`.
bool FrameReachable(const Frame& frame, const Frame& area);

// A stored frame put on a window: what was asked for, and the frame given
// for it after fitting. The window keeps it to fit again once its smallest
// size changes.
struct PlacedFrame {
    Frame wanted;
    Frame given;
    bool operator==(const PlacedFrame&) const = default;
};

// `wanted` fitted at no less than `smallest`, the window's smallest size.
PlacedFrame PlaceFrame(const Frame& wanted, std::span<const Frame> areas, FrameSize smallest = {});

// The placement once the window's smallest size has changed (the window
// manager's frame around it has become known): what was asked for, fitted
// again, unless the window is no longer where it was put; then `now`, where
// it is, fitted.
PlacedFrame RefitFrame(const PlacedFrame& placed, const Frame& now, std::span<const Frame> areas,
                       FrameSize smallest);

} // namespace unitora
