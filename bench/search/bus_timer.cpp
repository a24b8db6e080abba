// bus_timer: times calls to a desktop search provider over the session bus,
// as a launcher makes them.
//   usage: bus_timer krunner|gnome SERVICE PATH ROUNDS QUERY...
// krunner: one Match(QUERY) a round. gnome: GetInitialResultSet(terms) and
// GetResultMetas(ids) a round, as GNOME Shell asks for each query typed.
// The first call is timed apart ("first"): when the provider is not running
// it includes the bus starting it. Then ROUNDS rounds over the queries in
// turn; prints the median and 95th percentile in microseconds, and the
// results of the first round so that a reader sees what was answered.
// "{n}" in a query is replaced by a number that grows with every call, so
// that no two calls ask the same and a provider's cache cannot answer.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int TimeoutMs = 30000;

struct Call {
    QString service;
    QString path;
    bool gnome = false;
};

// One round for one query; the texts answered, or an error's message.
QStringList Ask(const Call& call, QString query) {
    static int calls = 0;
    query.replace(QStringLiteral("{n}"), QString::number(++calls));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!call.gnome) {
        QDBusMessage m = QDBusMessage::createMethodCall(call.service, call.path, "org.kde.krunner1", "Match");
        m << query;
        const QDBusMessage reply = bus.call(m, QDBus::Block, TimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage) return {"error: " + reply.errorMessage()};
        return {reply.signature()};
    }
    const QString iface = QStringLiteral("org.gnome.Shell.SearchProvider2");
    QDBusMessage initial =
        QDBusMessage::createMethodCall(call.service, call.path, iface, "GetInitialResultSet");
    initial << query.split(' ', Qt::SkipEmptyParts);
    const QDBusMessage ids = bus.call(initial, QDBus::Block, TimeoutMs);
    if (ids.type() != QDBusMessage::ReplyMessage) return {"error: " + ids.errorMessage()};
    const QStringList list = ids.arguments().value(0).toStringList();
    if (list.isEmpty()) return {};
    QDBusMessage metas = QDBusMessage::createMethodCall(call.service, call.path, iface, "GetResultMetas");
    metas << list;
    const QDBusMessage reply = bus.call(metas, QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return {"error: " + reply.errorMessage()};
    QStringList names;
    const QDBusArgument array = reply.arguments().value(0).value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap meta;
        array >> meta;
        names << meta.value("name").toString() + " [" + meta.value("description").toString() + "]";
    }
    array.endArray();
    return names;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6 || (args[1] != "krunner" && args[1] != "gnome")) {
        std::fprintf(stderr, "usage: bus_timer krunner|gnome SERVICE PATH ROUNDS QUERY...\n");
        return 2;
    }
    const Call call{args[2], args[3], args[1] == "gnome"};
    const int rounds = args[4].toInt();
    const QStringList queries = args.mid(5);

    QElapsedTimer clock;
    clock.start();
    const QStringList first = Ask(call, queries.front());
    std::printf("first %.3f ms: %s\n", clock.nsecsElapsed() / 1e6, qUtf8Printable(first.join(" | ")));
    for (const QString& query : queries)
        std::printf("  %s -> %s\n", qUtf8Printable(query), qUtf8Printable(Ask(call, query).join(" | ")));

    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const QString& query = queries[i % queries.size()];
        clock.restart();
        Ask(call, query);
        times.push_back(clock.nsecsElapsed() / 1e3);
    }
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    std::printf("rounds %d median %.1f us p95 %.1f us\n", rounds, times[times.size() / 2],
                times[std::min(times.size() - 1, times.size() * 95 / 100)]);
    return 0;
}
