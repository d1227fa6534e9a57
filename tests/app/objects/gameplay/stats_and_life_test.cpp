/*
 * Tests the bar that shows both players' names, pictures and hearts, and the screen that follows a
 * lost life. StatsBar puts a PlayerStatsObject on a Scenario's stage, but with a game state and a
 * juggler of its own: heart animations move when a test advances that juggler, while Facebook
 * answers and pictures arrive when it advances the scenario. The life-lost tests play a board to a
 * wrong touch and then check the screen against the scenario's clock. Where looks matter, a test
 * uses the offscreen backend, saves a PNG and reads its pixels.
 */
#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/objects/PlayerStatsObject.h"
#include "app/platform/AnalyticsService.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/StageViewport.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"
#include "tests/app/objects/gameplay/board_test_support.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace veltrino::support {
namespace {

using ::testing::ElementsAre;
using Game = app::CurrentGameManager;

// Social reports only, which is what the stats bar sends.
class SocialReports final : public app::AnalyticsService {
public:
    // Each entry is "network/action", in the order sent. Trackers keep a reference to this vector,
    // so the service must outlive them.
    std::vector<std::string> actions;

    [[nodiscard]] bool isAvailable() const override { return true; }
    std::unique_ptr<app::AnalyticsTracker> makeTracker(const std::string& /*trackingId*/) override {
        struct Tracker final : app::AnalyticsTracker {
            explicit Tracker(std::vector<std::string>& into) : actions(into) {}
            void sendScreenView(const std::string& /*name*/) override {}
            void sendEvent(const std::string& /*c*/, const std::string& /*a*/,
                           const std::optional<std::string>& /*l*/) override {}
            void sendSocial(const std::string& network, const std::string& action) override {
                actions.push_back(network + "/" + action);
            }
            void sendPurchase(const app::AnalyticsPurchase& /*purchase*/) override {}
            std::vector<std::string>& actions;
        };
        return std::make_unique<Tracker>(actions);
    }
};

// The members' order matters: they are destroyed from the last to the first, so the analytics
// helper goes before the reports it writes to.
struct StatsBar {
    Scenario game;
    std::shared_ptr<SocialReports> reports = std::make_shared<SocialReports>();
    app::AnalyticsHelper analytics;
    Game state;
    engine::Juggler juggler;

    // Sets the counts the first test relies on: 2 lives for the player and, as the last field of
    // the opponent's data, 1 for the opponent. Only a username is stored for the player here; a
    // test that wants a full name adds it before calling make.
    explicit StatsBar(Scenario::Backend backend = Scenario::Backend::Headless) : game(backend) {
        game.startUp();
        analytics.useService(reports, "UA-test");
        analytics.init();
        state.lives = 2;
        state.setOpponentData(app::OpponentData{7, "rival", "1007", "", "Riv", "", 1});
        game.store().set(app::profile_keys::username, "zoe");
    }

    // Names and lives are read from the store and the state during this call, so a test must set
    // them first. The opponent's picture address is then replaced in the local copy only.
    std::shared_ptr<app::PlayerStatsObject> make(const std::string& opponentPicture, bool withFacebook) {
        auto [p1, p2] = app::PlayerStatsObject::players(game.store(), state, state.lives);
        p2.imgUrl = opponentPicture;
        // A copy, so that taking Facebook away affects this bar and not the app's own services.
        app::OutsideServices outside = game.game().root().services().outside;
        if (!withFacebook) outside.facebook = nullptr;
        auto bar = std::make_shared<app::PlayerStatsObject>(
            app::PlayerStatsObject::Uses{game.game().root().gameAssets(), outside, juggler, analytics, state},
            p1, p2);
        game.stage().overlayLayer().addChild(bar);
        return bar;
    }

    // Full hearts of a row, from the picture outwards.
    std::vector<bool> hearts(const app::PlayerStatsObject& bar, const char* side) {
        // The bar must hold images named side plus 1 to 3; with "playerHeart" these are
        // playerHeart1 to playerHeart3.
        std::vector<bool> full;
        const engine::TextureRegion& heartFull =
            game.game().root().gameAssets().store().getTexture("heartFull");
        for (int i = 1; i <= 3; ++i) {
            const auto* heart = dynamic_cast<const engine::Image*>(bar.childByName(side + std::to_string(i)));
            // Texture and position are compared together, because regions of one texture differ
            // only in where they lie on it.
            full.push_back(heart->region().texture == heartFull.texture && heart->region().x == heartFull.x &&
                           heart->region().y == heartFull.y);
        }
        return full;
    }
};

TEST(PlayerStats, NamesFallBackToUsernamesAndRowsShowTheCounts) {
    StatsBar f;
    auto bar = f.make("", false);
    EXPECT_EQ(f.game.labelText("playerName"), "zoe");
    EXPECT_EQ(f.game.labelText("opponentName"), "rival");
    EXPECT_TRUE(f.game.see("playerFrame"));
    EXPECT_FALSE(f.game.see("opponentPictureTap")) << "no picture address, no tap target";
    EXPECT_THAT(f.hearts(*bar, "playerHeart"), ElementsAre(true, true, false));
    EXPECT_THAT(f.hearts(*bar, "opponentHeart"), ElementsAre(true, false, false));
    // The row has three hearts, so 5 lives look the same as 3, and 0 leaves every heart empty.
    for (const auto& [lives, row] :
         std::vector<std::pair<int, std::vector<bool>>>{{1, {true, false, false}},
                                                        {3, {true, true, true}},
                                                        {5, {true, true, true}},
                                                        {0, {false, false, false}}}) {
        bar->updateLives(lives);
        EXPECT_EQ(f.hearts(*bar, "playerHeart"), row) << lives;
    }
    // The two rows mirror each other: the player's first heart is the leftmost, the opponent's
    // first heart the rightmost.
    const auto left = f.game.see("playerHeart1")->box, right = f.game.see("playerHeart3")->box;
    EXPECT_LT(left.x, right.x) << "the player's hearts count from the picture to the right";
    EXPECT_GT(f.game.see("opponentHeart1")->box.x, f.game.see("opponentHeart3")->box.x);
}

TEST(PlayerStats, EachNameStaysInItsOwnHalfOfTheBar) {
    StatsBar f(Scenario::Backend::Offscreen);
    // Both names are far too long for half a bar, and both are set before make, which reads them.
    f.game.store().set(app::profile_keys::name, "Maximiliana Wolkenstein-Oberhausen");
    f.state.setOpponentData(
        app::OpponentData{7, "rival", "1007", "Bartholomew Featherstonehaugh", "Bart", "", 1});
    auto bar = f.make("", false);
    const auto player = f.game.see("playerName"), opponent = f.game.see("opponentName");
    ASSERT_TRUE(player && opponent);
    EXPECT_LT(player->box.right(), opponent->box.x) << "the boxes meet no more";
    for (const char* side : {"playerName", "opponentName"}) {
        const auto* name = dynamic_cast<const engine::TextField*>(bar->childByName(side));
        ASSERT_NE(name, nullptr);
        // The ink is measured within the text field itself, so it is held against 0 and the box
        // size, not against stage positions. One unit of slack is left at the bottom.
        const engine::Rect ink = name->textBounds();
        EXPECT_GE(ink.x, 0.f) << side;
        EXPECT_LE(ink.right(), name->boxWidth()) << side;
        EXPECT_LE(ink.bottom(), name->boxHeight() + 1.f) << side;
    }
    const std::filesystem::path file =
        std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "stats-bar-long-names.png";
    f.game.savePng(file);
    // The middle of the bar, between the two names, stays the background.
    const sdl::PixelImage shot = sdl::loadPng(file);
    const engine::StageViewport viewport =
        engine::fitStage(static_cast<float>(shot.width), static_cast<float>(shot.height));
    // Walks down the stage's centre line, one stage unit at a time over the height of the player's
    // name box, and maps each point to a pixel of the shot.
    for (int row = 0; row < static_cast<int>(player->box.height); ++row) {
        const float y = player->box.y + static_cast<float>(row);
        const engine::Point at = viewport.toWindow({engine::kStageWidth / 2.f, y});
        // Index 0 is the red channel. Dark lettering that crossed the middle would pull it below
        // 0xC0.
        EXPECT_GT(shot.at(static_cast<int>(at.x), static_cast<int>(at.y))[0], 0xC0) << y;
    }
}

TEST(PlayerStats, AnAddedHeartPulsesAndCallsBackOnceFourSecondsLaterWithTheNewCount) {
    StatsBar f;
    auto bar = f.make("", false);
    int calls = 0;
    bar->addHeart([&] { ++calls; });
    // The count rises from 2 to 3 only after addHeart was called, so the row must pick up a change
    // made while the pulse is running.
    f.state.lives = 3;
    // Stops one frame short: at 60 frames a second, four seconds are 240 frames. The 120 frames
    // further down then cover the call itself and leave time for a wrongly repeated one to show.
    for (int frame = 0; frame < 239; ++frame) f.juggler.advanceTime(Scenario::kFrame);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(f.hearts(*bar, "playerHeart"), ElementsAre(true, true, true)) << "drawn after the pulse";
    for (int frame = 0; frame < 120; ++frame) f.juggler.advanceTime(Scenario::kFrame);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(bar->childByName("addedHeart"), nullptr);
}

TEST(PlayerStats, TappingTheOpponentsPictureOpensTheFeedDialogOrOnlyAToast) {
    using Outcome = app::FeedResult::Outcome;
    // One way the feed dialog can end, with the social reports expected from it. A failed dialog
    // is expected to report nothing.
    struct Case {
        Outcome outcome;
        std::vector<std::string> reported;
    };
    for (const Case& c :
         {Case{Outcome::Posted, {"Facebook/postMsgOnFriendsWall"}},
          Case{Outcome::Cancelled, {"Facebook/cancelPostMsgOnFriendsWall"}}, Case{Outcome::Failed, {}}}) {
        // A new bar and scenario for each case, so toasts, opened dialogs and reports start from
        // none.
        StatsBar f;
        auto bar = f.make("http://pictures.test/rival.png", true);
        // The answer is queued before the tap that opens the dialog, and is expected to reach the
        // bar with the next advanced frame.
        f.game.facebook().feedResults.push_back({c.outcome, {}});
        f.game.tap(app::PlayerStatsObject::kOpponentPicture);
        EXPECT_THAT(f.game.dialogs().toasts(), ElementsAre("Loading message dialog..."));
        ASSERT_EQ(f.game.facebook().feeds.size(), 1u);
        const app::GraphParameters& opened = f.game.facebook().feeds[0];
        EXPECT_EQ(opened.at("to"), "1007");
        EXPECT_EQ(opened.at("caption"), "Veltrino - Get your beats on!");
        EXPECT_TRUE(f.reports->actions.empty()) << "the dialog answers later, never inside the tap";
        f.game.advance(Scenario::kFrame);
        EXPECT_EQ(f.reports->actions, c.reported);
    }

    // Covers two ways to be without Facebook: a service that is there but unsupported, and no
    // service at all. Both must still show the toast and open no dialog.
    for (const bool withFacebook : {true, false}) {
        StatsBar f;
        f.game.facebook().supported = false;
        auto bar = f.make("http://pictures.test/rival.png", withFacebook);
        f.game.tap(app::PlayerStatsObject::kOpponentPicture);
        f.game.advance(Scenario::kFrame);
        EXPECT_THAT(f.game.dialogs().toasts(), ElementsAre("Loading message dialog..."));
        EXPECT_TRUE(f.game.facebook().feeds.empty()) << "without Facebook only the toast shows";
    }
}

TEST(PlayerStats, TheDialogsAnswerAfterTheBarIsGoneReportsNothing) {
    StatsBar f;
    auto bar = f.make("http://pictures.test/rival.png", true);
    f.game.facebook().feedResults.push_back({app::FeedResult::Outcome::Posted, {}});
    f.game.tap(app::PlayerStatsObject::kOpponentPicture);
    // The bar is taken down between the tap and the frame that delivers the answer. The same
    // Posted answer is reported when the bar still stands, as the test above checks.
    bar->destroy();
    bar->removeFromParent();
    bar.reset();
    f.game.advance(Scenario::kFrame);
    EXPECT_TRUE(f.reports->actions.empty());
}

// A picture of one colour as a picture service would send it.
app::HttpResponse pictureReply(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Fills 64 x 64 = 4096 opaque pixels, then goes through a PNG file to get the encoded bytes
    // for the reply's body.
    sdl::PixelImage picture{64, 64, {}};
    for (int i = 0; i < picture.width * picture.height; ++i)
        picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
    const TempFolder folder;
    sdl::savePng(picture, folder / "picture.png");
    // Binary mode keeps the PNG's bytes unchanged. The stream is declared after the folder, so it
    // is closed before the folder's destructor runs.
    std::ifstream in(folder / "picture.png", std::ios::binary);
    return {200, "image/png", std::string(std::istreambuf_iterator<char>(in), {}), ""};
}

TEST(PlayerStats, PicturesComeByAddressThroughTheAppsCachedLoaderAndAFailedOneLeavesTheFrame) {
    StatsBar f(Scenario::Backend::Offscreen);
    const std::string opponent = "http://graph.test/1007/picture";
    const std::string player = "http://graph.test/1001/picture";  // not served: 404
    f.game.store().set(app::profile_keys::icon, player);
    f.game.service().answerUrl(opponent, pictureReply(0x20, 0xC0, 0x40));
    auto bar = f.make(opponent, true);
    // The second bar asks for the same address before any time has passed, so the first transfer
    // is still open or just cached when it does.
    auto again = f.make(opponent, true);
    f.game.advance(0.1);
    EXPECT_TRUE(f.game.see("opponentPicture"));
    EXPECT_FALSE(f.game.see("playerPicture")) << "a picture that did not come leaves the frame alone";
    EXPECT_EQ(std::count(f.game.service().urls().begin(), f.game.service().urls().end(), opponent), 1)
        << "both bars share one transfer of the address";
    ASSERT_NE(again->childByName("opponentPicture"), nullptr);

    const auto file = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "stats_pictures.png";
    f.game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    // Moves a stage point 20 pixels to the right, past the margin the offscreen picture has beside
    // the stage.
    const auto at = [&](engine::Point p) {
        return shot.at(static_cast<int>(p.x) + 20, static_cast<int>(p.y));
    };
    const auto* shown = at(app::PlayerStatsObject::kOpponentPicture);
    EXPECT_NEAR(shown[0], 0x20, 2);
    EXPECT_NEAR(shown[1], 0xC0, 2);
    EXPECT_NEAR(shown[2], 0x40, 2);
    const auto* frameOnly = at(app::PlayerStatsObject::kPlayerPicture);
    // Sums the distance from the opponent's picture colour in green and red. That colour itself
    // gives 0, while a white pixel gives 63 + 223 = 286, well over 60.
    EXPECT_GT(std::abs(frameOnly[1] - 0xC0) + std::abs(frameOnly[0] - 0x20), 60)
        << "the player's frame shows";
}

// The life-lost screen's large row of hearts, full or not.
std::vector<bool> largeHearts(Scenario& game) {
    // Reads the active screen, which must be the life-lost one with lifeHeart1 to lifeHeart3. Only
    // the region's position is compared here, not its texture.
    const engine::TextureRegion& heartFull = game.game().root().gameAssets().store().getTexture("heartFull");
    const engine::Screen* screen = game.game().root().navigator()->activeScreen();
    std::vector<bool> full;
    for (int i = 1; i <= 3; ++i) {
        const auto* heart =
            dynamic_cast<const engine::Image*>(screen->childByName("lifeHeart" + std::to_string(i)));
        full.push_back(heart->region().x == heartFull.x && heart->region().y == heartFull.y);
    }
    return full;
}

TEST(LoseLifeScreen, TheHeartsEmptyAfterTwoSecondsAndRetryAfterOneMoreLeadsBackToWatch) {
    // The lives before the mistake, the "fail" sounds expected in order, and the row once the lost
    // heart has emptied.
    struct Case {
        int livesBefore;
        std::vector<std::string> sounds;
        std::vector<bool> after;
    };
    for (const Case& c :
         {Case{3, {"fail0", "fail1"}, {true, true, false}}, Case{2, {"fail1"}, {true, false, false}}}) {
        // Two beats are to be replayed, pads 3 and 7. Touching 3 is right and 5 is wrong, which is
        // why the counter is expected to stand at "1/2".
        BoardScenario board({.beats = {pause(), beat(3), pause(), beat(7)}, .lives = c.livesBefore});
        board.watchToTheEnd();
        board.touch(3);
        board.down(5);  // wrong
        board.up();
        board.advanceUntil([&] { return board.game().screenName() == "LoseLife"; });
        Scenario& game = board.game();
        // All later times count from here, the moment the screen is first seen to be active.
        const double shown = game.clock().nowSeconds();
        std::vector<std::string> fails;
        for (const auto& name : game.sounds().playedNames()) {
            if (name.starts_with("fail")) fails.push_back(name);
        }
        EXPECT_EQ(fails, c.sounds);
        EXPECT_EQ(game.labelText("beatCounter"), "1/2") << "as far as the replay got";
        EXPECT_EQ(game.window().backgroundColor(), app::Veltrino::kBackgroundColor);
        // The checks at 1.9 and 2.5 seconds lie on either side of the change at 2 seconds, and the
        // later one still comes before the retry button at 3.
        board.advanceUntil([&] { return game.clock().nowSeconds() - shown >= 1.9; });
        EXPECT_EQ(largeHearts(game), (std::vector<bool>{true, true, c.livesBefore == 3}))
            << "the count before the loss";
        board.advanceUntil([&] { return game.clock().nowSeconds() - shown >= 2.5; });
        EXPECT_EQ(largeHearts(game), c.after);
        EXPECT_FALSE(game.see("retryBtn"));
        // Back is pressed while there is no retry button yet, and must not leave the game.
        game.back();
        EXPECT_FALSE(game.left());
        board.advanceUntil([&] { return game.see("retryBtn").has_value(); });
        EXPECT_NEAR(game.clock().nowSeconds() - shown, 3.0, 0.1);
        const auto retry = game.see("retryBtn");
        game.tap({retry->box.x + retry->box.width / 2, retry->box.y + retry->box.height / 2});
        EXPECT_EQ(game.screenName(), "GameBoard");
        // Retrying begins the round again from the watching phase at beat 0, not from the beat
        // that was missed.
        EXPECT_EQ(board.state().currentPhase, Game::gamePhase_playWatch);
        EXPECT_EQ(board.state().currentBeat, 0);
    }
}

}  // namespace
}  // namespace veltrino::support

namespace veltrino::support {
namespace {

TEST(LoseLifeScreen, ItsScreenshotShowsTwoRedHeartsAndAGreyOneBesideTheRetryButton) {
    // The only beat is on pad 3, so the first touch, on pad 5, is already the mistake.
    BoardScenario board({.beats = {pause(), beat(3)}}, Scenario::Backend::Offscreen);
    board.watchToTheEnd();
    board.down(5);
    // The retry button comes a second after the heart empties, so waiting for it ensures the shot
    // shows the final row.
    board.advanceUntil([&] { return board.game().see("retryBtn").has_value(); });
    const auto file = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "lose_life.png";
    board.game().savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    // The offscreen picture is the design box, 20 units wider than the stage on each side.
    const auto at = [&](float x, float y) { return shot.at(static_cast<int>(x) + 20, static_cast<int>(y)); };
    const auto* red = at(210.f, 470.f);
    const auto* grey = at(510.f, 470.f);
    // Red must lead green by more than 80. For grey the two channels lie within 20 of each other,
    // and the value above 150 rules out something merely dark.
    EXPECT_GT(red[0], red[1] + 80);
    EXPECT_LT(std::abs(grey[0] - grey[1]), 20);
    EXPECT_GT(grey[0], 150);
}

}  // namespace
}  // namespace veltrino::support
