#include "server/service/TurnRules.h"

#include <algorithm>
#include <string>

#include "server/service/Fault.h"
#include "server/service/StoredValue.h"

namespace veltrino::server {

namespace {

constexpr std::int64_t kStartLives = 3;
constexpr std::int64_t kMaxLives = 3;

[[noreturn]] void refuse(const std::string& why) { throw Fault(faultcode::kAgainstRules, why); }

// The stage ends once a successful replay raises the target to ten beats per stage number.
bool stageEnds(std::int64_t stage, std::int64_t target) { return stage < kLastStage && target >= 10 * stage; }

bool sameNumberOrValue(const amf::Value& a, const amf::Value& b) {
    if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
    return a == b;
}

// Only the record's kind and pad decide what the opponent has to replay; durations may be clamped
// again by the submitter's normalisation, and clients may carry dates and texts differently.
bool sameBeat(const amf::Value& stored, const amf::Value& sent) {
    return sameNumberOrValue(stored["type"], sent["type"]) && sameNumberOrValue(stored["beat"], sent["beat"]);
}

// A turn records exactly the stage number of new beats: one per beat record, slides included.
void checkNewBeats(const amf::Value& sent, std::size_t from, std::int64_t stage) {
    std::int64_t beats = 0;
    for (std::size_t i = from; i < sent.size(); ++i) beats += sent[i]["type"] == amf::Value("beat") ? 1 : 0;
    if (beats != stage) {
        refuse("a turn at stage " + std::to_string(stage) + " adds as many beats as its stage number, not " +
               std::to_string(beats));
    }
}

void checkExtends(const amf::Value& stored, const amf::Value& sent) {
    if (sent.size() <= stored.size()) refuse("the sequence must grow by this turn's beats");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (!sameBeat(stored[i], sent[i]))
            refuse("record " + std::to_string(i) + " of the stored sequence was changed");
    }
}

void checkLives(std::int64_t stored, std::int64_t sent, std::int64_t lowest, std::int64_t highest,
                const char* whose) {
    if (sent < lowest || sent > highest) {
        refuse(std::string(whose) + " lives cannot go from " + std::to_string(stored) + " to " +
               std::to_string(sent) + " in one turn");
    }
}

}  // namespace

std::optional<std::int64_t> mostBeatsAtStage(std::int64_t stage) {
    if (stage >= kLastStage) return std::nullopt;
    return 10 * stage - 1;
}

std::int64_t stageAfterReplay(const Game& stored) {
    return stageEnds(stored.gameStage, stored.currentMaxBeats + stored.gameStage) ? stored.gameStage + 1
                                                                                  : stored.gameStage;
}

void checkNewRandomGame(std::int64_t gameStage, std::int64_t currentMaxBeats, const amf::Value& beatsData) {
    if (gameStage != 1 || currentMaxBeats != 1) refuse("a new game starts at stage 1 with one beat");
    checkNewBeats(beatsData, 0, 1);
}

void checkNewGame(std::int64_t gameStage, std::int64_t currentMaxBeats, std::int64_t p1Lives,
                  std::int64_t p2Lives, const amf::Value& beatsData) {
    checkNewRandomGame(gameStage, currentMaxBeats, beatsData);
    if (p1Lives != kStartLives || p2Lives != kStartLives) {
        refuse("a new game starts with " + std::to_string(kStartLives) + " lives on both sides");
    }
}

void checkTurn(const Game& stored, bool submitterIsP1, const TurnClaim& claim) {
    const GamePlayer& own = submitterIsP1 ? stored.p1 : stored.p2;
    const GamePlayer& opponent = submitterIsP1 ? stored.p2 : stored.p1;
    // A turn follows a complete replay: lives may have been lost on the way (not the last one, which
    // ends the game instead) or one restored by a heart before it.
    checkLives(own.lives, claim.ownLives, 1, std::min(kMaxLives, own.lives + 1), "your");
    checkLives(opponent.lives, claim.opponentLives, opponent.lives, opponent.lives, "the opponent's");

    const std::int64_t stage = stageAfterReplay(stored);
    const bool ends = stage != stored.gameStage;
    const std::int64_t target = ends ? stage : stored.currentMaxBeats + stored.gameStage;
    if (claim.gameStage != stage || claim.currentMaxBeats != target) {
        refuse("after stage " + std::to_string(stored.gameStage) + " with " +
               std::to_string(stored.currentMaxBeats) + " beats comes stage " + std::to_string(stage) +
               " with " + std::to_string(target) + ", not stage " + std::to_string(claim.gameStage) +
               " with " + std::to_string(claim.currentMaxBeats));
    }
    // A new stage starts a fresh sequence; within a stage the turn's beats are appended.
    std::size_t kept = 0;
    if (!ends) {
        const amf::Value storedBeats = fromStoredBytes(stored.beatsData);
        checkExtends(storedBeats, claim.beatsData);
        kept = storedBeats.size();
    }
    checkNewBeats(claim.beatsData, kept, stage);

    if (claim.opponentStageSeen != 0) refuse("a player reports only the stage they saw themselves");
    if (claim.ownStageSeen > stage) refuse("no announcement of a stage beyond the game's can have been seen");
}

void checkGameOver(const Game& stored, bool loserIsP1, std::int64_t winnerLives) {
    const GamePlayer& winner = loserIsP1 ? stored.p2 : stored.p1;
    checkLives(winner.lives, winnerLives, winner.lives, winner.lives, "the winner's");
}

}  // namespace veltrino::server
