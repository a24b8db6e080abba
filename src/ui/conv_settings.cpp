// The window's stored state: what is saved, and applying what was loaded.
#include "ui/category_page.h"
#include "ui/conv.h"
#include "ui/tab_set.h"

unitora::WindowState Tfrm_Converter::State() const { return StateWithFrame(CurrentFrame()); }

unitora::WindowState Tfrm_Converter::StateWithFrame(const unitora::Frame& frame) const {
    unitora::WindowState state;
    state.tab = TabSet1->TabIndex();
    state.frame = frame;
    state.maximized = isMaximized();
    for (int n = 0; n < unitora::CategoryCount; ++n)
        state.pages[static_cast<std::size_t>(n)] = Page(n).State();
    return state;
}

std::optional<std::string> Tfrm_Converter::ApplyState(const unitora::WindowState& state) {
    std::optional<std::string> error;
    if (!TabSet1->SetTabIndex(state.tab)) error = unitora::TabIndexOutOfBounds;
    if (state.maximized) {
        // The frame the window has now becomes its normal frame.
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        frame_.Set(state.frame);
    }
    // A page whose text changed is converted; the first error is the
    // caller's to show.
    for (int n = 0; n < unitora::CategoryCount; ++n) {
        if (!Page(n).Apply(state.pages[static_cast<std::size_t>(n)])) continue;
        std::optional<std::string> pageError = ConvertPage(n);
        if (!error) error = std::move(pageError);
    }
    return error;
}
