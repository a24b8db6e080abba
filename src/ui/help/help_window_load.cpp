// How a help collection comes into the help window, or why none can: the
// engine opened on it, its contents tree and keyword index put in their tabs
// and wired to the page, or a page that says what is missing.
#include "ui/help/help_collection.h"
#include "ui/help/help_window.h"

#include <QAction>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QLayout>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QStyle>
#include <QTabWidget>

namespace unitora::ui {

namespace {

QString HtmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Whether the style already opens an item on a single click (its activated
// signal then follows the click by itself).
bool ActivatesOnSingleClick(const QWidget* view) {
    return view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view) != 0;
}

} // namespace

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
                            .arg(HtmlEscaped(HelpFileName), HtmlEscaped(HelpCollectionName), folders) +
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

    const auto [engine, failure] = OpenHelpCollection(collectionFile, this);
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

} // namespace unitora::ui
