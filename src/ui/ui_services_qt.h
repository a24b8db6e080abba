#pragma once
// The services the running program uses: real message boxes, the system
// clipboard, the help layer and the bell.
#include "ui/ui_services.h"

namespace unitora::ui {

class QtUiServices final : public UiServices {
public:
    void ShowError(QWidget* parent, const QString& message) override;
    void ShowNotice(QWidget* parent, const QString& message) override;
    Answer AskResetConfirmation(QWidget* parent) override;
    void Beep() override;
    bool ClipboardHasText() override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;
    void Help(QWidget* parent, HelpCommand command) override;
};

// The texts of the reset confirmation.
inline constexpr const char* ResetConfirmTitle = "Confirm";
inline constexpr const char* ResetConfirmText =
    "Do you want to reset Unitora?  All recent choices will be forgotten.";

} // namespace unitora::ui
