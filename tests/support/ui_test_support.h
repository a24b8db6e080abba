#pragma once
// What the window tests share: services that record instead of showing boxes
// and a window made ready as start-up makes it.
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <memory>
#include <optional>
#include <vector>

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

    // What happened, in order ("beep", "ask", "error: <text>", "help <n>").
    QStringList log;
    QStringList errors;
    ui::Answer answer = ui::Answer::No;
    std::optional<QString> clipboard; // nullopt: no text on the clipboard

    void ShowError(QWidget*, const QString& message) override {
        errors << message;
        log << QStringLiteral("error: ") + message;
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
    auto window = std::make_unique<Tfrm_Converter>();
    window->SetDecimalMarkSource([] { return QStringLiteral("."); });
    window->FormCreate();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
    return window;
}

// A click on row `row` of a list, as the user makes it.
inline void ClickRow(ui::UnitList* list, int row) {
    const QRect place = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
}

inline int PageCountOfUnits(int n) { return static_cast<int>(UnitTable(n).size()); }

} // namespace unitora::test
