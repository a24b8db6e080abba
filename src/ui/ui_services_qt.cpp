#include "ui/ui_services_qt.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>

#include <utility>

#include "ui/about/ok_glyph.h"
#include "ui/help/help_loader.h"
#include "ui/program_icon.h"
#include "version.h"

namespace unitora::ui {
namespace {

QString ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral(UNITORA_NAME) : name;
}

// Tells a close by the window's close box apart from a press of "&No":
// QMessageBox reports both as its escape button.
class CloseBoxWatch : public QObject {
public:
    explicit CloseBoxWatch(QMessageBox* box) : box_(box) { box->installEventFilter(this); }
    bool closedByCloseBox() const { return closed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A button press records its button before the box goes away; a
        // close event with no button pressed yet came from the frame.
        if (watched == box_ && event->type() == QEvent::Close && box_->clickedButton() == nullptr)
            closed_ = true;
        // The confirmation opens centred on the screen, not on the window.
        if (watched == box_ && event->type() == QEvent::Show) {
            if (const QScreen* screen = box_->screen())
                box_->move(screen->availableGeometry().center() - box_->rect().center());
        }
        return false;
    }

private:
    QMessageBox* box_;
    bool closed_ = false;
};

// A box of the program: its icon in the title bar from the start (the
// application's own icon is set only once the main window has painted), and
// the OK glyph of the About box rather than the style's.
void DressBox(QMessageBox& box) {
    box.setWindowIcon(ProgramIcon());
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setIcon(OkGlyph());
        ok->setIconSize(OkGlyphSize);
    }
}

// The window under a closed box takes the keyboard again. Window managers do
// this themselves; without one the focus would fall to nobody.
void GiveFocusBack(QWidget* parent) {
    if (parent && parent->window()->isVisible()) parent->window()->activateWindow();
}

} // namespace

void QtUiServices::ShowError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(), message, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    DressBox(box);
    box.exec();
    GiveFocusBack(parent);
}

void QtUiServices::ShowNotice(QWidget* parent, const QString& message) {
    // Not modal: the window stays in use. A message box is what assistive
    // technology announces as an alert, and Enter or Escape closes it.
    auto* box =
        new QMessageBox(QMessageBox::Information, ApplicationTitle(), message, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    DressBox(*box);
    box->show();
}

Answer QtUiServices::AskResetConfirmation(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ResetConfirmTitle),
                    QString::fromLatin1(ResetConfirmText), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    DressBox(box);
    CloseBoxWatch watch(&box);
    box.exec();
    GiveFocusBack(parent);
    if (watch.closedByCloseBox()) return Answer::Closed;
    if (box.clickedButton() == yes) return Answer::Yes;
    if (box.clickedButton() == no) return Answer::No;
    return Answer::Closed;
}

void QtUiServices::Beep() { QApplication::beep(); }

bool QtUiServices::ClipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data != nullptr && data->hasText();
}

QString QtUiServices::ClipboardText() {
    // Plain text ends at its first zero character.
    QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0) text.truncate(zero);
    return text;
}

void QtUiServices::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtUiServices::Help(QWidget* parent, HelpCommand command) {
    const QString problem = GiveHelpCommand(parent, command);
    if (!problem.isEmpty())
        ShowError(parent, QStringLiteral("Help cannot be shown: ") + problem + QLatin1Char('.'));
}

namespace {

UiServices* installed = nullptr;

} // namespace

UiServices& Services() {
    // The real services stand in until someone installs others, so nothing
    // in the program has to install them before the first error can show.
    static QtUiServices real;
    return installed != nullptr ? *installed : real;
}

UiServices* SetServices(UiServices* services) { return std::exchange(installed, services); }

} // namespace unitora::ui
