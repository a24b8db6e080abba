#pragma once
// One category page of the notebook: its six controls, named as the window's
// description names them (pan_N, lab_N, txt_InN, lst_InN, txt_OutN,
// lst_OutN), its conversion, its layout and its part of the stored state.
// The controls are the page's own: others reach them by their names, as a
// user's tools do, or through the page's operations. A page knows nothing of
// the window that holds it.
#include <QObject>
#include <QString>
#include <array>
#include <optional>
#include <string>

#include "conversion/number_text.h"
#include "settings/settings.h"

class QLabel;
class QLineEdit;
class QPalette;
class QWidget;

namespace unitora::ui {
class Panel;
class UnitList;

class CategoryPage : public QObject {
    Q_OBJECT
public:
    // The most characters an input box holds.
    static constexpr int InputMaxLength = 32767;

    // Builds the page of category `category` on `sheet`, which owns it, its
    // lists empty, the output box's face derived from `palette`. From then on
    // the page lays itself out whenever its panel changes size.
    CategoryPage(int category, QWidget* sheet, const QPalette& palette);

    // The category's name, as its tab shows it.
    QString Title() const;
    // Fills both unit lists from the category's table and empties the boxes.
    void FillUnits();

    // Converts the input box's text between the two selected units into the
    // output box. An overflow leaves the output box as it was and comes back
    // as the error's message; nothing is shown.
    std::optional<std::string> Convert(DecimalMark mark);

    // The two selections and the input text, as the settings file keeps them.
    PageState State() const;
    // How Apply() puts a new text in: as the stored state, or as an edit of
    // the box's text that its undo takes back.
    enum class TextAs { Stored, Edit };
    // Selects the stored units, then sets the stored text. Nothing is
    // converted and Changed() is not sent: the caller converts (Convert())
    // and so receives the outcome. Whether the text changed comes back.
    bool Apply(const PageState& stored, TextAs as = TextAs::Stored);

    // Gives the keyboard to the input box, as entering the page does.
    void FocusValue();
    // FocusValue(), with the input box's whole text selected even when it
    // had the focus already, so what the user types next replaces it.
    void ReadyToType();

    // The result as it is spoken: the output box's text followed by the
    // output unit's name ("3.106855961 miles"), "invalid number" as it
    // stands, or empty when the output box is.
    QString SpokenResult() const;
    // Whether one of the page's controls has the keyboard.
    bool HasKeyboard() const;

    // The output box's face for the window's palette `palette`.
    void FollowPalette(const QPalette& palette);

    // The controls whose events the window watches (focus, keys, clipboard):
    // the two boxes and the two lists.
    std::array<QWidget*, 4> WatchedControls() const;
    // The page's edit box that `object` is, or none.
    QLineEdit* EditOf(const QObject* object) const;

signals:
    // The input text changed (typed, or set by code other than Apply()), or
    // the user selected a unit: the page's conversion is due.
    void Changed();

private:
    // Places the controls for the panel's present size.
    void On_Resize();

    int category_ = 0;
    Panel* pan = nullptr;
    QLabel* lab = nullptr;
    QLineEdit* txt_In = nullptr;
    UnitList* lst_In = nullptr;
    QLineEdit* txt_Out = nullptr;
    UnitList* lst_Out = nullptr;
};

} // namespace unitora::ui
