#pragma once

#include <string>

namespace veltrino::app {

// What a player is told of a push note of the relay's `kind` ("newGame", "turn", "gameOver"): in a
// toast while the game has the focus, on the desktop otherwise.
std::string pushNoteText(const std::string& kind);

}  // namespace veltrino::app
