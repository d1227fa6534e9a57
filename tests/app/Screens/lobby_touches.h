#pragma once

#include "tests/support/scenario/Scenario.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrino::support {

// The middle of the visible object of that name, where a player's finger lands on it.
inline engine::Point centreOf(Scenario& game, std::string_view name) {
    const auto seen = game.see(name);
    if (!seen) throw std::logic_error("nothing named " + std::string(name) + " is shown");
    return {seen->box.x + seen->box.width / 2.f, seen->box.y + seen->box.height / 2.f};
}

inline void tapOn(Scenario& game, std::string_view name) { game.tap(centreOf(game, name)); }

// Taps a field and types into it.
inline void fill(Scenario& game, std::string_view field, std::string_view text) {
    tapOn(game, field);
    game.type(text);
}

}  // namespace veltrino::support
