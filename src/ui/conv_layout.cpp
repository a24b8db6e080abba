#include "conv_layout.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLineEdit>

#include "conv.h"
#include "page_widgets.h"

namespace unitora::ui {
namespace {

// Nearest integer, ties to even: nearbyint rounds in the current mode, which
// the program never changes from round-to-nearest.
int Round(long double x) { return static_cast<int>(std::nearbyintl(x)); }

constexpr long double EditShare = 0.37L;
constexpr long double ListShare = 0.72L;
constexpr int EdgeGap = 24;
constexpr int ListBottomGap = 80;

} // namespace

PageLayout ComputePageLayout(int panelWidth, int panelHeight, int inLeft, int arrowWidth) {
    PageLayout p{};
    p.InWidth = Round(panelWidth * EditShare);
    p.OutLeft = panelWidth - p.InWidth - EdgeGap;
    p.ArrowLeft = Round((inLeft + p.InWidth + p.OutLeft - arrowWidth) * 0.5L);
    p.ListWidth = Round(p.InWidth * ListShare);
    p.InListLeft = inLeft + p.InWidth - p.ListWidth;
    p.ListHeight = panelHeight - ListBottomGap;
    p.OutListLeft = p.OutLeft + p.InWidth - p.ListWidth;
    return p;
}

} // namespace unitora::ui

using unitora::ui::ComputePageLayout;
using unitora::ui::PageLayout;

void Tfrm_Converter::On_Resize(QWidget* sender) {
    int n = 0;
    while (n < PageCount && Pages[n].pan != sender) ++n;
    if (n == PageCount) return;
    Page& page = Pages[n];

    const PageLayout p = ComputePageLayout(page.pan->width(), page.pan->height(),
                                           page.txt_In->x(), page.lab->width());
    const int editHeight = page.txt_In->height();
    page.txt_In->resize(p.InWidth, editHeight);
    page.txt_Out->setGeometry(p.OutLeft, page.txt_Out->y(), p.InWidth, editHeight);
    page.lab->move(p.ArrowLeft, page.lab->y());
    // A list of height zero or less simply vanishes.
    const int listHeight = std::max(p.ListHeight, 0);
    page.lst_In->setGeometry(p.InListLeft, page.lst_In->y(), p.ListWidth, listHeight);
    page.lst_Out->setGeometry(p.OutListLeft, page.lst_Out->y(), p.ListWidth, listHeight);
}
