#pragma once
// The seam between the windows and the things a test cannot click: modal
// message boxes, the system clipboard, the help engine and the beep. The
// program installs the real implementation; tests install their own.
#include <QString>

#include "ui/help/help_command.h"

class QWidget;

namespace unitora::ui {

enum class Answer { Yes, No, Closed };

class UiServices {
public:
    virtual ~UiServices() = default;

    // The application error box: modal, titled with the application title,
    // error icon, OK button. `message` is shown as given (the caller adds
    // the full stop).
    virtual void ShowError(QWidget* parent, const QString& message) = 0;

    // A message that does not hold the window: shown beside `parent`, with
    // the information icon and an OK button, closed by the person whenever
    // they like. `message` is shown as given.
    virtual void ShowNotice(QWidget* parent, const QString& message) = 0;

    // The reset confirmation ("Confirm", question icon, Yes default, No).
    virtual Answer AskResetConfirmation(QWidget* parent) = 0;

    virtual void Beep() = 0;

    // Plain-text clipboard.
    virtual bool ClipboardHasText() = 0;
    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;

    virtual void Help(QWidget* parent, HelpCommand command) = 0;
};

// The services in force: the real ones (ui_services_qt.cpp) until others
// are installed.
UiServices& Services();
// Installs `services` (not owned) and returns the previous ones.
UiServices* SetServices(UiServices* services);

} // namespace unitora::ui
