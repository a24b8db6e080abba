#include "ui/help/help_page_view.h"
#include "ui/help/help_collection.h"

#include <QColor>
#include <QHelpEngine>
#include <QPalette>

namespace unitora::ui {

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
        if (!engine_ || !IsRegularHelpFile(engine_->documentationFileName(name.host()))) return {};
        const QByteArray data = engine_->fileData(name);
        if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource)
            return QString::fromUtf8(data);
        return data;
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace unitora::ui
