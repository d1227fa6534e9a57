/*
 * Plays the opponent choice and the username search through a scripted game service. A shared
 * helper brings each scenario from start-up to the ChooseOpponent screen; the tests then tap,
 * advance the scenario's clock so that replies and screen changes happen, and look at the screen,
 * the dialogs and CurrentGameManager. Replies are scripted before the tap that asks for them, and
 * what is shown during the wait is checked before the clock moves.
 */
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/model/CurrentGameManager.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
#include "engine/widgets/TextInput.h"
#include "tests/app/Screens/lobby_touches.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace veltrino::support {
namespace {

namespace keys = app::profile_keys;
using ::testing::ElementsAre;

// From the games list's new-game button, once its check-in is answered.
void openChooseOpponent(Scenario& game) {
    // The profile and the check-in answer have to be in place before startUp, so that the game
    // comes up signed in. Account 12 and the name "zoe" return in later checks, as the id sent
    // with a search and as the player's own name.
    game.store().set(keys::uid, std::int64_t{12});
    game.store().set(keys::username, std::string("zoe"));
    game.store().set(keys::signedInWithEmail, true);
    game.service().answer("checkIn",
                          ScriptedGameService::result(amf::Array{amf::Array{}, amf::Array{}, 2, 2}));
    game.startUp();
    game.advance(1.2);
    tapOn(game, "newGameBtn");
    game.advance(1.1);
    // A fatal check needs a function returning void, and on failure it leaves only this helper,
    // not the test that called it.
    ASSERT_EQ(game.screenName(), "ChooseOpponent");
}

TEST(ChooseOpponent, EachRandomSearchReplyLeadsWhereItSays) {
    const amf::Value beats = amf::Array{amf::Object{{"b", 4}}};
    // Two replies start a game; an unknown word and a null must both bring the player back to the
    // choice.
    const struct {
        amf::Value reply;
        std::string screen;
    } cases[] = {
        {amf::Array{"gotGame", 77, 901, beats}, "AdvanceStage"},
        {amf::Array{"noGamesMakeOne"}, "AdvanceStage"},
        {amf::Array{"somethingElse"}, "ChooseOpponent"},
        {amf::Value(nullptr), "ChooseOpponent"},
    };
    for (const auto& c : cases) {
        Scenario game;
        openChooseOpponent(game);
        game.service().answer("checkOpenRandomGamesIfNoneCreate", ScriptedGameService::result(c.reply));
        tapOn(game, "findRandomOpponentBtn");
        // Looked at before the clock moves, while the search is still waiting for its reply.
        EXPECT_EQ(game.labelText("status"), "Searching for random opponent...\nPlease wait.");
        EXPECT_FALSE(game.see("searchByUsernameBtn")) << "the choices are gone";
        game.advance(1.2);
        EXPECT_EQ(game.screenName(), c.screen);
        // The search must be the last call made: what follows the reply is done without asking the
        // service again.
        const auto& call = game.service().calls().back();
        EXPECT_EQ(call.method, "checkOpenRandomGamesIfNoneCreate");
        EXPECT_EQ(call.arguments.at(0).asInteger(), 12);
    }
    {
        // The block ends this scenario before the next one is started below.
        Scenario game;
        openChooseOpponent(game);
        game.service().answer("checkOpenRandomGamesIfNoneCreate",
                              ScriptedGameService::result(amf::Array{"gotGame", 77, 901, beats}));
        tapOn(game, "findRandomOpponentBtn");
        // A single frame is enough for the reply to arrive and fill in the current game.
        game.advance(Scenario::kFrame);
        const app::CurrentGameManager& current = app::CurrentGameManager::getInstance();
        // The reply's third item, 901, becomes the game id, and its second, 77, ends up in the
        // opponent's made-up name. Its single beat record gives the size of 1 checked below.
        EXPECT_EQ(current.id, 901);
        EXPECT_FALSE(current.isConsideredPlayer1);
        EXPECT_EQ(current.gameStage, 1) << "joined at stage 0, the stage announcement has raised it";
        ASSERT_TRUE(current.opponentData);
        EXPECT_EQ(current.opponentData->username, "RandomOpponent77");
        ASSERT_TRUE(current.beatsData);
        EXPECT_EQ(current.beatsData->size(), 1u);
    }
    Scenario game;
    openChooseOpponent(game);
    game.service().answer("checkOpenRandomGamesIfNoneCreate",
                          ScriptedGameService::result(amf::Array{"noGamesMakeOne"}));
    tapOn(game, "findRandomOpponentBtn");
    game.advance(Scenario::kFrame);
    const app::CurrentGameManager& current = app::CurrentGameManager::getInstance();
    // With no open game to join, the player starts a new one against a placeholder: the name has
    // no number and the uid stays 0.
    EXPECT_TRUE(current.newGame);
    EXPECT_EQ(current.gameStage, 1);
    ASSERT_TRUE(current.opponentData);
    EXPECT_EQ(current.opponentData->username, "RandomOpponent");
    EXPECT_EQ(current.opponentData->uid, 0);
}

TEST(ChooseOpponent, ASearchReplyAfterGoingBackOpensNothing) {
    Scenario game;
    openChooseOpponent(game);
    game.service().answer("checkOpenRandomGamesIfNoneCreate",
                          ScriptedGameService::result(amf::Array{"noGamesMakeOne"}));
    // Without the step back this reply would lead to AdvanceStage, as the test above shows, so
    // landing on IndexScreen proves that the late reply was ignored.
    tapOn(game, "findRandomOpponentBtn");
    game.back();  // before the reply comes in
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "IndexScreen");
}

TEST(ChooseOpponent, TheMailInvitationLeavesTheScreenAsItWasAndCanBeSentAgain) {
    // Drawn off screen, because this test saves the picture and reads pixels from it.
    Scenario game(Scenario::Backend::Offscreen);
    openChooseOpponent(game);
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_choose_opponent.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    const engine::Point random = centreOf(game, "findRandomOpponentBtn");
    // Samples a point 210 pixels left of the button's centre, as 20 - 230 gives -210.
    const auto pixel = shot.at(static_cast<int>(random.x) + 20 - 230, static_cast<int>(random.y));
    // Adds up how far red and blue lie from 0xEF, which is 239, and leaves green out. A pixel with
    // both at 239 gives 0 and fails; red 250 with blue 225 gives 11 + 14 = 25 and passes.
    EXPECT_GT(std::abs(pixel[0] - 0xEF) + std::abs(pixel[2] - 0xEF), 20)
        << "the random-opponent button is drawn";
    // Tapped twice, since the second tap only yields a second link if the first left the button in
    // place and working.
    tapOn(game, "inviteByEmailBtn");
    tapOn(game, "inviteByEmailBtn");
    ASSERT_EQ(game.links().urls().size(), 2u);
    EXPECT_EQ(game.links().urls()[0],
              engine::mailtoLink("Play with me!",
                                 "Hey, play this game Veltrino with me! The App store "
                                 "download link is on the website https://veltrino.example/"));
    EXPECT_EQ(game.screenName(), "ChooseOpponent");
    // No login or token was scripted, so the attempt has to end on the same screen with its
    // choices still shown, unlike a random search, which removes them.
    tapOn(game, "findFacebookFriendsBtn");
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "ChooseOpponent") << "no Facebook service here";
    EXPECT_TRUE(game.see("searchByUsernameBtn"));
}

// Works only while the username search is the active screen, as the lookup result is dereferenced
// at once; a child of another type makes the cast throw. The tests fetch the field anew each time
// and keep no reference across screens.
engine::TextInput& searchField(Scenario& game) {
    return dynamic_cast<engine::TextInput&>(
        *game.game().root().navigator()->activeScreen()->childByName("searchField"));
}

TEST(UsernameSearch, RefusesOwnAndReservedAndShortNamesThenStartsAGameAgainstTheFirstFound) {
    Scenario game(Scenario::Backend::Offscreen);
    openChooseOpponent(game);
    tapOn(game, "searchByUsernameBtn");
    game.advance(1.1);
    ASSERT_EQ(game.screenName(), "StartGameUsernames");
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_username_search.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    const engine::Point button = centreOf(game, "searchByUsernameBtn");
    const auto pixel = shot.at(static_cast<int>(button.x) + 20 - 150, static_cast<int>(button.y) - 25);
    EXPECT_GT(std::abs(pixel[0] - 0xEF) + std::abs(pixel[2] - 0xEF), 20) << "the search button is drawn";

    // The second name shows that the reserved word is found in the middle of a name too, and "zo"
    // is one letter short of the minimum of three.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {
        {"zoe", "Can't use your own name."},
        {"aRandomOpponentb", "Can't use that name."},
        {"zo", "Usernames are at least 3 characters"},
    };
    for (const auto& c : refused) {
        searchField(game).setText(c.typed);
        tapOn(game, "searchByUsernameBtn");
        ASSERT_NE(game.dialogs().open(), nullptr) << c.typed;
        EXPECT_EQ(game.dialogs().open()->message, c.message);
        // Closed in each round, so that the next round finds its own dialog and not this one.
        game.dialogs().press("OK");
    }
    // An empty list is the service's way of saying that nobody has the name. "Zoe" differs from
    // the player's own "zoe" only in its capital, so the own-name check must compare exactly for
    // the search to be sent.
    game.service().answerNext("getUserInfoByUsername", ScriptedGameService::result(amf::Array{}));
    searchField(game).setText("Zoe");
    tapOn(game, "searchByUsernameBtn");
    // The field is locked while the search is under way and is usable again once the dialog has
    // been answered.
    EXPECT_FALSE(searchField(game).enabled());
    game.advance(Scenario::kFrame);
    EXPECT_EQ(game.service().calls().back().arguments.at(0).asString(), "Zoe")
        << "another letter case is sent";
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->message, "Couldn't find that username.");
    game.dialogs().press("OK");
    EXPECT_TRUE(searchField(game).enabled());

    // Two accounts match, and the game must start against the first. That record holds no lives,
    // so the 3 checked below does not come from the reply.
    game.service().answerNext("getUserInfoByUsername",
                              ScriptedGameService::result(amf::Array{
                                  amf::Object{{"uid", 55}, {"username", "ann"}, {"name", "Ann Lee"}},
                                  amf::Object{{"uid", 56}, {"username", "ann2"}}}));
    searchField(game).setText("ann");
    tapOn(game, "searchByUsernameBtn");
    game.advance(1.2);
    EXPECT_EQ(game.screenName(), "AdvanceStage");
    const app::CurrentGameManager& current = app::CurrentGameManager::getInstance();
    EXPECT_TRUE(current.newGame);
    ASSERT_TRUE(current.opponentData);
    EXPECT_EQ(current.opponentData->uid, 55);
    EXPECT_EQ(current.opponentData->name, "Ann Lee");
    EXPECT_EQ(current.opponentData->lives, 3);
    // Two toasts for five attempts: the three refused names never got as far as a search.
    EXPECT_THAT(game.dialogs().toasts(),
                ElementsAre("Searching for username...", "Searching for username..."));
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), testing::IsEmpty()) << "each ended with its reply";
}

TEST(UsernameSearch, BackReturnsToTheOpponentChoiceAndEndsTheSearchsToast) {
    Scenario game;
    openChooseOpponent(game);
    tapOn(game, "searchByUsernameBtn");
    game.advance(1.1);
    searchField(game).setText("ann");  // the service never answers
    tapOn(game, "searchByUsernameBtn");
    // The toast is still open because no reply was scripted, so only leaving the screen can end
    // it.
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), ElementsAre("Searching for username..."));
    game.back();
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "ChooseOpponent");
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), testing::IsEmpty()) << "gone with its screen";
}

}  // namespace
}  // namespace veltrino::support
