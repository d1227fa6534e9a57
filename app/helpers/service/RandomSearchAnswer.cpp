/*
 * Maps the service's reply to a random-opponent search onto the current game. The first element of
 * the reply names the outcome; the game is changed first and the matching analytics event follows,
 * so an unknown outcome leaves both alone.
 */
#include "app/helpers/service/RandomSearchAnswer.h"

#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/analytics/AnalyticsVocabulary.h"
#include "app/helpers/service/ServiceRecords.h"
#include "app/model/GameEntry.h"
#include "app/model/RandomOpponent.h"

namespace veltrino::app {

std::optional<std::string_view> enterRandomSearchAnswer(CurrentGameManager& game, const amf::Value& reply,
                                                        AnalyticsHelper& analytics) {
    const std::string answer = service_records::textOf(reply[0]);
    if (answer == "gotGame") {
        // The readers do not throw: an id of an odd shape reads as 0 and a non-list sequence as
        // empty, and the join goes ahead with those.
        const std::string_view next =
            joinOpenRandomGame(game, service_records::integerOf(reply[1]),
                               service_records::integerOf(reply[2]), service_records::beatsFromAmf(reply[3]));
        analytics.trackEvent(analytics::category::RandomOpponent, analytics::action::FoundRandomOpponent);
        return next;
    }
    if (answer == "noGamesMakeOne") {
        const std::string_view next = startNewGame(game, unjoinedRandomOpponent());
        analytics.trackEvent(analytics::category::RandomOpponent,
                             analytics::action::CreateGameRandomOpponent);
        return next;
    }
    // A first element that is not text reads as empty and also ends here.
    return std::nullopt;
}

}  // namespace veltrino::app
