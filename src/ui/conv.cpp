#include "ui/conv.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "conversion/number_text.h"
#include "ui/announcer.h"
#include "ui/category_page.h"
#include "ui/page_widgets.h"
#include "ui/tab_set.h"
#include "ui/ui_services.h"
#include "catalogue/unit_tables.h"
#include "version.h"

using unitora::ui::CategoryPage;
using unitora::ui::Notebook;
using unitora::ui::RegularFont;
using unitora::ui::Services;
using unitora::ui::TabSet;

const std::array<Tfrm_Converter::Handler, unitora::CategoryCount> Tfrm_Converter::ChangeHandlers = {
    &Tfrm_Converter::Length_Change, &Tfrm_Converter::Area_Change,   &Tfrm_Converter::Vol_Change,
    &Tfrm_Converter::Time_Change,   &Tfrm_Converter::Speed_Change,  &Tfrm_Converter::Mass_Change,
    &Tfrm_Converter::Force_Change,  &Tfrm_Converter::Energy_Change, &Tfrm_Converter::Power_Change,
    &Tfrm_Converter::Press_Change,  &Tfrm_Converter::Temp_Change,   &Tfrm_Converter::Angle_Change,
    &Tfrm_Converter::Light_Change,
};

namespace {

// Arial's metrics; fonts-liberation stands in for it on Debian.
QStringList WindowFamilies() { return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}; }

QFont WindowFont() {
    QFont font = RegularFont(WindowFamilies(), 13);
    font.setBold(true);
    return font;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    return action;
}

} // namespace

Tfrm_Converter::Tfrm_Converter(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Converter"));
    setWindowTitle(QStringLiteral(UNITORA_NAME));

    BuildMenu();
    BuildPages();
    announcer_ = new unitora::ui::Announcer(this);
    // The window's own size: the design's client area below the menu bar.
    resize(DesignClientWidth, DesignClientHeight + MainMenu1->sizeHint().height());
    RefreshDecimalMark();
}

Tfrm_Converter::~Tfrm_Converter() {
    // The focus moves while the children are destroyed; no tracking then.
    for (const CategoryPage* page : pages_)
        for (QWidget* watched : page->WatchedControls()) watched->removeEventFilter(this);
}

void Tfrm_Converter::BuildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    Main1 = MainMenu1->addMenu(QStringLiteral("&Action"));
    Main1->setObjectName(QStringLiteral("Main1"));
    Reset1 = AddItem(Main1, "Reset1", QStringLiteral("&Reset"), QKeySequence(Qt::CTRL | Qt::Key_R));
    N1 = Main1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Exit1 = AddItem(Main1, "Exit1", QStringLiteral("E&xit"));

    Edit1 = MainMenu1->addMenu(QStringLiteral("&Edit"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Cut1 = AddItem(Edit1, "Cut1", QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = AddItem(Edit1, "Copy1", QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = AddItem(Edit1, "Paste1", QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

    Help1 = MainMenu1->addMenu(QStringLiteral("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    Contents1 = AddItem(Help1, "Contents1", QStringLiteral("&Contents"), QKeySequence(Qt::Key_F1));
    SearchforHelpOn1 = AddItem(Help1, "SearchforHelpOn1", QStringLiteral("&Search for Help On..."));
    HowtoUseHelp1 = AddItem(Help1, "HowtoUseHelp1", QStringLiteral("&How to Use Help"));
    N2 = Help1->addSeparator();
    N2->setObjectName(QStringLiteral("N2"));
    About1 = AddItem(Help1, "About1", QStringLiteral("&About..."));

    const auto wire = [this](QAction* action, Handler handler) {
        connect(action, &QAction::triggered, this, handler);
    };
    wire(Reset1, &Tfrm_Converter::Reset1Click);
    wire(Exit1, &Tfrm_Converter::Exit1Click);
    wire(Cut1, &Tfrm_Converter::Cut1Click);
    wire(Copy1, &Tfrm_Converter::Copy1Click);
    wire(Paste1, &Tfrm_Converter::Paste1Click);
    wire(Contents1, &Tfrm_Converter::Contents1Click);
    wire(SearchforHelpOn1, &Tfrm_Converter::SearchforHelpOn1Click);
    wire(HowtoUseHelp1, &Tfrm_Converter::HowtoUseHelp1Click);
    wire(About1, &Tfrm_Converter::About1Click);
    connect(Edit1, &QMenu::aboutToShow, this, &Tfrm_Converter::Edit1Click);

    // Ctrl+X, Ctrl+C and Ctrl+V have one owner each, the Edit menu's item,
    // whichever control of the window has the focus, the menu bar included.
    // The Edit menu's rule runs as the key is pressed, before Qt asks whether
    // the item is enabled (event()), so a flag left from an earlier opening
    // never decides. While the Edit menu is open, it takes the keys itself.
    Edit1->installEventFilter(this);
}

void Tfrm_Converter::BuildPages() {
    // The window's font is the client area's: the menu bar keeps the
    // desktop's menu font, as menus do everywhere.
    auto* client = new QWidget(this);
    client->setFont(WindowFont());
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Notebook1 = new Notebook(client);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    column->addWidget(Notebook1, 1);

    TabSet1 = new TabSet(client);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    // Regular, as the arrow: the window's font is bold.
    TabSet1->setFont(RegularFont(WindowFamilies(), 9));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setExpanding(false);
    TabSet1->setUsesScrollButtons(true);
    TabSet1->setElideMode(Qt::ElideNone);
    TabSet1->setFixedHeight(21);
    column->addWidget(TabSet1);
    setCentralWidget(client);

    for (int n = 0; n < unitora::CategoryCount; ++n) {
        const auto N = static_cast<std::size_t>(n);
        auto* sheet = new QWidget(Notebook1);
        pages_[N] = new CategoryPage(n, sheet, palette());
        Notebook1->addWidget(sheet);
        TabSet1->addTab(pages_[N]->Title());
        connect(pages_[N], &CategoryPage::Changed, this, ChangeHandlers[N]);
        for (QWidget* watched : pages_[N]->WatchedControls()) watched->installEventFilter(this);
    }
    connect(TabSet1, &TabSet::Change, this, &Tfrm_Converter::TabSet1Change);

    // The next and the previous category from wherever the focus is, with
    // the keys every tabbed window has, round from the last to the first.
    // They type nothing, so the key filter never sees them.
    const auto step = [this](int by) {
        const int n = std::max(TabSet1->TabIndex(), by > 0 ? -1 : 0);
        TabSet1->SetTabIndex((n + by + unitora::CategoryCount) % unitora::CategoryCount);
    };
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [step] { step(1); });
    // Qt matches Ctrl+Shift+Tab however the key arrives (as Backtab under
    // X11); a second spelling of it would make the key ambiguous, and then
    // neither would act.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, [step] { step(-1); });
}

CategoryPage& Tfrm_Converter::Page(int n) const { return *pages_[static_cast<std::size_t>(n)]; }

void Tfrm_Converter::FormCreate() {
    setWindowTitle(windowTitle() + QStringLiteral(" 32"));
    FillUnitLists();
}

void Tfrm_Converter::FillUnitLists() {
    for (CategoryPage* page : pages_) page->FillUnits();
}

// The thirteen change handlers: each converts its own page.
void Tfrm_Converter::Length_Change() { ConvertValue(unitora::Length); }
void Tfrm_Converter::Area_Change() { ConvertValue(unitora::Area); }
void Tfrm_Converter::Vol_Change() { ConvertValue(unitora::Volume); }
void Tfrm_Converter::Time_Change() { ConvertValue(unitora::Time); }
void Tfrm_Converter::Speed_Change() { ConvertValue(unitora::Speed); }
void Tfrm_Converter::Mass_Change() { ConvertValue(unitora::Mass); }
void Tfrm_Converter::Force_Change() { ConvertValue(unitora::Force); }
void Tfrm_Converter::Energy_Change() { ConvertValue(unitora::Energy); }
void Tfrm_Converter::Power_Change() { ConvertValue(unitora::Power); }
void Tfrm_Converter::Press_Change() { ConvertValue(unitora::Pressure); }
void Tfrm_Converter::Temp_Change() { ConvertValue(unitora::Temperature); }
void Tfrm_Converter::Angle_Change() { ConvertValue(unitora::Angle); }
void Tfrm_Converter::Light_Change() { ConvertValue(unitora::Light); }

std::optional<std::string> Tfrm_Converter::ConvertPage(int n) {
    std::optional<std::string> error = Page(n).Convert(decimalMark_);
    // After an overflow the result box keeps an older result, which is not
    // said again: the error, wherever it is shown, says what happened.
    if (!error) announcer_->Converted(Page(n));
    return error;
}

void Tfrm_Converter::ConvertValue(int n) {
    if (const std::optional<std::string> error = ConvertPage(n))
        Services().ShowError(this, QString::fromStdString(*error) + QLatin1Char('.'));
}

void Tfrm_Converter::TabSet1Change(int NewTab) {
    QWidget* focus = focusWidget();
    QWidget* shown = Notebook1->currentWidget();
    const bool focusOnOldPage = focus != nullptr && shown != nullptr && shown->isAncestorOf(focus);
    const int before = Notebook1->PageIndex();
    if (focusOnOldPage && NewTab >= 0 && NewTab < unitora::CategoryCount && NewTab != before) {
        // Leave the old page's control first, so the stack does not pass the
        // focus to some other control of the new page on its way.
        focus->clearFocus();
    }
    Notebook1->SetPageIndex(NewTab);
    if (Notebook1->PageIndex() == before) return;
    if (focusOnOldPage) Page(NewTab).FocusValue();
    announcer_->Shown(Page(NewTab));
}

void Tfrm_Converter::Reset1Click() {
    Services().Beep();
    // Only a clear Yes forgets the user's choices; a close by the box's
    // frame counts as No.
    if (Services().AskResetConfirmation(this) != unitora::ui::Answer::Yes) return;
    // Empty texts cannot overflow: there is no error to show.
    for (int n = 0; n < unitora::CategoryCount; ++n)
        if (Page(n).Apply({})) ConvertPage(n);
    TabSet1->SetTabIndex(0);
    Page(0).FocusValue();
}

void Tfrm_Converter::Exit1Click() { close(); }

void Tfrm_Converter::Contents1Click() { Services().Help(this, unitora::ui::HelpCommand::Contents); }

void Tfrm_Converter::SearchforHelpOn1Click() { Services().Help(this, unitora::ui::HelpCommand::PartialKey); }

void Tfrm_Converter::HowtoUseHelp1Click() { Services().Help(this, unitora::ui::HelpCommand::HelpOnHelp); }

void Tfrm_Converter::About1Click() {
    if (aboutHandler_) aboutHandler_();
}

void Tfrm_Converter::SetAboutHandler(std::function<void()> handler) { aboutHandler_ = std::move(handler); }

void Tfrm_Converter::RefreshDecimalMark() {
    // The program sets no locale of its own, so the default locale is the
    // system's; Qt tells every window of a change with a LocaleChange.
    decimalMark_ = unitora::DecimalMark(QLocale().decimalPoint().toStdString());
}

void Tfrm_Converter::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) RefreshDecimalMark();
    // A new palette (the desktop's theme changed) reaches this window before
    // its children: the output boxes' face follows it.
    if (event->type() == QEvent::PaletteChange)
        for (CategoryPage* page : pages_) page->FollowPalette(palette());
    QMainWindow::changeEvent(event);
}

bool Tfrm_Converter::event(QEvent* event) {
    // Shown, moved or resized: the frame hears of it before the window.
    frame_.Follow(event->type());
    switch (event->type()) {
    case QEvent::WindowActivate: SyncFocusTracking(); break;
    case QEvent::ShortcutOverride:
        // Whichever control had the key first let it pass up to here.
        if (ClipboardItemFor(static_cast<QKeyEvent*>(event)) != nullptr) Edit1Click();
        break;
    default: break;
    }
    return QMainWindow::event(event);
}

bool Tfrm_Converter::eventFilter(QObject* watched, QEvent* event) {
    if (auto* menu = qobject_cast<QMenu*>(watched)) return FilterMenuKey(menu, event);
    if (event->type() == QEvent::ShortcutOverride && ClipboardItemFor(static_cast<QKeyEvent*>(event))) {
        // The line edits and the lists claim Ctrl+X, Ctrl+C and Ctrl+V for
        // themselves; refusing the override passes them on to the window and
        // its Edit menu.
        event->ignore();
        return true;
    }
    // Such a key that still arrives as a key press found its item disabled:
    // it is used up here, so no control acts on it in its own way (a list
    // would copy its current row to the clipboard).
    if (event->type() == QEvent::KeyPress && ClipboardItemFor(static_cast<QKeyEvent*>(event))) return true;
    if (QLineEdit* edit = EditOf(watched)) return FilterEditEvent(edit, event);
    return QMainWindow::eventFilter(watched, event);
}

QAction* Tfrm_Converter::ClipboardItemFor(const QKeyEvent* key) const {
    const QKeySequence pressed(key->keyCombination());
    for (QAction* item : {Cut1, Copy1, Paste1})
        if (pressed == item->shortcut()) return item;
    return nullptr;
}

QLineEdit* Tfrm_Converter::EditOf(QObject* object) const {
    for (const CategoryPage* page : pages_)
        if (QLineEdit* edit = page->EditOf(object)) return edit;
    return nullptr;
}
