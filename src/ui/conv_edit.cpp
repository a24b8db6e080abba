// Input editing: the key filter, the tracking of the focused edit box and the
// Edit menu on the system clipboard.
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "ui/conv.h"
#include "ui/ui_services.h"

using unitora::ui::Services;

namespace unitora::ui {

bool KeyAccepted(char32_t code, const QString& text) {
    // Nothing beyond "e", so no accented letter either.
    const bool member = (code >= 1 && code <= 32) || code == U'+' || code == U'-' || code == U'.' ||
                        (code >= U'0' && code <= U'9') || code == U'E' || code == U'e';
    if (!member) return false;
    // One decimal point per box, wherever the caret is and whatever is
    // selected.
    return !(code == U'.' && text.contains(QLatin1Char('.')));
}

} // namespace unitora::ui

namespace {

bool IsFocusChangeOfTheWindow(Qt::FocusReason reason) {
    // Switching to another program and back, opening a menu or a popup, or
    // the menu bar borrowing the keyboard leaves the window's focused control
    // as it was: the keyboard comes back to it.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

// The keypad's decimal key, whatever character the keyboard layout gives it
// (a comma in German, say).
bool IsKeypadDecimal(const QKeyEvent* key) {
    const auto modifiers = key->modifiers();
    return (modifiers & Qt::KeypadModifier) && !(modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) &&
           (key->key() == Qt::Key_Comma || key->key() == Qt::Key_Period);
}

} // namespace

void Tfrm_Converter::Key_Press(QLineEdit* sender, char32_t& key) {
    if (!unitora::ui::KeyAccepted(key, sender->text())) key = 0;
}

void Tfrm_Converter::Txt_Enter(QLineEdit* sender) {
    EditFocused = true;
    FocusedEdit = sender;
}

void Tfrm_Converter::Txt_Exit(QLineEdit*) {
    EditFocused = false;
    FocusedEdit = nullptr;
}

void Tfrm_Converter::SyncFocusTracking() {
    // The focus may have moved while the window was inactive (Qt sends no
    // focus events then); follow the window's focused control. The menu bar
    // holds the keyboard only on loan and gives it back to that control.
    if (focusWidget() == MainMenu1) return;
    QLineEdit* now = EditOf(focusWidget());
    if (now == FocusedEdit) return;
    if (FocusedEdit != nullptr) Txt_Exit(FocusedEdit);
    if (now != nullptr) Txt_Enter(now);
}

bool Tfrm_Converter::FilterEditEvent(QLineEdit* edit, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (!IsFocusChangeOfTheWindow(reason)) {
            SyncFocusTracking();
            return false;
        }
        Txt_Enter(edit);
        // Entered other than by the mouse: the whole text is selected. QLineEdit
        // does this itself for Tab and Backtab only.
        if (reason != Qt::MouseFocusReason) edit->selectAll();
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MenuBarFocusReason) {
            // The menu bar borrows the keyboard as an open menu does: the box
            // keeps its selection for the Edit menu and for its return, as
            // QLineEdit keeps it for a popup.
            QFocusEvent borrowed(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(edit, &borrowed);
            return true;
        }
        if (IsFocusChangeOfTheWindow(reason)) Txt_Exit(edit);
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            // The desktop's other key for the context menu, opened at the caret.
            const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
            QCoreApplication::sendEvent(edit, &menu);
            return true;
        }
        if (edit->isReadOnly()) return false;
        // Only typed characters pass the filter. Delete's text is DEL but it
        // is an editing key.
        if (key->text().isEmpty() || key->key() == Qt::Key_Delete) return false;
        // A key held with Alt or Meta is a command: the menus' access keys
        // have had it by now, and QLineEdit would insert what is left as
        // text (Alt+Q as "q"), so it enters nothing.
        if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) return true;
        if (IsKeypadDecimal(key)) {
            // Types the decimal point, the one the box reads, under the same
            // filter as the point key.
            char32_t point = U'.';
            Key_Press(edit, point);
            if (point != 0) edit->insert(QStringLiteral("."));
            return true;
        }
        // Ctrl+A, Ctrl+Z and the like are the box's own commands: QLineEdit
        // inserts nothing held with Ctrl (and Shift). Anything else it would
        // insert (Ctrl with a keypad key, say) goes through the filter.
        if ((key->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier) return false;
        bool drop = false;
        for (const char32_t code : key->text().toUcs4()) {
            char32_t typed = code;
            Key_Press(edit, typed);
            if (typed == 0) drop = true;
        }
        return drop;
    }
    case QEvent::ContextMenu: {
        QMenu* menu = CreateEditContextMenu(edit);
        menu->installEventFilter(this);
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        delete menu;
        return true;
    }
    default: return false;
    }
}

void Tfrm_Converter::Edit1Click() {
    // Catch up with a focus change Qt made without focus events (one made
    // while the window was not active).
    SyncFocusTracking();
    if (!EditFocused) {
        Cut1->setEnabled(false);
        Copy1->setEnabled(false);
        Paste1->setEnabled(false);
        return;
    }
    // A result is copied whole when nothing of it is selected.
    if (FocusedEdit->isReadOnly() && FocusedEdit->selectedText().isEmpty()) FocusedEdit->selectAll();
    const bool selection = !FocusedEdit->selectedText().isEmpty();
    const bool editable = !FocusedEdit->isReadOnly();
    Cut1->setEnabled(selection && editable);
    Copy1->setEnabled(selection);
    Paste1->setEnabled(Services().ClipboardHasText() && editable);
}

void Tfrm_Converter::Cut1Click() {
    if (FocusedEdit == nullptr) return;
    const QString text = FocusedEdit->selectedText();
    if (text.isEmpty()) return;
    Services().SetClipboardText(text);
    // The change that follows runs the page's conversion.
    FocusedEdit->insert(QString());
}

void Tfrm_Converter::Copy1Click() {
    if (FocusedEdit == nullptr) return;
    const QString text = FocusedEdit->selectedText();
    if (!text.isEmpty()) Services().SetClipboardText(text);
}

void Tfrm_Converter::Paste1Click() {
    if (FocusedEdit == nullptr) return;
    // Unfiltered: whatever does not read shows "invalid number". No text on
    // the clipboard by now empties the selection.
    FocusedEdit->insert(Services().ClipboardText());
}

void Tfrm_Converter::RunEditCommand(QAction* item) {
    Edit1Click();
    if (!item->isEnabled()) return;
    if (item == Cut1)
        Cut1Click();
    else if (item == Copy1)
        Copy1Click();
    else if (item == Paste1)
        Paste1Click();
}

QMenu* Tfrm_Converter::CreateEditContextMenu(QLineEdit* edit) {
    QMenu* menu = edit->createStandardContextMenu();
    Edit1Click();
    // QLineEdit's own clipboard entries would bypass the Edit menu's rule;
    // each is replaced by one that goes through it. Newer Qt names them;
    // older Qt is known by QLineEdit's own (translated) caption, which shows
    // no shortcut after a tab while the window holds that shortcut.
    struct Routed {
        const char* name;
        const char* caption;
        QKeySequence::StandardKey key;
        QAction* item;
    };
    const Routed routed[] = {{"edit-cut", "Cu&t", QKeySequence::Cut, Cut1},
                             {"edit-copy", "&Copy", QKeySequence::Copy, Copy1},
                             {"edit-paste", "&Paste", QKeySequence::Paste, Paste1}};
    for (const Routed& r : routed) {
        const QString caption = QCoreApplication::translate("QLineEdit", r.caption);
        const QString accel = QLatin1Char('\t') + QKeySequence(r.key).toString(QKeySequence::NativeText);
        for (QAction* own : menu->actions()) {
            if (own->objectName() != QLatin1String(r.name) && own->text() != caption &&
                own->text() != caption + accel)
                continue;
            // The entry shows its key: the menu takes it while it is open.
            const QString shown = own->text().contains(QLatin1Char('\t')) ? own->text() : own->text() + accel;
            auto* replacement = new QAction(shown, menu);
            replacement->setObjectName(QLatin1String(r.name));
            replacement->setData(QVariant::fromValue(r.item));
            replacement->setEnabled(r.item->isEnabled());
            connect(replacement, &QAction::triggered, this, [this, item = r.item] { RunEditCommand(item); });
            menu->insertAction(own, replacement);
            menu->removeAction(own);
            break;
        }
    }
    return menu;
}

bool Tfrm_Converter::FilterMenuKey(QMenu* menu, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    QAction* item = ClipboardItemFor(static_cast<QKeyEvent*>(event));
    if (item == nullptr) return false;
    // The open menu owns the key: no shortcut is looked for.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride) return true;
    for (QAction* entry : menu->actions()) {
        if (entry != item && entry->data().value<QAction*>() != item) continue;
        // Chosen as by the keyboard, so the menu closes as it does then; a
        // disabled entry cannot be chosen.
        if (!entry->isEnabled()) break;
        menu->setActiveAction(entry);
        QKeyEvent choose(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &choose);
        break;
    }
    return true;
}
