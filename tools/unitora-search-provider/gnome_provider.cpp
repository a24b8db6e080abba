#include "unitora-search-provider/gnome_provider.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QVariant>
#include <QtGlobal>

#include "unitora-search-provider/answers.h"
#include "unitora-search-provider/bus_types.h"
#include "unitora-search-provider/desktop_actions.h"

namespace unitora::search {

namespace {

QString Query(const QStringList& terms) { return terms.join(QLatin1Char(' ')); }

// The program's icon as GLib serialises a themed icon: ("themed", <["name"]>).
QVariant SerializedIcon() {
    QDBusArgument icon;
    icon.beginStructure();
    icon << QStringLiteral("themed") << QDBusVariant(QStringList{QStringLiteral(UNITORA_ICON_NAME)});
    icon.endStructure();
    return QVariant::fromValue(icon);
}

} // namespace

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms) {
    emit Used();
    QStringList ids;
    for (const Answer& answer : AnswerQuery(Utf8(Query(terms)), mark_))
        ids.append(QString::fromStdString(answer.id));
    return ids;
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& /*previousResults*/,
                                                       const QStringList& terms) {
    return GetInitialResultSet(terms);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers) {
    emit Used();
    QList<QVariantMap> metas;
    for (const QString& id : identifiers) {
        const auto answer = AnswerFromId(Utf8(id), mark_);
        if (!answer) continue;
        metas.append({{QStringLiteral("id"), id},
                      {QStringLiteral("name"), QString::fromStdString(answer->text)},
                      {QStringLiteral("description"), QString::fromStdString(answer->subtext)},
                      {QStringLiteral("icon"), SerializedIcon()},
                      {QStringLiteral("clipboardText"), QString::fromStdString(answer->number)}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList& /*terms*/,
                                         uint /*timestamp*/) {
    emit Used();
    const auto answer = AnswerFromId(Utf8(identifier), mark_);
    if (answer && !OpenWindowOn(*answer)) qWarning("unitora-search-provider: could not start the window");
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint /*timestamp*/) {
    emit Used();
    if (!OpenWindow(Query(terms))) qWarning("unitora-search-provider: could not start the window");
}

} // namespace unitora::search
