#pragma once
// What the window tests share: services that record instead of showing boxes
// and a window made ready as start-up makes it.
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/category_page.h"
#include "ui/conv.h"
#include "conversion/number_text.h"
#include "ui/page_widgets.h"
#include "ui/ui_services.h"
#include "catalogue/unit_tables.h"

namespace unitora::test {

class FakeServices : public ui::UiServices {
public:
    FakeServices() : previous_(ui::SetServices(this)) {}
    ~FakeServices() override { ui::SetServices(previous_); }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // What happened, in order ("beep", "ask", "error: <text>", "notice: <text>",
    // "help <n>").
    QStringList log;
    QStringList errors;
    QStringList notices;
    ui::Answer answer = ui::Answer::No;
    std::optional<QString> clipboard; // nullopt: no text on the clipboard

    void ShowError(QWidget*, const QString& message) override {
        errors << message;
        log << QStringLiteral("error: ") + message;
    }
    void ShowNotice(QWidget*, const QString& message) override {
        notices << message;
        log << QStringLiteral("notice: ") + message;
    }
    ui::Answer AskResetConfirmation(QWidget*) override {
        log << QStringLiteral("ask");
        return answer;
    }
    void Beep() override { log << QStringLiteral("beep"); }
    bool ClipboardHasText() override { return clipboard.has_value(); }
    QString ClipboardText() override { return clipboard.value_or(QString()); }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    void Help(QWidget*, ui::HelpCommand command) override {
        log << QStringLiteral("help %1").arg(static_cast<int>(command));
    }

private:
    ui::UiServices* previous_;
};

// A window as start-up leaves it before the settings: tables, lists, empty
// boxes; shown and active so focus and keys behave as for a user.
inline std::unique_ptr<Tfrm_Converter> ShownWindow() {
    // Results written with the point, whatever the machine's locale.
    QLocale::setDefault(QLocale::c());
    auto window = std::make_unique<Tfrm_Converter>();
    window->FormCreate();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
}

// Gives the program `locale` as a change of the system's settings does: the
// default locale, then the LocaleChange Qt sends the application and so
// every window. The locale before comes back the same way at the end.
class ProgramLocale {
public:
    explicit ProgramLocale(const QLocale& locale) : previous_(QLocale()) { Change(locale); }
    ~ProgramLocale() { Change(previous_); }
    ProgramLocale(const ProgramLocale&) = delete;
    ProgramLocale& operator=(const ProgramLocale&) = delete;

private:
    static void Change(const QLocale& locale) {
        QLocale::setDefault(locale);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

    QLocale previous_;
};

// What the Edit menu's Copy takes from the edit box the window tracks as
// focused: its selected text, or an empty text when no box is tracked or
// nothing of it is selected. Like the menu, it selects the whole of an output
// box that has nothing selected; the clipboard is left as it was.
inline QString EditMenuCopy(Tfrm_Converter& window, FakeServices& services) {
    const std::optional<QString> kept = std::exchange(services.clipboard, std::nullopt);
    window.RunEditCommand(window.Copy1);
    return std::exchange(services.clipboard, kept).value_or(QString());
}

// The controls of page `n`, found by the names the window's description
// gives them (txt_In3, lst_Out12), as a user's tools find them.
struct PageControls {
    ui::Panel* pan;
    QLabel* lab;
    QLineEdit* txt_In;
    ui::UnitList* lst_In;
    QLineEdit* txt_Out;
    ui::UnitList* lst_Out;
};

// The control of `window` named `name`; a missing one ends the test run.
template <typename Control>
Control* Named(const QWidget& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) qFatal("the window has no control %s", qPrintable(name));
    return control;
}

inline PageControls PageOf(const QWidget& window, int n) {
    const QString number = QString::number(n);
    return {Named<ui::Panel>(window, QStringLiteral("pan_") + number),
            Named<QLabel>(window, QStringLiteral("lab_") + number),
            Named<QLineEdit>(window, QStringLiteral("txt_In") + number),
            Named<ui::UnitList>(window, QStringLiteral("lst_In") + number),
            Named<QLineEdit>(window, QStringLiteral("txt_Out") + number),
            Named<ui::UnitList>(window, QStringLiteral("lst_Out") + number)};
}

// A click on row `row` of a list, as the user makes it.
inline void ClickRow(ui::UnitList* list, int row) {
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

inline int PageCountOfUnits(int n) { return static_cast<int>(UnitTable(n).size()); }

} // namespace unitora::test
