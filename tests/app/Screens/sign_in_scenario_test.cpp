/*
 * Walks the ways into the game, by stored account, Facebook and e-mail, from start-up to the games
 * list or to the message that refuses a player. A test seeds the profile store and the Facebook
 * double, starts the game, moves its time on and taps; the outcome is read from screen name,
 * toasts, dialogs, stored keys and recorded service calls. Account calls wait about five seconds
 * when no push ids are stored, and the e-mail ones leave at once when there are some, so the
 * seeded push list decides how far a test must advance before it looks for the call.
 */
#include "app/Screens/EmailCreateOrLogin.h"
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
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
using ::testing::IsEmpty;

// The e-mail account screen, reached from the welcome page as a player would.
void openEmailScreen(Scenario& game) {
    // Works only while the store holds no finished sign-in: with an id and the e-mail mark
    // start-up would run on to the games list, and tapOn would throw for want of the button.
    game.startUp();
    game.advance(1.6);  // the welcome page has faded in
    tapOn(game, "emailBtn");
    game.advance(1.1);
    ASSERT_EQ(game.screenName(), "EmailCreateOrLogin");
}

// Builds the two-part reply of the account calls. The first part is the account id, as a number
// (33) or as digits in text ("17"), with the username second; if the first is "error", the second
// is the message for the dialog.
amf::Value accountReply(amf::Value first, amf::Value second) {
    return amf::Array{std::move(first), std::move(second)};
}

TEST(SignIn, AStoredAccountWithTheEmailMarkGoesStraightToTheGamesListAndAsksTheServiceNothing) {
    Scenario game;
    game.store().set(keys::uid, std::int64_t{42});
    game.store().set(keys::signedInWithEmail, true);
    game.startUp();
    game.advance(1.2);
    EXPECT_EQ(game.screenName(), "IndexScreen");
    // Other calls may be on the list, since a start that ends on the games list sends a check-in;
    // only the account call has to be absent.
    EXPECT_THAT(game.service().methods(), ::testing::Not(::testing::Contains("createOrUpdateUserAccount")));
}

TEST(SignIn, AStoredAccountWithoutEitherSignInIsOfferedTheWaysIn) {
    Scenario game;
    game.facebook().supported = false;
    game.store().set(keys::uid, std::int64_t{42});
    game.startUp();
    game.advance(2.0);
    EXPECT_EQ(game.screenName(), "InitScreen");
    EXPECT_EQ(game.labelText("status"), "Welcome to");
    const auto logo = game.see("logo");
    const auto status = game.see("status");
    ASSERT_TRUE(logo && status);
    EXPECT_FLOAT_EQ(logo->box.y, 170.f) << "the logo has risen";
    // y grows downwards, so the label's lower edge, y plus height, has to be smaller than the
    // logo's top at 170.
    EXPECT_LT(status->box.y + status->box.height, logo->box.y) << "the label stays just above it";
    EXPECT_TRUE(game.see("facebookConnectBtn"));
    EXPECT_EQ(game.labelText("orText"), "or");

    tapOn(game, "facebookConnectBtn");
    EXPECT_THAT(game.dialogs().toasts(),
                ElementsAre("Error launching Facebook connect...Check your internet!"));
    EXPECT_EQ(game.screenName(), "InitScreen");
    EXPECT_TRUE(game.service().calls().empty());

    game.back();
    EXPECT_TRUE(game.left()) << "the sign-in screen leaves the back key to the platform";
}

// The welcome page and the e-mail screen as drawn: the buttons are there in their colours.
TEST(SignIn, TheWelcomePageAndTheEmailScreenDrawTheirButtons) {
    Scenario game(Scenario::Backend::Offscreen);
    game.startUp();
    game.advance(1.6);
    const std::filesystem::path dir(VELTRINO_TEST_OUTPUT_DIR);
    // Takes a point in stage coordinates. In a window 800 wide the stage of 720 starts at (800 -
    // 720) / 2 = 40, so a button at x 360 is looked up at 400.
    const auto differsFromBackground = [](const sdl::PixelImage& shot, engine::Point at) {
        // The shot is the window; the stage is centred in it at its own scale.
        const auto pixel = shot.at(static_cast<int>(at.x) + (shot.width - 720) / 2, static_cast<int>(at.y));
        // One channel more than 8 away from 239 is enough: 247 still counts as background, 248
        // does not. The channel between the two is not looked at.
        return std::abs(pixel[0] - 0xEF) > 8 || std::abs(pixel[2] - 0xEF) > 8;
    };
    game.savePng(dir / "lobby_welcome.png");
    const sdl::PixelImage welcome = sdl::loadPng(dir / "lobby_welcome.png");
    EXPECT_TRUE(differsFromBackground(welcome, centreOf(game, "facebookConnectBtn")));
    EXPECT_TRUE(differsFromBackground(welcome, centreOf(game, "emailBtn")));

    tapOn(game, "emailBtn");
    game.advance(1.1);
    fill(game, "usernameField", "zoe");
    game.savePng(dir / "lobby_email.png");
    const sdl::PixelImage email = sdl::loadPng(dir / "lobby_email.png");
    EXPECT_TRUE(differsFromBackground(email, centreOf(game, "createAccountSmallBtn")));
    EXPECT_TRUE(differsFromBackground(email, centreOf(game, "logoBackBtn")));
}

TEST(SignIn, AnActiveFacebookLoginWithAStoredAccountGoesStraightToTheGamesList) {
    Scenario game;
    game.store().set(keys::uid, std::int64_t{42});
    // The active login stands in for the e-mail mark: with the stored id it is enough to skip the
    // welcome page, and no profile is requested.
    game.facebook().token = "kept-from-last-run";
    game.startUp();
    game.advance(1.2);
    EXPECT_EQ(game.screenName(), "IndexScreen");
    EXPECT_TRUE(game.facebook().requests.empty());
}

using Outcome = app::FacebookLogin::Outcome;

TEST(SignIn, FacebookSignInStoresTheProfileWaitsForPushIdsAndNamesTheUsernameLater) {
    const struct {
        amf::Value username;
        std::string title;
    } cases[] = {{"zoe_fb", "Username: zoe_fb"}, {"", "Username"}};
    for (const auto& c : cases) {
        Scenario game;
        game.store().set(keys::tryUsername, std::string("proposed"));
        game.facebook().logins.push_back({Outcome::LoggedIn, ""});
        game.facebook().graphReplies.push_back(FakeFacebookService::data(
            {{"id", "1001"}, {"name", "Zoe Lee"}, {"first_name", "Zoe"}, {"email", "zoe@x.com"}}));
        game.service().answer("createOrUpdateUserAccount",
                              ScriptedGameService::result(accountReply(33, c.username)));
        game.startUp();
        game.advance(1.6);
        tapOn(game, "facebookConnectBtn");
        game.advance(0.1);
        EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Launching Facebook connect..."));
        EXPECT_THAT(game.facebook().loginPermissions, ElementsAre(ElementsAre("email")));
        ASSERT_EQ(game.facebook().requests.size(), 1u);
        EXPECT_EQ(game.facebook().requests[0].path, "me");
        EXPECT_EQ(game.facebook().requests[0].method, "GET");
        EXPECT_EQ(game.labelText("status"), "Logging in...\nPlease wait.");
        EXPECT_FALSE(game.see("emailBtn"));
        EXPECT_EQ(game.store().text(keys::fbid), "1001");
        EXPECT_EQ(game.store().text(keys::icon), "http://graph.test/1001/picture");

        // Counted from the tap: 0.1 + 4.8 = 4.9 s without a call, and with 0.2 more, at 5.1 s, it
        // has gone out. The five-second wait for push ids ends in between.
        game.advance(4.8);
        EXPECT_TRUE(game.service().calls().empty()) << "no push ids yet: the call waits";
        game.advance(0.2);
        ASSERT_FALSE(game.service().calls().empty());
        const auto& call = game.service().calls()[0];
        EXPECT_EQ(call.method, "createOrUpdateUserAccount");
        ASSERT_EQ(call.arguments.size(), 6u) << "no push lists stored";
        const char* sent[] = {"zoe@x.com", "proposed", "1001",
                              "Zoe Lee",   "Zoe",      "http://graph.test/1001/picture"};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(call.arguments[i].asString(), sent[i]) << i;
        EXPECT_EQ(game.store().integer(keys::uid), 33);

        // The reply came between 4.9 and 5.1 s after the tap. This step ends 1.1 to 1.3 s after
        // it, too early for the dialog; the next ends 2.1 to 2.3 s after it, just past the two
        // seconds.
        game.advance(1.1);
        EXPECT_EQ(game.screenName(), "IndexScreen");
        EXPECT_EQ(game.dialogs().open(), nullptr);
        game.advance(1.0);
        ASSERT_NE(game.dialogs().open(), nullptr) << "two seconds on, over the games list";
        EXPECT_EQ(game.dialogs().open()->title, c.title);
        EXPECT_FALSE(game.dialogs().open()->dismissable);
    }
}

TEST(SignIn, AGameOpenedByTheSignInPageComingBackConnectsWithoutATap) {
    Scenario game;
    // Set before start-up, as the connect then runs by itself during the start; the permissions
    // and the profile request are those of a tapped login.
    game.facebook().returned = true;
    game.facebook().logins.push_back({Outcome::LoggedIn, ""});
    game.startUp();
    game.advance(1.6);
    EXPECT_THAT(game.facebook().loginPermissions, ElementsAre(ElementsAre("email")));
    ASSERT_EQ(game.facebook().requests.size(), 1u);
    EXPECT_EQ(game.facebook().requests[0].path, "me");
}

TEST(SignIn, ARefusedFacebookLoginOrAnEmptyProfileKeepsTheWelcomePage) {
    // The first two rows fail at the login, the last two at the profile: a default reply and an
    // empty object are both treated as no profile, and the toast tells the two stages apart.
    const struct {
        app::FacebookLogin login;
        app::GraphReply me;
        std::string toast;
    } cases[] = {
        {{Outcome::Cancelled, ""},
         {},
         "Error connecting with Facebook. Check your data connection & Try again."},
        {{Outcome::Failed, "no network"},
         {},
         "Error connecting with Facebook. Check your data connection & Try again."},
        {{Outcome::LoggedIn, ""}, {}, "Error getting Facebook Info. Check your data connection & Try again."},
        {{Outcome::LoggedIn, ""},
         FakeFacebookService::data(nlohmann::json::object()),
         "Error getting Facebook Info. Check your data connection & Try again."},
    };
    for (const auto& c : cases) {
        Scenario game;
        game.facebook().logins.push_back(c.login);
        game.facebook().graphReplies.push_back(c.me);
        game.startUp();
        game.advance(1.6);
        tapOn(game, "facebookConnectBtn");
        game.advance(0.1);
        EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Launching Facebook connect...", c.toast));
        EXPECT_TRUE(game.see("emailBtn"));
        // Six seconds outlast the five-second push wait, so an account call that was merely
        // delayed would show up here.
        game.advance(6.0);
        EXPECT_TRUE(game.service().calls().empty());
        EXPECT_FALSE(game.store().contains(keys::fbid));
    }
}

TEST(EmailAccount, FieldsDropTheirCharactersAsTheyAreTyped) {
    Scenario game;
    openEmailScreen(game);
    fill(game, "usernameField", "zo e@x");
    fill(game, "emailField", "zo e@x.com");
    fill(game, "passwordField", "se cret@");
    // No reply is given, so the screen stays as it is while the sent arguments are read; the
    // stored push id lets the call leave within a frame.
    game.service().answer("createUserAccount", ScriptedGameService::silence());
    game.store().set(keys::androidPushNotifyIds, app::ProfileValue::Array{std::string("push-1")});
    tapOn(game, "createAccountSmallBtn");
    game.advance(Scenario::kFrame);
    ASSERT_THAT(game.service().methods(), ElementsAre("createUserAccount"));
    const auto& arguments = game.service().calls()[0].arguments;
    EXPECT_EQ(arguments.at(0).asString(), "zoex");
    EXPECT_EQ(arguments.at(1).asString(), "zoe@x.com");
    EXPECT_EQ(arguments.at(2).asString(), "secret");
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Creating account..."));
}

TEST(EmailAccount, EachRefusedEntryShowsItsDialogAndSendsNothing) {
    // Every row has one bad entry and two good ones, so the dialog can be traced to it. "zo" and
    // "se" are one character short, while the endings "c" and "comma" are refused where "com"
    // passes.
    const struct {
        const char* username;
        const char* email;
        const char* password;
        const char* message;
        const char* title;
    } cases[] = {
        {"zo", "zoe@mail.com", "secret", "Username must be at least 3 characters long.",
         "Please correct errors"},
        {"xRandomOpponent", "zoe@mail.com", "secret", "Can't use that name.", "Hey!"},
        {"zoe", "zoe@mail.c", "secret", "Please enter a valid email address.", "Please correct errors"},
        {"zoe", "zoe@mail.comma", "secret", "Please enter a valid email address.", "Please correct errors"},
        {"zoe", "zoe@mail.com", "se", "Password must be at least 3 characters long.",
         "Please correct errors"},
    };
    // One game serves all rows, so each dialog must be closed before the next row taps the mode
    // buttons.
    Scenario game;
    openEmailScreen(game);
    for (const auto& c : cases) {
        // Switching modes there and back empties every field.
        tapOn(game, "ExistingUserLoginBtn");
        tapOn(game, "createAccountBtn");
        fill(game, "usernameField", c.username);
        fill(game, "emailField", c.email);
        fill(game, "passwordField", c.password);
        tapOn(game, "createAccountSmallBtn");
        ASSERT_NE(game.dialogs().open(), nullptr) << c.username << " " << c.email << " " << c.password;
        EXPECT_EQ(game.dialogs().open()->message, c.message);
        EXPECT_EQ(game.dialogs().open()->title, c.title);
        game.dialogs().press("OK");
    }
    game.advance(6.0);
    EXPECT_TRUE(game.service().calls().empty());
}

TEST(EmailAccount, AUsernameAndPasswordOfTheShortestLengthAreSent) {
    // "zoe" and "abc" sit exactly on the minimum of three, so a check that also refused three
    // would send nothing here.
    for (const bool create : {true, false}) {
        Scenario game;
        game.store().set(keys::androidPushNotifyIds, app::ProfileValue::Array{std::string("push-1")});
        openEmailScreen(game);
        const char* method = create ? "createUserAccount" : "loginWithEmailFunction";
        game.service().answer(method, ScriptedGameService::silence());
        if (!create) tapOn(game, "ExistingUserLoginBtn");
        if (create) fill(game, "usernameField", "zoe");
        fill(game, "emailField", "zoe@mail.com");
        fill(game, "passwordField", "abc");
        tapOn(game, create ? "createAccountSmallBtn" : "SignInBtn");
        game.advance(Scenario::kFrame);
        EXPECT_EQ(game.dialogs().open(), nullptr) << method;
        ASSERT_THAT(game.service().methods(), ElementsAre(method));
        // Creating sends username, e-mail, password, so the password is argument 2; signing in has
        // no username and it moves up to 1.
        EXPECT_EQ(game.service().calls()[0].arguments.at(create ? 2 : 1).asString(), "abc") << method;
    }
}

TEST(EmailAccount, ASignInWithoutPushIdsLeavesAfterTheWaitAndTheServicesAnswerSignsThePlayerIn) {
    Scenario game;
    openEmailScreen(game);
    tapOn(game, "ExistingUserLoginBtn");
    EXPECT_EQ(game.labelText("heading"), "Existing users login");
    EXPECT_FALSE(game.see("usernameField")) << "sign-in asks no username";
    fill(game, "emailField", "zoe@mail.com");
    fill(game, "passwordField", "secret");
    // The id arrives as the text "17" and has to be stored as the number 17.
    game.service().answer("loginWithEmailFunction", ScriptedGameService::result(accountReply("17", "zoe")));
    tapOn(game, "SignInBtn");
    EXPECT_THAT(game.dialogs().toasts(), ElementsAre("Signing in..."));
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), ElementsAre("Signing in..."));
    game.advance(4.9);
    EXPECT_THAT(game.service().methods(), IsEmpty()) << "waiting for a push registration";
    game.advance(0.2);
    ASSERT_FALSE(game.service().methods().empty());
    EXPECT_EQ(game.service().methods()[0], "loginWithEmailFunction");
    EXPECT_EQ(game.store().integer(keys::uid), 17);
    EXPECT_EQ(game.store().text(keys::username), "zoe");
    EXPECT_TRUE(game.store().boolean(keys::signedInWithEmail));
    EXPECT_FALSE(game.store().contains("password"));
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), IsEmpty()) << "the reply ended its toast";
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "IndexScreen");
}

TEST(EmailAccount, RefusalsAndUnusableRepliesShowTheirDialogAndGiveTheControlsBack) {
    // Three kinds of reply fail: "error" with a message, which is shown as it came; an id of 0 or
    // a null reply, which gives the creation error; and an id that is no number, "zoe", which
    // gives the connection message of the sign-in form.
    const struct {
        bool create;
        amf::Value reply;
        std::string message;
        std::string title;
    } cases[] = {
        {true, accountReply("error", "That e-mail has an account."), "That e-mail has an account.", "error"},
        {false, accountReply("error", "Wrong password."), "Wrong password.", "error"},
        {true, accountReply(0, ""), app::EmailCreateOrLogin::accountCreationError, "Error"},
        {true, amf::Value(nullptr), app::EmailCreateOrLogin::accountCreationError, "Error"},
        {false, accountReply("zoe", "zoe"), "Check your internet connection", "Error"},
    };
    for (const auto& c : cases) {
        Scenario game;
        // An iOS push list spares the wait just as an Android one does in the other tests.
        game.store().set(keys::iOSPushNotifyIds, app::ProfileValue::Array{std::string("ios-1")});
        openEmailScreen(game);
        const char* method = c.create ? "createUserAccount" : "loginWithEmailFunction";
        game.service().answer(method, ScriptedGameService::result(c.reply));
        if (!c.create) tapOn(game, "ExistingUserLoginBtn");
        if (c.create) fill(game, "usernameField", "zoe");
        fill(game, "emailField", "zoe@mail.com");
        fill(game, "passwordField", "secret");
        tapOn(game, c.create ? "createAccountSmallBtn" : "SignInBtn");
        game.advance(Scenario::kFrame);
        EXPECT_THAT(game.service().methods(), ElementsAre(method)) << "push ids stored: sent at once";
        ASSERT_NE(game.dialogs().open(), nullptr) << c.message;
        EXPECT_EQ(game.dialogs().open()->message, c.message);
        EXPECT_EQ(game.dialogs().open()->title, c.title);
        game.dialogs().press("OK");
        EXPECT_EQ(game.screenName(), "EmailCreateOrLogin");
        EXPECT_FALSE(game.store().contains(keys::uid));
        // Pressed again without refilling the form: a second call can go out only if the fields
        // kept their entries and the button was enabled again.
        tapOn(game, c.create ? "createAccountSmallBtn" : "SignInBtn");
        game.advance(Scenario::kFrame);
        EXPECT_EQ(game.service().calls().size(), 2u) << "the controls work again";
    }
}

TEST(EmailAccount, TheBackKeyReturnsToTheSignInScreenEvenWhileWaiting) {
    Scenario game;
    openEmailScreen(game);
    game.service().answer("createUserAccount", ScriptedGameService::silence());
    fill(game, "usernameField", "zoe");
    fill(game, "emailField", "zoe@mail.com");
    fill(game, "passwordField", "secret");
    // No push ids are stored, so this tap starts the five-second wait, and the back key arrives
    // while the call is still held back.
    tapOn(game, "createAccountSmallBtn");
    game.back();
    game.advance(1.1);
    EXPECT_EQ(game.screenName(), "InitScreen");
    EXPECT_THAT(game.dialogs().requestToastsNotEnded(), IsEmpty()) << "the toast went with the screen";
    // Long past the five seconds: a timer that outlived its screen would have sent the call by
    // now.
    game.advance(30.0);
    EXPECT_TRUE(game.service().calls().empty()) << "the push wait went with the screen";
    EXPECT_EQ(game.dialogs().open(), nullptr);
}

}  // namespace
}  // namespace veltrino::support
