#include "ui/program_icon.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace unitora::ui {

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64, 128})
        icon.addFile(QStringLiteral(":/unitora/icons/unitora-%1.png").arg(size), QSize(size, size));
    const QString installedIcon = QCoreApplication::applicationDirPath() +
                                  QStringLiteral("/../share/icons/hicolor/scalable/apps/unitora.svg");
    if (!QFileInfo::exists(installedIcon)) return icon;
    return QIcon::fromTheme(QStringLiteral("unitora"), icon);
}

} // namespace unitora::ui
