#pragma once
// The arrangement of one category page for a given panel size, kept apart
// from the widgets so it can be checked by itself.

namespace unitora::ui {

struct PageLayout {
    int InWidth;     // txt_InN and txt_OutN
    int OutLeft;     // txt_OutN
    int ArrowLeft;   // lab_N
    int ListWidth;   // lst_InN and lst_OutN
    int InListLeft;  // lst_InN
    int OutListLeft; // lst_OutN
    int ListHeight;  // lst_InN and lst_OutN; zero or less for a low panel
};

// `panelWidth` and `panelHeight` are the panel's outer size, `inLeft` the left
// of the input box and `arrowWidth` the arrow label's own width. Halves are
// rounded to even (182.5 gives 182).
PageLayout ComputePageLayout(int panelWidth, int panelHeight, int inLeft, int arrowWidth);

// The design places the layout keeps.
inline constexpr int EditTop = 24;
inline constexpr int EditLeft = 24;
inline constexpr int EditHeight = 24;
inline constexpr int ListTop = 56;

} // namespace unitora::ui
