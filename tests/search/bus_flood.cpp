// A caller that floods the search provider as a hostile neighbour would: all
// its calls are sent at once on one connection, and it waits for every reply.
//   usage: bus_flood SERVICE KRUNNER-PATH GNOME-PATH MODE COUNT TEXT
//   run       COUNT KRunner Run(TEXT, "") calls (the default action)
//   copy      COUNT KRunner Run(TEXT, "copy-number") calls
//   activate  COUNT GNOME ActivateResult(TEXT, [], 0) calls
//   launch    COUNT GNOME LaunchSearch(TEXT split at blanks, 0) calls
//   metas     one GNOME GetResultMetas call with COUNT ids, each TEXT
//   match     COUNT KRunner Match(TEXT) calls
// Prints "replies R errors E answers A ms T": the calls answered, those
// answered with an error, the results in the replies (metas and matches)
// and the milliseconds from the first call sent to the last reply.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QStringList>
#include <QVariantMap>
#include <cstdio>
#include <functional>

namespace {

constexpr int TimeoutMs = 120000;
constexpr int MaxPending = 100;

// How many results a reply holds: the metas of GetResultMetas (aa{sv}) or
// the matches of Match (a(sssida{sv})).
int Answers(const QDBusMessage& reply, bool metas) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
    const QDBusArgument array = reply.arguments().front().value<QDBusArgument>();
    int count = 0;
    array.beginArray();
    while (!array.atEnd()) {
        QVariantMap map;
        if (metas) {
            array >> map;
        } else {
            QString id, text, icon;
            int type = 0;
            double relevance = 0;
            array.beginStructure();
            array >> id >> text >> icon >> type >> relevance >> map;
            array.endStructure();
        }
        ++count;
    }
    array.endArray();
    return count;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QStringList modes{"run", "copy", "activate", "launch", "metas", "match"};
    if (args.size() != 7 || !modes.contains(args[4]) || args[5].toInt() <= 0) {
        std::fprintf(stderr,
                     "usage: bus_flood SERVICE KRUNNER-PATH GNOME-PATH run|copy|activate|launch|metas|match "
                     "COUNT TEXT\n");
        return 2;
    }
    const QString service = args[1], krunnerPath = args[2], gnomePath = args[3], mode = args[4];
    const int count = args[5].toInt();
    const QString text = args[6];
    const QString krunner = QStringLiteral("org.kde.krunner1");
    const QString gnome = QStringLiteral("org.gnome.Shell.SearchProvider2");

    QList<QDBusMessage> calls;
    if (mode == "metas") {
        QStringList ids;
        ids.reserve(count);
        for (int i = 0; i < count; ++i) ids.append(text);
        QDBusMessage call = QDBusMessage::createMethodCall(service, gnomePath, gnome, "GetResultMetas");
        call << ids;
        calls.append(call);
    } else {
        for (int i = 0; i < count; ++i) {
            QDBusMessage call;
            if (mode == "run" || mode == "copy") {
                call = QDBusMessage::createMethodCall(service, krunnerPath, krunner, "Run");
                call << text << (mode == "copy" ? QStringLiteral("copy-number") : QString());
            } else if (mode == "match") {
                call = QDBusMessage::createMethodCall(service, krunnerPath, krunner, "Match");
                call << text;
            } else if (mode == "activate") {
                call = QDBusMessage::createMethodCall(service, gnomePath, gnome, "ActivateResult");
                call << text << QStringList() << 0u;
            } else {
                call = QDBusMessage::createMethodCall(service, gnomePath, gnome, "LaunchSearch");
                call << text.split(' ', Qt::SkipEmptyParts) << 0u;
            }
            calls.append(call);
        }
    }

    // The session bus lets one connection wait for at most 128 replies: the
    // calls go out as fast as that allows.
    QDBusConnection bus = QDBusConnection::sessionBus();
    int replies = 0, errors = 0, answers = 0;
    qsizetype sent = 0;
    QElapsedTimer clock;
    std::function<void()> send = [&] {
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(calls[sent++], TimeoutMs), &app);
        QObject::connect(
            watcher, &QDBusPendingCallWatcher::finished, &app, [&](QDBusPendingCallWatcher* done) {
                const QDBusMessage reply = done->reply();
                ++replies;
                if (reply.type() == QDBusMessage::ErrorMessage && errors++ == 0)
                    std::fprintf(stderr, "bus_flood: %s\n", qUtf8Printable(reply.errorMessage()));
                if (mode == "metas" || mode == "match") answers += Answers(reply, mode == "metas");
                done->deleteLater();
                if (sent < calls.size()) send();
                if (replies == calls.size()) app.quit();
            });
    };
    clock.start();
    while (sent < calls.size() && sent < MaxPending) send();
    app.exec();
    std::printf("replies %d errors %d answers %d ms %lld\n", replies, errors, answers,
                static_cast<long long>(clock.elapsed()));
    return errors == 0 ? 0 : 1;
}
