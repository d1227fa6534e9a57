#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace veltrino::app {

// The opponent of the current game, as the lobby builds it from a game record or a search.
struct OpponentData {
    std::int64_t uid = 0;
    std::string username;
    std::string fbid;
    std::string name;
    std::string firstname;
    std::string icon;
    int lives = 0;

    friend bool operator==(const OpponentData&, const OpponentData&) = default;
};

// How the screens call the opponent: by first name, else by username; nothing without one.
[[nodiscard]] inline std::string calledName(const std::optional<OpponentData>& opponent) {
    if (!opponent) return {};
    return opponent->firstname.empty() ? opponent->username : opponent->firstname;
}

}  // namespace veltrino::app
