#pragma once
// One category page of the notebook: its six controls, named as the window's
// description names them (pan_N, lab_N, txt_InN, lst_InN, txt_OutN,
// lst_OutN), its conversion, its layout and its part of the stored state.
// The window owns the pages and wires their changes to itself; a page knows
// nothing of the window.
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "conversion/number_text.h"
#include "settings/settings.h"

class QLabel;
class QLineEdit;
class QObject;
class QPalette;
class QWidget;

namespace unitora::ui {
class Panel;
class UnitList;

class CategoryPage {
public:
    // The most characters an input box holds.
    static constexpr int InputMaxLength = 32767;

    // Builds the page of category `category` on `sheet`, its lists empty,
    // the output box's face derived from `palette`.
    void Build(int category, QWidget* sheet, const QPalette& palette);
    // The category's name, as its tab shows it.
    QString Title() const;
    // Fills both unit lists from the category's table and empties the boxes.
    void FillUnits();

    // Converts the input box's text between the two selected units into the
    // output box. An overflow leaves the output box as it was and comes back
    // as the error's message; nothing is shown.
    std::optional<std::string> Convert(DecimalMark mark);

    // Places the controls for the panel's present size.
    void LayOut();

    // The two selections and the input text, as the settings file keeps them.
    PageState State() const;
    // Selects the stored units, then sets the stored text; only a different
    // text runs a conversion (through the input box's textChanged).
    void Apply(const PageState& stored);

    // The output box's face for the window's palette `palette`.
    void FollowPalette(const QPalette& palette);

    // The controls whose events the window watches: the panel (its size) and
    // the four boxes and lists (focus, keys, clipboard).
    std::array<QWidget*, 5> WatchedControls() const;

    // The page's edit box that `object` is, or none.
    QLineEdit* EditOf(const QObject* object) const;

    // The page's controls.
    Panel* pan = nullptr;
    QLabel* lab = nullptr;
    QLineEdit* txt_In = nullptr;
    UnitList* lst_In = nullptr;
    QLineEdit* txt_Out = nullptr;
    UnitList* lst_Out = nullptr;

private:
    int category_ = 0;
};

} // namespace unitora::ui
