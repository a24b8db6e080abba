#pragma once
// Where the program looks for a file it ships (the help collection, the help
// module): beside the executable; the build tree's folder, only when the
// executable runs from the build tree (an installed program never looks into
// one); the installed folder relative to the executable, so a moved prefix
// works; and the installed folder itself.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace unitora::ui {

inline bool IsInsideFolder(const QString& path, const QString& folder) {
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString f = QFileInfo(folder).canonicalFilePath();
    return !p.isEmpty() && !f.isEmpty() && (p == f || p.startsWith(f + QLatin1Char('/')));
}

// Where one kind of shipped file lies, as the build names it.
struct ShippedFolders {
    QString buildRoot;   // the build tree
    QString buildFolder; // the files' folder in the build tree
    QString fromBinDir;  // the installed folder, relative to the executable's
    QString installed;   // the installed folder itself
};

inline QStringList ProgramSearchPath(const ShippedFolders& shipped) {
    QStringList folders;
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty()) {
        folders << appDir;
        if (IsInsideFolder(appDir, shipped.buildRoot)) folders << shipped.buildFolder;
        folders << QDir::cleanPath(appDir + QLatin1Char('/') + shipped.fromBinDir);
    }
    folders << shipped.installed;
    folders.removeDuplicates();
    return folders;
}

} // namespace unitora::ui
