/*
 * Checks what each way into a game does to the game's state, and which screen it sends the player
 * to. fieldsOf turns the state into a map of strings; a table case lists just the fields its entry
 * point should write, and the remaining fields must still read as previousGame left them, so a
 * stray write fails as surely as a missing one. The later tests follow a game through
 * applyStageChange and check how random opponents are recognised.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "app/model/CurrentGameManager.h"
#include "app/model/GameEntry.h"
#include "app/model/RandomOpponent.h"
#include "tests/support/Beats.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

using Game = CurrentGameManager;
using Fields = std::map<std::string, std::string>;

using support::beat;
using support::pause;

// An unset optional reads "absent", so it can't be mistaken for an opponent whose fields are
// merely empty, which would read "0//////lives 0".
std::string render(const std::optional<OpponentData>& o) {
    if (!o) return "absent";
    std::ostringstream s;
    s << o->uid << "/" << o->username << "/" << o->fbid << "/" << o->name << "/" << o->firstname << "/"
      << o->icon << "/lives " << o->lives;
    return s.str();
}

// Type and number are joined and followed by a space, so a pause and beat 3 give "pause0 beat3 "
// with the space at the end. An empty sequence gives an empty string, which is distinct from
// "absent".
std::string render(const std::optional<BeatSequence>& beats) {
    if (!beats) return "absent";
    std::string s;
    for (const auto& b : *beats) s += b.type + std::to_string(b.beat) + " ";
    return s;
}

// The quotes keep a set but empty text, shown as '', apart from an unset one.
std::string render(const std::optional<std::string>& text) { return text ? "'" + *text + "'" : "absent"; }

// Every field of the game, so a test sees what an entry point changed and what it left alone.
Fields fieldsOf(const Game& g) {
    // std::to_string turns a bool into "1" or "0", which is how the tables below write flags. A
    // field added to the game has to be added here too, or a change to it goes unnoticed.
    return {
        {"id", std::to_string(g.id)},
        {"newGame", std::to_string(g.newGame)},
        {"currentBeat", std::to_string(g.currentBeat)},
        {"opponentData", render(g.opponentData)},
        {"currentPhase", std::to_string(g.currentPhase)},
        {"lives", std::to_string(g.lives)},
        {"beatsData", render(g.beatsData)},
        {"isConsideredPlayer1", std::to_string(g.isConsideredPlayer1)},
        {"gameStage", std::to_string(g.gameStage)},
        {"currentMaxBeats", std::to_string(g.currentMaxBeats)},
        {"playItemInUse", render(g.playItemInUse)},
        {"recordItemInUse", render(g.recordItemInUse)},
        {"itemBgStyle", render(g.itemBgStyle)},
        {"lastGameStageAdvanceSeen", std::to_string(g.lastGameStageAdvanceSeen)},
        {"advanceStageTriggeredFromOtherPlayer", std::to_string(g.advanceStageTriggeredFromOtherPlayer)},
        {"justCameBackFromAdvanceStage", std::to_string(g.justCameBackFromAdvanceStage)},
        {"claimingPrize", std::to_string(g.claimingPrize)},
        {"resetRandomGameIfTheyGoBack", std::to_string(g.resetRandomGameIfTheyGoBack)},
    };
}

// The state an earlier game left behind; two versions with opposite flags so that a field an
// entry point must set is caught whichever value it held before.
Game previousGame(bool flags) {
    // The numbers differ from the ones the table expects to be written: id 41 against 555 and 317,
    // stage 3 against 0, 1 and 2, a target of 27 against 1 and 4. A skipped write therefore shows.
    Game g;
    g.id = 41;
    g.newGame = flags;
    g.currentBeat = 5;
    // One life here, so the rematch case can tell that the opponent is refilled to 3 while the
    // rest of this data is kept.
    g.opponentData = OpponentData{11, "old", "fb-old", "Old Name", "Old", "old.png", 1};
    g.currentPhase = Game::gamePhase_playSuccess;
    g.lives = 1;
    g.beatsData = BeatSequence{pause(), beat(9), pause(), beat(10)};
    g.isConsideredPlayer1 = flags;
    g.gameStage = 3;
    g.currentMaxBeats = 27;
    g.playItemInUse = std::string(Game::item_Blackout);
    g.recordItemInUse = "flameBeats";
    g.itemBgStyle = std::string(Game::item_StrobeLight);
    g.lastGameStageAdvanceSeen = 3;
    g.advanceStageTriggeredFromOtherPlayer = flags;
    g.justCameBackFromAdvanceStage = flags;
    g.claimingPrize = flags;
    g.resetRandomGameIfTheyGoBack = flags;
    return g;
}

// One record serves both sides of the stage announcement: at stage 2, player 1 has seen stage 2
// and goes straight to Prepare, while player 2 has seen only stage 1 and is sent to AdvanceStage.
// Player 2's fbid and icon are not set here and render as empty parts.
GameRecord runningGame() {
    GameRecord r;
    r.id = 317;
    r.p1uid = 1;
    r.p2uid = 2;
    r.p1username = "ann";
    r.p2username = "bob";
    r.p1fbid = "fb1";
    r.p1name = "Ann A";
    r.p2name = "Bob B";
    r.p1firstname = "Ann";
    r.p2firstname = "Bob";
    r.p1icon = "ann.png";
    r.p1lives = 2;
    r.p2lives = 3;
    r.gameStage = 2;
    r.currentMaxBeats = 4;
    r.beatsData = {pause(), beat(3), beat(4), pause(), beat(7), beat(8)};
    r.lastTurnById = 1;
    r.p1GameStageAdvanceSeen = 2;
    r.p2GameStageAdvanceSeen = 1;
    return r;
}

// Each player as the other one sees them. The lives are that player's own count in the record, 2
// for ann and 3 for bob.
const std::string annAsOpponent = "1/ann/fb1/Ann A/Ann/ann.png/lives 2";
const std::string bobAsOpponent = "2/bob//Bob B/Bob//lives 3";
const std::string recordBeats = "pause0 beat3 beat4 pause0 beat7 beat8 ";

TEST(GameEntry, EachWayInSetsExactlyItsFields) {
    const struct {
        const char* name;
        std::function<std::string_view(Game&)> enter;
        std::string_view nextScreen;
        Fields set;
    } cases[] = {
        {"new game",
         [](Game& g) {
             // The opponent goes in with 0 lives and must come out with 3, so startNewGame has to
             // fill them in itself.
             return startNewGame(g, OpponentData{0, "pat", "", "", "", "", 0});
         },
         "AdvanceStage",
         {{"newGame", "1"},
          {"currentBeat", "0"},
          {"gameStage", "1"},
          {"currentMaxBeats", "1"},
          {"opponentData", "0/pat/////lives 3"},
          {"lives", "3"},
          {"lastGameStageAdvanceSeen", "1"},
          {"resetRandomGameIfTheyGoBack", "0"},
          {"currentPhase", "0"}}},
        {"new game against a random opponent",
         [](Game& g) { return startNewGame(g, unjoinedRandomOpponent()); },
         "AdvanceStage",
         {{"newGame", "1"},
          {"currentBeat", "0"},
          {"gameStage", "1"},
          {"currentMaxBeats", "1"},
          {"opponentData", "0/RandomOpponent/////lives 3"},
          {"lives", "3"},
          {"lastGameStageAdvanceSeen", "1"},
          {"resetRandomGameIfTheyGoBack", "0"},
          {"currentPhase", "0"}}},
        {"join an open random game",
         [](Game& g) {
             // Joining leaves gameStage at 0 with the other player's flag set, so that
             // applyStageChange can later raise it to 1 and keep the creator's beats. currentBeat
             // isn't listed: the 5 from the earlier game must survive this call.
             return joinOpenRandomGame(g, 77, 555, {pause(), beat(3)});
         },
         "AdvanceStage",
         {{"isConsideredPlayer1", "0"},
          {"newGame", "0"},
          {"id", "555"},
          {"beatsData", "pause0 beat3 "},
          {"gameStage", "0"},
          {"advanceStageTriggeredFromOtherPlayer", "1"},
          {"currentMaxBeats", "1"},
          {"opponentData", "77/RandomOpponent77/////lives 3"},
          {"lives", "3"},
          {"lastGameStageAdvanceSeen", "1"},
          {"resetRandomGameIfTheyGoBack", "1"},
          {"currentPhase", "7"}}},
        {"rematch",
         [](Game& g) { return startRematch(g); },
         "Prepare",
         {{"newGame", "1"},
          {"currentBeat", "0"},
          {"gameStage", "1"},
          {"currentMaxBeats", "1"},
          {"opponentData", "11/old/fb-old/Old Name/Old/old.png/lives 3"},
          {"lives", "3"},
          {"currentPhase", "0"}}},
        {"player 1's turn, stage already seen",
         [](Game& g) { return openGameForTurn(g, runningGame(), 1); },
         "Prepare",
         {{"isConsideredPlayer1", "1"},
          {"opponentData", bobAsOpponent},
          {"newGame", "0"},
          {"currentBeat", "0"},
          {"currentMaxBeats", "4"},
          {"gameStage", "2"},
          {"lastGameStageAdvanceSeen", "2"},
          {"lives", "2"},
          {"beatsData", recordBeats},
          {"id", "317"},
          {"resetRandomGameIfTheyGoBack", "0"},
          {"currentPhase", "7"}}},
        {"player 2's turn after the opponent opened stage 2",
         [](Game& g) { return openGameForTurn(g, runningGame(), 2); },
         "AdvanceStage",
         {{"isConsideredPlayer1", "0"},
          {"opponentData", annAsOpponent},
          {"newGame", "0"},
          {"currentBeat", "0"},
          {"currentMaxBeats", "4"},
          {"gameStage", "1"},
          {"advanceStageTriggeredFromOtherPlayer", "1"},
          {"lastGameStageAdvanceSeen", "1"},
          {"lives", "3"},
          {"beatsData", recordBeats},
          {"id", "317"},
          {"resetRandomGameIfTheyGoBack", "0"},
          {"currentPhase", "7"}}},
        {"won game, prize not claimed",
         [](Game& g) { return openWonGameToClaimPrize(g, runningGame(), 2); },
         "GameOver",
         {{"isConsideredPlayer1", "0"},
          {"opponentData", annAsOpponent},
          {"claimingPrize", "1"},
          {"newGame", "0"},
          {"currentBeat", "0"},
          {"currentMaxBeats", "4"},
          {"gameStage", "2"},
          {"lastGameStageAdvanceSeen", "1"},
          {"lives", "3"},
          {"beatsData", recordBeats},
          {"id", "317"}}},
    };
    const support::TraceCapture quiet;
    for (const auto& c : cases) {
        // Both starts are needed. An entry point that forgot to write newGame as 0 would pass when
        // the flag was already clear and fail only when it was set.
        for (const bool flags : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (flags ? ", flags set before" : ", flags clear before"));
            Game game = previousGame(flags);
            // Taken before the entry point runs, since that changes the game in place.
            const Fields before = fieldsOf(game);
            EXPECT_EQ(c.enter(game), c.nextScreen);
            for (const auto& [field, value] : fieldsOf(game)) {
                // A field not listed falls back to its earlier value. In the won-game case
                // currentPhase isn't listed, so the old phase has to remain.
                const auto expected = c.set.find(field);
                EXPECT_EQ(value, expected != c.set.end() ? expected->second : before.at(field)) << field;
            }
        }
    }
}

TEST(GameEntry, OpeningAStageTheOpponentRaisedAnnouncesItAndKeepsTheirBeats) {
    const support::TraceCapture quiet;
    Game game;
    GameRecord record = runningGame();
    // The record is at stage 2 but the game arrives with 1, because applyStageChange adds the step
    // itself; taking over the 2 here would count the step twice.
    EXPECT_EQ(openGameForTurn(game, record, 2), "AdvanceStage");
    EXPECT_EQ(game.gameStage, 1) << "on arrival at the announcement";

    game.applyStageChange();
    EXPECT_EQ(game.gameStage, 2);
    // A stage change without the other player's flag empties the sequence; the flag is what keeps
    // it here.
    EXPECT_EQ(render(game.beatsData), recordBeats);
    // The record's target of 4 gives way to the new stage's opening target, which equals the stage
    // number.
    EXPECT_EQ(game.currentMaxBeats, 2);
    EXPECT_EQ(game.lastGameStageAdvanceSeen, 2);
    // The flag is used up by one stage change; left set, it would make the next one keep old beats
    // too.
    EXPECT_FALSE(game.advanceStageTriggeredFromOtherPlayer);
}

TEST(RandomOpponent, GamesAreRecognisedByThePseudonym) {
    EXPECT_EQ(randomGamePseudonym(42), "RandomOpponent42");
    // The numbered pseudonym and the bare "RandomOpponent" of a game nobody has joined must both
    // count as random.
    EXPECT_TRUE(isRandomGame(randomGameCreator(42)));
    EXPECT_TRUE(isRandomGame(unjoinedRandomOpponent()));
    EXPECT_FALSE(isRandomGame(OpponentData{5, "bob", "", "", "", "", 3}));
}

}  // namespace
}  // namespace veltrino::app
