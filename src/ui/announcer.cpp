#include "ui/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWidget>

#include "ui/category_page.h"

namespace unitora::ui {
namespace {

// The status line and the notification in it; classes of their own so that
// their accessible roles can be told (QAccessible::installFactory goes by
// the class name).
class SpokenLine : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class SpokenNotice : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

QAccessibleInterface* Roles(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (className == QLatin1String(SpokenLine::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StatusBar);
    if (className == QLatin1String(SpokenNotice::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (className == QLatin1String("QStackedWidget"))
        return new QAccessibleWidget(widget, QAccessible::Client);
    return nullptr;
}

} // namespace

void InstallPlainStacks() {
    static const bool installed = [] {
        QAccessible::installFactory(&Roles);
        return true;
    }();
    (void)installed;
}

Announcer::Announcer(QWidget* window) : QObject(window), window_(window) {
    InstallPlainStacks();
    pause_.setSingleShot(true);
    pause_.setInterval(PauseMs);
    connect(&pause_, &QTimer::timeout, this, &Announcer::SpeakDue);
}

void Announcer::Converted(CategoryPage& page) {
    if (!QAccessible::isActive() || !page.HasKeyboard()) return;
    due_ = &page;
    sayEmpty_ = true;
    pause_.start();
}

void Announcer::Shown(CategoryPage& page) {
    if (!QAccessible::isActive()) return;
    due_ = &page;
    sayEmpty_ = false;
    pause_.start();
}

void Announcer::SpeakDue() {
    if (!due_) return;
    const QString result = due_->SpokenResult();
    due_ = nullptr;
    // A box opened meanwhile, or the user went to another program: the
    // result would interrupt what the reader says of that.
    if (QApplication::activeWindow() != window_) return;
    if (!result.isEmpty())
        Say(result);
    else if (sayEmpty_)
        Say(QString::fromLatin1(NoResult));
}

void Announcer::Say(const QString& text) {
    if (!QAccessible::isActive() || text.isEmpty()) return;
    if (notice_ == nullptr) {
        // Of no size: nothing of it is ever seen.
        auto* line = new SpokenLine(window_);
        line->setGeometry(0, 0, 0, 0);
        notice_ = new SpokenNotice(line);
        notice_->setGeometry(0, 0, 0, 0);
        notice_->hide();
        line->show();
    }
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
}

} // namespace unitora::ui

#include "announcer.moc"
