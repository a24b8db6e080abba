#include "ui/page_widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QToolTip>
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

QFont RegularFont(const QStringList& families, int pixels) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    return font;
}

Panel::Panel(QWidget* parent) : QWidget(parent) {}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit Resized();
}

void Panel::paintEvent(QPaintEvent* event) {
    const QRect bevel = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    if (!bevel.isValid()) return;
    // The bevel is two lines of one pixel. A keystroke repaints only the
    // boxes well inside them, and needs no painter here at all.
    const QRect inside = bevel.adjusted(2, 2, -2, -2);
    if (inside.contains(event->region().boundingRect())) return;
    QPainter painter(this);
    qDrawShadeRect(&painter, bevel, palette(), true, 1, 0);
}

namespace {

// Rows 16 pixels high, as the lists were designed; a larger font still
// gets its own height. A row is as wide as the list, never wider, so the
// list never scrolls sideways: a name too wide for it is cut in the middle
// with "…", keeping the start and the end that tell units apart
// ("centi…/hour", "centi…r/sec" at the design size), and its tooltip shows it whole.
class UnitRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(UnitList::ItemHeight, option.fontMetrics.height()));
        size.setWidth(0);
        return size;
    }

    // The text as the row shows it: whole, or cut to the width the style
    // gives it.
    QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem item = option;
        QStyledItemDelegate::initStyleOption(&item, index);
        return Fitted(item);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString whole = index.data(Qt::DisplayRole).toString();
        if (ShownText(option, index) == whole) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(event->globalPos(), whole, view, option.rect);
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = Fitted(*option);
    }

private:
    // The width of `text` laid out on one line, as the style measures it.
    static qreal NaturalWidth(const QString& text, const QFont& font) {
        QTextLayout layout(text, font);
        QTextOption oneLine;
        oneLine.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(oneLine);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        return line.naturalTextWidth();
    }

    // QCommonStyle lays the text out on one line in its rectangle less the
    // focus frame's margins, and cuts it when it is wider than that; cut
    // here first, in the middle, it needs no cutting there.
    static QString Fitted(const QStyleOptionViewItem& item) {
        const QWidget* view = item.widget;
        const QStyle* style = view != nullptr ? view->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        int width = textRect.width() - 2 * margin;
        if (NaturalWidth(item.text, item.font) <= width) return item.text;
        const QFontMetrics metrics(item.font);
        QString cut = metrics.elidedText(item.text, Qt::ElideMiddle, width);
        while (width > 0 && NaturalWidth(cut, item.font) > width)
            cut = metrics.elidedText(item.text, Qt::ElideMiddle, --width);
        return cut;
    }
};

} // namespace

UnitList::UnitList(QWidget* parent) : QListWidget(parent) {
    setItemDelegate(new UnitRows(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideMiddle);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &UnitList::OnSelectionChanged);
}

QString UnitList::ShownName(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = model()->index(row, 0);
    option.rect = visualRect(index);
    return static_cast<const UnitRows*>(itemDelegate())->ShownText(option, index);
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

void UnitList::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt tells a screen reader of the current row first and of the list
    // after it, and the reader then names the list alone: a listener
    // entering the list would not hear which unit is chosen. The chosen
    // unit's row is named once more, after the list (queued: Qt names the
    // list after this handler).
    if (!QAccessible::isActive()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            const int selected = SelectedIndex();
            if (!hasFocus() || selected < 0 || currentIndex().row() != selected) return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(selected);
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

QItemSelectionModel::SelectionFlags UnitList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    const auto command = QListWidget::selectionCommand(index, event);
    // A Ctrl+click or Ctrl+Space in a single-selection view would deselect.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        if (!index.isValid()) return QItemSelectionModel::NoUpdate;
        return QItemSelectionModel::ClearAndSelect;
    }
    if ((command & QItemSelectionModel::Clear) && !index.isValid()) return QItemSelectionModel::NoUpdate;
    return command;
}

void UnitList::mousePressEvent(QMouseEvent* event) {
    const int before = SelectedIndex();
    QListWidget::mousePressEvent(event);
    pressedOnSelected_ = event->button() == Qt::LeftButton && before >= 0 && SelectedIndex() == before &&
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

void UnitList::keyboardSearch(const QString& search) {
    // Without a selection the focus frame sits on the first row, and a search
    // would start after it: "k" would find "kiloparsec" before "kilometer".
    // The first key typed into such a list searches from the top.
    const QModelIndex frame = currentIndex();
    if (SelectedIndex() < 0 && frame.isValid())
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    QListWidget::keyboardSearch(search);
    // Nothing found: the focus frame stays where it was.
    if (!currentIndex().isValid() && frame.isValid())
        selectionModel()->setCurrentIndex(frame, QItemSelectionModel::NoUpdate);
}

void UnitList::keyPressEvent(QKeyEvent* event) {
    // Down in a list without a selection selects the row of the focus frame
    // (the first row when the list was just entered) rather than the next.
    if (SelectedIndex() < 0 && event->key() == Qt::Key_Down && !(event->modifiers() & ~Qt::KeypadModifier) &&
        count() > 0) {
        const QModelIndex row = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
        scrollTo(row);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
    // A list without a selection gets its focus frame on the first row when
    // it is entered; Home, an arrow key or Space there must select that row,
    // as in any list box, even though the focus frame did not move.
    if (SelectedIndex() >= 0 || !currentIndex().isValid() || event->modifiers() & Qt::ControlModifier) return;
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Space: selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect); break;
    default: break;
    }
}

void UnitList::OnSelectionChanged() {
    if (!selectingFromCode_) emit UserSelected();
}

} // namespace unitora::ui
