#pragma once
// A process ended through exit() while its window is still up loses the
// run's state unless something saves it on the way: Qt's X11 plugin ends the
// program so when its connection to the X server breaks (the server ended
// before the program, as at a logout without a session manager). While an
// instance lives, the action given to it runs from exit(), once, with the
// frame the window system last told: by then the display is gone and cannot
// be asked. The normal way out, which saves by itself, ends the instance
// first, so an exit() after it runs nothing and reaches no object gone.
#include <QObject>

#include <functional>

#include "settings/frame_fit.h"

class Tfrm_Converter;

namespace unitora::ui {

class UnplannedExit : public QObject {
public:
    // Follows `window`'s frame from now on; `save` is what exit() runs.
    UnplannedExit(Tfrm_Converter& window, std::function<void(const Frame& lastFrame)> save);
    ~UnplannedExit() override;
    UnplannedExit(const UnplannedExit&) = delete;
    UnplannedExit& operator=(const UnplannedExit&) = delete;

    // What exit() runs (registered once per process, so run once): the
    // action of the instance that lives, if any.
    static void RunAtExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrm_Converter& window_;
    std::function<void(const Frame&)> save_;
    Frame lastFrame_;
};

} // namespace unitora::ui
