// Random user actions on the main window, seeded so a failure replays:
// typing accepted and refused keys, pasting random text, picking units by
// mouse and keyboard, switching tabs, Cut/Copy/Paste, Reset answered both
// ways, resizing. After every action:
//   - each page's output is the conversion of what the page shows, or, when
//     that conversion overflows, the output it had before the action;
//   - the Edit menu, opened as a user may open it between any two actions,
//     works on the focused edit box, or on none when no edit box has it.
// At the end a save and a fresh load reproduce every page exactly.
#include <QApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <random>
#include <string>

#include "conversion/convert.h"
#include "conversion/number_text.h"
#include "settings/settings.h"
#include "ui/tab_set.h"
#include "support/ui_test_support.h"

using namespace unitora;
using unitora::test::FakeServices;

namespace {

constexpr int kPages = unitora::CategoryCount;

struct ShownPage {
    QString in, out;
    int selIn = -1, selOut = -1;
    bool operator==(const ShownPage&) const = default;
};

ShownPage StateOf(const Tfrm_Converter& w, int n) {
    const auto p = test::PageOf(w, n);
    return {p.txt_In->text(), p.txt_Out->text(), p.lst_In->SelectedIndex(), p.lst_Out->SelectedIndex()};
}

// What the output box must show now, given what it showed before the action.
QString ExpectedOutput(int n, const ShownPage& now, const QString& before) {
    const ConvertOutcome converted =
        ConvertText({n, now.selIn, now.selOut}, now.in.toStdString(), DecimalMark{});
    return converted.ec == Overflow ? before : QString::fromStdString(converted.text);
}

class Monkey {
public:
    Monkey(Tfrm_Converter& window, FakeServices& services, std::uint32_t seed)
        : w_(window), services_(services), random_(seed) {}

    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    QString RandomText() {
        static const QString pieces[] = {
            QStringLiteral("1"),          QStringLiteral("2.5"),    QStringLiteral("e"),
            QStringLiteral("E4932"),      QStringLiteral("-"),      QStringLiteral("+"),
            QStringLiteral(" "),          QStringLiteral("."),      QStringLiteral("abc"),
            QStringLiteral("9999999999"), QStringLiteral("e-4940"), QStringLiteral("1e5000"),
            QStringLiteral(","),          QStringLiteral("é"),      QStringLiteral("0x"),
            QStringLiteral("\t"),         QStringLiteral("e4933"),  QStringLiteral("123456789")};
        QString text;
        for (int i = Pick(4); i >= 0; --i) text += pieces[Pick(static_cast<int>(std::size(pieces)))];
        return text;
    }

    test::PageControls CurrentPage() {
        const int tab = std::max(0, w_.TabSet1->TabIndex());
        return test::PageOf(w_, tab);
    }

    void Step() {
        const auto page = CurrentPage();
        switch (Pick(12)) {
        case 0:
        case 1: { // typing, accepted and refused characters alike
            static const char keys[] = "0123456789.+-eE ,xhgzA";
            page.txt_In->setFocus();
            QTest::keyClick(page.txt_In, keys[Pick(static_cast<int>(sizeof keys - 1))]);
            break;
        }
        case 2:
            page.txt_In->setFocus();
            QTest::keyClick(page.txt_In, Qt::Key_Backspace);
            break;
        case 3: { // paste random text through the Edit menu's shortcut
            services_.clipboard = RandomText();
            QLineEdit* box = Pick(2) ? page.txt_In : page.txt_Out;
            box->setFocus();
            if (Pick(2)) box->selectAll();
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 4: { // cut or copy
            QLineEdit* box = Pick(2) ? page.txt_In : page.txt_Out;
            box->setFocus();
            if (Pick(2)) box->selectAll();
            QTest::keyClick(box, Pick(2) ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
            break;
        }
        case 5:
        case 6: { // a unit by mouse
            auto* list = Pick(2) ? page.lst_In : page.lst_Out;
            unitora::test::ClickRow(list, Pick(list->count()));
            break;
        }
        case 7: { // a unit by keyboard
            auto* list = Pick(2) ? page.lst_In : page.lst_Out;
            list->setFocus();
            static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End,
                                           Qt::Key_PageDown};
            QTest::keyClick(list, keys[Pick(static_cast<int>(std::size(keys)))]);
            break;
        }
        case 8: { // another tab, by mouse
            auto* bar = w_.findChild<QTabBar*>();
            if (bar) QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(Pick(bar->count())).center());
            break;
        }
        case 9: w_.TabSet1->SetTabIndex(Pick(kPages)); break;
        case 10: // Reset, answered either way
            services_.answer =
                Pick(3) == 0 ? ui::Answer::Yes : (Pick(2) ? ui::Answer::No : ui::Answer::Closed);
            w_.Reset1Click();
            break;
        case 11: w_.resize(200 + Pick(700), 150 + Pick(500)); break;
        }
    }

    void Check(int step, const std::array<ShownPage, kPages>& before) {
        for (int n = 0; n < kPages; ++n) {
            const ShownPage now = StateOf(w_, n);
            const QString expected = ExpectedOutput(n, now, before[static_cast<std::size_t>(n)].out);
            QVERIFY2(now.out == expected,
                     qPrintable(QStringLiteral("step %1 page %2: input '%3' %4->%5 shows '%6', expected '%7'")
                                    .arg(step)
                                    .arg(n)
                                    .arg(now.in)
                                    .arg(now.selIn)
                                    .arg(now.selOut)
                                    .arg(now.out, expected)));
        }
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        w_.Edit1Click();
        const bool selection = focused != nullptr && !focused->selectedText().isEmpty();
        const bool editable = focused != nullptr && !focused->isReadOnly();
        QCOMPARE(w_.Copy1->isEnabled(), selection);
        QCOMPARE(w_.Cut1->isEnabled(), selection && editable);
        QCOMPARE(w_.Paste1->isEnabled(), editable && services_.clipboard.has_value());
    }

private:
    Tfrm_Converter& w_;
    FakeServices& services_;
    std::mt19937 random_;
};

} // namespace

class MonkeyTest : public QObject {
    Q_OBJECT
private slots:
    void randomActionsKeepTheInvariants_data();
    void randomActionsKeepTheInvariants();
};

void MonkeyTest::randomActionsKeepTheInvariants_data() {
    QTest::addColumn<std::uint32_t>("seed");
    // UNITORA_MONKEY_SEED replays one run; otherwise three fixed seeds.
    if (qEnvironmentVariableIsSet("UNITORA_MONKEY_SEED")) {
        const auto seed = static_cast<std::uint32_t>(qEnvironmentVariableIntValue("UNITORA_MONKEY_SEED"));
        QTest::newRow("from the environment") << seed;
        return;
    }
    for (std::uint32_t seed : {20261214u, 7u, 1996u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void MonkeyTest::randomActionsKeepTheInvariants() {
    QFETCH(std::uint32_t, seed);
    FakeServices services;
    auto window = unitora::test::ShownWindow();
    QVERIFY(window);
    Monkey monkey(*window, services, seed);
    QElapsedTimer clock;
    clock.start();
    int steps = 0;
    for (; steps < 5000 && clock.elapsed() < 20000; ++steps) {
        std::array<ShownPage, kPages> before;
        for (int n = 0; n < kPages; ++n) before[static_cast<std::size_t>(n)] = StateOf(*window, n);
        monkey.Step();
        monkey.Check(steps, before);
        if (QTest::currentTestFailed()) {
            qWarning("seed %u failed at step %d", seed, steps);
            return;
        }
    }
    qInfo("%d random actions, seed %u, %d error boxes", steps, seed,
          static_cast<int>(services.errors.size()));
    for (const QString& e : services.errors) QCOMPARE(e, QStringLiteral("Floating point overflow."));

    // Save, load into a fresh window, and every page comes back as it was.
    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.filePath(QStringLiteral("UNITORA.INI")).toStdString());
    QVERIFY(SaveSettings(window->State(), file, "Unitora").Ok());
    auto fresh = unitora::test::ShownWindow();
    QVERIFY(fresh);
    const LoadedSettings stored = LoadSettings(file, "Unitora", fresh->State());
    const std::optional<std::string> applied = fresh->ApplyState(stored.state);
    const std::optional<std::string> error = stored.error ? stored.error : applied;
    QCOMPARE(fresh->TabSet1->TabIndex(), window->TabSet1->TabIndex());
    for (int n = 0; n < kPages; ++n) {
        ShownPage saved = StateOf(*window, n), loaded = StateOf(*fresh, n);
        // An input whose conversion overflows leaves the fresh output empty
        // (the error is reported once); every other page matches exactly.
        if (ConvertText({n, saved.selIn, saved.selOut}, saved.in.toStdString(), DecimalMark{}).ec ==
            Overflow) {
            QVERIFY(error.has_value());
            saved.out = loaded.out;
        }
        QVERIFY2(loaded == saved, qPrintable(QStringLiteral("page %1 differs after reload").arg(n)));
    }
}

QTEST_MAIN(MonkeyTest)
#include "monkey_test.moc"
