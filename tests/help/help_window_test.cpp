// The help layer: each Help command opens the one help window in the state
// it asks for, against the collection built from help/; a missing or broken
// collection shows the window's own message.
//
// Tests that need the help's folders to themselves run in a copy of this
// test placed in a fresh folder outside the build tree: there the program's
// own search looks beside the executable first and never into the build
// tree, so what such a test puts beside the copy (or takes away) is what the
// help finds.
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngineCore>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "ui/help/help.h"
#include "ui/help/help_place.h"
#include "catalogue/unit_tables.h"

using unitora::ui::HelpCommand;

namespace {

const QString Namespace = QStringLiteral("io.github.unitora.help");

QUrl Page(const QString& file) {
    return QUrl(QStringLiteral("qthelp://io.github.unitora.help/unitora/") + file);
}

template <typename T>
T* Part(const char* name) {
    QWidget* window = unitora::ui::HelpWindow();
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString PageText() {
    auto* page = Part<QTextBrowser>("helpPage");
    return page ? page->toPlainText() : QString();
}

QString Escaped(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// Set for a copy of this test: the folder of the collection built from help/.
constexpr char BuiltHelpVariable[] = "UNITORA_TEST_BUILT_HELP";

bool IsACopy() { return qEnvironmentVariableIsSet(BuiltHelpVariable); }

// The folder a copy's help is looked for in first: its own.
QString OwnFolder() { return QCoreApplication::applicationDirPath(); }

const char* const HelpFiles[] = {"unitora.qhc", "unitora.qch"};

// Puts the built collection and its pages (or takes them away) beside the
// copy, as an installation would.
bool PutHelp(const QString& builtFolder) {
    for (const char* file : HelpFiles)
        if (!QFile::copy(builtFolder + QLatin1Char('/') + QLatin1String(file),
                         QDir(OwnFolder()).filePath(QLatin1String(file))))
            return false;
    return true;
}

bool TakeHelpAway() {
    for (const char* file : HelpFiles)
        if (!QFile::remove(QDir(OwnFolder()).filePath(QLatin1String(file)))) return false;
    return true;
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void contentsOpensTheContentsPage();
    void partialKeyOpensTheIndexWithAnEmptyFocusedKeyword();
    void partOfAKeywordFindsItsPage();
    void helpOnHelpOpensThePageAboutTheHelpWindow();
    void oneWindowServesEveryCommand();
    void theWindowIsNotModalAndGoesWithItsOwner();
    void placeBesideTheConverter_data();
    void placeBesideTheConverter();
    void firstOpeningGoesBesideTheConverterLaterOnesKeepThePlace();
    void closingKeysCloseTheWindowAndTheConverterTakesTheKeys_data();
    void closingKeysCloseTheWindowAndTheConverterTakesTheKeys();
    void referencePageListsEveryUnitOfTheTables();
    void collectionWorksWhenMovedElsewhere();
    void aNewCollectionShowsItsOwnVersionOfThePageShown();
    void missingHelpFileShowsAMessage_data();
    void missingHelpFileShowsAMessage();
    void unreadableCollectionShowsAMessage_data();
    void unreadableCollectionShowsAMessage();
    void helpFileThatIsNoRegularFileIsNeverOpened_data();
    void helpFileThatIsNoRegularFileIsNeverOpened();
    void folderNamedAsTheCollectionIsPassedOver();
    void pagesKeepTheirPaperUnderADarkPalette();
    void aClickedLinkOpensItsPageInTheWindow();
    void linksOfEveryKindGoWhereTheyBelong_data();
    void linksOfEveryKindGoWhereTheyBelong();
    void oneClickOpensATopicOrAKeyword_data();
    void oneClickOpensATopicOrAKeyword();

private:
    // Runs the current test (and row) in a copy of this test; fails unless
    // the copy passes.
    void RunInACopy();

    QString builtCollection_;
};

// Records the URLs handed to the desktop's opener.
class DesktopOpener : public QObject {
    Q_OBJECT
public:
    DesktopOpener() {
        for (const char* scheme : {"http", "https", "file", "mailto", "qthelp"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~DesktopOpener() override {
        for (const char* scheme : {"http", "https", "file", "mailto", "qthelp"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }
};

namespace {

// Clicks the link whose text is `text` on the page shown.
bool ClickLink(QTextBrowser* page, const QString& text) {
    const QTextCursor found = page->document()->find(text);
    if (found.isNull()) return false;
    QTextCursor inside(page->document());
    inside.setPosition(found.selectionStart() + 1);
    page->ensureCursorVisible();
    page->setTextCursor(inside);
    page->ensureCursorVisible();
    const QPoint at = page->cursorRect(inside).center();
    if (page->anchorAt(at).isEmpty()) return false;
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace

void HelpWindowTest::initTestCase() {
    if (IsACopy()) {
        builtCollection_ = qEnvironmentVariable(BuiltHelpVariable) + QStringLiteral("/unitora.qhc");
        if (!unitora::ui::HelpCollectionFile().isEmpty())
            QSKIP("a help collection installed on this machine is found before any beside the test");
        return;
    }
    builtCollection_ = unitora::ui::HelpCollectionFile();
    QVERIFY2(!builtCollection_.isEmpty(), "the help collection was not built");
    QVERIFY(builtCollection_.endsWith(QStringLiteral("/help/unitora.qhc")));
}

void HelpWindowTest::cleanup() { delete unitora::ui::HelpWindow(); }

void HelpWindowTest::RunInACopy() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // In a bin folder of its own, so that the folders the program looks in
    // after its own (share/... beside bin) lie inside the fresh folder too.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = folder.filePath(QStringLiteral("bin/") + QFileInfo(self).fileName());
    QVERIFY(QFile::copy(self, copy));
    QString test = QLatin1String(QTest::currentTestFunction());
    if (QTest::currentDataTag()) test += QLatin1Char(':') + QLatin1String(QTest::currentDataTag());
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(BuiltHelpVariable), QFileInfo(builtCollection_).absolutePath());
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(copy, {test});
    QVERIFY2(run.waitForFinished(120000), "the copy of the test did not end");
    const QByteArray output = run.readAll();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
}

void HelpWindowTest::contentsOpensTheContentsPage() {
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QWidget* window = unitora::ui::HelpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    auto* tabs = Part<QTabWidget>("helpTabs");
    QVERIFY(tabs->isEnabled());
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("helpContentsTab"));
    QCOMPARE(Part<QTextBrowser>("helpPage")->source(), Page("index.html"));
    QVERIFY(PageText().contains(QStringLiteral("Unitora Help")));
    QVERIFY(PageText().contains(QStringLiteral("Categories and units")));
    auto* contents = Part<QHelpContentWidget>("helpContents");
    QTRY_VERIFY(contents->model()->rowCount() > 0);
    QTRY_VERIFY(contents->currentIndex().isValid());
}

void HelpWindowTest::partialKeyOpensTheIndexWithAnEmptyFocusedKeyword() {
    // A keyword left over from an earlier search must not survive the command.
    unitora::ui::OpenHelp(nullptr, HelpCommand::PartialKey);
    auto* keyword = Part<QLineEdit>("helpKeyword");
    QTest::keyClicks(keyword, "reset");
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);

    unitora::ui::OpenHelp(nullptr, HelpCommand::PartialKey);
    QWidget* window = unitora::ui::HelpWindow();
    QCOMPARE(Part<QTabWidget>("helpTabs")->currentWidget()->objectName(), QStringLiteral("helpIndexTab"));
    QVERIFY(keyword->text().isEmpty());
    QCOMPARE(window->focusWidget(), keyword);
    auto* index = Part<QHelpIndexWidget>("helpIndex");
    // Unfiltered: every keyword of the collection, the units among them.
    QTRY_VERIFY(index->model()->rowCount() > unitora::TotalUnitCount());
}

void HelpWindowTest::partOfAKeywordFindsItsPage() {
    unitora::ui::OpenHelp(nullptr, HelpCommand::PartialKey);
    auto* index = Part<QHelpIndexWidget>("helpIndex");
    QTRY_VERIFY(index->model()->rowCount() > 0);
    auto* keyword = Part<QLineEdit>("helpKeyword");
    QTest::keyClicks(keyword, "cels");
    const QAbstractItemModel* model = index->model();
    QVERIFY(model->rowCount() > 0);
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) shown << model->index(row, 0).data().toString();
    for (const QString& entry : shown)
        QVERIFY2(entry.contains(QStringLiteral("cels"), Qt::CaseInsensitive), qPrintable(entry));
    QVERIFY(shown.contains(QStringLiteral("Celsius")));

    QTest::keyClick(keyword, Qt::Key_Return);
    QTRY_COMPARE(Part<QTextBrowser>("helpPage")->source(), Page("units.html#temperature-0"));
}

void HelpWindowTest::helpOnHelpOpensThePageAboutTheHelpWindow() {
    unitora::ui::OpenHelp(nullptr, HelpCommand::HelpOnHelp);
    QCOMPARE(Part<QTextBrowser>("helpPage")->source(), Page("help-window.html"));
    QVERIFY(PageText().contains(QStringLiteral("Using the help window")));
    QVERIFY(PageText().contains(QStringLiteral("keyword index")));
}

void HelpWindowTest::oneWindowServesEveryCommand() {
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QPointer<QWidget> first = unitora::ui::HelpWindow();
    first->close();
    for (HelpCommand command : {HelpCommand::PartialKey, HelpCommand::HelpOnHelp, HelpCommand::Contents}) {
        unitora::ui::OpenHelp(nullptr, command);
        QCOMPARE(unitora::ui::HelpWindow(), first.data());
        QVERIFY(first->isVisible());
    }
    QCOMPARE(Part<QTextBrowser>("helpPage")->source(), Page("index.html"));
}

void HelpWindowTest::theWindowIsNotModalAndGoesWithItsOwner() {
    auto* converter = new QLineEdit;
    converter->show();
    unitora::ui::OpenHelp(converter, HelpCommand::Contents);
    QPointer<QWidget> window = unitora::ui::HelpWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The converter takes input while the help is open.
    QTest::keyClicks(converter, "12.5");
    QCOMPARE(converter->text(), QStringLiteral("12.5"));
    // A window of its own, so closing it can never end the program ...
    QVERIFY(window->isWindow());
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    // ... and it goes when the converter goes.
    delete converter;
    QVERIFY(window.isNull());
    QCOMPARE(unitora::ui::HelpWindow(), nullptr);
}

void HelpWindowTest::placeBesideTheConverter_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("converter");
    QTest::addColumn<QRect>("help");
    const QRect wide(0, 0, 1920, 1080);
    // clang-format off
    QTest::newRow("room on the right") << wide << QRect(100, 100, 400, 330) << QRect(500, 100, 780, 540);
    QTest::newRow("room on the left only") << wide << QRect(1400, 100, 400, 330) << QRect(620, 100, 780, 540);
    QTest::newRow("converter low on the screen") << wide << QRect(100, 900, 400, 150) << QRect(500, 540, 780, 540);
    QTest::newRow("narrowed to the room") << QRect(0, 0, 1024, 768) << QRect(0, 0, 391, 330)
                                           << QRect(391, 0, 633, 540);
    QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QRect(1920, 0, 391, 330)
                                   << QRect(2311, 0, 780, 540);
    // Short of the minimum on both sides: the minimum width at the edge of
    // the side with more room, over the converter by what it lacks only.
    QTest::newRow("no room: at the edge, over part of it") << QRect(0, 0, 800, 600) << QRect(200, 200, 400, 330)
                                                            << QRect(320, 60, 480, 540);
    QTest::newRow("no room, more on the left") << QRect(0, 0, 800, 600) << QRect(250, 0, 400, 330)
                                                << QRect(0, 0, 480, 540);
    QTest::newRow("centred on a small screen") << QRect(0, 0, 1024, 768) << QRect(312, 218, 399, 331)
                                                << QRect(544, 218, 480, 540);
    QTest::newRow("screen smaller than the window") << QRect(0, 0, 640, 480) << QRect(100, 100, 391, 330)
                                                     << QRect(160, 0, 480, 480);
    // clang-format on
}

void HelpWindowTest::placeBesideTheConverter() {
    QFETCH(QRect, screen);
    QFETCH(QRect, converter);
    QFETCH(QRect, help);
    QCOMPARE(unitora::ui::HelpWindowPlace(screen, converter, QSize(780, 540), 480), help);
}

void HelpWindowTest::firstOpeningGoesBesideTheConverterLaterOnesKeepThePlace() {
    // A small converter at the corner of the screen (800 by 600 offscreen),
    // where a window with no place of its own would open.
    QWidget converter;
    converter.resize(280, 240);
    converter.move(0, 0);
    converter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&converter));
    unitora::ui::OpenHelp(&converter, HelpCommand::Contents);
    QWidget* window = unitora::ui::HelpWindow();
    QVERIFY(window->isVisible());
    const QRect screen = converter.screen()->availableGeometry();
    QVERIFY2(screen.contains(window->frameGeometry()), qPrintable(QDebug::toString(window->frameGeometry())));
    QVERIFY2(!window->frameGeometry().intersects(converter.frameGeometry()),
             qPrintable(QDebug::toString(window->frameGeometry())));
    // Where the user puts it, it opens again.
    const QPoint moved = window->pos() + QPoint(-20, 15);
    window->move(moved);
    window->close();
    unitora::ui::OpenHelp(&converter, HelpCommand::PartialKey);
    QCOMPARE(window->pos(), moved);
}

void HelpWindowTest::closingKeysCloseTheWindowAndTheConverterTakesTheKeys_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("focus");
    const int contents = int(HelpCommand::Contents);
    const int index = int(HelpCommand::PartialKey);
    const int onHelp = int(HelpCommand::HelpOnHelp);
    const QKeySequence escape(Qt::Key_Escape);
    const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
    QTest::newRow("Escape in the contents") << escape << contents << "helpContents";
    QTest::newRow("Escape in the keyword") << escape << index << "helpKeyword";
    QTest::newRow("Escape in the page") << escape << onHelp << "helpPage";
    QTest::newRow("Ctrl+W in the contents") << ctrlW << contents << "helpContents";
    QTest::newRow("Ctrl+W in the keyword") << ctrlW << index << "helpKeyword";
    QTest::newRow("Ctrl+W in the page") << ctrlW << onHelp << "helpPage";
}

void HelpWindowTest::closingKeysCloseTheWindowAndTheConverterTakesTheKeys() {
    QFETCH(QKeySequence, key);
    QFETCH(int, command);
    QFETCH(QString, focus);
    QLineEdit converter;
    converter.show();
    QVERIFY(QTest::qWaitForWindowActive(&converter));
    unitora::ui::OpenHelp(&converter, HelpCommand(command));
    QWidget* window = unitora::ui::HelpWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QWidget* part = Part<QWidget>(focus.toLatin1().constData());
    QVERIFY(part);
    QCOMPARE(QApplication::focusWidget(), part);
    QTest::keySequence(window, key);
    QVERIFY(!window->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&converter));
    QTest::keyClicks(QApplication::focusWidget(), "42");
    QCOMPARE(converter.text(), QStringLiteral("42"));
}

void HelpWindowTest::referencePageListsEveryUnitOfTheTables() {
    QHelpEngineCore engine(builtCollection_);
    engine.setReadOnly(true);
    QVERIFY(engine.setupData());
    const QString page = QString::fromUtf8(engine.fileData(Page("units.html")));
    QVERIFY(!page.isEmpty());
    QVERIFY(
        page.contains(QStringLiteral("Unitora converts between %1 units").arg(unitora::TotalUnitCount())));
    for (int c = 0; c < unitora::CategoryCount; ++c) {
        const auto table = unitora::UnitTable(c);
        const QString anchor =
            QString::fromUtf8(unitora::CategoryName(c).data(), qsizetype(unitora::CategoryName(c).size()))
                .toLower();
        const QString heading =
            QStringLiteral("</a>%1 (%2 units)</h2>").arg(Escaped(unitora::CategoryName(c))).arg(table.size());
        QVERIFY2(page.contains(heading), qPrintable(heading));
        qsizetype at = page.indexOf(heading);
        for (std::size_t i = 0; i < table.size(); ++i) {
            // Each unit in its row, in table order, numbered by its list place.
            const QString row = QStringLiteral("<a name=\"%1-%2\"></a>%2</td><td>%3</td>")
                                    .arg(anchor)
                                    .arg(i)
                                    .arg(Escaped(table[i].Name));
            const qsizetype found = page.indexOf(row, at);
            QVERIFY2(found > at, qPrintable(row));
            at = found;
        }
        const QString nextRow = QStringLiteral("<a name=\"%1-%2\">").arg(anchor).arg(table.size());
        QVERIFY2(!page.contains(nextRow), qPrintable(nextRow));
    }
}

void HelpWindowTest::collectionWorksWhenMovedElsewhere() {
    if (!IsACopy()) return RunInACopy();
    // An installed copy lives far from the build tree: the collection must
    // find its pages beside itself.
    QVERIFY(PutHelp(QFileInfo(builtCollection_).absolutePath()));
    QCOMPARE(unitora::ui::HelpCollectionFile(), QDir(OwnFolder()).filePath(QStringLiteral("unitora.qhc")));
    {
        QHelpEngineCore engine(unitora::ui::HelpCollectionFile());
        engine.setReadOnly(true);
        QVERIFY(engine.setupData());
        QCOMPARE(QFileInfo(engine.documentationFileName(Namespace)).absolutePath(),
                 QFileInfo(OwnFolder()).absoluteFilePath());
    }
    unitora::ui::OpenHelp(nullptr, HelpCommand::HelpOnHelp);
    QVERIFY(PageText().contains(QStringLiteral("Using the help window")));
}

// A collection found before the one shown (a newer installation) is opened
// at the next command; the page it opens on is the one the window shows
// already, which the view would keep as it was.
void HelpWindowTest::aNewCollectionShowsItsOwnVersionOfThePageShown() {
    if (!IsACopy()) return RunInACopy();
    const QStringList searched = unitora::ui::HelpSearchPath();
    QVERIFY(searched.size() >= 2);
    const QString later = searched.at(1);
    QVERIFY(QDir().mkpath(later));
    const QString built = QFileInfo(builtCollection_).absolutePath();
    for (const char* file : HelpFiles)
        QVERIFY(QFile::copy(built + QLatin1Char('/') + QLatin1String(file),
                            QDir(later).filePath(QLatin1String(file))));
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QVERIFY2(PageText().contains(QStringLiteral("Unitora Help")), qPrintable(PageText()));
    QVERIFY(!PageText().contains(QStringLiteral("second edition")));

    QVERIFY(PutHelp(QStringLiteral(UNITORA_SECOND_EDITION_HELP)));
    QCOMPARE(unitora::ui::HelpCollectionFile(), QDir(OwnFolder()).filePath(QStringLiteral("unitora.qhc")));
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QVERIFY2(PageText().contains(QStringLiteral("The second edition of these pages.")),
             qPrintable(PageText()));
}

void HelpWindowTest::missingHelpFileShowsAMessage_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Contents") << int(HelpCommand::Contents);
    QTest::newRow("Search for Help On") << int(HelpCommand::PartialKey);
    QTest::newRow("How to Use Help") << int(HelpCommand::HelpOnHelp);
}

void HelpWindowTest::missingHelpFileShowsAMessage() {
    if (!IsACopy()) return RunInACopy();
    QFETCH(int, command);
    // The help worked before and its files went away since.
    const QString built = QFileInfo(builtCollection_).absolutePath();
    QVERIFY(PutHelp(built));
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QVERIFY(PageText().contains(QStringLiteral("Unitora Help")));
    QVERIFY(TakeHelpAway());
    QCOMPARE(unitora::ui::HelpCollectionFile(), QString());
    unitora::ui::OpenHelp(nullptr, HelpCommand(command));
    QWidget* window = unitora::ui::HelpWindow();
    QVERIFY(window && window->isVisible());
    const QString text = PageText();
    QVERIFY2(text.contains(QStringLiteral("Help is not available")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("UNITORA.HLP cannot be found")));
    QVERIFY(text.contains(OwnFolder()));
    QVERIFY(!Part<QTabWidget>("helpTabs")->isEnabled());

    // Once the help is back, the same window shows it.
    QVERIFY(PutHelp(built));
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QCOMPARE(unitora::ui::HelpWindow(), window);
    QVERIFY(PageText().contains(QStringLiteral("Unitora Help")));
    QVERIFY(Part<QTabWidget>("helpTabs")->isEnabled());
}

void HelpWindowTest::unreadableCollectionShowsAMessage_data() {
    QTest::addColumn<QByteArray>("collection");
    QTest::addColumn<bool>("withPages");
    QTest::newRow("not a collection at all") << QByteArray("this is no help collection\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("collection without its pages") << QByteArray() << false;
}

void HelpWindowTest::unreadableCollectionShowsAMessage() {
    if (!IsACopy()) return RunInACopy();
    QFETCH(QByteArray, collection);
    QFETCH(bool, withPages);
    const QDir folder(OwnFolder());
    const QString target = folder.filePath(QStringLiteral("unitora.qhc"));
    if (!withPages) {
        QVERIFY(QFile::copy(builtCollection_, target));
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(collection);
        file.close();
        const QString built = QFileInfo(builtCollection_).absolutePath();
        QVERIFY(QFile::copy(built + QStringLiteral("/unitora.qch"),
                            folder.filePath(QStringLiteral("unitora.qch"))));
    }
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    const QString text = PageText();
    QVERIFY2(text.contains(QStringLiteral("UNITORA.HLP cannot be read")), qPrintable(text));
    QVERIFY(text.contains(target));
    QVERIFY(!Part<QTabWidget>("helpTabs")->isEnabled());
}

namespace {

// Watches FIFOs for a reader. A reader that opens a FIFO waits there until a
// writer comes; the watch opens each FIFO for writing without waiting, which
// succeeds only while someone has it open for reading, records that, and
// lets the reader go on (to an empty file) so that a fault fails the test
// instead of hanging it.
class FifoReaderWatch {
public:
    explicit FifoReaderWatch(QStringList fifos) : fifos_(std::move(fifos)), thread_([this] { Run(); }) {}
    ~FifoReaderWatch() {
        stop_ = true;
        thread_.join();
    }
    FifoReaderWatch(const FifoReaderWatch&) = delete;
    FifoReaderWatch& operator=(const FifoReaderWatch&) = delete;
    bool ReaderSeen() const { return seen_; }

private:
    void Run() {
        while (!stop_) {
            for (const QString& fifo : fifos_) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    seen_ = true;
                    ::close(fd);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    const QStringList fifos_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    std::thread thread_;
};

} // namespace

void HelpWindowTest::helpFileThatIsNoRegularFileIsNeverOpened_data() {
    QTest::addColumn<QString>("fifo");
    QTest::newRow("the collection") << "unitora.qhc";
    QTest::newRow("the pages") << "unitora.qch";
}

void HelpWindowTest::helpFileThatIsNoRegularFileIsNeverOpened() {
    if (!IsACopy()) return RunInACopy();
    QFETCH(QString, fifo);
    const QDir folder(OwnFolder());
    const QString built = QFileInfo(builtCollection_).absolutePath();
    for (const char* file : HelpFiles) {
        const QString target = folder.filePath(QLatin1String(file));
        if (fifo == QLatin1String(file))
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else
            QVERIFY(QFile::copy(built + QLatin1Char('/') + QLatin1String(file), target));
    }
    FifoReaderWatch watch({folder.filePath(fifo)});
    for (HelpCommand command : {HelpCommand::Contents, HelpCommand::PartialKey, HelpCommand::HelpOnHelp}) {
        unitora::ui::OpenHelp(nullptr, command);
        const QString text = PageText();
        QVERIFY2(text.contains(QStringLiteral("Help is not available")), qPrintable(text));
        QVERIFY(!Part<QTabWidget>("helpTabs")->isEnabled());
    }
    QVERIFY2(!watch.ReaderSeen(), "the help opened a FIFO for reading");
}

// A folder bearing the collection's name is no collection: the search goes
// on to the next folder, where the help is.
void HelpWindowTest::folderNamedAsTheCollectionIsPassedOver() {
    if (!IsACopy()) return RunInACopy();
    const QStringList searched = unitora::ui::HelpSearchPath();
    QVERIFY(searched.size() >= 2);
    const QDir own(OwnFolder());
    const QString next = searched.at(1);
    QVERIFY2(next.startsWith(QFileInfo(own.absolutePath()).path() + QLatin1Char('/')), qPrintable(next));
    QVERIFY(own.mkdir(QStringLiteral("unitora.qhc")));
    QVERIFY(QDir().mkpath(next));
    const QString built = QFileInfo(builtCollection_).absolutePath();
    for (const char* file : HelpFiles)
        QVERIFY(QFile::copy(built + QLatin1Char('/') + QLatin1String(file),
                            QDir(next).filePath(QLatin1String(file))));
    QCOMPARE(unitora::ui::HelpCollectionFile(), QDir(next).filePath(QStringLiteral("unitora.qhc")));
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    QVERIFY2(PageText().contains(QStringLiteral("Unitora Help")), qPrintable(PageText()));
}

void HelpWindowTest::pagesKeepTheirPaperUnderADarkPalette() {
    // The pages' own text is dark (unitora.css); a dark desktop must not put
    // it on a dark ground.
    QPalette dark(QColor(0x42, 0x42, 0x45), QColor(0x22, 0x20, 0x20));
    dark.setColor(QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    QApplication::setPalette(dark);
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    auto* page = Part<QTextBrowser>("helpPage");
    QVERIFY(page);
    const QPalette paper = page->palette();
    // Links take their colour from the page, not from the desktop's.
    QColor link;
    for (QTextBlock block = page->document()->begin(); block.isValid() && !link.isValid();
         block = block.next())
        for (auto it = block.begin(); !it.atEnd() && !link.isValid(); ++it)
            if (it.fragment().charFormat().isAnchor()) link = it.fragment().charFormat().foreground().color();
    QApplication::setPalette(QPalette());
    QVERIFY(paper.color(QPalette::Base).lightness() >= 0xf0);
    QVERIFY(paper.color(QPalette::Text).lightness() < 0x40);
    QVERIFY(link.isValid());
    QVERIFY2(link.lightness() < 0x80, qPrintable(link.name()));
}

void HelpWindowTest::aClickedLinkOpensItsPageInTheWindow() {
    DesktopOpener desktop;
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    auto* page = Part<QTextBrowser>("helpPage");
    QVERIFY(ClickLink(page, QStringLiteral("Using the keyboard")));
    QTRY_COMPARE(page->source(), Page("keyboard.html"));
    QVERIFY(PageText().contains(QStringLiteral("Using the keyboard")));
    // The contents follow the page, and Back and Forward walk the history.
    auto* contents = Part<QHelpContentWidget>("helpContents");
    QTRY_COMPARE(contents->currentIndex().data().toString(), QStringLiteral("Using the keyboard"));
    QTest::keyClick(page, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(page->source(), Page("index.html"));
    QTest::keyClick(page, Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(page->source(), Page("keyboard.html"));
    QVERIFY(desktop.opened.isEmpty());
}

void HelpWindowTest::linksOfEveryKindGoWhereTheyBelong_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<QUrl>("shown");
    QTest::addColumn<QUrl>("desktop");
    const QUrl stays = Page("index.html");
    QTest::newRow("relative") << "results.html#invalid" << Page("results.html#invalid") << QUrl();
    QTest::newRow("absolute qthelp") << Page("reset.html").toString() << Page("reset.html") << QUrl();
    QTest::newRow("https") << "https://example.org/units" << stays
                           << QUrl(QStringLiteral("https://example.org/units"));
    QTest::newRow("http") << "http://example.org/" << stays << QUrl(QStringLiteral("http://example.org/"));
    QTest::newRow("file") << "file:///etc/passwd" << stays << QUrl();
    QTest::newRow("mailto") << "mailto:someone@example.org" << stays << QUrl();
}

void HelpWindowTest::linksOfEveryKindGoWhereTheyBelong() {
    QFETCH(QString, href);
    QFETCH(QUrl, shown);
    QFETCH(QUrl, desktop);
    DesktopOpener opener;
    unitora::ui::OpenHelp(nullptr, HelpCommand::Contents);
    auto* page = Part<QTextBrowser>("helpPage");
    // The contents page gets one more link, of the kind under test.
    QTextCursor end(page->document());
    end.movePosition(QTextCursor::End);
    end.insertHtml(QStringLiteral("<p><a href=\"%1\">the link under test</a></p>").arg(href));
    QVERIFY(ClickLink(page, QStringLiteral("the link under test")));
    QTRY_COMPARE(page->source(), shown);
    if (desktop.isEmpty())
        QVERIFY(opener.opened.isEmpty());
    else
        QCOMPARE(opener.opened, QList<QUrl>{desktop});
}

void HelpWindowTest::oneClickOpensATopicOrAKeyword_data() {
    QTest::addColumn<bool>("index");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QUrl>("shown");
    QTest::newRow("Contents topic") << false << "Using the keyboard" << Page("keyboard.html");
    QTest::newRow("Index keyword") << true << "Celsius" << Page("units.html#temperature-0");
}

void HelpWindowTest::oneClickOpensATopicOrAKeyword() {
    QFETCH(bool, index);
    QFETCH(QString, entry);
    QFETCH(QUrl, shown);
    unitora::ui::OpenHelp(nullptr, index ? HelpCommand::PartialKey : HelpCommand::Contents);
    QAbstractItemView* view = index ? static_cast<QAbstractItemView*>(Part<QHelpIndexWidget>("helpIndex"))
                                    : Part<QHelpContentWidget>("helpContents");
    QVERIFY(view);
    if (index) QTest::keyClicks(Part<QLineEdit>("helpKeyword"), "cels");
    QModelIndex item;
    QTRY_VERIFY((item = view->model()
                            ->match(view->model()->index(0, 0), Qt::DisplayRole, entry, 1,
                                    Qt::MatchExactly | Qt::MatchRecursive)
                            .value(0))
                    .isValid());
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    QTRY_COMPARE(Part<QTextBrowser>("helpPage")->source(), shown);
}

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
