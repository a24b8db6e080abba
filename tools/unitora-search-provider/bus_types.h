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

// A query or id as the Qt-free answers take it.
inline std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Registers the types above and GNOME's list of result metas (aa{sv}) with
// Qt's D-Bus layer; called once before any object is exported.
void RegisterBusTypes();

} // namespace unitora::search

Q_DECLARE_METATYPE(unitora::search::RemoteMatch)
Q_DECLARE_METATYPE(unitora::search::RemoteAction)
