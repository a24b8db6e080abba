#pragma once
// The program's life from process start to exit: application object, main
// window and its settings, the hidden About box, the event loop, and the one
// save of the settings on every way out.
#include <QString>
#include <QStringList>

#include "settings/frame_fit.h"
#include "settings/settings.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class Tfrm_About;
class Tfrm_Converter;

namespace unitora::ui {

class QuitSignals;
class UnplannedExit;
class WindowService;

// Where the settings file lives: $XDG_CONFIG_HOME/unitora/UNITORA.INI, by
// default ~/.config/unitora/UNITORA.INI.
QString SettingsFilePath();

// The two windows and what happens between start-up and exit. Needs the
// application object (with its title set) to exist.
class UnitoraProgram {
public:
    // Asked once the main window is built and before the settings file is
    // read: false ends the start there, with nothing read, shown or saved.
    using BeforeSettings = std::function<bool()>;

    // Creates the main window (its creation: caption, tables, lists, then the
    // settings read from `settingsFile`), then the About box, hidden.
    explicit UnitoraProgram(QString settingsFile, const BeforeSettings& beforeSettings = {});
    ~UnitoraProgram();
    UnitoraProgram(const UnitoraProgram&) = delete;
    UnitoraProgram& operator=(const UnitoraProgram&) = delete;

    // Opens the main window on the conversion `query` names, as if typed
    // (Tfrm_Converter::OpenQuery); an error of its conversion is shown in the
    // error box. A query that cannot be read is reported on standard error
    // and, once the window shows, in a message beside it that does not hold
    // the window (the person may have started it from a launcher, with no
    // terminal); the window starts as it would without one. Returns whether
    // it was read.
    bool OpenQuery(const QString& query);

    // Queries handed over the bus (window_service.h) go to this window from
    // the time the loop runs, after the start-up query: shown as by
    // Tfrm_Converter::OpenQuery, with the value box ready to type into.
    void TakeQueriesFrom(WindowService& service);

    // Whether the start went past the question before the settings: false
    // when it ended there, and then the program must not Run().
    bool Started() const { return started_; }

    // Shows the main window, runs the event loop until a way out is taken,
    // then saves the settings. Returns the exit code: 0, or 1 when a save
    // that nobody could be asked about (a signal, the session's end) failed.
    int Run();

    // The desktop session is ending: the settings are written now, since the
    // session may end the process before the loop returns.
    void SessionEnding();

    // A quit that nobody watches (a signal): every modal box open is closed
    // and the program takes its normal way out, at once or, during start-up,
    // as soon as the window exists. A write failure from then on goes to
    // standard error instead of a box that nobody would answer.
    void QuitUnattended();

    Tfrm_Converter& MainWindow() { return *frm_Converter; }

private:
    void ReadSettings();
    void FormDestroy();
    // Writes `state`; false when the file could not be written (reported).
    bool Save(const WindowState& state);
    // The process is ending through exit() before the normal way out (the
    // display has gone): the state, with the frame last known, is written
    // unless the last save already holds it.
    void SaveAtUnplannedExit(const Frame& lastFrame);

    QString settingsFile_;
    // Installed first, so a signal during start-up (an error box open) also
    // takes the normal way out.
    std::unique_ptr<QuitSignals> quitSignals_;
    std::unique_ptr<Tfrm_Converter> frm_Converter;
    Tfrm_About* frm_About = nullptr; // owned by the main window
    std::unique_ptr<QObject> closeWatcher_;
    std::unique_ptr<UnplannedExit> unplannedExit_;
    // The state of the last save, to tell whether it is still current.
    std::optional<WindowState> savedSnapshot_;
    // Said once the window shows: the start-up query could not be read.
    std::optional<QString> notice_;
    bool started_ = false;
    bool quitting_ = false;   // a quit came before or during the loop
    bool unattended_ = false; // nobody is there to answer a box
    bool unattendedSaveFailed_ = false;
};

// The text of `--query TEXT` or `--query=TEXT` among the arguments left
// after Qt has taken its own (the last one given counts); nullopt when there
// is none. Every other argument is ignored, as it always was.
std::optional<QString> QueryArgument(const QStringList& arguments);

// Runs Unitora and returns the process's exit code. With a query on the
// command line and a window already running in the session, the query goes
// to that window and no second one opens: the exit code is 0 when the window
// shows it, and 1 when the window refused it (it could not read it, or had a
// box open) or did not answer; the reason goes to standard error. The exit
// code of a window is Run()'s.
int RunUnitora(int& argc, char** argv);

} // namespace unitora::ui
