#include "ui/help/help_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "ui/help/help_module.h"
#include "ui/help/search_path.h"

namespace unitora::ui {
namespace {

UnitoraHelpEntry g_entry = nullptr;

// Loads the module from the first folder that holds it; an empty text on
// success, else what the loader said about each folder that held one.
QString LoadModule() {
    const QString file = QStringLiteral(UNITORA_HELP_MODULE_FILE);
    QStringList failures;
    for (const QString& folder : HelpModuleSearchPath()) {
        const QFileInfo candidate(QDir(folder), file);
        if (!candidate.isFile()) continue;
        // Never unloaded: the help window lives until the program ends.
        QLibrary library(candidate.absoluteFilePath());
        if (auto entry = reinterpret_cast<UnitoraHelpEntry>(library.resolve(UNITORA_HELP_ENTRY))) {
            g_entry = entry;
            return {};
        }
        failures << library.errorString();
    }
    if (failures.isEmpty())
        return QStringLiteral("the help module %1 is not installed in %2")
            .arg(file, HelpModuleSearchPath().join(QStringLiteral(", ")));
    return failures.join(QStringLiteral("; "));
}

} // namespace

QStringList HelpModuleSearchPath() {
    return ProgramSearchPath({.buildRoot = QStringLiteral(UNITORA_BUILD_ROOT),
                              .buildFolder = QStringLiteral(UNITORA_BUILD_MODULE_DIR),
                              .fromBinDir = QStringLiteral(UNITORA_MODULE_DIR_FROM_BINDIR),
                              .installed = QStringLiteral(UNITORA_INSTALLED_MODULE_DIR)});
}

QString GiveHelpCommand(QWidget* parent, HelpCommand command) {
    if (!g_entry) {
        const QString problem = LoadModule();
        if (!problem.isEmpty()) return problem;
    }
    g_entry(parent, static_cast<int>(command));
    return {};
}

} // namespace unitora::ui
