#include "ui/help/help_window.h"
#include "ui/help/help_collection.h"
#include "ui/help/help_place.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHelpContentWidget>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace unitora::ui {

HelpWindowImpl::HelpWindowImpl(QWidget* parent) : QMainWindow(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Unitora Help"));
    resize(780, 540);

    page_ = new HelpPageView(this);
    page_->setObjectName(QStringLiteral("helpPage"));
    page_->document()->setDocumentMargin(10);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("helpTabs"));
    contentsTab_ = new QWidget(tabs_);
    contentsTab_->setObjectName(QStringLiteral("helpContentsTab"));
    auto* contentsLayout = new QVBoxLayout(contentsTab_);
    contentsLayout->setContentsMargins(4, 4, 4, 4);
    indexTab_ = new QWidget(tabs_);
    indexTab_->setObjectName(QStringLiteral("helpIndexTab"));
    auto* indexLayout = new QVBoxLayout(indexTab_);
    indexLayout->setContentsMargins(4, 4, 4, 4);
    auto* prompt = new QLabel(QStringLiteral("&Type a keyword, or a part of one:"), indexTab_);
    keyword_ = new QLineEdit(indexTab_);
    keyword_->setObjectName(QStringLiteral("helpKeyword"));
    keyword_->setClearButtonEnabled(true);
    prompt->setBuddy(keyword_);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(keyword_);
    keyword_->installEventFilter(this);
    tabs_->addTab(contentsTab_, QStringLiteral("&Contents"));
    tabs_->addTab(indexTab_, QStringLiteral("&Index"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 530});
    setCentralWidget(splitter);

    auto* toolbar = addToolBar(QStringLiteral("Navigation"));
    toolbar->setObjectName(QStringLiteral("helpToolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    home_ = toolbar->addAction(QStringLiteral("C&ontents"), this, [this] { ShowContents(); });
    back_ = toolbar->addAction(QStringLiteral("&Back"), page_, &QTextBrowser::backward);
    forward_ = toolbar->addAction(QStringLiteral("&Forward"), page_, &QTextBrowser::forward);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(page_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(page_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { FollowPageInContents(url); });
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { ShowPage(url); });

    // Escape and Ctrl+W close the window, as in other help viewers; the
    // window is kept for the next help command.
    QList<QKeySequence> closingKeys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        if (!closingKeys.contains(key)) closingKeys << key;
    for (const QKeySequence& key : closingKeys)
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);

    connect(keyword_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (index_) index_->filterIndices(text);
    });
    connect(keyword_, &QLineEdit::returnPressed, this, [this] {
        if (index_) index_->activateCurrentItem();
    });
}

HelpWindowImpl::~HelpWindowImpl() { Unload(); }

void HelpWindowImpl::SetOwner(QWidget* owner) { owner_ = owner; }

void HelpWindowImpl::PlaceBesideOwner() {
    if (placed_ || !owner_ || !owner_->isVisible()) return;
    const QScreen* screen = owner_->screen();
    if (!screen) return;
    placed_ = true;
    // The help window will get the decorations the converter has.
    const QRect ownerFrame = owner_->frameGeometry();
    const QRect ownerClient = owner_->geometry();
    const QMargins frame(ownerClient.left() - ownerFrame.left(), ownerClient.top() - ownerFrame.top(),
                         ownerFrame.right() - ownerClient.right(),
                         ownerFrame.bottom() - ownerClient.bottom());
    const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect place = HelpWindowPlace(screen->availableGeometry(), ownerFrame, size() + extra,
                                        MinimumWidth + extra.width());
    resize(place.size() - extra);
    move(place.topLeft());
}

void HelpWindowImpl::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    // The converter takes the keyboard again. Window managers do this
    // themselves; without one the focus would fall to nobody.
    if (event->isAccepted() && owner_ && owner_->isVisible()) owner_->activateWindow();
}

void HelpWindowImpl::ShowPage(const QUrl& url) {
    if (!engine_) return;
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // The web is the desktop's business.
        QDesktopServices::openUrl(url);
        return;
    }
    // Every page of the help lies in the collection; a link of any other
    // kind (file:, mailto:) is not followed.
    if (scheme == QLatin1String("qthelp")) {
        // The view skips loading the page it shows already, but a newly
        // opened collection may hold another version of it.
        const bool samePage =
            page_->source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
        page_->setSource(url);
        if (samePage && stalePage_) page_->reload();
        stalePage_ = false;
    }
}

void HelpWindowImpl::FollowPageInContents(const QUrl& url) {
    if (!contents_ || url.isEmpty()) return;
    QUrl page = url;
    page.setFragment(QString());
    const QModelIndex item = contents_->indexOf(page);
    if (item.isValid()) contents_->setCurrentIndex(item);
}

void HelpWindowImpl::ChooseTopic(const QList<QHelpLink>& documents, const QString& keyword) {
    QStringList titles;
    for (const QHelpLink& document : documents) titles << document.title;
    bool chosen = false;
    const QString title =
        QInputDialog::getItem(this, QStringLiteral("Topics Found"),
                              QStringLiteral("Topics for \"%1\":").arg(keyword), titles, 0, false, &chosen);
    if (!chosen) return;
    const qsizetype at = titles.indexOf(title);
    if (at >= 0) ShowPage(documents.at(at).url);
}

bool HelpWindowImpl::ShowProblemIfNoHelp() {
    if (HasHelp()) return false;
    page_->setHtml(problem_);
    return true;
}

void HelpWindowImpl::ShowContents() {
    if (ShowProblemIfNoHelp()) return;
    tabs_->setCurrentWidget(contentsTab_);
    ShowPage(HelpHomePage());
    contents_->setFocus();
}

void HelpWindowImpl::ShowKeywordIndex() {
    if (ShowProblemIfNoHelp()) return;
    tabs_->setCurrentWidget(indexTab_);
    // A fresh window has no page yet; the contents page keeps it from
    // looking empty while the user types.
    if (page_->source().isEmpty()) ShowPage(HelpHomePage());
    keyword_->clear();
    index_->filterIndices(QString());
    keyword_->setFocus();
}

void HelpWindowImpl::ShowHelpOnHelp() {
    if (ShowProblemIfNoHelp()) return;
    tabs_->setCurrentWidget(contentsTab_);
    ShowPage(HelpOnHelpPage());
    page_->setFocus();
}

bool HelpWindowImpl::eventFilter(QObject* watched, QEvent* event) {
    // Up, Down and the page keys in the keyword field walk the index list,
    // so the hands can stay on the keyboard while choosing a keyword.
    if (watched == keyword_ && index_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: QCoreApplication::sendEvent(index_, event); return true;
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace unitora::ui
