#include "ui/app/startup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QFileInfo>
#include <QIcon>
#include <QGuiApplication>
#include <QSessionManager>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/about/about.h"
#include "ui/conv.h"
#include "ui/help/help_loader.h"
#include "ui/app/quit_signals.h"
#include "ui/app/window_service.h"
#include "settings/settings.h"
#include "settings/settings_path.h"
#include "ui/tab_set.h"
#include "ui/ui_services.h"
#include "catalogue/unit_tables.h"
#include "version.h"

namespace unitora::ui {
namespace {

const QString kTitle = QStringLiteral("Unitora");
const QString kHelpFile = QStringLiteral("UNITORA.HLP");

// Closes every modal box, innermost first; each one's own loop then returns
// to the code that opened it. A box that refuses to go (none of ours does)
// cannot hold the loop for long: the quit that follows ends its loop too.
void CloseModalBoxes() {
    for (int round = 0; round < 16; ++round) {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        if (auto* dialog = qobject_cast<QDialog*>(box))
            dialog->reject();
        else
            box->close();
    }
}

// Quits the loop when the main window has been closed (by its close box,
// Alt+F4, Action > Exit or the window manager), even while the help window
// is still open.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close)
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
};

// The program's icon, drawn from its vector source at the sizes an X11 window
// carries (the same sizes Qt would render from the SVG, without loading an
// SVG renderer). An installed program, whose icon is in the hicolor theme
// beside it, takes the theme's icon by name, so a theme may restyle it; a
// program run from the build tree skips the theme search.
QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/unitora/icons/unitora-%1.png").arg(size), QSize(size, size));
    const QString installedIcon = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/icons/hicolor/scalable/apps/unitora.svg");
    if (!QFileInfo::exists(installedIcon)) return icon;
    return QIcon::fromTheme(QStringLiteral("unitora"), icon);
}

// Gives the windows their icon once the main window has painted for the
// first time. The window system wants the icon decoded at several sizes, and
// that (and an installed program's theme search) is nothing the first paint
// needs, so it waits until the user already sees the window.
class IconAfterFirstPaint : public QObject {
public:
    explicit IconAfterFirstPaint(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !queued_) {
            queued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    window_->removeEventFilter(this);
                    QApplication::setWindowIcon(ProgramIcon());
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* window_;
    bool queued_ = false;
};

} // namespace

std::optional<QString> QueryArgument(const QStringList& arguments) {
    const QString option = QStringLiteral("--query");
    const QString joined = option + QLatin1Char('=');
    std::optional<QString> query;
    // The first argument is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == option)
            // Nothing after the option reads as an empty query.
            query = i + 1 < arguments.size() ? arguments[++i] : QString();
        else if (arguments[i].startsWith(joined))
            query = arguments[i].mid(joined.size());
    }
    return query;
}

QString SettingsFilePath() { return QString::fromStdString(SettingsPath().string()); }

UnitoraProgram::UnitoraProgram(QString settingsFile)
    : settingsFile_(std::move(settingsFile)),
      quitSignals_(std::make_unique<QuitSignals>()),
      frm_Converter(std::make_unique<Tfrm_Converter>()) {
    QObject::connect(quitSignals_.get(), &QuitSignals::quitRequested, frm_Converter.get(),
                     [this] { QuitUnattended(); });
    FormCreate();
    frm_About = new Tfrm_About(frm_Converter.get());
    frm_Converter->SetAboutHandler([this] { frm_About->ShowModal(TotalUnitCount()); });
}

UnitoraProgram::~UnitoraProgram() = default;

void UnitoraProgram::FormCreate() {
    // Caption, tables, lists, then the stored state. An error shows the error
    // box once; start-up goes on with the window as far as it got.
    frm_Converter->FormCreate();
    const LoadedSettings loaded =
        LoadSettings(settingsFile_.toStdString(), kTitle.toStdString(), frm_Converter->State());
    // Applied whatever was met; the first error met, reading or applying, is
    // shown once.
    const std::optional<std::string> applyError = frm_Converter->ApplyState(loaded.state);
    const std::optional<std::string> error = loaded.error ? loaded.error : applyError;
    if (error) Services().ShowError(frm_Converter.get(), QString::fromStdString(*error) + QLatin1Char('.'));
}

int UnitoraProgram::Run() {
    // The session may end the process once the data is committed: save now.
    const auto commit = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                         [this](QSessionManager&) { SessionEnding(); });
    closeWatcher_ = std::make_unique<CloseWatcher>(frm_Converter.get());
    std::optional<WindowService> service;
    if (SessionBusExpected()) service.emplace(*frm_Converter, QDBusConnection::sessionBus());
    IconAfterFirstPaint icon(frm_Converter.get());

    // The window opens ready to type into the value box of its page, its
    // whole text selected as for any box entered other than by a click: the
    // window is hidden now, and the box gets no focus event of its own.
    frm_Converter->ReadyToType();
    // A quit taken while start-up still had a box open ends the run here.
    if (!quitting_) {
        frm_Converter->show();
        QApplication::exec();
    }
    QObject::disconnect(commit);
    FormDestroy();
    return 0;
}

bool UnitoraProgram::OpenQuery(const QString& query) {
    const Tfrm_Converter::QueryOutcome outcome = frm_Converter->OpenQuery(query.toStdString());
    if (!outcome.read) {
        std::fprintf(stderr, "unitora: cannot read \"%s\" as a conversion such as \"5 km in mi\".\n",
                     query.toLocal8Bit().constData());
        return false;
    }
    if (outcome.error)
        Services().ShowError(frm_Converter.get(), QString::fromStdString(*outcome.error) + QLatin1Char('.'));
    return true;
}

void UnitoraProgram::SessionEnding() {
    unattended_ = true;
    Save();
}

void UnitoraProgram::QuitUnattended() {
    unattended_ = true;
    quitting_ = true;
    CloseModalBoxes();
    // Ends the main loop and any box's loop still on the way out; a loop
    // started after this returns at once.
    QCoreApplication::exit(0);
}

void UnitoraProgram::FormDestroy() {
    frm_About->hide();
    frm_Converter->hide();
    // A save made while the session was ending counts unless the window
    // changed after it (the session's end was cancelled).
    if (!savedSnapshot_ || *savedSnapshot_ != frm_Converter->State()) Save();
}

void UnitoraProgram::Save() {
    savedSnapshot_ = frm_Converter->State();
    ++saveCount_;
    std::string error;
    try {
        SaveSettings(*savedSnapshot_, settingsFile_.toStdString(), kTitle.toStdString());
        return;
    } catch (const std::exception& failure) {
        // "Unable to write to <file>"; the file keeps what it held.
        error = failure.what();
    }
    if (unattended_)
        std::fprintf(stderr, "unitora: %s.\n", error.c_str());
    else
        Services().ShowError(frm_Converter.get(), QString::fromStdString(error) + QLatin1Char('.'));
}

int RunUnitora(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(kTitle);
    QApplication::setApplicationVersion(QStringLiteral(UNITORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.unitora.Unitora"));
    SetApplicationHelpFile(kHelpFile);

    const std::optional<QString> query = QueryArgument(QCoreApplication::arguments());
    if (query && SessionBusExpected() && HandQueryToRunningWindow(*query, QDBusConnection::sessionBus()))
        return 0;

    UnitoraProgram program(SettingsFilePath());
    if (query) program.OpenQuery(*query);
    return program.Run();
}

} // namespace unitora::ui
