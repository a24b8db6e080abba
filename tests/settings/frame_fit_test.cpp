// Stored frames of any size and place come out reachable on a screen,
// without a signed overflow on the way (the sanitizer build checks that).
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "settings/frame_fit.h"

namespace {

using unitora::FitFrame;
using unitora::Frame;
using unitora::PlacedFrame;
using unitora::PlaceFrame;
using unitora::RefitFrame;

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

// A window cannot be smaller than its smallest size: the frame is fitted at
// the size it will really have, or a stored size below it would place the
// title bar by a height the window never takes.
TEST(FrameFit, FitsTheSizeTheWindowWillReallyHave) {
    struct Case {
        const char* what;
        Frame wanted;
        unitora::FrameSize smallest;
        Frame fitted;
    };
    const std::vector<Frame> one{Screen};
    const Case cases[] = {
        {"no height, far below", {100, 2000, 395, 0}, {391, 60}, {100, 964, 395, 60}},
        {"negative height, far below", {100, 2000, 395, -1}, {391, 60}, {100, 964, 395, 60}},
        {"no height, on the bottom edge", {100, 1000, 395, 0}, {391, 60}, {100, 964, 395, 60}},
        {"narrow, near the right edge", {1200, 10, 10, 300}, {391, 60}, {1200, 10, 391, 300}},
        {"narrow, off the right edge", {1260, 10, 10, 300}, {391, 60}, {889, 10, 391, 300}},
        {"larger than the smallest: unchanged", {100, 50, 400, 300}, {391, 60}, {100, 50, 400, 300}},
        {"smallest beyond the screen", {0, 0, 100, 100}, {2000, 50}, {0, 0, 1280, 100}},
    };
    for (const Case& c : cases) {
        const Frame got = FitFrame(c.wanted, one, c.smallest);
        EXPECT_EQ(got, c.fitted) << c.what << ": " << Show(got);
        EXPECT_TRUE(unitora::FrameReachable(got, Screen)) << c.what;
    }

    // The window manager's frame makes the smallest size larger: what was
    // asked for is fitted again, the whole frame on the screen.
    const PlacedFrame framed = PlaceFrame({100, 2000, 391, 0}, one, {391, 40});
    EXPECT_EQ(framed, (PlacedFrame{{100, 2000, 391, 0}, {100, 984, 391, 40}}));
    EXPECT_EQ(RefitFrame(framed, framed.given, one, {393, 65}),
              (PlacedFrame{{100, 2000, 391, 0}, {100, 959, 393, 65}}));
    // Moved elsewhere meanwhile: fitted where it is now.
    const PlacedFrame moved = PlaceFrame({100, 100, 391, 0}, one, {391, 40});
    EXPECT_EQ(RefitFrame(moved, {100, 1000, 391, 40}, one, {393, 65}).given, (Frame{100, 959, 393, 65}));
    EXPECT_EQ(RefitFrame(moved, {50, 60, 391, 40}, one, {393, 65}),
              (PlacedFrame{{50, 60, 391, 40}, {50, 60, 393, 65}}));
}

} // namespace
