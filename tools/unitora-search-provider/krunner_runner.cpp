#include "unitora-search-provider/krunner_runner.h"

#include <QStringList>
#include <QtGlobal>

#include "unitora-search-provider/answers.h"
#include "unitora-search-provider/desktop_actions.h"

namespace unitora::search {

namespace {

const QString CopyNumberAction = QStringLiteral("copy-number");
const QString CopyWithUnitAction = QStringLiteral("copy-with-unit");

} // namespace

RemoteActions KRunnerRunner::Actions() {
    emit Used();
    return {{CopyNumberAction, QStringLiteral("Copy the number"), QStringLiteral("edit-copy")},
            {CopyWithUnitAction, QStringLiteral("Copy the number with its unit"), QStringLiteral("measure")}};
}

RemoteMatches KRunnerRunner::Match(const QString& query) {
    emit Used();
    RemoteMatches matches;
    if (query.size() > MaxQueryChars) return matches;
    for (const Answer& answer : AnswerQuery(Utf8(query), mark_)) {
        RemoteMatch match;
        match.id = QString::fromStdString(answer.id);
        match.text = QString::fromStdString(answer.text);
        match.iconName = QStringLiteral(UNITORA_ICON_NAME);
        match.type = answer.reading.exact ? ExactMatch : HelperMatch;
        match.relevance = answer.relevance;
        match.properties.insert(QStringLiteral("subtext"), QString::fromStdString(answer.subtext));
        matches.append(match);
    }
    return matches;
}

void KRunnerRunner::Run(const QString& matchId, const QString& actionId) {
    emit Used();
    if (matchId.size() > MaxIdChars) return;
    const auto answer = AnswerFromId(Utf8(matchId), mark_);
    if (!answer) return;
    if (actionId.isEmpty())
        window_.Open(WindowQueryFor(*answer));
    else if (actionId == CopyNumberAction)
        clipboard_.Copy(QString::fromStdString(answer->number));
    else if (actionId == CopyWithUnitAction)
        clipboard_.Copy(QString::fromStdString(answer->text));
}

void KRunnerRunner::Teardown() { emit Used(); }

} // namespace unitora::search
