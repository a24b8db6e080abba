#pragma once
// The About box: created once at start-up, hidden, shown modally by the About
// command and hidden again by its OK button. It is never re-created, so the
// place where the user left it survives between showings. What only showing
// needs (fonts, label sizes, picture, glyph) is settled at the first showing,
// so the box costs start-up almost nothing.
#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;

class Tfrm_About : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_About(QWidget* parent = nullptr);

    // Puts `unitCount` into Label9 and runs the box modally. The count comes
    // from the unit tables (unitora::TotalUnitCount()).
    void ShowModal(int unitCount);

    void setVisible(bool visible) override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QPushButton* OKButton = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;

public slots:
    void OKButtonClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The design's colours on a light desktop palette, the desktop's on a
    // dark one; again whenever the desktop's palette changes.
    void FollowPalette();
    void PrepareFirstShowing();
    void PlaceForShowing();

    bool prepared_ = false;
    bool shownBefore_ = false;
    QPoint lastPlace_;
};
