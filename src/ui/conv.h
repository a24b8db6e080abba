#pragma once
// The converter's main window: a menu bar, a notebook of thirteen category
// pages and the tab strip that chooses the page. The window keeps the menu,
// the tab strip, the notebook and the commands; each page is its own
// (ui/category_page.h), as is the window's outer frame (ui/window_frame.h);
// neither knows of the window.
//
// How an error is shown: no exception ever leaves a handler into Qt. A
// page's conversion returns an overflow as a value to whoever asked for it
// and leaves the output box as it was. A change handler, which asked because
// the user typed or chose a unit, shows the error box ("Floating point
// overflow.") through Services() at once. The tab strip returns its refusal
// the same way, to the code that set the index. ApplyState(), which restores
// the stored state at start-up, and OpenQuery() convert the pages they fill
// themselves and return the first error to their caller, who shows it.
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/unit_tables.h"
#include "conversion/number_text.h"
#include "settings/settings.h"
#include "ui/window_frame.h"

class QAction;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMenuBar;

namespace unitora::ui {
class Announcer;
class CategoryPage;
class Notebook;
class TabSet;

// The key filter of the input boxes: whether the character `code` may be
// typed into a box that holds `text`.
bool KeyAccepted(char32_t code, const QString& text);
} // namespace unitora::ui

class Tfrm_Converter : public QMainWindow {
    Q_OBJECT
public:
    // Components, named as the window's description names them. The pages'
    // controls are the pages' own (ui/category_page.h).
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Main1 = nullptr;
    QMenu* Edit1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* Cut1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* About1 = nullptr;
    QAction* HowtoUseHelp1 = nullptr;
    QAction* SearchforHelpOn1 = nullptr;
    QAction* Contents1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* N2 = nullptr;
    unitora::ui::TabSet* TabSet1 = nullptr;
    unitora::ui::Notebook* Notebook1 = nullptr;

    // ---- conv.cpp: the window, its pages, conversions and commands ----

    explicit Tfrm_Converter(QWidget* parent = nullptr);
    ~Tfrm_Converter() override;

    // The window's part of start-up: the caption suffix, the unit tables and
    // the lists (settings are applied by the caller afterwards).
    void FormCreate();

    void Reset1Click();
    void Exit1Click();
    void Contents1Click();
    void SearchforHelpOn1Click();
    void HowtoUseHelp1Click();
    void About1Click();

    // What About... does (the About box belongs to the start-up code).
    void SetAboutHandler(std::function<void()> handler);

    // ---- conv_query.cpp: a conversion asked for from outside the window ----

    struct QueryOutcome {
        bool read = false; // false: the window is left as it was
        // The error the conversion met ("Floating point overflow"), not shown.
        std::optional<std::string> error;
    };
    // Shows the conversion a query names ("5 km in mi", "100 °F in °C", a
    // value with one unit): its page becomes current, with the query's two
    // units and value, and is converted as if typed. A query without a target
    // takes the first target suggested for its unit. The query's value may
    // use the decimal mark of results. As with ApplyState(), an error of the
    // conversion comes back to the caller, who shows it.
    QueryOutcome OpenQuery(std::string_view text);
    // Puts the focus in the current page's value box with its whole text
    // selected, so what the user types next replaces it.
    void ReadyToType();

    // ---- conv_edit.cpp: the Edit menu ----

    void Edit1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();

    // The Edit menu's rule behind a shortcut or a context-menu entry: the
    // Edit menu is enabled first, the command runs only if `item` is then
    // enabled.
    void RunEditCommand(QAction* item);
    // An input or output box's context menu, its clipboard entries routed
    // through RunEditCommand. The caller owns it.
    QMenu* CreateEditContextMenu(QLineEdit* edit);

    // ---- conv_settings.cpp: the stored state ----

    // The state the settings file keeps: tab, frame, maximized, and each
    // page's units and input text.
    unitora::WindowState State() const;
    // The frame part of State() (unitora::ui::WindowFrame::Current()).
    unitora::Frame CurrentFrame() const { return frame_.Current(); }
    // State() with the frame given instead of asked of the window system:
    // the rest is read from the window's own memory, with no call to the
    // window system, so it can be taken once the display has gone.
    unitora::WindowState StateWithFrame(const unitora::Frame& frame) const;
    // Applies a stored state in the file's reading order: the tab, then the
    // maximized state or else the frame, then each page's two units and its
    // text, whose change runs the page's conversion. An error (a refused tab,
    // an overflow) is not shown: the first one is returned and the rest of
    // the state is applied all the same.
    std::optional<std::string> ApplyState(const unitora::WindowState& state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Handler = void (Tfrm_Converter::*)();

    // The client size of the window's design (menu bar excluded).
    static constexpr int DesignClientWidth = 391;
    static constexpr int DesignClientHeight = 285;

    // ---- conv.cpp ----

    // Change handlers, one per category; each converts its own page. They
    // keep the names the window's description gives them; each forwards to
    // ConvertValue with its category. Handler N serves page N.
    void Length_Change();
    void Area_Change();
    void Vol_Change();
    void Time_Change();
    void Speed_Change();
    void Mass_Change();
    void Force_Change();
    void Energy_Change();
    void Power_Change();
    void Press_Change();
    void Temp_Change();
    void Angle_Change();
    void Light_Change();
    static const std::array<Handler, unitora::CategoryCount> ChangeHandlers;

    void BuildMenu();
    void BuildPages();
    void FillUnitLists();
    void TabSet1Change(int NewTab);
    unitora::ui::CategoryPage& Page(int n) const;
    // Converts page `n` and tells a screen reader its result; an overflow
    // comes back, not shown.
    std::optional<std::string> ConvertPage(int n);
    // What a change handler does: ConvertPage(), and an overflow in the error
    // box at once.
    void ConvertValue(int n);
    // The mark of the program's locale, which is the system's.
    void RefreshDecimalMark();
    // The Edit menu item whose shortcut `key` is, or none.
    QAction* ClipboardItemFor(const QKeyEvent* key) const;
    QLineEdit* EditOf(QObject* object) const;

    // ---- conv_edit.cpp: input editing ----

    // Sets `key` to 0 when the character may not be typed into `sender`.
    void Key_Press(QLineEdit* sender, char32_t& key);
    void Txt_Enter(QLineEdit* sender);
    void Txt_Exit(QLineEdit* sender);
    bool FilterEditEvent(QLineEdit* edit, QEvent* event);
    // Ctrl+X, Ctrl+C and Ctrl+V in an open menu that lists the commands:
    // they choose the menu's entry, as a click on it would.
    bool FilterMenuKey(QMenu* menu, QEvent* event);
    void SyncFocusTracking();

    // The edit box (input or output, any page) that is the window's focused
    // control, as Txt_Enter and Txt_Exit track it.
    bool EditFocused = false;
    QLineEdit* FocusedEdit = nullptr;

    std::array<unitora::ui::CategoryPage*, unitora::CategoryCount> pages_{};
    unitora::ui::WindowFrame frame_{*this};
    std::function<void()> aboutHandler_;
    // What a screen reader is told of results and pages (ui/announcer.h).
    unitora::ui::Announcer* announcer_ = nullptr;
    // The point results are written with: the locale's, read again when the
    // system's settings change.
    unitora::DecimalMark decimalMark_;
};
