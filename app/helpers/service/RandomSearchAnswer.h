#pragma once

#include <optional>
#include <string_view>

#include "protocol/amf/Value.h"

namespace veltrino::app {

class AnalyticsHelper;
class CurrentGameManager;

// Takes the answer of a random-opponent search into the current game: someone else's open game
// joined ("gotGame", its creator, id and sequence), or a new open game to start ("noGamesMakeOne").
// Reports which and returns the screen to show; any other answer changes nothing and gives none.
std::optional<std::string_view> enterRandomSearchAnswer(CurrentGameManager& game, const amf::Value& reply,
                                                        AnalyticsHelper& analytics);

}  // namespace veltrino::app
