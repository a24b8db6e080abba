#include "ui_services.h"

#include <utility>

#include "ui_services_qt.h"

namespace unitora::ui {
namespace {

UiServices* installed = nullptr;

} // namespace

UiServices& Services() {
    // The real services stand in until someone installs others, so nothing
    // in the program has to install them before the first error can show.
    static QtUiServices real;
    return installed != nullptr ? *installed : real;
}

UiServices* SetServices(UiServices* services) { return std::exchange(installed, services); }

} // namespace unitora::ui
