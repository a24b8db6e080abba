#include "unitora-search-provider/gnome_provider.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QVariant>
#include <QtGlobal>
#include <algorithm>
#include <optional>

#include "unitora-search-provider/answers.h"
#include "unitora-search-provider/bus_types.h"
#include "unitora-search-provider/desktop_actions.h"

namespace unitora::search {

namespace {

// The query the terms make, joined with single spaces; nothing when it would
// be longer than any query with an answer (known before a flood of terms is
// joined).
std::optional<QString> Query(const QStringList& terms) {
    qsizetype length = terms.isEmpty() ? 0 : terms.size() - 1;
    for (const QString& term : terms) {
        length += term.size();
        if (length > MaxQueryChars) {
            ReleaseMemoryLater();
            return std::nullopt;
        }
    }
    return terms.join(QLatin1Char(' '));
}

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
    const auto query = Query(terms);
    if (!query) return ids;
    for (const Answer& answer : AnswerQuery(Utf8(*query), mark_))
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
    if (identifiers.size() > MaxResultMetas) ReleaseMemoryLater();
    const qsizetype count = std::min(identifiers.size(), MaxResultMetas);
    for (qsizetype i = 0; i < count; ++i) {
        const QString& id = identifiers[i];
        if (id.size() > MaxIdChars) continue;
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
    if (identifier.size() > MaxIdChars) return;
    if (const auto answer = AnswerFromId(Utf8(identifier), mark_)) window_.Open(WindowQueryFor(*answer));
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint /*timestamp*/) {
    emit Used();
    if (const auto query = Query(terms))
        window_.Open(*query);
    else
        qWarning(
            "unitora-search-provider: a search of %lld terms is longer than the window reads; not opened",
            static_cast<long long>(terms.size()));
}

} // namespace unitora::search
