// How long the games list takes from start-up to its first drawn frame when one opponent's name is
// long: a name of 9 letters, then of 1,000, 10,000 and 200,000 letters in one unbroken word, each
// against the 9-letter one; then the text layout alone, wrapping such a word into a label's box at
// each auto-scale size, per letter. Linear wrapping keeps the long names within a small factor; a
// quadratic one grows with the square. Prints figures and ratios; asserts nothing. `--shots DIR` also
// saves each list, drawn offscreen, as a PNG there.
#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "engine/text/TextLayout.h"
#include "tests/support/scenario/Scenario.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace veltrino;
using support::Scenario;
using support::ScriptedGameService;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kMe = 12;

amf::Value game(std::int64_t id, const std::string& name) {
    return amf::Object{{"id", id},
                       {"p1uid", kMe},
                       {"p2uid", 30 + id},
                       {"p1username", "me"},
                       {"p2username", "x"},
                       {"p1name", "Me"},
                       {"p2name", name},
                       {"p1firstname", "Me"},
                       {"p2firstname", name},
                       {"p1fbid", ""},
                       {"p2fbid", ""},
                       {"p1icon", ""},
                       {"p2icon", ""},
                       {"p1lives", 3},
                       {"p2lives", 2},
                       {"gameStage", 2},
                       {"currentMaxBeats", 11},
                       {"beatsData", amf::Array{}},
                       {"lastTurnById", 30 + id},
                       {"winnerId", nullptr},
                       {"claimedPrize", nullptr},
                       {"p1GameStageAdvanceSeen", 2},
                       {"p2GameStageAdvanceSeen", 2}};
}

// Milliseconds from the reply's frame to the list drawn, over the frames a player waits through.
double showList(const std::string& longName, const std::filesystem::path& shot) {
    Scenario play(shot.empty() ? Scenario::Backend::Headless : Scenario::Backend::Offscreen);
    play.store().set(app::profile_keys::uid, kMe);
    play.store().set(app::profile_keys::signedInWithEmail, true);
    amf::Array games;
    games.dense.push_back(game(1, "Ann Lee"));
    games.dense.push_back(game(2, longName));
    games.dense.push_back(game(3, "Bob Stone"));
    play.service().answer("checkIn",
                          ScriptedGameService::result(amf::Array{amf::Value(games), amf::Array{}, 2, 2}));
    const auto start = Clock::now();
    play.startUp();
    play.advance(1.2);
    play.draw();
    const double millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (play.screenName() != "IndexScreen") std::printf("  (the games list did not open)\n");
    if (!shot.empty()) play.savePng(shot);
    return millis;
}

// The layout of one label, a name wrapped into a 500 x 130 box from size 30 down, as often as it takes
// to measure.
void layoutAlone(Scenario& play, std::size_t letters) {
    const engine::BitmapFont& font = *play.game().root().gameAssets().RobotoRegularFont();
    const std::string text = std::string(letters, 'W') + " Stage 2";
    const engine::TextFormat format{30.f, engine::HAlign::Left, engine::VAlign::Center, true, true};
    int runs = 0;
    const auto start = Clock::now();
    double millis = 0.0;
    while (runs < 3 || millis < 200.0) {
        const engine::TextLayout laid = engine::layoutText(font, text, 500.f, 130.f, format);
        ++runs;
        millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (laid.glyphs.empty()) std::printf("  (nothing laid out)\n");
    }
    std::printf("  %zu letters: %.3f ms a layout, %.1f ns a letter\n", letters, millis / runs,
                millis / runs * 1e6 / static_cast<double>(letters));
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::path shots;
    if (argc == 3 && std::strcmp(argv[1], "--shots") == 0) {
        shots = argv[2];
        std::filesystem::create_directories(shots);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--shots DIR]\n", argv[0]);
        return 2;
    }
    const auto shotFor = [&](std::size_t letters) {
        return shots.empty() ? std::filesystem::path()
                             : shots / ("games-list-" + std::to_string(letters) + ".png");
    };
    const double shortName = showList("Cleo Park", shotFor(9));
    std::printf("games list, check-in reply to first drawn frame, an opponent named in 9 letters: %.1f ms\n",
                shortName);
    for (const std::size_t letters : {1'000u, 10'000u, 200'000u}) {
        const double millis = showList(std::string(letters, 'W'), shotFor(letters));
        std::printf("  a name of %zu letters: %.1f ms, x%.2f of the 9-letter one\n", letters, millis,
                    millis / shortName);
    }
    std::printf("the layout alone, a word and \" Stage 2\" auto-scaled into a 500 x 130 box from size 30:\n");
    Scenario play;
    play.startUp();
    for (const std::size_t letters : {1'000u, 10'000u, 100'000u, 200'000u}) layoutAlone(play, letters);
    return 0;
}
