#include "ui/conv_layout.h"

#include <cmath>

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
