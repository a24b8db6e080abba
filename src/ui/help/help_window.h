#pragma once
// The help window behind the Help menu: contents and keyword index on the
// left, the page on the right. One instance serves every help command; it is
// not modal, so the converter stays usable beside it.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "ui/help/help_page_view.h"

class QAction;
class QHelpEngine;
class QHelpContentWidget;
class QHelpIndexWidget;
class QLineEdit;
class QTabWidget;
struct QHelpLink;

namespace unitora::ui {

class HelpWindowImpl : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindowImpl(QWidget* parent = nullptr);
    ~HelpWindowImpl() override;

    // Opens `collectionFile` (unless it is the one already open). An empty
    // name, or a file that cannot be read, leaves the window showing a
    // message that says so.
    void Load(const QString& collectionFile, const QStringList& searched);
    bool HasHelp() const { return engine_ != nullptr; }

    // The converter the window belongs to: it places the window the first
    // time and takes the keyboard back when the window closes.
    void SetOwner(QWidget* owner);
    // Puts the window beside its owner, once, before it is first shown.
    void PlaceBesideOwner();

    void ShowContents();
    void ShowKeywordIndex();
    void ShowHelpOnHelp();

    // The narrowest the window is made to fit beside the converter.
    static constexpr int MinimumWidth = 480;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Unload();
    void ShowProblem(const QString& title, const QString& details);
    void ShowPage(const QUrl& url);
    // Without help to show, the page says why, and true comes back.
    bool ShowProblemIfNoHelp();
    void ChooseTopic(const QList<QHelpLink>& documents, const QString& keyword);
    void FollowPageInContents(const QUrl& url);

    QHelpEngine* engine_ = nullptr;
    QPointer<QWidget> owner_;
    bool placed_ = false;
    QString collection_;
    QString problem_;        // the message page while no help can be shown
    bool stalePage_ = false; // the page shown came from another collection

    QTabWidget* tabs_ = nullptr;
    QWidget* contentsTab_ = nullptr;
    QWidget* indexTab_ = nullptr;
    QHelpContentWidget* contents_ = nullptr;
    QHelpIndexWidget* index_ = nullptr;
    QLineEdit* keyword_ = nullptr;
    HelpPageView* page_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};

} // namespace unitora::ui
