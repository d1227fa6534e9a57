/*
 * Runs DesktopFacebook against a GraphService over real HTTP, from signing in to friends, pictures
 * and feed posts. The fixture owns the parts and a loop that polls the HTTP client and
 * DesktopFacebook and then updates the timers; results come in while this loop runs. await() wraps
 * a call that answers through a callback, waits for the result and checks that it did not arrive
 * inside the starting call. The access token is kept in the ProfileStore, which the tests also
 * read and write directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "engine/display/Image.h"
#include "engine/render/Renderer.h"
#include "engine/screens/Stage.h"
#include "engine/sdl/PixelImage.h"
#include "engine/sdl/SdlAssetLoader.h"
#include "engine/sdl/SdlContext.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlSoundPlayer.h"
#include "engine/time/Clock.h"
#include "engine/time/TimerQueue.h"
#include "graph/Avatar.h"
#include "program/desktop/CurlHttpClient.h"
#include "program/desktop/DesktopFacebook.h"
#include "program/services/HttpImageLoader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/live/GameLoop.h"
#include "tests/support/live/GraphService.h"
#include "tests/support/live/SignInBrowser.h"
#include "tests/support/scenario/RecordingDialogs.h"

namespace veltrino::app {
namespace {

using server::testing::GraphService;

// Built anew for each test, so each one has its own service, profile folder and browser. The base
// class needs the leading colons because plain testing names a project namespace here.
class DesktopFacebookLive : public ::testing::Test {
protected:
    // Runs the game's loop until `done` holds (or a generous bound passes).
    void loopUntil(const std::function<bool()>& done) {
        // The prefix is needed: a plain loopUntil would find this member instead of the free
        // function.
        testing::loopUntil(
            [this] {
                http.poll();
                facebook.poll();
                timers.update();
            },
            done);
    }
    // Turns a callback into a return value: start receives the callback to pass on, and the loop
    // runs until it has fired. If it never does, the check below fails and a default Result is
    // returned.
    template <class Result>
    Result await(const std::function<void(std::function<void(const Result&)>)>& start) {
        std::optional<Result> result;
        // True only while start runs, so a callback that fires too early can be told from one that
        // fires in the loop.
        bool inside = true;
        start([&](const Result& r) {
            EXPECT_FALSE(inside) << "never inside the call that started it";
            result = r;
        });
        inside = false;
        loopUntil([&] { return result.has_value(); });
        EXPECT_TRUE(result.has_value());
        return result.value_or(Result{});
    }
    FacebookLogin login() {
        return await<FacebookLogin>([this](auto done) { facebook.login({"email"}, done); });
    }
    GraphReply get(const std::string& path, const GraphParameters& parameters = {}) {
        return await<GraphReply>([&](auto done) { facebook.graphRequest(path, "GET", parameters, done); });
    }

    // The picture as the friend list and the stats bar get it: the app's cached loader over HTTP,
    // decoded into a texture on the offscreen renderer and drawn, against the service's own avatar.
    void expectPictureDrawnAsServed(const std::string& id) {
        // Declared first so that it is destroyed last, after the screen, the decoder and the
        // texture that depend on it.
        const sdl::SdlContext video{false};
        // The target has the avatar's own size, so a drawn pixel can be compared with the pixel at
        // the same place in the served picture.
        const auto screen = sdl::SdlScreen::offscreen(graph::kAvatarSize, graph::kAvatarSize);
        sdl::SdlSoundPlayer silent;
        sdl::SdlAssetLoader decoder{screen->device(), silent};
        HttpImageLoader images{http, decoder, timers};
        std::optional<engine::LoadedImage> loaded;
        images.load(facebook.pictureAddress(id),
                    [&](engine::LoadedImage image) { loaded = std::move(image); });
        loopUntil([&] { return loaded.has_value(); });
        ASSERT_TRUE(loaded.has_value());
        // LoadedImage holds either a texture or an error, and get_if gives null for the error. The
        // message after the assertion is evaluated only on failure, so std::get does not throw
        // when a texture is there.
        const auto* texture = std::get_if<engine::TextureRegion>(&*loaded);
        ASSERT_NE(texture, nullptr) << std::get<engine::ImageLoadError>(*loaded).message;
        engine::Image picture(*texture);
        const float side = graph::kAvatarSize;
        engine::Renderer(screen->device()).render(picture, {0.f, 0.f, side, side, 1.f, 1.f}, 0x000000);
        const sdl::PixelImage drawn = sdl::readPixels(screen->device().renderer());

        // The expected picture is made directly by avatarPng, without HTTP or the renderer, so it
        // does not depend on the path under test.
        const std::string png = graph::avatarPng(id);
        const sdl::PixelImage served = sdl::decodePicture(
            {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, "avatar", graph::kAvatarSize);
        // Takes the first three channels and leaves out any alpha. They become ints so that a
        // failure prints numbers and not characters.
        const auto rgb = [](const sdl::PixelImage& image, int x, int y) {
            const std::uint8_t* p = image.at(x, y);
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // Two probe points: one near the top left corner, and one in the head, halfway across and
        // three eighths down. For an avatar 200 pixels wide the second would be (100, 75). The
        // first check below makes sure that they differ, since a picture of one plain colour would
        // prove little.
        constexpr int kBackground = 4, kHeadX = graph::kAvatarSize / 2, kHeadY = graph::kAvatarSize * 3 / 8;
        EXPECT_NE(rgb(served, kBackground, kBackground), rgb(served, kHeadX, kHeadY))
            << "the probes tell the figure from its background";
        EXPECT_EQ(rgb(drawn, kBackground, kBackground), rgb(served, kBackground, kBackground));
        EXPECT_EQ(rgb(drawn, kHeadX, kHeadY), rgb(served, kHeadX, kHeadY));
    }

    // The order of the members is the order of construction: timers needs clock, dialogs needs
    // stage, and facebook comes last because it is built from graph's address and most of the
    // others. It is also the first to be destroyed, while what it was given still exists.
    GraphService graph;
    support::TempFolder folder;
    ProfileStore store{folder.path()};
    CurlHttpClient http;
    engine::SystemClock clock;
    engine::TimerQueue timers{clock};
    engine::Stage stage;
    support::RecordingDialogs dialogs{stage};
    testing::SignInBrowser browser{"p1001@example.com", GraphService::kPassword};
    DesktopFacebook facebook{http,    timers,
                             store,   browser,
                             dialogs, DesktopFacebook::Settings{GraphService::kAppId, graph.baseUrl() + "/"}};
};

TEST_F(DesktopFacebookLive, SignInOnTheServicesPageThenMeFriendsPicturesAndAFeedPost) {
    EXPECT_TRUE(facebook.isSupported());
    EXPECT_FALSE(facebook.isLoggedIn());
    ASSERT_EQ(login().outcome, FacebookLogin::Outcome::LoggedIn);
    ASSERT_EQ(browser.opened().size(), 1u);
    // The address handed to the browser must name the permission asked for but must not contain
    // the password.
    EXPECT_EQ(browser.opened()[0].find(GraphService::kPassword), std::string::npos);
    EXPECT_NE(browser.opened()[0].find("scope=email"), std::string::npos);
    EXPECT_TRUE(facebook.isLoggedIn());
    EXPECT_EQ(store.text(profile_keys::facebookAccessToken), facebook.accessToken()) << "kept across runs";

    const GraphReply me = get("me");
    ASSERT_EQ(me.problem, GraphReply::Problem::None) << me.reason;
    EXPECT_EQ(me.body["id"], "1001");
    EXPECT_EQ(me.body["email"], "p1001@example.com");
    const GraphReply friends = get("me/friends", {{"fields", "id,name,first_name"}});
    ASSERT_EQ(friends.body["data"].size(), 8u);
    // Just the three fields that were requested: id, name and first_name.
    EXPECT_EQ(friends.body["data"][0].size(), 3u);

    // The settings add a slash to the base address, and the picture's address must still have only
    // one.
    EXPECT_EQ(facebook.pictureAddress("2002"), graph.baseUrl() + "/2002/picture");
    // An ASSERT that fails in this helper leaves the helper alone, so the steps below still run.
    expectPictureDrawnAsServed("2002");

    const GraphParameters post{{"to", "2002"},
                               {"name", "Veltrino"},
                               {"caption", "Veltrino - Get your beats on!"},
                               {"description", "hello"}};
    // A flag of its own is needed because a FeedResult exists from the start and cannot tell "no
    // answer yet" from an answer.
    bool answered = false;
    FeedResult cancelled;
    facebook.feedDialog(post, [&](const FeedResult& r) {
        cancelled = r;
        answered = true;
    });
    // Stops the test if no dialog is open, as the next line dereferences the pointer.
    ASSERT_NE(dialogs.open(), nullptr);
    EXPECT_NE(dialogs.open()->message.find("hello"), std::string::npos);
    dialogs.press("Cancel");
    loopUntil([&] { return answered; });
    EXPECT_EQ(cancelled.outcome, FeedResult::Outcome::Cancelled);

    // Must be reset, or the next loopUntil would end at once and leave posted at its default.
    answered = false;
    FeedResult posted;
    facebook.feedDialog(post, [&](const FeedResult& r) {
        posted = r;
        answered = true;
    });
    dialogs.press("Post");
    loopUntil([&] { return answered; });
    ASSERT_EQ(posted.outcome, FeedResult::Outcome::Posted);
    const GraphReply feed = get("me/feed");
    // One entry shows that the cancelled dialog posted nothing. The feed read is that of the
    // sender, 1001, although the post went to 2002.
    ASSERT_EQ(feed.body["data"].size(), 1u);
    EXPECT_EQ(feed.body["data"][0]["id"], posted.postId);
    EXPECT_EQ(feed.body["data"][0]["to"]["id"], "2002");
}

TEST_F(DesktopFacebookLive, AClosedLoginsTokenIsRevokedAndReportedAsSuch) {
    ASSERT_EQ(login().outcome, FacebookLogin::Outcome::LoggedIn);
    // Copied now because closeLogin removes the token from the store, and it is needed again
    // below.
    const std::string token = facebook.accessToken();
    facebook.closeLogin();
    EXPECT_FALSE(facebook.isLoggedIn());
    EXPECT_FALSE(store.isSet(profile_keys::facebookAccessToken));
    // closeLogin returns before its request to the service is done. Waiting until nothing is in
    // flight makes sure the token is revoked before it is tried again.
    loopUntil([&] { return http.inFlight() == 0; });

    // Without a token in the store the request still gets a reply, with TokenInvalid as its
    // problem.
    const GraphReply none = get("me/friends");
    EXPECT_EQ(none.problem, GraphReply::Problem::TokenInvalid);
    store.set(profile_keys::facebookAccessToken, ProfileValue(token));  // as a copy of the old profile would
    // The same object now uses the token written back to the store, without a new login, and the
    // reason it gets is the revocation.
    const GraphReply revoked = get("me/friends");
    EXPECT_EQ(revoked.problem, GraphReply::Problem::TokenInvalid);
    EXPECT_EQ(revoked.reason, "revoked");
    EXPECT_TRUE(revoked.body.contains("error"));
    EXPECT_FALSE(revoked.body.contains("data"));
}

TEST_F(DesktopFacebookLive, ACancelledOrRefusedSignInIsNoLogin) {
    // Changes the fixture's own browser, which facebook already uses, so this must come before
    // login().
    browser.cancels = true;
    EXPECT_EQ(login().outcome, FacebookLogin::Outcome::Cancelled);
    EXPECT_FALSE(facebook.isLoggedIn());

    testing::SignInBrowser wrongPassword{"p1001@example.com", "not it"};
    // Shares http, timers, store and dialogs with the fixture's object but has a browser of its
    // own, which must be declared first.
    DesktopFacebook refused{
        http,          timers,  store,
        wrongPassword, dialogs, DesktopFacebook::Settings{GraphService::kAppId, graph.baseUrl() + "/", 1.0}};
    std::optional<FacebookLogin> result;
    refused.login({"email"}, [&](const FacebookLogin& r) { result = r; });
    // This loop polls the fixture's facebook, not refused, so the result has to arrive through the
    // http client and timers they share.
    loopUntil([&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, FacebookLogin::Outcome::Failed)
        << "the page never comes back: the login times out";
    EXPECT_FALSE(refused.isLoggedIn());
}

}  // namespace
}  // namespace veltrino::app
