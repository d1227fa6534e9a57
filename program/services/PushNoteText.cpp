/*
 * Picks one of three fixed sentences; "turn" and any unknown kind get the last.
 */
#include "program/services/PushNoteText.h"

namespace veltrino::app {

std::string pushNoteText(const std::string& kind) {
    if (kind == "newGame") return "You have a new game!";
    if (kind == "gameOver") return "One of your games has ended.";
    return "Your opponent took their turn!";
}

}  // namespace veltrino::app
