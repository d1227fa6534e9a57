#pragma once

#include <cstdint>
#include <string>

#include "app/model/BeatRecord.h"

namespace veltrino::app {

// One game as the check-in reply lists it. The service client fills it from the wire values,
// applying the truth rule to winnerId and claimedPrize, so screens never see wire types.
struct GameRecord {
    std::int64_t id = 0;
    std::int64_t p1uid = 0, p2uid = 0;
    std::string p1username, p2username;
    std::string p1fbid, p2fbid;
    std::string p1name, p2name;
    std::string p1firstname, p2firstname;
    std::string p1icon, p2icon;
    int p1lives = 0, p2lives = 0;
    int gameStage = 1;
    int currentMaxBeats = 0;
    BeatSequence beatsData;
    std::int64_t lastTurnById = 0;
    std::int64_t winnerId = 0;  // 0 while the game runs
    bool claimedPrize = false;
    int p1GameStageAdvanceSeen = 0, p2GameStageAdvanceSeen = 0;
};

}  // namespace veltrino::app
