#include "page_widgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>
#include <qdrawutil.h>

namespace unitora::ui {

namespace {

// Two faces whose HSL lightness differs by less than this look alike. The
// light Fusion palette's button face and Base differ by 16.
constexpr int DistinctLightness = 12;
// The share of the text colour in the tint of the last resort.
constexpr double TintShare = 0.12;

bool StandsOut(const QColor& face, const QColor& base) {
    return std::abs(face.lightness() - base.lightness()) >= DistinctLightness;
}

QColor Tint(const QColor& base, const QColor& text) {
    const auto mix = [](double b, double t) { return b + (t - b) * TintShare; };
    return QColor::fromRgbF(static_cast<float>(mix(base.redF(), text.redF())),
                            static_cast<float>(mix(base.greenF(), text.greenF())),
                            static_cast<float>(mix(base.blueF(), text.blueF())));
}

} // namespace

QPalette ReadOnlyFace(const QPalette& from) {
    QPalette face;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor base = from.color(group, QPalette::Base);
        const QColor button = from.color(group, QPalette::Button);
        const QColor window = from.color(group, QPalette::Window);
        const QColor colour = StandsOut(button, base)   ? button
                              : StandsOut(window, base) ? window
                                                        : Tint(base, from.color(group, QPalette::Text));
        face.setColor(group, QPalette::Base, colour);
    }
    return face;
}

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect bevel = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    if (bevel.isValid()) qDrawShadeRect(&painter, bevel, palette(), true, 1, 0);
}

namespace {

// Rows 16 pixels high, as the lists were designed; a larger font still
// gets its own height.
class UnitRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(UnitList::ItemHeight, option.fontMetrics.height()));
        return size;
    }
};

} // namespace

UnitList::UnitList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new UnitRows(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UnitList::OnSelectionChanged);
}

int UnitList::SelectedIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void UnitList::SetSelectedIndex(int index) {
    if (index < 0 || index >= count()) index = -1;
    if (index == SelectedIndex()) return;
    selectingFromCode_ = true;
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    if (index < 0) clearSelection();
    selectingFromCode_ = false;
    if (index >= 0) {
        // A list scrolls to a selection made from code; a hidden one does so
        // when it is shown, once it knows its size.
        if (isVisible())
            scrollToItem(item(index));
        else
            scrollPending_ = true;
    }
}

void UnitList::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    if (scrollPending_) {
        scrollPending_ = false;
        if (const int index = SelectedIndex(); index >= 0) scrollToItem(item(index));
    }
}

QItemSelectionModel::SelectionFlags UnitList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // A Ctrl+click or Ctrl+Space in a single-selection view would deselect.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect;
    }
    if ((command & QItemSelectionModel::Clear) && !index.isValid())
        return QItemSelectionModel::NoUpdate;
    return command;
}

void UnitList::mousePressEvent(QMouseEvent* event) {
    const int before = SelectedIndex();
    QListWidget::mousePressEvent(event);
    pressedOnSelected_ = event->button() == Qt::LeftButton && before >= 0 &&
                         SelectedIndex() == before &&
                         indexAt(event->position().toPoint()).row() == before;
}

void UnitList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    // A click on the unit already selected selects it again: it converts
    // like any other click (a changed selection reported itself already).
    const bool again = pressedOnSelected_ && event->button() == Qt::LeftButton &&
                       indexAt(event->position().toPoint()).row() == SelectedIndex();
    pressedOnSelected_ = false;
    if (again) emit UserSelected();
}

void UnitList::keyPressEvent(QKeyEvent* event) {
    QListWidget::keyPressEvent(event);
    // A list without a selection gets its focus frame on the first row when
    // it is entered; Home, an arrow key or Space there must select that row,
    // as in any list box, even though the focus frame did not move.
    if (SelectedIndex() >= 0 || !currentIndex().isValid() || event->modifiers() & Qt::ControlModifier)
        return;
    switch (event->key()) {
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Space:
        selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
        break;
    default:
        break;
    }
}

void UnitList::OnSelectionChanged() {
    if (!selectingFromCode_) emit UserSelected();
}

} // namespace unitora::ui
