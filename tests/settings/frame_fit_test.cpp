// Stored frames of any size and place come out reachable on a screen,
// without a signed overflow on the way (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "settings/frame_fit.h"

namespace {

using unitora::FitFrame;
using unitora::Frame;
using unitora::FramePlacement;

constexpr Frame Screen{0, 0, 1280, 1024};
constexpr Frame Right{1280, 0, 1920, 1080};

std::string Show(const Frame& f) {
    return "{" + std::to_string(f.left) + "," + std::to_string(f.top) + "," + std::to_string(f.width) + "," +
           std::to_string(f.height) + "}";
}

TEST(FrameFit, FitsEveryStoredFrameToAScreen) {
    struct Case {
        const char* what;
        Frame wanted;
        Frame fitted;
    };
    const std::vector<Frame> one{Screen};
    const Case cases[] = {
        {"on screen: unchanged", {100, 50, 400, 300}, {100, 50, 400, 300}},
        {"whole screen: unchanged", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"largest integers", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1280, 1024}},
        {"smallest integers", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {0, 0, 0, 0}},
        {"far right", {INT_MAX, 10, 391, 331}, {889, 10, 391, 331}},
        {"title bar above the screen by 299", {10, -299, 391, 300}, {10, 0, 391, 300}},
        {"a grip below the top edge is on", {10, 992, 391, 300}, {10, 992, 391, 300}},
        {"left of the screen, a grip still on", {-368, 10, 400, 300}, {-368, 10, 400, 300}},
        {"top edge too low: all of it comes on", {10, 993, 391, 300}, {10, 724, 391, 300}},
        {"left of the screen, less than a grip on", {-369, 10, 400, 300}, {0, 10, 400, 300}},
        {"narrower than a grip, all of it on", {1260, 10, 20, 20}, {1260, 10, 20, 20}},
        {"narrower than a grip, partly off", {1261, 10, 20, 20}, {1260, 10, 20, 20}},
        {"negative size", {10, 10, -5, -100000}, {10, 10, 0, 0}},
        {"too large, in place", {0, 0, 100000, 100000}, {0, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        const Frame got = FitFrame(c.wanted, one);
        EXPECT_EQ(got, c.fitted) << c.what << ": " << Show(got);
        EXPECT_TRUE(unitora::FrameReachable(got, Screen)) << c.what;
    }
}

TEST(FrameFit, ChoosesTheScreenTheFrameIsMostlyOnElseThePrimary) {
    const std::vector<Frame> two{Screen, Right};
    EXPECT_EQ(FitFrame({2000, 100, 400, 300}, two), (Frame{2000, 100, 400, 300}));
    // Mostly on the right screen: fitted to it, not to the primary.
    EXPECT_EQ(FitFrame({1200, -50, 4000, 300}, two), (Frame{1280, 0, 1920, 300}));
    // On no screen: the primary.
    EXPECT_EQ(FitFrame({9000, 100, 400, 300}, two), (Frame{880, 100, 400, 300}));
    // An area of no size is no screen.
    const std::vector<Frame> empty{{0, 0, 0, 0}};
    EXPECT_EQ(FitFrame({INT_MAX, INT_MIN, INT_MAX, 5}, empty), (Frame{32767, -32767, 32767, 5}));
    EXPECT_EQ(FitFrame({1, 2, 3, 4}, {}), (Frame{1, 2, 3, 4}));
}

TEST(FrameFit, FittingIsTheSameWhateverOrderTheEdgesArriveIn) {
    const std::vector<Frame> one{Screen};
    const Frame start{100, 100, 391, 331};
    const Frame stored{-400, 20, 500, 400}; // fine as a whole, not with the old width
    FramePlacement placement;
    Frame now = start;
    now = placement.Set(FramePlacement::Edge::Top, stored.top, now, one);
    now = placement.Set(FramePlacement::Edge::Left, stored.left, now, one);
    now = placement.Set(FramePlacement::Edge::Width, stored.width, now, one);
    now = placement.Set(FramePlacement::Edge::Height, stored.height, now, one);
    EXPECT_EQ(now, stored);
    // A window moved in between starts from where it was moved to.
    const Frame moved{50, 60, 500, 400};
    EXPECT_EQ(placement.Set(FramePlacement::Edge::Width, 600, moved, one), (Frame{50, 60, 600, 400}));
}

} // namespace
