#include "ui/app/startup.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QIcon>
#include <QLocale>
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
#include "ui/app/display_open.h"
#include "ui/app/quit_signals.h"
#include "ui/app/unplanned_exit.h"
#include "ui/app/window_service.h"
#include "conversion/query.h"
#include "settings/settings.h"
#include "settings/settings_path.h"
#include "ui/tab_set.h"
#include "ui/ui_services.h"
#include "ui/modal_box_keeper.h"
#include "ui/program_icon.h"
#include "catalogue/unit_tables.h"
#include "version.h"

namespace unitora::ui {
namespace {

const QString kTitle = QStringLiteral(UNITORA_NAME);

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

// Why a query was not taken, after "unitora: " or a title.
QString CannotRead(const QString& query) {
    return QStringLiteral("cannot read \"%1\" as a conversion such as \"5 km in mi\".").arg(query);
}

QString NotTaken(const QString& query) {
    const std::string mark = QLocale().decimalPoint().toStdString();
    if (ReadQuery(query.toStdString(), {.decimalMark = mark}).empty())
        return CannotRead(query).chopped(1) + QStringLiteral("; the running window is left as it was.");
    return QStringLiteral(
               "the running window did not take \"%1\": it has a box open, or did not answer; "
               "answer its box and try again.")
        .arg(query);
}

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

UnitoraProgram::UnitoraProgram(QString settingsFile, const BeforeSettings& beforeSettings)
    : settingsFile_(std::move(settingsFile)),
      quitSignals_(std::make_unique<QuitSignals>()),
      frm_Converter(std::make_unique<Tfrm_Converter>()) {
    QObject::connect(quitSignals_.get(), &QuitSignals::quitRequested, frm_Converter.get(),
                     [this] { QuitUnattended(); });
    // Caption, tables, lists, then the stored state.
    frm_Converter->FormCreate();
    if (beforeSettings && !beforeSettings()) return;
    started_ = true;
    ReadSettings();
    frm_About = new Tfrm_About(frm_Converter.get());
    frm_Converter->SetAboutHandler([this] { frm_About->ShowModal(TotalUnitCount()); });
    unplannedExit_ = std::make_unique<UnplannedExit>(
        *frm_Converter, [this](const Frame& lastFrame) { SaveAtUnplannedExit(lastFrame); });
}

UnitoraProgram::~UnitoraProgram() = default;

void UnitoraProgram::ReadSettings() {
    // An error shows the error box once; start-up goes on with the window as
    // far as it got.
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
    IconAfterFirstPaint icon(frm_Converter.get());

    // The window opens ready to type into the value box of its page, its
    // whole text selected as for any box entered other than by a click: the
    // window is hidden now, and the box gets no focus event of its own.
    frm_Converter->ReadyToType();
    // A quit taken while start-up still had a box open ends the run here.
    if (!quitting_) {
        frm_Converter->show();
        // The window asks for the keyboard. A window manager gives a new
        // window the focus by itself; without one nobody would, and the
        // window's shortcuts and menu keys (Ctrl+R, F1, Alt+E) would wait
        // for a first click.
        frm_Converter->activateWindow();
        if (notice_) Services().ShowNotice(frm_Converter.get(), *std::exchange(notice_, std::nullopt));
        QApplication::exec();
    }
    QObject::disconnect(commit);
    FormDestroy();
    return unattendedSaveFailed_ ? 1 : 0;
}

bool UnitoraProgram::OpenQuery(const QString& query) {
    const Tfrm_Converter::QueryOutcome outcome = frm_Converter->OpenQuery(query.toStdString());
    if (!outcome.read) {
        std::fprintf(stderr, "unitora: %s\n", CannotRead(query).toLocal8Bit().constData());
        notice_ = QStringLiteral("Unitora ") + CannotRead(query);
        return false;
    }
    if (outcome.error)
        Services().ShowError(frm_Converter.get(), QString::fromStdString(*outcome.error) + QLatin1Char('.'));
    return true;
}

void UnitoraProgram::TakeQueriesFrom(WindowService& service) {
    // Those handed over while the window started wait until then, in order.
    Tfrm_Converter* window = frm_Converter.get();
    QMetaObject::invokeMethod(
        window,
        [window, &service] {
            service.Serve(*window, [window](const QString& text) -> std::optional<WindowService::Shown> {
                const Tfrm_Converter::QueryOutcome outcome = window->OpenQuery(text.toStdString());
                if (!outcome.read) return std::nullopt;
                window->ReadyToType();
                WindowService::Shown shown;
                if (outcome.error) shown.error = QString::fromStdString(*outcome.error) + QLatin1Char('.');
                return shown;
            });
        },
        Qt::QueuedConnection);
}

void UnitoraProgram::SessionEnding() {
    unattended_ = true;
    Save(frm_Converter->State());
}

void UnitoraProgram::SaveAtUnplannedExit(const Frame& lastFrame) {
    unattended_ = true;
    const WindowState state = frm_Converter->StateWithFrame(lastFrame);
    if (savedSnapshot_ && *savedSnapshot_ == state) return;
    if (Save(state))
        std::fputs("unitora: the window system ended the program; its settings are saved.\n", stderr);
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
    // The normal way out saves by itself: from here on exit() runs nothing.
    unplannedExit_.reset();
    frm_About->hide();
    frm_Converter->hide();
    // A save made while the session was ending counts unless the window
    // changed after it (the session's end was cancelled).
    const WindowState state = frm_Converter->State();
    if (!savedSnapshot_ || *savedSnapshot_ != state) Save(state);
}

bool UnitoraProgram::Save(const WindowState& state) {
    savedSnapshot_ = state;
    // "Unable to write to <file>"; the file keeps what it held.
    const WriteResult saved = SaveSettings(state, settingsFile_.toStdString(), kTitle.toStdString());
    unattendedSaveFailed_ = unattended_ && !saved.Ok();
    if (saved.Ok()) return true;
    if (unattended_)
        std::fprintf(stderr, "unitora: %s.\n", saved.error->c_str());
    else
        Services().ShowError(frm_Converter.get(), QString::fromStdString(*saved.error) + QLatin1Char('.'));
    return false;
}

int RunUnitora(int& argc, char** argv) {
    const std::unique_ptr<QApplication> app = CreateApplication(argc, argv);
    QApplication::setApplicationName(kTitle);
    QApplication::setApplicationVersion(QStringLiteral(UNITORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.unitora.Unitora"));
    // From the first box on, start-up's included.
    ModalBoxKeeper keeper;

    const std::optional<QString> query = QueryArgument(QCoreApplication::arguments());
    // The name is asked for first; the answer comes while the window is built.
    WindowService service;
    std::optional<WindowNameRequest> name;
    if (SessionBusExpected()) name.emplace(service, query.has_value());

    // Whose the window is, settled before the settings file is read: a start
    // with a query that finds a window running hands the query over and ends.
    int handedOver = 0;
    const auto opensTheWindow = [&] {
        // Without a query a start opens a window of its own, which takes the
        // name over when it is free; the answer need not be waited for.
        if (!name || !query) return true;
        NameClaim claim = name->Answer();
        // A window that ends while it is handed the query leaves the name to
        // the next start; a few rounds settle it.
        for (int round = 0; round < 3 && claim == NameClaim::Taken; ++round) {
            switch (HandQueryToRunningWindow(*query, name->Bus())) {
            case HandOff::Shown: return false;
            case HandOff::Refused:
            case HandOff::Unanswered:
                std::fprintf(stderr, "unitora: %s\n", NotTaken(*query).toLocal8Bit().constData());
                handedOver = 1;
                return false;
            case HandOff::NoWindow: claim = name->AskAgain(); break;
            }
        }
        return true;
    };
    UnitoraProgram program(SettingsFilePath(), opensTheWindow);
    if (!program.Started()) return handedOver;
    if (query) program.OpenQuery(*query);
    program.TakeQueriesFrom(service);
    const int code = program.Run();
    // The name goes before the window does.
    name.reset();
    return code;
}

} // namespace unitora::ui
