// The help engine reads its collection through Qt's SQLite driver, a plugin
// packaged apart from the help library. Without it the help window says
// what is missing and which package provides it.
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "ui/help/help.h"

class HelpWithoutSqliteTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // From here on plugins come from an empty folder only: the platform
        // plugin is loaded already, the SQL drivers never will be.
        QVERIFY(emptyPlugins_.isValid());
        QCoreApplication::setLibraryPaths({emptyPlugins_.path()});
    }

    void theMessageNamesTheDriverAndItsPackageInOneSentence() {
        QVERIFY2(!unitora::ui::HelpCollectionFile().isEmpty(), "the help collection was not built");
        unitora::ui::OpenHelp(nullptr, unitora::ui::HelpCommand::Contents);
        QWidget* window = unitora::ui::HelpWindow();
        QVERIFY(window && window->isVisible());
        const QString text = window->findChild<QTextBrowser*>(QStringLiteral("helpPage"))->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("SQLite")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("libqt6sql6-sqlite")), qPrintable(text));
        QVERIFY2(text.count(QLatin1Char('.')) == 1 && text.trimmed().endsWith(QLatin1Char('.')),
                 qPrintable(text));
        QVERIFY(!window->findChild<QTabWidget*>(QStringLiteral("helpTabs"))->isEnabled());
    }

private:
    QTemporaryDir emptyPlugins_;
};

QTEST_MAIN(HelpWithoutSqliteTest)
#include "help_without_sqlite_test.moc"
