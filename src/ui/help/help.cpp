#include "ui/help/help.h"
#include "ui/help/help_window.h"

#include <QPointer>

namespace unitora::ui {

namespace {

QPointer<HelpWindowImpl> g_window;

} // namespace

QWidget* HelpWindow() { return g_window.data(); }

void OpenHelp(QWidget* parent, HelpCommand command) {
    if (!g_window) {
        // A window of its own rather than one stacked over the converter,
        // so the two can sit side by side; it goes when the converter goes.
        g_window = new HelpWindowImpl();
        g_window->setAttribute(Qt::WA_QuitOnClose, false);
        if (parent) {
            HelpWindowImpl* window = g_window;
            QObject::connect(parent->window(), &QObject::destroyed, window, [window] { delete window; });
        }
    }
    HelpWindowImpl* window = g_window;
    if (parent) window->SetOwner(parent->window());
    const QString collection = HelpCollectionFile();
    window->Load(collection, HelpSearchPath());

    if (window->isMinimized()) {
        window->showNormal();
    } else {
        if (!window->isVisible()) window->PlaceBesideOwner();
        window->show();
    }
    window->raise();
    window->activateWindow();

    switch (command) {
    case HelpCommand::Contents: window->ShowContents(); break;
    case HelpCommand::PartialKey: window->ShowKeywordIndex(); break;
    case HelpCommand::HelpOnHelp: window->ShowHelpOnHelp(); break;
    }
}

} // namespace unitora::ui
