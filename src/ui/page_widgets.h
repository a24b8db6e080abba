#pragma once
// The panel, the unit list, the output box's face and the regular font of a
// category page.
#include <QFont>
#include <QListWidget>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace unitora::ui {

// A plain panel with a sunken bevel line drawn BorderWidth pixels inside its
// edge; its children are placed by hand, by whoever follows Resized().
class Panel : public QWidget {
    Q_OBJECT
public:
    static constexpr int BorderWidth = 10;
    explicit Panel(QWidget* parent = nullptr);

signals:
    // The panel has a new size: on screen for the first time, after the
    // window's resize, or when shown after a resize made while it was hidden.
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// A single-selection, unsorted list of unit names that never scrolls
// sideways. The selected index is the one selected row (-1 for none); the
// current row (the focus frame) plays no part. The user cannot clear the
// selection by clicking; code can.
class UnitList : public QListWidget {
    Q_OBJECT
public:
    static constexpr int ItemHeight = 16;
    explicit UnitList(QWidget* parent = nullptr);

    int SelectedIndex() const;
    // The unit name as row `row` shows it: whole, or cut with "…" where the
    // list is too narrow for it.
    QString ShownName(int row) const;
    // Type-ahead: a list without a selection searches from its first row.
    void keyboardSearch(const QString& search) override;
    // Selects `index`, or nothing when it is no row of the list. Emits
    // UserSelected() never; does nothing when the selection is already that.
    void SetSelectedIndex(int index);

signals:
    // The user selected a unit: changed the selection by mouse or keyboard,
    // or clicked the unit already selected.
    void UserSelected();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnSelectionChanged();

    bool selectingFromCode_ = false;
    bool scrollPending_ = false;
    bool pressedOnSelected_ = false;
};

// The face of a read-only output box, derived from the palette `from` in
// every colour group: the button face, as the panel behind the box, where it
// stands out from Base, the input boxes' face; else the window colour where
// that stands out; else Base tinted towards the text colour (palettes whose
// faces are all alike). Only Base is set in the result, so the box inherits
// every other role. Reapply it whenever the palette changes.
QPalette ReadOnlyFace(const QPalette& from);

// The first of `families` found, `pixels` high, of regular weight. The weight
// is set outright: an attribute left unset would be taken from the bold font
// of the widget that shows it.
QFont RegularFont(const QStringList& families, int pixels);

} // namespace unitora::ui
