/*
 * Shared steps for the turn-flow tests: they fill the store and the process-wide game state,
 * collect awards and analytics reports, and find, tap and sample what is on the screen. Looking up
 * a position or showing a screen throws when the expected name is not there, so a test stops at
 * that point instead of tapping somewhere else.
 */
#include "tests/app/Screens/gameplay/turn_flow_support.h"

#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/analytics/AnalyticsHelper.h"
#include "app/helpers/store/ProfileKeys.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"

#include <cstdlib>
#include <stdexcept>

namespace veltrino::support {

namespace keys = app::profile_keys;

void signInPlayer(Scenario& game, bool withName) {
    game.store().set(keys::uid, std::int64_t{42});
    game.store().set(keys::username, std::string("dancer"));
    if (withName) {
        game.store().set(keys::name, std::string("Dana Dancer"));
        game.store().set(keys::firstname, std::string("Dana"));
    }
}

app::CurrentGameManager& freshGame() {
    app::CurrentGameManager& state = app::CurrentGameManager::getInstance();
    // Assigned into the existing object, so references to the singleton held elsewhere stay valid.
    state = app::CurrentGameManager();
    return state;
}

std::vector<std::string> awards(FakeVirtualCurrencyService& coins) {
    coins.requests.settleAll();
    std::vector<std::string> awarded;
    for (const std::string& call : coins.calls) {
        if (call.starts_with("award")) awarded.push_back(call);
    }
    return awarded;
}

namespace {
RecordingAnalytics& wiredAnalytics() {
    // The function-local static wires the recorder once per process; tests therefore clear its
    // list and do not wire a new one.
    static const auto service = [] {
        auto made = std::make_shared<RecordingAnalytics>();
        app::AnalyticsHelper::getInstance().useService(made, "UA-test");
        app::AnalyticsHelper::getInstance().init();
        return made;
    }();
    return *service;
}
}  // namespace

RecordingAnalytics& analyticsReports() {
    wiredAnalytics().reports.clear();
    return wiredAnalytics();
}

// Cuts through the first space: "UA-test view Prepare" becomes "view Prepare". A report without a
// space stays whole, because npos + 1 is 0.
std::vector<std::string> reported() {
    std::vector<std::string> plain;
    for (const std::string& report : wiredAnalytics().reports)
        plain.push_back(report.substr(report.find(' ') + 1));
    return plain;
}

void showTurnFlowScreen(Scenario& game, std::string_view name) {
    game.game().root().navigator()->showScreen(name);
    game.advance(1.1);
    if (game.screenName() != name) throw std::logic_error("shown: " + game.screenName());
}

std::size_t widgetsNamed(Scenario& game, std::string_view name) {
    const engine::Sprite& screens = game.stage().screenLayer();
    if (screens.numChildren() == 0) return 0;
    // The last child is the one drawn on top. The count covers its direct children, not widgets
    // nested deeper.
    const auto* top = dynamic_cast<const engine::Sprite*>(screens.childAt(screens.numChildren() - 1));
    std::size_t named = 0;
    for (std::size_t i = 0; top != nullptr && i < top->numChildren(); ++i)
        named += top->childAt(i)->name() == name;
    return named;
}

engine::Point centreOf(Scenario& game, std::string_view name) {
    const auto seen = game.see(name);
    if (!seen) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return {seen->box.x + seen->box.width / 2.f, seen->box.y + seen->box.height / 2.f};
}

void tapOn(Scenario& game, std::string_view name) { game.tap(centreOf(game, name)); }

bool drawnAt(const std::string& png, engine::Point at) {
    const sdl::PixelImage shot = sdl::loadPng(png);
    // The shot is the window; the stage is centred in it at its own scale.
    const auto pixel = shot.at(static_cast<int>(at.x) + (shot.width - 720) / 2, static_cast<int>(at.y));
    // Red and blue may each differ from the background by up to 8 and still count as empty: 0xE8
    // is 7 away, 0xE0 is 15 away and counts as drawn.
    return std::abs(pixel[0] - 0xEF) > 8 || std::abs(pixel[2] - 0xEF) > 8;
}

}  // namespace veltrino::support

namespace veltrino::support {

bool drawnAcross(Scenario& game, const std::string& png, std::string_view name) {
    const auto seen = game.see(name);
    if (!seen) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    const float y = seen->box.y + seen->box.height / 2.f;
    // Samples lie 4 units apart, so a box 40 wide gives ten. One narrower than 4 gives none and
    // counts as not drawn.
    const int steps = static_cast<int>(seen->box.width / 4.f);
    for (int step = 0; step < steps; ++step) {
        if (drawnAt(png, {seen->box.x + 4.f * static_cast<float>(step), y})) return true;
    }
    return false;
}

}  // namespace veltrino::support
