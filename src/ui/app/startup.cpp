#include "startup.h"

#include <QDir>
#include <QLineEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "about.h"
#include "conv.h"
#include "error_guard.h"
#include "help.h"
#include "quit_signals.h"
#include "settings.h"
#include "tab_set.h"
#include "ui_services.h"
#include "unit_tables.h"

namespace unitora::ui {
namespace {

const QString kTitle = QStringLiteral("Unitora");
const QString kHelpFile = QStringLiteral("UNITORA.HLP");

// A stored frame that no screen shows would open a window nobody can reach:
// it is moved onto the primary screen, keeping its size. (Where the
// compositor places windows, the frame's setters leave the place alone.)
void KeepOnScreen(Tfrm_Converter& window)
{
    if (window.IsMaximized())
        return;
    const QRect frame(window.FrameLeft(), window.FrameTop(), window.FrameWidth(), window.FrameHeight());
    const auto screens = QGuiApplication::screens();
    for (const QScreen* screen : screens)
        if (screen->availableGeometry().intersects(frame))
            return;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    window.SetFrameLeft(area.left() + std::max(0, (area.width() - frame.width()) / 2));
    window.SetFrameTop(area.top() + std::max(0, (area.height() - frame.height()) / 2));
}

// Quits the loop when the main window has been closed (by its close box,
// Alt+F4, Action > Exit or the window manager), even while the help window
// is still open.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget* window) : window_(window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Close)
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

QString SettingsFilePath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(base).filePath(QStringLiteral("unitora/UNITORA.INI"));
}

UnitoraProgram::UnitoraProgram(QString settingsFile)
    : settingsFile_(std::move(settingsFile)), frm_Converter(std::make_unique<Tfrm_Converter>())
{
    FormCreate();
    frm_About = new Tfrm_About(frm_Converter.get());
    frm_Converter->SetAboutHandler([this] { frm_About->ShowModal(TotalUnitCount()); });
}

UnitoraProgram::~UnitoraProgram() = default;

void UnitoraProgram::FormCreate()
{
    // Caption, tables, lists, then the stored state. An error shows the error
    // box once; start-up goes on with the window as far as it got.
    Guarded([this] {
        frm_Converter->FormCreate();
        const std::optional<std::string> error =
            LoadSettings(*frm_Converter, settingsFile_.toStdString(), kTitle.toStdString());
        if (error)
            Services().ShowError(frm_Converter.get(), QString::fromStdString(*error) + QLatin1Char('.'));
    });
    Guarded([this] { KeepOnScreen(*frm_Converter); });
}

int UnitoraProgram::Run()
{
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, qApp, [] { QCoreApplication::quit(); });
    // The session may end the process once the data is committed: save now.
    const auto commit = QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                                         [this](QSessionManager&) { SessionEnding(); });
    closeWatcher_ = std::make_unique<CloseWatcher>(frm_Converter.get());

    // The window opens ready to type into the value box of its page.
    const int page = frm_Converter->Notebook1->PageIndex();
    if (page >= 0 && page < CategoryCount)
        frm_Converter->Pages[static_cast<std::size_t>(page)].txt_In->setFocus();
    frm_Converter->show();
    QApplication::exec();
    QObject::disconnect(commit);
    FormDestroy();
    return 0;
}

void UnitoraProgram::SessionEnding() { Save(); }

void UnitoraProgram::FormDestroy()
{
    frm_About->hide();
    frm_Converter->hide();
    // A save made while the session was ending counts unless the window
    // changed after it (the session's end was cancelled).
    if (!savedSnapshot_ || *savedSnapshot_ != SettingsEntries(*frm_Converter, kTitle.toStdString()))
        Save();
}

void UnitoraProgram::Save()
{
    Guarded([this] {
        savedSnapshot_ = SettingsEntries(*frm_Converter, kTitle.toStdString());
        ++saveCount_;
        SaveSettings(*frm_Converter, settingsFile_.toStdString(), kTitle.toStdString());
    });
}

int RunUnitora(int& argc, char** argv)
{
    Application app(argc, argv);
    QApplication::setApplicationName(kTitle);
    QApplication::setApplicationVersion(QStringLiteral("1.31"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.unitora.Unitora"));
    QApplication::setWindowIcon(ProgramIcon());
    SetHelpFile(kHelpFile);

    UnitoraProgram program(SettingsFilePath());
    return program.Run();
}

} // namespace unitora::ui
