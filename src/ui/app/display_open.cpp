#include "ui/app/display_open.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace unitora::ui {
namespace {

// A message Qt wrote while the application object was being created.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex g_heldLock;
std::vector<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;

std::string Described(const char* variable) {
    const QByteArray value = qgetenv(variable);
    if (value.isEmpty()) return std::string(variable) + " is not set";
    return std::string(variable) + " is \"" + value.toStdString() + "\"";
}

void PassOn(const HeldMessage& held) {
    const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                     held.category.constData());
    g_previous(held.type, context, held.text);
}

// The only fatal message while the application object is created is Qt's
// failure to open any platform: no display.
[[noreturn]] void NoDisplay() {
    if (qEnvironmentVariableIsSet("QT_DEBUG_PLUGINS"))
        for (const HeldMessage& held : g_held) PassOn(held);
    std::string line =
        "unitora: no display could be opened (" + Described("DISPLAY") + ", " + Described("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) line += ", " + Described("QT_QPA_PLATFORM");
    line += ").\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(nullptr);
    // Nothing has been written and nothing needs undoing; the half-made
    // application object is not to be torn down.
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(g_heldLock);
    if (type == QtFatalMsg) NoDisplay();
    g_held.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

std::unique_ptr<QApplication> CreateApplication(int& argc, char** argv) {
    g_previous = qInstallMessageHandler(HoldMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(g_previous);
    const std::lock_guard lock(g_heldLock);
    for (const HeldMessage& held : g_held) PassOn(held);
    g_held.clear();
    return application;
}

} // namespace unitora::ui
