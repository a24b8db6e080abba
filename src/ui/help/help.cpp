#include "ui/help/help.h"
#include "ui/help/help_place.h"
#include "ui/help/help_window.h"
#include "ui/help/search_path.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace unitora::ui {

namespace {

const QString HelpNamespace = QStringLiteral("io.github.unitora.help");
const QString HelpFolder = QStringLiteral("unitora");
const QString CollectionName = QStringLiteral("unitora.qhc");
// The name under which the documentation and the messages know the help.
const QString HelpFileName = QStringLiteral("UNITORA.HLP");

QPointer<HelpWindowImpl> g_window;

QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// The help engine opens its files with a plain blocking open(): a FIFO or a
// device in place of a help file would hold the window thread, and with it
// every way out of the program, until someone writes to it. Only regular
// files (or links to them) are handed to the engine; stat() opens nothing.
bool IsRegularFile(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

// The first file registered in `engine` that is not a regular file, or an
// empty text.
QString IrregularDocumentation(QHelpEngineCore& engine) {
    for (const QString& name : engine.registeredDocumentations()) {
        const QString file = engine.documentationFileName(name);
        if (!IsRegularFile(file)) return file;
    }
    return {};
}

// Whether the style already opens an item on a single click (its activated
// signal then follows the click by itself).
bool ActivatesOnSingleClick(const QWidget* view) {
    return view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view) != 0;
}

// A help engine on `collectionFile`, owned by `owner`, that has shown it can
// read the collection and its home page; or null, and why not in `failure`.
QHelpEngine* OpenCollection(const QString& collectionFile, QObject* owner, QString* failure) {
    const auto notRegular = [](const QString& file) {
        return QStringLiteral("%1 is not a regular file").arg(file);
    };
    if (!IsRegularFile(collectionFile)) {
        *failure = notRegular(collectionFile);
        return nullptr;
    }
    auto* engine = new QHelpEngine(collectionFile, owner);
    // Installed collections sit in folders the user cannot write to.
    engine->setReadOnly(true);
    engine->setUsesFilterEngine(true);
    if (!engine->setupData()) {
        *failure = engine->error().isEmpty() ? QStringLiteral("it cannot be opened") : engine->error();
    } else if (const QString pages = IrregularDocumentation(*engine); !pages.isEmpty()) {
        *failure = notRegular(pages);
    } else if (engine->fileData(HelpHomePage()).isEmpty()) {
        *failure = QStringLiteral("it holds no readable help pages");
    }
    if (failure->isEmpty()) return engine;
    delete engine;
    return nullptr;
}

} // namespace

QUrl HelpHomePage() {
    return QUrl(QStringLiteral("qthelp://%1/%2/index.html").arg(HelpNamespace, HelpFolder));
}

QUrl HelpOnHelpPage() {
    return QUrl(QStringLiteral("qthelp://%1/%2/help-window.html").arg(HelpNamespace, HelpFolder));
}

QStringList HelpSearchPath() {
    return ProgramSearchPath({.buildRoot = QStringLiteral(UNITORA_BUILD_ROOT),
                              .buildFolder = QStringLiteral(UNITORA_BUILD_HELP_DIR),
                              .fromBinDir = QStringLiteral(UNITORA_HELP_DIR_FROM_BINDIR),
                              .installed = QStringLiteral(UNITORA_INSTALLED_HELP_DIR)});
}

QString HelpCollectionFile() {
    for (const QString& folder : HelpSearchPath()) {
        const QFileInfo candidate(QDir(folder), CollectionName);
        if (candidate.isFile()) return candidate.absoluteFilePath();
    }
    return {};
}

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

// ---------------------------------------------------------------------------

HelpPageView::HelpPageView(QWidget* parent) : QTextBrowser(parent) {
    // QTextBrowser would hand every link that is not a file to the desktop,
    // qthelp: pages included; the window follows each link itself
    // (anchorClicked, already resolved against the page shown).
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The pages set their own dark text, links and light tints for notes
    // and tables (unitora.css): they keep their white paper under a dark
    // desktop palette too.
    QPalette paper;
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, QColor(0x1e, 0x1e, 0x1e));
    setPalette(paper);
}

QVariant HelpPageView::loadResource(int type, const QUrl& name) {
    if (name.scheme() == QLatin1String("qthelp")) {
        // The pages may have been replaced since the collection was opened.
        if (!engine_ || !IsRegularFile(engine_->documentationFileName(name.host()))) return {};
        const QByteArray data = engine_->fileData(name);
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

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

void HelpWindowImpl::Unload() {
    page_->SetEngine(nullptr);
    // The two views show the engine's models; they go before the engine.
    delete contents_;
    contents_ = nullptr;
    delete index_;
    index_ = nullptr;
    delete engine_;
    engine_ = nullptr;
    collection_.clear();
}

void HelpWindowImpl::Load(const QString& collectionFile, const QStringList& searched) {
    if (engine_ && collectionFile == collection_) return;
    Unload();
    problem_.clear();

    const QString closing = QStringLiteral(
        "<p>Installing Unitora again puts the help back in place. The converter "
        "itself is not affected and goes on working.</p>");
    if (collectionFile.isEmpty()) {
        QString folders;
        for (const QString& folder : searched)
            folders += QStringLiteral("<li><tt>%1</tt></li>").arg(HtmlEscaped(folder));
        ShowProblem(QStringLiteral("Help is not available"),
                    QStringLiteral("<p>The help file <b>%1</b> cannot be found.</p>"
                                   "<p>Unitora looked for its help collection <tt>%2</tt> "
                                   "in these folders:</p><ul>%3</ul>")
                            .arg(HtmlEscaped(HelpFileName), HtmlEscaped(CollectionName), folders) +
                        closing);
        return;
    }

    // The help engine reads its collection through Qt's SQLite driver, a
    // plugin of its own package that the help library does not depend on.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        ShowProblem(QStringLiteral("Help is not available"),
                    QStringLiteral("<p>The help cannot be shown because Qt's SQLite database "
                                   "driver, which reads the help file, is missing: the package "
                                   "<b>libqt6sql6-sqlite</b> provides it.</p>"));
        return;
    }

    QString failure;
    QHelpEngine* engine = OpenCollection(collectionFile, this, &failure);
    if (!engine) {
        ShowProblem(
            QStringLiteral("Help is not available"),
            QStringLiteral("<p>The help file <b>%1</b> cannot be read.</p>"
                           "<p>Its help collection <tt>%2</tt> was found, but %3.</p>")
                    .arg(HtmlEscaped(HelpFileName), HtmlEscaped(collectionFile), HtmlEscaped(failure)) +
                closing);
        return;
    }

    engine_ = engine;
    collection_ = collectionFile;
    page_->SetEngine(engine_);
    page_->clearHistory();
    stalePage_ = true;

    contents_ = engine_->contentWidget();
    contents_->setObjectName(QStringLiteral("helpContents"));
    contents_->setHeaderHidden(true);
    contentsTab_->layout()->addWidget(contents_);
    connect(contents_, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { ShowPage(url); });
    // One click opens a topic or a keyword, as Enter does, whatever the
    // style says about single-click activation.
    connect(contents_, &QHelpContentWidget::clicked, this, [this](const QModelIndex& item) {
        if (!ActivatesOnSingleClick(contents_))
            if (QHelpContentItem* topic = engine_->contentModel()->contentItemAt(item))
                ShowPage(topic->url());
    });
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, contents_, [this] {
        contents_->expandAll();
        FollowPageInContents(page_->source());
    });

    index_ = engine_->indexWidget();
    index_->setObjectName(QStringLiteral("helpIndex"));
    indexTab_->layout()->addWidget(index_);
    connect(index_, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { ShowPage(document.url); });
    connect(index_, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString& keyword) {
                ChooseTopic(documents, keyword);
            });
    connect(index_, &QHelpIndexWidget::clicked, this, [this] {
        if (!ActivatesOnSingleClick(index_)) index_->activateCurrentItem();
    });
    connect(engine_->indexModel(), &QHelpIndexModel::indexCreated, index_,
            [this] { index_->filterIndices(keyword_->text()); });

    tabs_->setEnabled(true);
    home_->setEnabled(true);
}

void HelpWindowImpl::ShowProblem(const QString& title, const QString& details) {
    problem_ = QStringLiteral("<html><body><h2>%1</h2>%2</body></html>").arg(title, details);
    page_->clearHistory();
    page_->setHtml(problem_);
    tabs_->setEnabled(false);
    home_->setEnabled(false);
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

void HelpWindowImpl::ShowContents() {
    if (!engine_) {
        page_->setHtml(problem_);
        return;
    }
    tabs_->setCurrentWidget(contentsTab_);
    ShowPage(HelpHomePage());
    contents_->setFocus();
}

void HelpWindowImpl::ShowKeywordIndex() {
    if (!engine_) {
        page_->setHtml(problem_);
        return;
    }
    tabs_->setCurrentWidget(indexTab_);
    // A fresh window has no page yet; the contents page keeps it from
    // looking empty while the user types.
    if (page_->source().isEmpty()) ShowPage(HelpHomePage());
    keyword_->clear();
    index_->filterIndices(QString());
    keyword_->setFocus();
}

void HelpWindowImpl::ShowHelpOnHelp() {
    if (!engine_) {
        page_->setHtml(problem_);
        return;
    }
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
