#include "ui/category_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "ui/conv_layout.h"
#include "conversion/convert.h"
#include "conversion/spoken_unit.h"
#include "ui/page_widgets.h"
#include "catalogue/unit_tables.h"

namespace unitora::ui {
namespace {

// A heavy right-pointing arrow.
const QString ArrowGlyph = QStringLiteral("\u2794");

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CategoryPage::CategoryPage(int category, QWidget* sheet, const QPalette& palette)
    : QObject(sheet), category_(category) {
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    const QString number = QString::number(category);
    const QString name = Title();

    pan = new Panel(sheet);
    pan->setObjectName(QStringLiteral("pan_") + number);
    fill->addWidget(pan);

    lab = new QLabel(ArrowGlyph, pan);
    lab->setObjectName(QStringLiteral("lab_") + number);
    lab->setFont(RegularFont({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}, 24));
    // The box of the original arrow glyph, 26 pixels square, with our glyph
    // centred in it, so the arrow sits where it always sat.
    lab->setGeometry(184, EditTop, 26, 26);
    lab->setAlignment(Qt::AlignCenter);
    lab->setAccessibleName(QStringLiteral("to"));

    txt_In = new QLineEdit(pan);
    txt_In->setObjectName(QStringLiteral("txt_In") + number);
    txt_In->setGeometry(EditLeft, EditTop, 145, EditHeight);
    // The classic limit of a one-line edit box: a longer paste is cut here as
    // typing stops here. Without it a pasted megabyte would be laid out again
    // at every caret blink, and no stored value keeps more than 1023
    // characters anyway.
    txt_In->setMaxLength(InputMaxLength);
    // Every character goes through the key filter as a key event.
    txt_In->setAttribute(Qt::WA_InputMethodEnabled, false);
    txt_In->setAccessibleName(name + QStringLiteral(" value"));

    lst_In = new UnitList(pan);
    lst_In->setObjectName(QStringLiteral("lst_In") + number);
    lst_In->setGeometry(64, ListTop, 105, 185);
    lst_In->setAccessibleName(name + QStringLiteral(" input unit"));

    txt_Out = new QLineEdit(pan);
    txt_Out->setObjectName(QStringLiteral("txt_Out") + number);
    txt_Out->setGeometry(224, EditTop, 145, EditHeight);
    txt_Out->setMaxLength(INT_MAX);
    txt_Out->setReadOnly(true);
    FollowPalette(palette);
    txt_Out->setAccessibleName(name + QStringLiteral(" result"));

    lst_Out = new UnitList(pan);
    lst_Out->setObjectName(QStringLiteral("lst_Out") + number);
    lst_Out->setGeometry(264, ListTop, 105, 185);
    lst_Out->setAccessibleName(name + QStringLiteral(" output unit"));

    QWidget::setTabOrder(txt_In, lst_In);
    QWidget::setTabOrder(lst_In, txt_Out);
    QWidget::setTabOrder(txt_Out, lst_Out);

    connect(pan, &Panel::Resized, this, &CategoryPage::On_Resize);
    // textChanged follows every change of the text, typed or set by code;
    // the lists report only the user's own selections.
    connect(txt_In, &QLineEdit::textChanged, this, &CategoryPage::Changed);
    connect(lst_In, &UnitList::UserSelected, this, &CategoryPage::Changed);
    connect(lst_Out, &UnitList::UserSelected, this, &CategoryPage::Changed);
}

QString CategoryPage::Title() const { return Utf8(CategoryName(category_)); }

void CategoryPage::FillUnits() {
    lst_In->clear();
    lst_Out->clear();
    for (const auto& unit : UnitTable(category_)) {
        lst_In->addItem(Utf8(unit.Name));
        lst_Out->addItem(Utf8(unit.Name));
    }
    txt_In->setText(QString());
    txt_Out->setText(QString());
}

std::optional<std::string> CategoryPage::Convert(DecimalMark mark) {
    const ConvertOutcome result = ConvertText({category_, lst_In->SelectedIndex(), lst_Out->SelectedIndex()},
                                              txt_In->text().toStdString(), mark);
    // The output box keeps the text it had.
    if (result.ec == Overflow) return std::string(OverflowMessage);
    txt_Out->setText(QString::fromStdString(result.text));
    return std::nullopt;
}

QString CategoryPage::SpokenResult() const {
    const QString shown = txt_Out->text();
    const int unit = lst_Out->SelectedIndex();
    if (shown.isEmpty() || unit < 0 || shown == Utf8(InvalidNumberText)) return shown;
    return shown + QLatin1Char(' ') +
           Utf8(SpokenUnitName(category_, unit, shown == QLatin1String("1") || shown == QLatin1String("-1")));
}

bool CategoryPage::HasKeyboard() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && pan->isAncestorOf(focus);
}

void CategoryPage::On_Resize() {
    const PageLayout p = ComputePageLayout(pan->width(), pan->height(), txt_In->x(), lab->width());
    const int editHeight = txt_In->height();
    txt_In->resize(p.InWidth, editHeight);
    txt_Out->setGeometry(p.OutLeft, txt_Out->y(), p.InWidth, editHeight);
    lab->move(p.ArrowLeft, lab->y());
    // A list of height zero or less simply vanishes.
    const int listHeight = std::max(p.ListHeight, 0);
    lst_In->setGeometry(p.InListLeft, lst_In->y(), p.ListWidth, listHeight);
    lst_Out->setGeometry(p.OutListLeft, lst_Out->y(), p.ListWidth, listHeight);
}

PageState CategoryPage::State() const {
    return {lst_In->SelectedIndex(), lst_Out->SelectedIndex(), txt_In->text().toStdString()};
}

bool CategoryPage::Apply(const PageState& stored, TextAs as) {
    // The text's change is the caller's to convert, not the change handler's.
    const QSignalBlocker quiet(this);
    lst_In->SetSelectedIndex(stored.in);
    lst_Out->SetSelectedIndex(stored.out);
    const QString text = QString::fromStdString(stored.text);
    const QString before = txt_In->text();
    // The same text is left alone, with its caret, selection and undo steps.
    if (text != before && as == TextAs::Edit) {
        // As a paste over the whole text: one undo step brings back the old.
        txt_In->selectAll();
        txt_In->insert(text);
    } else if (text != before) {
        txt_In->setText(text);
    }
    return txt_In->text() != before;
}

void CategoryPage::FocusValue() { txt_In->setFocus(Qt::OtherFocusReason); }

void CategoryPage::ReadyToType() {
    FocusValue();
    txt_In->selectAll();
}

void CategoryPage::FollowPalette(const QPalette& palette) { txt_Out->setPalette(ReadOnlyFace(palette)); }

std::array<QWidget*, 4> CategoryPage::WatchedControls() const { return {txt_In, txt_Out, lst_In, lst_Out}; }

QLineEdit* CategoryPage::EditOf(const QObject* object) const {
    if (object == txt_In) return txt_In;
    if (object == txt_Out) return txt_Out;
    return nullptr;
}

} // namespace unitora::ui
