#include "ui/app/unplanned_exit.h"

#include <QEvent>

#include <cstdlib>
#include <utility>

#include "ui/conv.h"

namespace unitora::ui {
namespace {

// The instance that lives, or null.
UnplannedExit* g_living = nullptr;

} // namespace

UnplannedExit::UnplannedExit(Tfrm_Converter& window, std::function<void(const Frame&)> save)
    : window_(window), save_(std::move(save)), lastFrame_(window.CurrentFrame()) {
    static const bool registered = std::atexit(RunAtExit) == 0;
    (void)registered;
    g_living = this;
    window_.installEventFilter(this);
}

UnplannedExit::~UnplannedExit() {
    if (g_living == this) g_living = nullptr;
}

void UnplannedExit::RunAtExit() {
    if (g_living) g_living->save_(g_living->lastFrame_);
}

bool UnplannedExit::eventFilter(QObject* watched, QEvent* event) {
    // Every event after which the frame may read differently; the window
    // manager's frame around the window comes with a move or an activation.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
        if (watched == &window_) lastFrame_ = window_.CurrentFrame();
        break;
    default: break;
    }
    return false;
}

} // namespace unitora::ui
