// A conversion asked for from outside the window: the command line or a
// launcher hands over what the user typed there, and the window shows it.
#include "ui/conv.h"
#include "conversion/number_text.h"
#include "conversion/query.h"
#include "ui/category_page.h"
#include "ui/tab_set.h"

Tfrm_Converter::QueryOutcome Tfrm_Converter::OpenQuery(std::string_view text) {
    const std::vector<unitora::QueryReading> readings =
        unitora::ReadQuery(text, {.decimalMark = decimalMark_.Text()});
    if (readings.empty()) return {};
    const unitora::QueryReading& best = readings.front();
    if (best.category < 0 || best.category >= unitora::CategoryCount) return {};
    const int n = best.category;
    unitora::ui::CategoryPage& page = Page(n);

    TabSet1->SetTabIndex(n);
    unitora::PageState shown = page.State();
    shown.in = best.unitIn;
    // A reading without a target keeps the target the page already has.
    if (best.unitOut >= 0) shown.out = best.unitOut;
    shown.text = best.value;
    // The value a person may have typed there is replaced as an edit, which
    // Ctrl+Z in the box takes back. The units may be new even where the text
    // is not, so the page is converted either way.
    page.Apply(shown, unitora::ui::CategoryPage::TextAs::Edit);
    return {.read = true, .error = ConvertPage(n)};
}

void Tfrm_Converter::ReadyToType() {
    const int page = Notebook1->PageIndex();
    if (page < 0 || page >= unitora::CategoryCount) return;
    Page(page).ReadyToType();
}
