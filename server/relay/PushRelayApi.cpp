/*
 * Maps POST requests under "/push/" to calls on the relay, and the relay's answers to JSON or
 * error replies. Registration is answered before the handler returns. A poll instead passes the
 * relay a callback holding the responder, so its reply goes out when the relay runs that callback.
 */
#include "server/relay/PushRelayApi.h"

#include "server/http/ApiJson.h"
#include "server/push/PushKindWord.h"
#include "server/push/PushRelay.h"

namespace veltrino::server {
namespace {

ApiReply pollReply(const PollAnswer& answer) {
    switch (answer.status) {
        case PollStatus::UnknownRegistration:
            return errorReply(403, "this registration id was not issued by this relay");
        case PollStatus::Replaced:
            return errorReply(409, "a newer poll for this registration id took over");
        case PollStatus::Delivered:
            break;
    }
    // Starting from json::array() makes an answer without notes read "notes": [], where a default
    // json value would be written as null.
    nlohmann::json notes = nlohmann::json::array();
    for (const PushNote& note : answer.notes)
        notes.push_back({{"seq", note.seq}, {"kind", pushKindWord(note.kind)}});
    return jsonReply(200, nlohmann::json{{"stream", answer.stream}, {"notes", std::move(notes)}});
}

ApiReply registerDevice(PushRelay& relay, const ApiRequest& request) {
    const auto id = relay.registerDevice(textField(objectBody(request), "senderId"));
    if (!id) return errorReply(403, "unknown sender id");
    return jsonReply(200, nlohmann::json{{"registrationId", *id}});
}

}  // namespace

ApiRoute pushRelayRoute(PushRelay& relay) {
    ApiRoute route;
    route.prefix = "/push/";
    // The relay is captured by reference, so it must outlive the route.
    route.deferred = [&relay](const ApiRequest& request, const ApiResponder& respond) {
        if (request.method != "POST") return respond(errorReply(405, "use POST"));
        try {
            if (request.path == "/push/register") return respond(registerDevice(relay, request));
            if (request.path != "/push/poll") return respond(errorReply(404, "not found"));
            const auto body = objectBody(request);
            // A poll without "after" counts as 0. The sign check below must precede the unsigned
            // cast, which would turn -1 into 18446744073709551615.
            const std::int64_t after = body.contains("after") ? integerField(body, "after") : 0;
            if (after < 0) throw ApiBadRequest("\"after\" must not be negative");
            const std::string stream = body.contains("stream") ? textField(body, "stream") : "";
            // The callback keeps its own copy of respond, since it may run after this handler has
            // returned.
            relay.poll(textField(body, "registrationId"), stream, static_cast<std::uint64_t>(after),
                       [respond](const PollAnswer& answer) { respond(pollReply(answer)); });
        } catch (const ApiBadRequest& bad) {
            respond(errorReply(400, bad.what()));
        }
    };
    route.stopping = [&relay] { relay.stop(); };
    return route;
}

}  // namespace veltrino::server
