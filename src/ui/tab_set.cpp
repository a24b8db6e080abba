#include "ui/tab_set.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStyleOptionTabBarBase>
#include <QStylePainter>
#include <QToolButton>

namespace unitora::ui {

TabSet::TabSet(QWidget* parent) : QTabBar(parent) {
    // The scroll arrows are for the mouse. Keyboard users move between the
    // categories with the strip's own arrow keys, and Tab goes from the
    // strip straight on to the page instead of stopping at each arrow.
    for (QToolButton* arrow : findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
    connect(this, &QTabBar::currentChanged, this, &TabSet::OnCurrentChanged);
}

bool TabSet::SetTabIndex(int index) {
    if (index < -1 || index >= count()) return false;
    ChangeTo(index);
    return true;
}

void TabSet::ChangeTo(int index) {
    if (index == index_) return;
    emit Change(index);
    index_ = index;
    if (index >= 0 && currentIndex() != index) {
        // QTabBar's own current index follows ours; -1 has no counterpart
        // there, so it keeps its last tab and only the painting differs.
        settingFromCode_ = true;
        setCurrentIndex(index);
        settingFromCode_ = false;
    }
    update();
}

void TabSet::OnCurrentChanged(int index) {
    if (settingFromCode_) return;
    // QTabBar moved by itself: the first tab added, or the user's click or key.
    ChangeTo(index);
}

void TabSet::mousePressEvent(QMouseEvent* event) {
    // With no tab marked, QTabBar still thinks its last tab is current and
    // would ignore a click on it.
    if (index_ == -1 && event->button() == Qt::LeftButton) {
        const int tab = tabAt(event->position().toPoint());
        if (tab >= 0 && tab == currentIndex()) {
            ChangeTo(tab);
            event->accept();
            return;
        }
    }
    QTabBar::mousePressEvent(event);
}

void TabSet::paintEvent(QPaintEvent* event) {
    if (index_ >= 0) {
        QTabBar::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionTabBarBase base;
    base.initFrom(this);
    base.shape = shape();
    base.documentMode = documentMode();
    for (int i = 0; i < count(); ++i) base.tabBarRect |= tabRect(i);
    base.selectedTabRect = QRect();
    if (drawBase()) {
        // The base line runs along the edge the tabs hang from.
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
        QRect line = rect();
        if (shape() == RoundedSouth || shape() == TriangularSouth)
            line.setBottom(line.top() + overlap - 1);
        else
            line.setTop(line.bottom() - overlap + 1);
        base.rect = line;
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab tab;
        initStyleOption(&tab, i);
        tab.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        tab.selectedPosition = QStyleOptionTab::NotAdjacent;
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    }
}

Notebook::Notebook(QWidget* parent) : QStackedWidget(parent) {}

void Notebook::SetPageIndex(int index) {
    if (index < 0 || index >= count() || index == currentIndex()) return;
    setCurrentIndex(index);
}

} // namespace unitora::ui
