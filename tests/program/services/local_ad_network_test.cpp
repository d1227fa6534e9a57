/*
 * Runs the local ad network's client inside a scripted game and checks what the player would see
 * on the screen. A test scripts the network's answers by address, asks for an ad or the offer
 * wall, and advances the game's time so that replies and callbacks arrive. An ad takes two steps,
 * loading and then showing, while the wall fetches its offers when it is opened. What was not
 * scripted answers 404, which is how the tests play a network that is down or refuses.
 */
#include "program/services/LocalAdNetwork.h"

#include "app/Veltrino.h"
#include "app/core/AppServices.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "engine/sdl/PixelImage.h"
#include "tests/app/Screens/lobby_touches.h"
#include "tests/support/scenario/Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace veltrino::support {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kBase = "http://ads.test/";

// JSON unless told otherwise; the ad's picture passes its own content type.
app::HttpResponse answer(int status, std::string body, std::string type = "application/json") {
    app::HttpResponse response;
    response.status = status;
    response.contentType = std::move(type);
    response.body = std::move(body);
    return response;
}

std::string pictureBytes() {
    // Binary mode keeps the bytes as they are. If the file cannot be opened the body is empty.
    std::ifstream in(std::filesystem::path(VELTRINO_ADS_PICTURE_DIR) / "powerUpsAd.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game on its games list with the local ad network's client drawing over it, the network's
// answers scripted by address (anything unscripted answers 404, as a network that is not there).
struct AdScene {
    // The default is Headless; the tests that save a picture of the screen ask for Offscreen.
    explicit AdScene(Scenario::Backend backend = Scenario::Backend::Headless) : game(backend) {
        // The signed-in profile and the answer to `checkIn` have to be in place before `startUp`,
        // so that the game goes on to its games list.
        game.store().set(app::profile_keys::uid, std::int64_t{42});
        game.store().set(app::profile_keys::signedInWithEmail, true);
        game.service().answer("checkIn",
                              ScriptedGameService::result(amf::Array{amf::Array{}, amf::Array{}, 2, 2}));
        game.startUp();
        game.advance(1.2);
        app::AppServices& services = game.game().root().services();
        // Built only now because it needs services of the running game. The fonts come through a
        // function, so they are looked up when asked for.
        made.emplace(
            program::LocalAdNetwork::Uses{
                game.service(), services.outside.images, game.stage(), game.juggler(),
                [this] {
                    const app::GameAssets& assets = game.game().root().gameAssets();
                    return engine::WidgetFonts{assets.RobotoRegularFont(), assets.RobotoBoldFont()};
                },
                game.dialogs()},
            kBase);
        // Matches the stored uid and appears in the address of the offers as `user=42`.
        made->setUserId("42");
    }

    // `std::to_string(3.0)` gives "3.000000", which is still a valid JSON number.
    void scriptAd(double closeAfter) {
        game.service().answerUrl(
            std::string(kBase) + "interstitial",
            answer(200, R"({"id": "powerUpsAd", "picture": "/pictures/powerUpsAd.png", "closeAfter": )" +
                            std::to_string(closeAfter) + "}"));
        game.service().answerUrl(std::string(kBase) + "pictures/powerUpsAd.png",
                                 answer(200, pictureBytes(), "image/png"));
    }
    void scriptOffers() {
        // One offer is open and one already done, so the wall has to show both kinds of row.
        game.service().answerUrl(
            std::string(kBase) + "offers?user=42",
            answer(200,
                   R"({"offers": [{"id": "rate-game", "title": "Rate Veltrino", "coins": 15, "done": false},
                                        {"id": "try-synth", "title": "Record a turn with the Synth sound", "coins": 10, "done": true}]})"));
    }
    // An empty result means that no answer came within 0.1 seconds, which is different from
    // `false`, the report that there is no ad.
    std::optional<bool> load() {
        std::optional<bool> ready;
        network().loadFullscreenAd([&ready](bool r) { ready = r; });
        game.advance(0.1);
        return ready;
    }

    Scenario game;
    // Declared after `game`, so the client is destroyed before the stage and services it uses.
    std::optional<program::LocalAdNetwork> made;
    program::LocalAdNetwork& network() { return *made; }
};

TEST(LocalAdNetwork, AFetchedAdCoversTheGameAndItsCloseButtonComesAfterItsWait) {
    AdScene scene(Scenario::Backend::Offscreen);
    scene.scriptAd(3);
    ASSERT_EQ(scene.load(), true);
    EXPECT_FALSE(scene.game.see("fullscreenAd")) << "fetched ahead, shown only when asked";
    scene.network().showFullscreenAd();
    scene.game.advance(0.1);
    ASSERT_TRUE(scene.game.see("fullscreenAdPicture"));
    EXPECT_FALSE(scene.game.see("fullscreenAdCloseBtn")) << "not before its wait";
    scene.game.back();
    EXPECT_TRUE(scene.game.see("fullscreenAdPicture")) << "nor by the back key";
    EXPECT_EQ(scene.game.screenName(), "IndexScreen");

    // A tap on the games list's coin counter beneath goes to the ad, not to the screen.
    scene.game.tap(centreOf(scene.game, "veltrinoCoinCounterBtn"));
    // With the 0.1 above this makes 1.2 seconds since the ad was shown, still short of its 3; the
    // next step brings it to 3.2, and the button appears.
    scene.game.advance(1.1);
    EXPECT_EQ(scene.game.screenName(), "IndexScreen");

    scene.game.advance(2.0);
    ASSERT_TRUE(scene.game.see("fullscreenAdCloseBtn"));
    const std::filesystem::path file = std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "fullscreen_ad.png";
    scene.game.savePng(file);
    const sdl::PixelImage shot = sdl::loadPng(file);
    const auto* heart = shot.at(132, 455);  // the Heart power-up's red disc, left of its heart
    // On a grey or white pixel red and blue are about equal, so a gap above 60 shows that the
    // picture itself was drawn.
    EXPECT_GT(heart[0] - heart[2], 60) << "red " << int(heart[0]) << ", blue " << int(heart[2]);

    tapOn(scene.game, "fullscreenAdCloseBtn");
    EXPECT_FALSE(scene.game.see("fullscreenAd"));
    // Closing used the ad up; showing again without a new `load` does nothing.
    scene.network().showFullscreenAd();
    EXPECT_FALSE(scene.game.see("fullscreenAd")) << "an ad is shown once";
}

TEST(LocalAdNetwork, WithTheNetworkDownThereIsNoAdAndTheWallSaysThereAreNoOffers) {
    AdScene scene;
    // `false`, not empty: the 404 is reported to the caller.
    EXPECT_EQ(scene.load(), false);
    scene.network().showFullscreenAd();
    EXPECT_FALSE(scene.game.see("fullscreenAd"));
    bool closed = false;
    scene.network().showOfferWall([&closed] { closed = true; });
    scene.game.advance(0.1);
    EXPECT_FALSE(scene.game.see("offerWall"));
    EXPECT_THAT(scene.game.dialogs().toasts(),
                ElementsAre(std::string(program::LocalAdNetwork::noOffersText)));
    EXPECT_FALSE(closed) << "a wall that never opened is never left";

    // A picture that never comes is no ad either.
    scene.game.service().answerUrl(std::string(kBase) + "interstitial",
                                   answer(200, R"({"picture": "/pictures/gone.png", "closeAfter": 5})"));
    // The ad's description arrives this time but its picture answers 404, and the load fails as a
    // whole.
    EXPECT_EQ(scene.load(), false);
}

TEST(LocalAdNetwork, TheOfferWallListsTheOffersCompletesOneAndTellsWhenLeft) {
    AdScene scene(Scenario::Backend::Offscreen);
    scene.scriptOffers();
    bool closed = false;
    scene.network().showOfferWall([&closed] { closed = true; });
    scene.game.advance(0.1);
    ASSERT_TRUE(scene.game.see("offerWall"));
    EXPECT_TRUE(scene.game.see("offerBtn_rate-game"));
    EXPECT_FALSE(scene.game.see("offerBtn_try-synth")) << "done before";
    EXPECT_TRUE(scene.game.see("offerState_try-synth"));

    // Nothing is scripted for completing an offer yet, so this tap meets a 404 and the offer keeps
    // its button.
    tapOn(scene.game, "offerBtn_rate-game");
    scene.game.advance(0.1);
    EXPECT_TRUE(scene.game.see("offerBtn_rate-game")) << "the network refused (404): still to do";
    EXPECT_THAT(scene.game.dialogs().toasts(),
                Contains(std::string(program::LocalAdNetwork::offerFailedText)));

    // The same tap now succeeds, and the button gives way to the state shown for finished offers.
    scene.game.service().answerUrl(std::string(kBase) + "offers/complete", answer(200, R"({"coins": 15})"));
    tapOn(scene.game, "offerBtn_rate-game");
    scene.game.advance(0.1);
    EXPECT_FALSE(scene.game.see("offerBtn_rate-game"));
    EXPECT_TRUE(scene.game.see("offerState_rate-game"));
    scene.game.savePng(std::filesystem::path(VELTRINO_TEST_OUTPUT_DIR) / "offer_wall.png");
    // Completing an offer does not count as leaving; the callback waits until the wall closes.
    EXPECT_FALSE(closed);

    scene.game.back();
    EXPECT_FALSE(scene.game.see("offerWall"));
    EXPECT_TRUE(closed);
    EXPECT_EQ(scene.game.screenName(), "IndexScreen") << "the back key closed only the wall";
}

}  // namespace
}  // namespace veltrino::support
