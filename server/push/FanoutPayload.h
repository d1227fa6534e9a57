#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/push/PushSender.h"

namespace veltrino::server {

// A notification as one service process tells the others of it: the sender's own mark, so that it
// can skip its own, the kind and the device ids, as text of a bounded length.
struct FanoutNote {
    std::string origin;
    PushKind kind = PushKind::Turn;
    std::vector<std::string> deviceIds;

    bool operator==(const FanoutNote&) const = default;
};

// PostgreSQL's NOTIFY takes payloads shorter than 8000 bytes.
inline constexpr std::size_t kMaxFanoutPayload = 7900;

// The payloads carrying the note: several when its ids do not fit in one, none when it has no ids.
// The origin and the ids must be non-empty and free of spaces.
std::vector<std::string> fanoutPayloads(const FanoutNote& note);
// The note a payload carries, or nothing when it is not one.
std::optional<FanoutNote> readFanoutPayload(std::string_view payload);

}  // namespace veltrino::server
