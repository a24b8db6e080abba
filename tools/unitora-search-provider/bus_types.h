#pragma once
// The structures KRunner's D-Bus runner interface passes, with their D-Bus
// marshalling: a match (sssida{sv}) and an action (sss).
#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <cstddef>
#include <string>

#include "conversion/query.h"

namespace unitora::search {

// KRunner's match types: how strongly a match answers the query. Matches are
// ordered by type first, then by relevance.
inline constexpr int PossibleMatch = 30;
inline constexpr int HelperMatch = 70;
inline constexpr int ExactMatch = 100;

struct RemoteMatch {
    QString id;
    QString text;
    QString iconName;
    int type = PossibleMatch;
    double relevance = 0.0;
    QVariantMap properties; // "subtext", "actions"
};
using RemoteMatches = QList<RemoteMatch>;

struct RemoteAction {
    QString id;
    QString text;
    QString iconName;
};
using RemoteActions = QList<RemoteAction>;

inline QDBusArgument& operator<<(QDBusArgument& argument, const RemoteMatch& match) {
    argument.beginStructure();
    argument << match.id << match.text << match.iconName << match.type << match.relevance << match.properties;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteMatch& match) {
    argument.beginStructure();
    argument >> match.id >> match.text >> match.iconName >> match.type >> match.relevance >> match.properties;
    argument.endStructure();
    return argument;
}

inline QDBusArgument& operator<<(QDBusArgument& argument, const RemoteAction& action) {
    argument.beginStructure();
    argument << action.id << action.text << action.iconName;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument& operator>>(const QDBusArgument& argument, RemoteAction& action) {
    argument.beginStructure();
    argument >> action.id >> action.text >> action.iconName;
    argument.endStructure();
    return argument;
}

// The longest query text and the longest id that can have an answer, in
// UTF-16 units (never more than the UTF-8 bytes the answers count): a longer
// one is refused before anything is converted or copied. An id holds a value
// and a query, each at most MaxQueryLength, and a few short fields.
inline constexpr qsizetype MaxQueryChars = static_cast<qsizetype>(MaxQueryLength);
inline constexpr qsizetype MaxIdChars = 2 * MaxQueryChars + 64;

// A query or id as the Qt-free answers take it.
inline std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// After a call whose arguments were far larger than any launcher sends (the
// bus layer has already unpacked them all before they reach a slot): hands
// the memory they took back to the system once the call is over, so that the
// process stays as small as it was.
void ReleaseMemoryLater();

// Registers the types above and GNOME's list of result metas (aa{sv}) with
// Qt's D-Bus layer; called once before any object is exported.
void RegisterBusTypes();

} // namespace unitora::search

Q_DECLARE_METATYPE(unitora::search::RemoteMatch)
Q_DECLARE_METATYPE(unitora::search::RemoteAction)
