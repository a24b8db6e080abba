#pragma once
// The tab strip and the notebook of category pages.
#include <QStackedWidget>
#include <QTabBar>

namespace unitora::ui {

// A tab strip whose current index may also be -1: no tab marked. A new index
// is reported through Change() before it takes effect, whether the user
// clicked a tab or code set it; setting the current index again does nothing.
class TabSet : public QTabBar {
    Q_OBJECT
public:
    explicit TabSet(QWidget* parent = nullptr);

    int TabIndex() const { return index_; }
    // Accepts -1 to count() - 1; any other index is refused: false, and
    // nothing changes (the caller reports "Tab index out of bounds").
    bool SetTabIndex(int index);

signals:
    // `newTab` is about to become current (TabIndex() still gives the old one).
    void Change(int newTab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ChangeTo(int index);
    void OnCurrentChanged(int index);

    int index_ = -1;
    bool settingFromCode_ = false;
};

// The stack of pages. Showing a page index that is invalid or already shown
// does nothing.
class Notebook : public QStackedWidget {
    Q_OBJECT
public:
    explicit Notebook(QWidget* parent = nullptr);

    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int index);
};

} // namespace unitora::ui
