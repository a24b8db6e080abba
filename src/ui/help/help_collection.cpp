#include "ui/help/help_collection.h"
#include "ui/help/search_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEngine>

#include <sys/stat.h>

namespace unitora::ui {

namespace {

const QString HelpNamespace = QStringLiteral("io.github.unitora.help");
const QString HelpFolder = QStringLiteral("unitora");

// The first file registered in `engine` that is not a regular file, or an
// empty text.
QString IrregularDocumentation(QHelpEngineCore& engine) {
    for (const QString& name : engine.registeredDocumentations()) {
        const QString file = engine.documentationFileName(name);
        if (!IsRegularHelpFile(file)) return file;
    }
    return {};
}

} // namespace

QUrl HelpHomePage() {
    return QUrl(QStringLiteral("qthelp://%1/%2/index.html").arg(HelpNamespace, HelpFolder));
}

QUrl HelpOnHelpPage() {
    return QUrl(QStringLiteral("qthelp://%1/%2/help-window.html").arg(HelpNamespace, HelpFolder));
}

QStringList HelpSearchPath() {
    return ProgramSearchPath({.buildRoot = QStringLiteral(UNITORA_BUILD_ROOT),
                              .buildFolder = QStringLiteral(UNITORA_BUILD_HELP_DIR),
                              .fromBinDir = QStringLiteral(UNITORA_HELP_DIR_FROM_BINDIR),
                              .installed = QStringLiteral(UNITORA_INSTALLED_HELP_DIR)});
}

QString HelpCollectionFile() {
    for (const QString& folder : HelpSearchPath()) {
        const QFileInfo candidate(QDir(folder), HelpCollectionName);
        if (candidate.isFile()) return candidate.absoluteFilePath();
    }
    return {};
}

bool IsRegularHelpFile(const QString& path) {
    struct stat status {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &status) == 0 &&
           S_ISREG(status.st_mode);
}

OpenedHelp OpenHelpCollection(const QString& collectionFile, QObject* owner) {
    const auto notRegular = [](const QString& file) {
        return QStringLiteral("%1 is not a regular file").arg(file);
    };
    if (!IsRegularHelpFile(collectionFile)) return {.engine = nullptr, .failure = notRegular(collectionFile)};
    auto* engine = new QHelpEngine(collectionFile, owner);
    // Installed collections sit in folders the user cannot write to.
    engine->setReadOnly(true);
    engine->setUsesFilterEngine(true);
    QString failure;
    if (!engine->setupData()) {
        failure = engine->error().isEmpty() ? QStringLiteral("it cannot be opened") : engine->error();
    } else if (const QString pages = IrregularDocumentation(*engine); !pages.isEmpty()) {
        failure = notRegular(pages);
    } else if (engine->fileData(HelpHomePage()).isEmpty()) {
        failure = QStringLiteral("it holds no readable help pages");
    }
    if (failure.isEmpty()) return {.engine = engine, .failure = {}};
    delete engine;
    return {.engine = nullptr, .failure = failure};
}

} // namespace unitora::ui
