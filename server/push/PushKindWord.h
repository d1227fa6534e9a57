#pragma once

#include <optional>
#include <string_view>

#include "server/push/PushSender.h"

namespace veltrino::server {

// The kind of a notification as devices and the other service processes read it: "newGame",
// "turn" or "gameOver".
std::string_view pushKindWord(PushKind kind);
std::optional<PushKind> pushKindOf(std::string_view word);

}  // namespace veltrino::server
