/*
 * Small steps shared by the turn flow tests: building beat and pause records, filling the player's
 * profile, resetting the game state, and showing, tapping and checking screens. Steps that cannot
 * be done throw std::logic_error, so a test stops there and not at a later, less clear check.
 */
#include "tests/app/turnflow/turn_flow_support.h"

#include "app/Veltrino.h"
#include "app/core/RootClass.h"
#include "app/helpers/store/ProfileKeys.h"
#include "engine/screens/ScreenNavigator.h"
#include "engine/sdl/PixelImage.h"

#include <cstdlib>
#include <stdexcept>

namespace veltrino::support {

namespace keys = app::profile_keys;

app::BeatRecord turnBeat(int pad, double millis) {
    return {std::string(app::BeatRecord::typeBeat), pad, {}, {}, {}, {}, {}, millis};
}

app::BeatRecord turnPause(double millis) {
    return {std::string(app::BeatRecord::typePause), 0, {}, {}, {}, {}, {}, millis};
}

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
    // Assigns into the one shared instance, so references taken to it earlier stay valid and see
    // the reset values.
    state = app::CurrentGameManager();
    return state;
}

void showTurnFlowScreen(Scenario& game, std::string_view name) {
    game.game().root().navigator()->showScreen(name);
    // The time for the slide must pass before a test looks up positions, or boxes would be read in
    // mid-movement.
    game.advance(1.1);
    if (game.screenName() != name) throw std::logic_error("shown: " + game.screenName());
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
    // Compares red and blue with the background's 0xEF; a difference of up to 8 still counts as
    // background.
    return std::abs(pixel[0] - 0xEF) > 8 || std::abs(pixel[2] - 0xEF) > 8;
}

}  // namespace veltrino::support
