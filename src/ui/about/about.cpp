#include "ui/about/about.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

#ifdef UNITORA_HAVE_XCB
#include <QGuiApplication>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

#include "ui/about/ok_glyph.h"
#include "version.h"

namespace {

// Fonts with the metrics of the faces the box was laid out for. The families
// after the first are fallbacks for systems without the Liberation fonts.
QFont NameFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman"), QStringLiteral("serif")});
    font.setPixelSize(29);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

QFont SmallFont(bool bold = false) {
    QFont font;
    font.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

QFont FormFont() {
    QFont font = SmallFont();
    font.setPixelSize(13);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// The box was designed as black text on the classic grey face, on which the
// white copy under the name shows as a highlight; on a light desktop palette
// it keeps those colours. Bevels and the button's edges are shaded from the
// face.
QPalette DesignedPalette() {
    QPalette palette(QColor(0xC0, 0xC0, 0xC0));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    return palette;
}

// A label at a fixed place that takes the size its text needs, as the small
// labels along the bottom of the box do. It is sized when the box is first
// shown (Tfrm_About::PrepareFirstShowing).
QLabel* AutoSizedLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

// A push button whose glyph sits 2 pixels from its left edge and whose
// caption is centred in the room to the right of the glyph, as the classic
// OK button is drawn, rather than Qt's centring of glyph and caption together.
class GlyphButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        const QIcon glyph = option.icon;
        option.text.clear();
        option.icon = QIcon();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

        const QSize glyphSize = iconSize();
        const int shift = isDown() ? 1 : 0;
        QRect glyphRect(QPoint(2 + shift, (height() - glyphSize.height()) / 2 + shift), glyphSize);
        glyph.paint(&painter, glyphRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);

        QRect captionRect = rect();
        captionRect.setLeft(glyphRect.right() + 1);
        captionRect.translate(shift, shift);
        style()->drawItemText(&painter, captionRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), caption, QPalette::ButtonText);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(4, 4, -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
};

// The box has a caption but no title-bar buttons and no window menu: only OK
// closes it. Qt tells an X window manager which functions are missing (no
// close, no minimise, no maximise) but leaves the decorations to the
// manager's defaults, which may include the window menu; the Motif hints are
// written in full here, before the window is mapped. (Some managers, such as
// Openbox, keep their buttons whatever the hints say.)
void StateNoTitleBarButtons([[maybe_unused]] QWidget* box) {
#ifdef UNITORA_HAVE_XCB
    // Other platforms (offscreen among them) may offer the interface too.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* connection = x11->connection();
    if (!connection) return;
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom) return;
    enum : uint32_t { FunctionsGiven = 1, DecorationsGiven = 2 };
    enum : uint32_t { MoveFunction = 4 };
    enum : uint32_t { BorderDecoration = 2, TitleDecoration = 8 };
    const uint32_t hints[5] = {FunctionsGiven | DecorationsGiven, MoveFunction,
                               BorderDecoration | TitleDecoration, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(box->winId()),
                        atom->atom, atom->atom, 32, 5, hints);
    std::free(atom);
#endif
}

} // namespace

QIcon OkGlyph() {
    QIcon glyph;
    glyph.addFile(QStringLiteral(":/unitora/icons/ok.png"), OkGlyphSize);
    glyph.addFile(QStringLiteral(":/unitora/icons/ok@2x.png"), OkGlyphSize * 2);
    return glyph;
}

Tfrm_About::Tfrm_About(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // Built hidden at start-up, before the main window first shows: only what
    // costs nearly nothing happens here. Fonts, sizes to fit the texts, the
    // picture and the button's glyph wait for the first showing.
    setObjectName(QStringLiteral("frm_About"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(474, 226);
    setSizeGripEnabled(false);

    // Creation order is painting order: the white copy of the name goes
    // first so that the dark one, one pixel up and left, covers all of it
    // but the lower right edges of the letters.
    Label2 = AutoSizedLabel(this, "Label2", QStringLiteral(UNITORA_NAME), 253, 9);
    Label1 = AutoSizedLabel(this, "Label1", QStringLiteral(UNITORA_NAME), 252, 8);

    Label3 = new QLabel(QStringLiteral("Version " UNITORA_VERSION " - March 1, 1996"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label3->setGeometry(248, 48, 217, 17);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(248, 93, 217, 2);

    Label6 = new QLabel(this);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label6->setGeometry(248, 128, 217, 17);
    Label6->setText(QStringLiteral("Built with C++20 and Qt 6"));

    Label8 = AutoSizedLabel(this, "Label8", QStringLiteral("Total Units Supported: "), 8, 200);
    Label9 = AutoSizedLabel(this, "Label9", QStringLiteral("0"), 120, 200);
    Label10 = AutoSizedLabel(this, "Label10", QStringLiteral("Version Platform:"), 344, 200);
    Label11 = AutoSizedLabel(this, "Label11", QStringLiteral("32-bit"), 430, 200);
    // A screen reader reads a box's labels of three words or more as it
    // opens: each caption is read with its value.
    Label10->setAccessibleName(Label10->text() + QLatin1Char(' ') + Label11->text());

    OKButton = new GlyphButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(191, 194, 90, 27);
    OKButton->setDefault(true);
    OKButton->setAutoDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &Tfrm_About::OKButtonClick);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(8, 8, 227, 177);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->move(1, 1);

    // The button leads the tab order and has the focus whenever the box opens.
    setTabOrder(OKButton, Panel1);
    OKButton->setFocus();
    FollowPalette();
    qApp->installEventFilter(this);
}

void Tfrm_About::FollowPalette() {
    // On a dark desktop palette the design's black text would be lost on a
    // dark face, and a light grey box would glare among dark windows: the box
    // takes the desktop's colours, as the converter and the help do, and the
    // copy under the name becomes a shadow instead of a highlight.
    const QPalette desktop = QApplication::palette();
    const bool dark =
        desktop.color(QPalette::Window).lightness() < desktop.color(QPalette::WindowText).lightness();
    setPalette(dark ? desktop : DesignedPalette());
    SetTextColour(Label2, dark ? desktop.color(QPalette::Shadow) : QColor(Qt::white));
}

bool Tfrm_About::eventFilter(QObject* watched, QEvent* event) {
    // A new desktop palette is told to the application; a window with a
    // palette of its own hears nothing of it.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) FollowPalette();
    return QDialog::eventFilter(watched, event);
}

void Tfrm_About::PrepareFirstShowing() {
    setFont(FormFont());
    for (QLabel* name : {Label2, Label1}) name->setFont(NameFont());
    for (QLabel* label : {Label3, Label6, Label8, Label10}) label->setFont(SmallFont());
    for (QLabel* label : {Label9, Label11}) label->setFont(SmallFont(true));
    OKButton->setFont(SmallFont(true));

    // The glyph and the picture come from the program's own resources, each
    // also drawn at twice its size for screens scaled by two; the icon
    // theme is never searched.
    OKButton->setIcon(OkGlyph());
    OKButton->setIconSize(OkGlyphSize);

    const bool doubled = devicePixelRatioF() > 1.0;
    QPixmap picture(doubled ? QStringLiteral(":/unitora/pictures/about@2x.png")
                            : QStringLiteral(":/unitora/pictures/about.png"));
    picture.setDevicePixelRatio(doubled ? 2.0 : 1.0);
    Image1->setPixmap(picture);
    Image1->adjustSize();
    prepared_ = true;
}

void Tfrm_About::setVisible(bool visible) {
    if (visible) {
        if (!prepared_) PrepareFirstShowing();
        for (QLabel* label : {Label2, Label1, Label8, Label9, Label10, Label11}) label->adjustSize();
        if (!isVisible()) StateNoTitleBarButtons(this);
    }
    QDialog::setVisible(visible);
}

void Tfrm_About::ShowModal(int unitCount) {
    Label9->setText(QString::number(unitCount));
    Label8->setAccessibleName(Label8->text() + Label9->text());
    PlaceForShowing();
    OKButton->setFocus();
    exec();
    // The window under the box takes the keyboard again. Window managers do
    // this themselves; without one the focus would fall to nobody.
    if (QWidget* owner = parentWidget(); owner && owner->window()->isVisible())
        owner->window()->activateWindow();
}

void Tfrm_About::OKButtonClick() { accept(); }

void Tfrm_About::PlaceForShowing() {
    if (!shownBefore_) {
        QScreen* screen = parentWidget() ? parentWidget()->screen() : nullptr;
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->geometry();
            move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
        }
        shownBefore_ = true;
    } else {
        move(lastPlace_);
    }
}

void Tfrm_About::keyPressEvent(QKeyEvent* event) {
    // The box has no Cancel button, so Escape has nothing to press; only OK
    // (Enter, Space or a click) closes it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tfrm_About::hideEvent(QHideEvent* event) {
    if (!event->spontaneous()) lastPlace_ = pos();
    QDialog::hideEvent(event);
}
