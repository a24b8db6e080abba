// startup_timer RUNS TITLE PROGRAM [ARGS...]
//
// Starts PROGRAM RUNS times on the X display in $DISPLAY and measures, for
// each run, the time from exec to the moment a top-level window whose title
// is TITLE is mapped, and the child's peak resident memory (it is sent
// SIGTERM once the window is up). Prints the median and every run.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string windowTitle(Display* display, Window window) {
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netWmName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::string wanted = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> millis, megabytes;
    for (int run = 0; run < runs; ++run) {
        while (XPending(display)) {
            XEvent discard;
            XNextEvent(display, &discard);
        }
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[3], argv + 3);
            _exit(127);
        }
        double elapsed = -1;
        while (elapsed < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            // Qt sets the title before mapping; check the mapped window and,
            // for reparenting setups, its children are not needed here.
            if (windowTitle(display, event.xmap.window) == wanted)
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                              .count();
        }
        // Let the first paint finish before stopping the child.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        millis.push_back(elapsed);
        megabytes.push_back(static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::printf("run %2d: %7.1f ms  %6.1f MB peak RSS\n", run + 1, elapsed, megabytes.back());
    }
    std::printf("median: %.1f ms, %.1f MB peak RSS\n", median(millis), median(megabytes));
    XCloseDisplay(display);
    return 0;
}
