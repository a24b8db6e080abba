#include "unitora-search-provider/bus_types.h"

#include <QCoreApplication>
#include <QDBusMetaType>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace unitora::search {

void ReleaseMemoryLater() {
#ifdef __GLIBC__
    // Many small blocks freed at once stay in the heap, counted as resident,
    // until they are trimmed; the bus layer lets go of a call's arguments a
    // moment after the call is answered.
    QTimer::singleShot(250, QCoreApplication::instance(), [] { malloc_trim(0); });
#endif
}

void RegisterBusTypes() {
    qDBusRegisterMetaType<RemoteMatch>();
    qDBusRegisterMetaType<RemoteMatches>();
    qDBusRegisterMetaType<RemoteAction>();
    qDBusRegisterMetaType<RemoteActions>();
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

} // namespace unitora::search
