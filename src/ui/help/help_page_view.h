#pragma once
// The page side of the help window: a text browser that takes its pages from
// the help collection and follows no link by itself.
#include <QTextBrowser>
#include <QUrl>
#include <QVariant>

class QHelpEngine;

namespace unitora::ui {

class HelpPageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpPageView(QWidget* parent);
    void SetEngine(QHelpEngine* engine) { engine_ = engine; }

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine* engine_ = nullptr;
};

} // namespace unitora::ui
