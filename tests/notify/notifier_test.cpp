/*
 * Tests the Notifier, which polls a relay for a signed-in profile and turns the notes it gets into
 * desktop notifications, together with signedInProfiles and GameLock. For the Notifier, Scene
 * supplies a fake HTTP client, desktop, profile list, game state and time. A test ticks until a
 * poll is pending, answers it by hand, then looks at what was shown and at the "after" value of
 * the next poll. The game's state decides who shows a note: the game itself while it has the
 * focus, otherwise the notifier.
 */
#include "notify/Notifier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/helpers/store/GameLock.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "notify/SignedInProfiles.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TempFolder.h"

namespace veltrino::notify {
namespace {

namespace fs = std::filesystem;
namespace keys = app::profile_keys;
using Seen = app::GameLock::Seen;
using ::testing::ElementsAre;

struct Shown {
    std::string title, body;
    std::function<void()> opened;
};

// Records notifications instead of showing them. The callback is kept too, so a test can play the
// user's click by calling opened().
class FakeDesktop final : public DesktopNotifications {
public:
    void show(const std::string& title, const std::string& body, std::function<void()> opened) override {
        shown.push_back({title, body, std::move(opened)});
    }
    std::vector<Shown> shown;
};

// notifier stands after http, desktop, game and opened because it is built from them, directly or
// through lambdas that capture this. The lambdas read game when they are called, so a test changes
// the state by assigning to it.
struct Scene {
    support::FakeHttpClient http;
    FakeDesktop desktop;
    Seen game = Seen::NotRunning;
    std::vector<fs::path> opened;
    Notifier notifier{
        {http, desktop,
         [] {
             return std::vector<SignedInProfile>{{"/profiles/p1", "http://relay.test/push/", "R1", "ada"}};
         },
         [this](const fs::path&) { return game; },
         [this](const fs::path& folder) { opened.push_back(folder); }}};
    double now = 0;

    // No real clock is involved: now grows by the given seconds, so the retry delays cost no
    // waiting.
    void tick(double seconds = 0.2) {
        now += seconds;
        notifier.tick(now);
    }
    nlohmann::json lastPoll() const { return nlohmann::json::parse(http.pending.back().request.body); }
    // Answers the newest request, so at least one must have been made. Answered requests stay in
    // pending, which is why its size counts the polls made so far.
    void answer(int status, const nlohmann::json& body) {
        app::HttpResponse response;
        response.status = status;
        response.body = body.dump();
        http.answerRaw(http.pending.size() - 1, response);
    }
};

// Builds a relay answer: {{4, "turn"}} becomes a stream "S" whose notes are one object with seq 4
// and kind "turn".
nlohmann::json notes(std::initializer_list<std::pair<int, const char*>> seqAndKind) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [seq, kind] : seqAndKind) list.push_back({{"seq", seq}, {"kind", kind}});
    return {{"stream", "S"}, {"notes", list}};
}

TEST(Notifier, ShowsWhatArrivesWhileTheGameIsClosedAndAClickOpensTheGame) {
    Scene scene;
    scene.tick();
    ASSERT_EQ(scene.http.pending.size(), 1u);
    EXPECT_EQ(scene.http.pending[0].request.url, "http://relay.test/push/poll");
    EXPECT_EQ(scene.lastPoll(), (nlohmann::json{{"registrationId", "R1"}, {"stream", ""}, {"after", 0}}));

    // Two notes come in one answer but only one notification is due, and its text is the one about
    // the new game.
    scene.answer(200, notes({{4, "turn"}, {5, "newGame"}}));
    ASSERT_EQ(scene.desktop.shown.size(), 1u) << "one notification for what one poll brought";
    EXPECT_EQ(scene.desktop.shown[0].title, "Veltrino: ada");
    EXPECT_EQ(scene.desktop.shown[0].body, "You have a new game!");
    // The next poll carries 5, the higher of the two seq values, and the stream name from the
    // answer; the first poll had 0 and an empty name.
    scene.tick();
    ASSERT_EQ(scene.http.pending.size(), 2u);
    EXPECT_EQ(scene.lastPoll()["after"], 5) << "what was shown is acknowledged";
    EXPECT_EQ(scene.lastPoll()["stream"], "S");

    // The game's state is looked up at the click, not when the notification was shown: the same
    // callback opens the profile's folder once and does nothing after game becomes Running.
    scene.desktop.shown[0].opened();
    EXPECT_THAT(scene.opened, ElementsAre(fs::path("/profiles/p1")));
    scene.game = Seen::Running;
    scene.desktop.shown[0].opened();
    EXPECT_EQ(scene.opened.size(), 1u) << "a game already running is not started twice";
}

TEST(Notifier, AFocusedGameKeepsItsNotesAndTheRelay) {
    Scene scene;
    scene.game = Seen::Focused;
    // Ten seconds is far longer than the step that brings a poll elsewhere, so the missing poll is
    // due to the focus and not to timing.
    scene.tick(10);
    EXPECT_TRUE(scene.http.pending.empty()) << "the game listens itself and shows its toast";

    scene.game = Seen::Running;  // in the background: the notifier listens
    scene.tick();
    ASSERT_EQ(scene.http.pending.size(), 1u);
    scene.game = Seen::Focused;  // back in front before the answer came
    // The focus is looked at again when an answer comes in, not just before polling. Note 7 is
    // therefore neither shown nor counted, and the next poll still asks for what follows 0.
    scene.answer(200, notes({{7, "turn"}}));
    EXPECT_TRUE(scene.desktop.shown.empty()) << "never both a toast and a notification";
    scene.game = Seen::Running;
    scene.tick();
    ASSERT_EQ(scene.http.pending.size(), 2u);
    EXPECT_EQ(scene.lastPoll()["after"], 0) << "a note left to the game is not acknowledged";
}

TEST(Notifier, GivesTheRelayBackOnConflictRetriesLaterAndStopsForAnIdTheRelayRefuses) {
    Scene scene;
    scene.tick();
    scene.answer(409, nlohmann::json::object());  // the game's newer poll took over
    scene.tick(0.5);
    EXPECT_EQ(scene.http.pending.size(), 1u) << "not at once";
    // 0.5 s after the conflict there was no new poll; 0.6 s more makes 1.1 s and there is one, so
    // the wait ends between the two.
    scene.tick(0.6);
    ASSERT_EQ(scene.http.pending.size(), 2u);
    scene.answer(403, nlohmann::json::object());
    // A minute is many times the wait after a conflict, so this is a stop and not a longer delay.
    scene.tick(60);
    EXPECT_EQ(scene.http.pending.size(), 2u) << "an id the relay does not know is not polled again";
}

TEST(SignedInProfiles, AreTheFolderAndTheFoldersInItWithAnAccountAndARelayId) {
    support::TempFolder root;
    // record is gone when the lambda returns, so signedInProfiles has to find the values on disk.
    const auto profile = [&](const fs::path& folder, bool registered) {
        app::ProfileStore record(folder);
        record.set(keys::uid, std::int64_t{12});
        record.set(keys::username, "bob");
        if (registered) {
            record.set(keys::pushRegistrationId, "R2");
            record.set(keys::pushRelayBase, "http://127.0.0.1:8080/push/");
        }
    };
    profile(root.path() / "player1", true);
    // player2 has an account but no relay id, and "empty" has neither, so both must be left out of
    // the result.
    profile(root.path() / "player2", false);
    fs::create_directories(root.path() / "empty");

    const auto found = signedInProfiles({root.path()});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].folder.filename(), "player1");
    EXPECT_EQ(found[0].registrationId, "R2");
    EXPECT_EQ(found[0].relayBase, "http://127.0.0.1:8080/push/");
    EXPECT_EQ(found[0].username, "bob");
}

TEST(GameLock, TellsOtherProgramsWhetherTheGameRunsAndHasTheFocus) {
    support::TempFolder profile;
    EXPECT_EQ(app::GameLock::look(profile.path()), Seen::NotRunning);
    {
        // A lock that has just been taken counts as focused until setFocused(false) is called.
        app::GameLock game(profile.path());
        ASSERT_TRUE(game.held());
        EXPECT_EQ(app::GameLock::look(profile.path()), Seen::Focused);
        game.setFocused(false);
        EXPECT_EQ(app::GameLock::look(profile.path()), Seen::Running);
        // Failing to get the lock does not throw; the caller has to ask held().
        const app::GameLock second(profile.path());
        EXPECT_FALSE(second.held()) << "one game per profile holds it";
    }
    EXPECT_EQ(app::GameLock::look(profile.path()), Seen::NotRunning) << "a game that ended leaves nothing";
}

}  // namespace
}  // namespace veltrino::notify
