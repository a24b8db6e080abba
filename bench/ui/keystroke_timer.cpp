// keystroke_timer KEYS TITLE...
//
// End-to-end cost of one keystroke in real windows, as a person waits for it:
// from an XTest key press to the X server's damage report for the repainted
// output box. The windows named by TITLE must already be mapped on $DISPLAY;
// each must hold the focused input box in the left half of its window and the
// output box that follows it in the right half (Unitora's Length page and the
// minimal mirror program both do), so the first damage that reaches into the
// right half is the output box's repaint. A caret blinking in the input box
// never does.
//
// The windows take turns, a few keys each, the order rotated every turn, until
// each has had KEYS keystrokes: alternately a digit and a Backspace, so every
// key changes the result. Prints, per window, the median and quartiles in
// milliseconds, and the ratio of each window's median to the first window's.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    std::string title;
    Window window = 0;
    int width = 0;
    Damage damage = 0;
    std::vector<double> millis;
};

std::string WindowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

std::optional<Window> FindWindow(Display* display, Window under, const std::string& title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            WindowTitle(display, children[i]) == title)
            found = children[i];
        else
            found = FindWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// Waits for the next X event for at most `timeoutMs`; false on time-out.
bool NextEvent(Display* display, XEvent& event, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!XPending(display)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
    XNextEvent(display, &event);
    return true;
}

// Takes every event that arrives within `quietMs` of the one before.
void Drain(Display* display, int quietMs) {
    XEvent event;
    while (NextEvent(display, event, quietMs)) {
    }
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const double at = p * static_cast<double>(v.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, v.size() - 1);
    return v[below] + (v[above] - v[below]) * (at - static_cast<double>(below));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s KEYS TITLE...\n", argv[0]);
        return 2;
    }
    const int keys = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 2;
    }

    std::vector<Target> targets;
    for (int i = 2; i < argc; ++i) {
        Target target;
        target.title = argv[i];
        const auto window = FindWindow(display, DefaultRootWindow(display), target.title);
        if (!window) {
            std::fprintf(stderr, "no mapped window titled \"%s\"\n", argv[i]);
            return 2;
        }
        target.window = *window;
        XWindowAttributes attributes;
        XGetWindowAttributes(display, target.window, &attributes);
        target.width = attributes.width;
        target.damage = XDamageCreate(display, target.window, XDamageReportRawRectangles);
        targets.push_back(target);
    }

    const KeyCode digit = XKeysymToKeycode(display, XK_5);
    const KeyCode backspace = XKeysymToKeycode(display, XK_BackSpace);
    constexpr int keysPerTurn = 4; // an even count: each turn leaves the text as it found it
    int failures = 0;
    for (int done = 0, turn = 0; done < keys; done += keysPerTurn, ++turn) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            Target& target = targets[(i + static_cast<std::size_t>(turn)) % targets.size()];
            XSetInputFocus(display, target.window, RevertToParent, CurrentTime);
            // End puts the caret after the text whatever the focus change
            // selected, so a digit adds to the value rather than replacing it.
            const KeyCode end = XKeysymToKeycode(display, XK_End);
            XTestFakeKeyEvent(display, end, True, CurrentTime);
            XTestFakeKeyEvent(display, end, False, CurrentTime);
            XSync(display, False);
            Drain(display, 30); // the focus change repaints the input box
            for (int k = 0; k < keysPerTurn; ++k) {
                const KeyCode key = k % 2 == 0 ? digit : backspace;
                const auto start = Clock::now();
                XTestFakeKeyEvent(display, key, True, CurrentTime);
                XFlush(display);
                std::optional<double> elapsed;
                XEvent event;
                while (!elapsed && NextEvent(display, event, 2000)) {
                    if (event.type != damageEvent + XDamageNotify) continue;
                    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
                    if (damage.drawable == target.window &&
                        damage.area.x + damage.area.width > target.width / 2)
                        elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                }
                XTestFakeKeyEvent(display, key, False, CurrentTime);
                XFlush(display);
                if (elapsed)
                    target.millis.push_back(*elapsed);
                else
                    ++failures;
                Drain(display, 3);
            }
        }
    }

    const double base = targets.front().millis.empty() ? 0 : Percentile(targets.front().millis, 0.5);
    for (const Target& target : targets) {
        if (target.millis.empty()) {
            std::printf("%-14s no keystroke reached the output box\n", target.title.c_str());
            continue;
        }
        const double median = Percentile(target.millis, 0.5);
        std::printf("%-14s %4zu keys  median %.3f ms  (quartiles %.3f .. %.3f)  ratio %.2fx\n",
                    target.title.c_str(), target.millis.size(), median, Percentile(target.millis, 0.25),
                    Percentile(target.millis, 0.75), base > 0 ? median / base : 0.0);
    }
    if (failures) std::printf("%d keystrokes showed no repaint of the output box within 2 s\n", failures);
    XCloseDisplay(display);
    return failures ? 1 : 0;
}
