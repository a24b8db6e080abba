#include "unitora-search-provider/bus_types.h"

#include <QDBusMetaType>

namespace unitora::search {

void RegisterBusTypes() {
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<RemoteMatches>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<RemoteActions>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

} // namespace unitora::search
