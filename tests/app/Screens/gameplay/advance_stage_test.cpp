/*
 * Checks what happens when a game enters a stage: which stage it lands in, what is left of its
 * beat sequence, whether a coin is given, and which screen the button leads to. A test starts a
 * Scenario, puts the game state in place with enterWith and then shows the screen. The results are
 * read back from that same state, from the coin service's award log, from the profile store and
 * from the widgets. The state must be ready before the screen is shown, because showing it already
 * changes the stage and gives the coin.
 */
#include "app/Screens/gameplay/AdvanceStage.h"
#include "app/helpers/store/ProfileKeys.h"
#include "tests/app/Screens/gameplay/turn_flow_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using Game = app::CurrentGameManager;
using ::testing::ElementsAre;

// The game just before the screen opens. Cases fill it by position, so the order of the fields
// matters: {false, 1, Game::gamePhase_playSuccess, false, 10} is a running game at the end of
// stage 1 with ten beats.
struct Entry {
    bool newGame = false;
    int stage = 1;
    int phase = Game::gamePhase_prepareToPlay;
    bool fromOtherPlayer = false;
    int beats = 0;
};

// Returns the very state the screen will change, so a test can compare it afterwards. The id stays
// 317 on every call, which lets two entries count as the same game.
Game& enterWith(const Entry& entry) {
    Game& state = freshGame();
    state.id = 317;
    state.newGame = entry.newGame;
    state.gameStage = entry.stage;
    state.setCurrentPhase(entry.phase);
    state.advanceStageTriggeredFromOtherPlayer = entry.fromOtherPlayer;
    // The sequence is optional, so an empty one is put in before the loop reaches through it. With
    // beats at 0 it is present but empty.
    state.beatsData = app::BeatSequence{};
    // The first argument runs from 1 to 16 and starts over: i = 15 gives 16, i = 16 gives 1 again.
    for (int i = 0; i < entry.beats; ++i) state.beatsData->push_back(beat(i % 16 + 1, 300));
    state.currentBeat = entry.beats;
    state.currentMaxBeats = entry.beats;
    state.lives = 3;
    state.setOpponentData(app::OpponentData{77, "rival", "", "Robin Rival", "Robin", "", 3});
    return state;
}

// The stage goes up by one except for a new game, which stays in stage 1. Only an entry into stage
// 2 pays here; both ways into stage 1 give nothing.
TEST(AdvanceStage, EachWayInMovesTheGameIntoItsStageAndGivesTheCoinWhereDue) {
    struct Case {
        const char* what;
        Entry entry;
        int stage;
        // Beats survive only where the other player triggered the advance, since they are that
        // player's opening to be repeated. In the other two cases the sequence is emptied.
        std::size_t beatsKept;
        bool coin;
        const char* next;
    };
    const Case cases[] = {
        {"a new game", {true, 1, Game::gamePhase_prepareToRecord, false, 1}, 1, 0, false, "Prepare"},
        {"the end of stage 1 on the board",
         {false, 1, Game::gamePhase_playSuccess, false, 10},
         2,
         0,
         true,
         "GameBoard"},
        {"the opponent opened stage 2",
         {false, 1, Game::gamePhase_prepareToPlay, true, 2},
         2,
         2,
         true,
         "Prepare"},
        {"a joined open random game",
         {false, 0, Game::gamePhase_prepareToPlay, true, 1},
         1,
         1,
         false,
         "Prepare"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario game;
        game.startUp();
        FakeVirtualCurrencyService& coins = bonusCoins();
        Game& state = enterWith(c.entry);
        showTurnFlowScreen(game, "AdvanceStage");

        EXPECT_EQ(state.gameStage, c.stage);
        // The limit is replaced, not carried over: the game that ends stage 1 comes in with 10 and
        // goes on with 2.
        EXPECT_EQ(state.currentMaxBeats, c.stage) << "the next turn's sequence reaches the stage number";
        ASSERT_TRUE(state.beatsData);
        EXPECT_EQ(state.beatsData->size(), c.beatsKept);
        EXPECT_EQ(state.currentBeat, 0);
        EXPECT_EQ(state.lastGameStageAdvanceSeen, c.stage);
        EXPECT_FALSE(state.advanceStageTriggeredFromOtherPlayer);
        EXPECT_TRUE(game.see("hugeText" + std::to_string(c.stage)));
        // Read before the button is tapped, so the coin belongs to showing the screen and not to
        // leaving it. The entry carries the game id and the stage reached, as in "award stage 317
        // 2".
        EXPECT_EQ(awards(coins), c.coin
                                     ? std::vector<std::string>{"award stage 317 " + std::to_string(c.stage)}
                                     : std::vector<std::string>{});
        EXPECT_TRUE(game.store().boolean(keys::stageAdvanceSeen(317, c.stage)));

        tapOn(game, "continueBtn");
        // Wrapped in std::string because comparing two char pointers would compare addresses, not
        // text. The fields are read before the clock moves, so they show what the tap itself set.
        if (std::string(c.next) == "GameBoard") {
            EXPECT_TRUE(state.justCameBackFromAdvanceStage) << "recording follows at once, paid already";
            EXPECT_EQ(state.currentPhase, Game::gamePhase_record);
        }
        game.advance(1.1);
        EXPECT_EQ(game.screenName(), c.next);
    }
}

// The award log runs on through the whole test, so a second coin would show up as a second
// element.
TEST(AdvanceStage, TheSameStageOfTheSameGameGivesNoSecondCoin) {
    Scenario game;
    game.startUp();
    FakeVirtualCurrencyService& coins = bonusCoins();
    enterWith({false, 1, Game::gamePhase_prepareToPlay, true, 2});
    showTurnFlowScreen(game, "AdvanceStage");
    EXPECT_THAT(awards(coins), ElementsAre("award stage 317 2"));

    // Puts the same game back in stage 1 within the same Scenario, so stage 2 is entered twice
    // while the profile store stays as the first entry left it.
    enterWith({false, 1, Game::gamePhase_prepareToPlay, true, 2});
    showTurnFlowScreen(game, "AdvanceStage");
    EXPECT_THAT(awards(coins), ElementsAre("award stage 317 2"));
    EXPECT_EQ(game.labelText("firstLineText"), "Now record 2 new beats per turn");
}

TEST(AdvanceStage, TheLastStageWishesLuckAndTheBackKeyIsSwallowed) {
    Scenario game(Scenario::Backend::Offscreen);
    game.startUp();
    bonusCoins();
    enterWith({false, 3, Game::gamePhase_prepareToPlay, true, 4});
    // Called before the screen is shown, so that both its view report and the stage event are in
    // the list.
    analyticsReports();
    showTurnFlowScreen(game, "AdvanceStage");
    EXPECT_THAT(reported(), ElementsAre("view AdvanceStage", "event GamePlay/enterStage/4"));
    EXPECT_EQ(game.labelText("stageText"), "Stage");
    EXPECT_EQ(game.labelText("firstLineText"), "Now record 4 new beats per turn");
    EXPECT_EQ(game.labelText("secondLineText"), "Good luck.");

    const std::string png = std::string(VELTRINO_TEST_OUTPUT_DIR) + "/advance_stage.png";
    game.savePng(png);
    const auto digit = game.see("hugeText4");
    ASSERT_TRUE(digit);
    EXPECT_TRUE(drawnAt(png, centreOf(game, "continueBtn")));
    // Samples a point right of the digit's centre and three quarters down its box, because the
    // middle of a box need not have ink in it.
    EXPECT_TRUE(drawnAt(
        png, {digit->box.x + digit->box.width / 2.f + 40.f, digit->box.y + digit->box.height * 0.75f}))
        << "the stem of the 4";
    const auto logo = game.see("logo");
    ASSERT_TRUE(logo);
    for (const char* name : {"veltrinoCoinCounterBtn", "coinCelebration"}) {
        const auto other = game.see(name);
        ASSERT_TRUE(other) << name;
        // Either the logo ends left of the other widget or the other widget ends above the logo.
        // Edges that just touch pass.
        EXPECT_TRUE(logo->box.right() <= other->box.x || other->box.bottom() <= logo->box.y)
            << "the logo and the " << name << " overlap";
    }

    game.back();
    game.advance(1.1);
    EXPECT_FALSE(game.left());
    EXPECT_EQ(game.screenName(), "AdvanceStage");
}

}  // namespace
}  // namespace veltrino::support
