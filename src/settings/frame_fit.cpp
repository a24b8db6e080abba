#include "settings/frame_fit.h"

#include <algorithm>
#include <cstdint>

namespace unitora {
namespace {

using Wide = std::int64_t;

// The window system's own coordinate range; nothing larger is ever asked of it.
constexpr Wide Extent = 32767;

int Clamp(Wide value, Wide low, Wide high) { return static_cast<int>(std::clamp(value, low, high)); }

Wide Overlap(Wide start, Wide length, Wide areaStart, Wide areaLength) {
    const Wide from = std::max(start, areaStart);
    const Wide to = std::min(start + std::max<Wide>(length, 0), areaStart + areaLength);
    return std::max<Wide>(to - from, 0);
}

bool Usable(const Frame& area) { return area.width > 0 && area.height > 0; }

// The range of the near edge that keeps `grip` pixels of a `length` long
// side on an area from `start`, `extent` long.
struct Range {
    Wide low, high;
};
Range NearEdgeRange(Wide length, Wide start, Wide extent) {
    const Wide grip = std::min<Wide>(FrameGrip, length);
    return {start - length + grip, start + extent - grip};
}

} // namespace

Frame FitFrame(const Frame& asked, std::span<const Frame> areas, FrameSize smallest) {
    Frame wanted = asked;
    wanted.width = std::max(wanted.width, smallest.width);
    wanted.height = std::max(wanted.height, smallest.height);
    for (const Frame& area : areas)
        if (FrameReachable(wanted, area)) return wanted;
    const Frame* best = nullptr;
    Wide bestOverlap = -1;
    for (const Frame& area : areas) {
        if (!Usable(area)) continue;
        const Wide overlap = Overlap(wanted.left, wanted.width, area.left, area.width) *
                             Overlap(wanted.top, wanted.height, area.top, area.height);
        if (overlap > bestOverlap) best = &area, bestOverlap = overlap;
    }
    if (!best) {
        return {Clamp(wanted.left, -Extent, Extent), Clamp(wanted.top, -Extent, Extent),
                Clamp(wanted.width, 0, Extent), Clamp(wanted.height, 0, Extent)};
    }
    const Frame& area = *best;
    Frame fitted;
    fitted.width = Clamp(wanted.width, 0, area.width);
    fitted.height = Clamp(wanted.height, 0, area.height);
    // Out of reach: the whole window comes onto the area, as near to where it
    // was asked for as it can be.
    fitted.left = Clamp(wanted.left, area.left, Wide{area.left} + area.width - fitted.width);
    fitted.top = Clamp(wanted.top, area.top, Wide{area.top} + area.height - fitted.height);
    return fitted;
}

bool FrameReachable(const Frame& frame, const Frame& area) {
    if (!Usable(area) || frame.width < 0 || frame.height < 0 || frame.width > area.width ||
        frame.height > area.height)
        return false;
    const Range across = NearEdgeRange(frame.width, area.left, area.width);
    const Range down = NearEdgeRange(frame.height, area.top, area.height);
    return frame.left >= across.low && frame.left <= across.high && frame.top >= area.top &&
           frame.top <= down.high;
}

PlacedFrame PlaceFrame(const Frame& wanted, std::span<const Frame> areas, FrameSize smallest) {
    return {wanted, FitFrame(wanted, areas, smallest)};
}

PlacedFrame RefitFrame(const PlacedFrame& placed, const Frame& now, std::span<const Frame> areas,
                       FrameSize smallest) {
    const bool inPlace = placed.given.left == now.left && placed.given.top == now.top;
    return PlaceFrame(inPlace ? placed.wanted : now, areas, smallest);
}

} // namespace unitora
