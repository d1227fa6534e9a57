#pragma once

#include <cstdint>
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

}  // namespace veltrino::app
