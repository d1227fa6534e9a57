/*
 * Plays through the settings screen the way a signed-in player would and checks what the screen,
 * the profile store, the dialogs and the scripted service hold afterwards. Tests start from
 * openSettings, which seeds an account, starts the game and walks to the screen, so whatever has
 * to be there at launch is set before that call. Service replies are scripted ahead of the tap
 * that needs them, and advance then moves the game's time on so that replies arrive and screens
 * change.
 */
#include "app/Screens/SettingsScreen.h"
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/coins/AdsPurchasesHelper.h"
#include "app/helpers/service/SessionToken.h"
#include "app/helpers/store/ProfileKeys.h"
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

// From the games list's settings button, as a signed-in player gets there.
void openSettings(Scenario& game, const std::string& username) {
    // The id and the e-mail mark together let start-up pass the sign-in screen; 12 comes back
    // later as the first argument of updateUsername.
    game.store().set(keys::uid, std::int64_t{12});
    game.store().set(keys::signedInWithEmail, true);
    // An empty argument leaves the key out of the store altogether, which is how a player without
    // a username is set up.
    if (!username.empty()) game.store().set(keys::username, username);
    game.service().answer("checkIn",
                          ScriptedGameService::result(amf::Array{amf::Array{}, amf::Array{}, 2, 2}));
    game.startUp();
    game.advance(1.2);
    game.tap(centreOf(game, "settingsBtn"));
    game.advance(1.1);
    ASSERT_EQ(game.screenName(), "SettingsScreen");
}

// Looks the field up afresh on the active screen, so it must be called while the settings screen
// is up. The reference cast throws std::bad_cast if the child of that name is no text input.
engine::TextInput& usernameField(Scenario& game) {
    return dynamic_cast<engine::TextInput&>(
        *game.game().root().navigator()->activeScreen()->childByName("usernameField"));
}

TEST(Settings, TheStoredNameIsRefusedUntilChangedAndTheServicesNameIsTaken) {
    Scenario game;
    openSettings(game, "zoe");
    EXPECT_EQ(usernameField(game).text(), "zoe");
    game.tap(centreOf(game, "changeUsernameBtn"));
    EXPECT_EQ(game.dialogs().open(), nullptr) << "the change button starts disabled";

    // Typing a letter and deleting it leaves the text at "zoe" but enables the button, so the tap
    // now gets as far as the check against the player's own name.
    game.tap(centreOf(game, "usernameField"));
    game.type("x");
    usernameField(game).editKey(engine::EditKey::Backspace);
    game.tap(centreOf(game, "changeUsernameBtn"));
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->message, "That's already your username!");
    game.dialogs().press("OK");

    // "zo" has two characters, one under the minimum of three; "myRandomOpponent" is long enough,
    // so what refuses it is its content.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {
        {"myRandomOpponent", "Can't use that name."},
        {"zo", "Username must be at least 3 characters long."},
    };
    for (const auto& c : refused) {
        usernameField(game).setText(c.typed);
        game.tap(centreOf(game, "changeUsernameBtn"));
        ASSERT_NE(game.dialogs().open(), nullptr);
        EXPECT_EQ(game.dialogs().open()->message, c.message);
        game.dialogs().press("OK");
    }
    EXPECT_EQ(game.service().calls().size(), 1u) << "only the check-in went out";

    // Three spellings are told apart here: "zoe 1" is entered, "zoe1" is sent, and "Zoe_1" comes
    // back. Field, store and dialog must show the last, so a screen that kept its own text would
    // fail.
    game.service().answerNext("updateUsername", ScriptedGameService::result("Zoe_1"));
    usernameField(game).setText("zoe 1");
    game.tap(centreOf(game, "changeUsernameBtn"));
    EXPECT_FALSE(usernameField(game).enabled()) << "waiting for the reply";
    game.advance(Scenario::kFrame);
    const auto& call = game.service().calls().back();
    EXPECT_EQ(call.method, "updateUsername");
    EXPECT_EQ(call.arguments.at(0).asInteger(), 12);
    EXPECT_EQ(call.arguments.at(1).asString(), "zoe1") << "the filter dropped the space";
    EXPECT_EQ(usernameField(game).text(), "Zoe_1");
    EXPECT_EQ(game.store().text(keys::username), "Zoe_1");
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->title, "Success");
    EXPECT_EQ(game.dialogs().open()->message, "Username changed to Zoe_1.");
    game.dialogs().press("OK");

    game.service().answerNext("updateUsername", ScriptedGameService::result(""));
    usernameField(game).setText("taken");
    game.tap(centreOf(game, "changeUsernameBtn"));
    game.advance(Scenario::kFrame);
    EXPECT_EQ(usernameField(game).text(), "");
    EXPECT_EQ(game.store().text(keys::username), "Zoe_1");
    ASSERT_NE(game.dialogs().open(), nullptr);
    EXPECT_EQ(game.dialogs().open()->message, "Username is already in use. Pick another!");
    EXPECT_TRUE(usernameField(game).enabled());
}

TEST(Settings, APlayerWithoutAUsernameIsAskedToPickOneAndThePagesOpen) {
    Scenario game(Scenario::Backend::Offscreen);
    openSettings(game, "");
    const std::filesystem::path file = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lobby_settings.png";
    game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    const engine::Point button = centreOf(game, "faceBookBtn");
    // Sampled 20 right of and 20 above the centre. The first and third channels are compared with
    // 0xEF (239): a pixel of 239 in both sums to 0 and fails, while 200 and 250 give 39 + 11 = 50
    // and pass.
    const auto pixel = shot.at(static_cast<int>(button.x) + 20, static_cast<int>(button.y) - 20);
    EXPECT_GT(std::abs(pixel[0] - 0xEF) + std::abs(pixel[2] - 0xEF), 20)
        << "the Facebook page button is drawn";
    EXPECT_EQ(game.labelText("usernamePrompt"), app::SettingsScreen::noUsernamePrompt);
    EXPECT_EQ(usernameField(game).text(), "");
    EXPECT_FALSE(game.see("logoutFacebookBtn")) << "no Facebook login is active";
    // ElementsAre checks order and count as well, so each tap has to open exactly one page.
    for (const char* page : {"faceBookBtn", "twitterBtn", "moreFreeAppsBtn"}) game.tap(centreOf(game, page));
    EXPECT_THAT(game.links().urls(),
                ElementsAre("http://127.0.0.1:8090/pages/facebook", "http://127.0.0.1:8090/pages/twitter",
                            "http://127.0.0.1:8090/pages/more-games"));
    game.back();
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "IndexScreen");
}

TEST(Settings, LoggingOutOfFacebookClearsExactlyItsKeysAndTheCoinCacheAndKeepsTheAccount) {
    Scenario game;
    game.facebook().token = "from-last-run";
    for (std::string_view key : {keys::fbid, keys::name, keys::email, keys::firstname, keys::icon})
        game.store().set(key, std::string("kept?"));
    game.store().set(keys::androidPushNotifyIds, app::ProfileValue::Array{std::string("push-1")});
    game.store().set(keys::currentFreeCoins, 6);
    // Starts at 40 so that the 0 read after the logout proves a reset and not merely an untouched
    // default.
    app::AdsPurchasesHelper::getInstance().curTapPoints = 40;
    openSettings(game, "zoe");
    game.tap(centreOf(game, "logoutFacebookBtn"));
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Logging out..."));
    // Checked without an advance in between: the keys are cleared during the tap itself. The
    // username, stored by openSettings, goes along with the five set above.
    for (std::string_view key :
         {keys::fbid, keys::name, keys::email, keys::firstname, keys::icon, keys::username})
        EXPECT_FALSE(game.store().contains(key)) << key;
    EXPECT_EQ(game.store().integer(keys::uid), 12) << "the account id stays";
    EXPECT_TRUE(game.store().boolean(keys::signedInWithEmail));
    EXPECT_TRUE(game.store().isSet(keys::androidPushNotifyIds));
    EXPECT_EQ(game.store().integer(keys::currentFreeCoins), 6);
    EXPECT_EQ(app::AdsPurchasesHelper::getInstance().curTapPoints, 0);
    EXPECT_EQ(game.facebook().closedLogins, 1);
    game.advance(1.2);
    EXPECT_EQ(game.screenName(), "IndexScreen")
        << "signed in with e-mail, the sign-in screen goes straight on";
}

TEST(Settings, AFacebookPlayerLoggingOutEndsTheDevicesSessionOnTheService) {
    Scenario game;
    game.facebook().token = "from-last-run";
    game.store().set(keys::androidPushNotifyIds, app::ProfileValue::Array{std::string("push-1")});
    game.store().set(app::sessionTokenKey, std::string("session-1"));
    openSettings(game, "zoe");
    // openSettings sets the e-mail mark, so it is taken off once the screen is reached; what is
    // left is a player signed in through Facebook alone.
    game.store().set(keys::signedInWithEmail, false);
    game.service().answerNext("logOut", ScriptedGameService::result(true));
    game.tap(centreOf(game, "logoutFacebookBtn"));
    game.advance(Scenario::kFrame);
    const auto& call = game.service().calls().back();
    ASSERT_EQ(call.method, "logOut");
    EXPECT_EQ(call.arguments, std::vector<amf::Value>{amf::Value(amf::Array{"push-1"})});
    EXPECT_EQ(game.store().text(app::sessionTokenKey), "") << "the ended session is not sent again";
    EXPECT_EQ(game.store().integer(keys::uid), 12);
}

}  // namespace
}  // namespace veltrino::support
