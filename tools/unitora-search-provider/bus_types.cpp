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
    // moment after the call is answered. A burst of such calls is trimmed
    // once, after its first.
    static QTimer* const trim = [] {
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(250);
        QObject::connect(timer, &QTimer::timeout, [] { malloc_trim(0); });
        return timer;
    }();
    if (!trim->isActive()) trim->start();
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
