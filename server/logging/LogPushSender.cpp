/*
 * Writes the log line first and then passes the message on unchanged, so the line records an
 * attempt and says nothing about delivery.
 */
#include "server/logging/LogPushSender.h"

#include <string>

#include "server/logging/Log.h"

namespace veltrino::server {
namespace {

// The return after the switch covers values outside the enumerators.
const char* kindName(PushKind kind) {
    switch (kind) {
        case PushKind::NewGame:
            return "new game";
        case PushKind::Turn:
            return "turn";
        case PushKind::GameOver:
            return "game over";
    }
    return "notification";
}

}  // namespace

void LogPushSender::notify(const PushMessage& message) {
    logLine(std::string("push ") + kindName(message.kind) + " to uid " +
            std::to_string(message.recipientUid) + " for game " + std::to_string(message.gameId) +
            (message.development ? " (development)" : ""));
    deliver_.notify(message);
}

}  // namespace veltrino::server
