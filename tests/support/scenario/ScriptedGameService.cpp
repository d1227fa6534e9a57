/*
 * Stands in for the HTTP client: send() works out the answer at once but never calls back, and
 * files the callback under due, held or silent. poll() delivers what is due, and releaseHeld()
 * moves held answers there for the next poll. Gateway requests are decoded, recorded and answered
 * message by message from the scripted replies; other addresses are looked up among the set pages.
 */
#include "tests/support/scenario/ScriptedGameService.h"

#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"

#include <stdexcept>

namespace veltrino::support {
namespace {

// Makes an answer that did arrive, whatever its code; a transport failure sets the error field
// instead.
app::HttpResponse status(int code, std::string body = {}) {
    app::HttpResponse response;
    response.status = code;
    response.body = std::move(body);
    return response;
}

}  // namespace

ScriptedGameService::Reply ScriptedGameService::fault(const std::string& code,
                                                      const std::string& description) {
    return {Reply::Kind::Fault, amf::makeFault(code, description, "")};
}

void ScriptedGameService::send(app::HttpRequest request, Callback done) {
    ++requests_;
    // Checked before the request is read, so a failed request is counted but leaves no entry in
    // calls() or urls() and uses up no queued reply.
    if (const auto failure = transportFailures_.find(requests_); failure != transportFailures_.end()) {
        app::HttpResponse response;
        response.error = failure->second;
        due_.emplace_back(std::move(done), std::move(response));
        return;
    }
    Reply::Kind disposition = Reply::Kind::Result;
    app::HttpResponse response = respond(request, disposition);
    if (disposition == Reply::Kind::Silence) {
        silent_.push_back(std::move(done));
    } else if (disposition == Reply::Kind::Held) {
        held_.emplace_back(std::move(done), std::move(response));
    } else {
        due_.emplace_back(std::move(done), std::move(response));
    }
}

// The disposition covers the whole request, not one message. With several messages in a packet,
// one held reply holds them all, and one silent reply drops the results gathered so far and leaves
// later messages unread.
app::HttpResponse ScriptedGameService::respond(const app::HttpRequest& request, Reply::Kind& disposition) {
    if (request.url != gatewayUrl_) {
        urls_.push_back(request.url);
        const auto page = pages_.find(request.url);
        return page != pages_.end() ? page->second : status(404);
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.body.data());
    const auto packet = amf::decodePacket({bytes, request.body.size()});
    // Bad requests keep the caller's Result disposition, so the 400 is delivered by the next poll
    // like a normal answer.
    if (!packet) return status(400, "not a remoting packet");

    amf::Packet reply;
    reply.version = packet.value().version;
    for (const amf::Message& message : packet.value().messages) {
        const auto method = amf::calledMethod(message.target);
        if (!method) return status(400, "not a call of the game service: " + message.target);
        Call call{std::string(*method), {}, request.headers};
        call.arguments = message.argumentList();
        // Recorded before a reply is chosen, so calls that are never answered show up as well.
        calls_.push_back(call);

        // Starts as Silence, so a method nobody scripted stays open instead of failing.
        Reply scripted;
        // A used-up queue stays in the map, hence the check for empty before the lasting reply is
        // tried.
        if (auto queued = once_.find(call.method); queued != once_.end() && !queued->second.empty()) {
            scripted = std::move(queued->second.front());
            queued->second.pop_front();
        } else if (const auto always = always_.find(call.method); always != always_.end()) {
            scripted = always->second;
        }
        switch (scripted.kind) {
            case Reply::Kind::Silence:
                disposition = Reply::Kind::Silence;
                return {};
            case Reply::Kind::Held:
                disposition = Reply::Kind::Held;
                reply.messages.push_back(amf::makeResult(message.response, scripted.value));
                break;
            case Reply::Kind::Result:
                reply.messages.push_back(amf::makeResult(message.response, scripted.value));
                break;
            case Reply::Kind::Fault:
                reply.messages.push_back(amf::makeStatus(message.response, scripted.value));
                break;
        }
    }
    const auto encoded = amf::encodePacket(reply);
    app::HttpResponse response = status(200, std::string(encoded.begin(), encoded.end()));
    response.contentType = "application/x-amf";
    return response;
}

void ScriptedGameService::poll() {
    // The list is taken out first because a callback may send again. Such a new request lands in
    // the fresh due_ and waits for the next poll, and the loop's own list is not changed under it.
    auto due = std::exchange(due_, {});
    for (auto& [done, response] : due) done(response);
}

void ScriptedGameService::releaseHeld() {
    // Released answers line up behind those already due; silent requests are not touched.
    for (auto& answer : std::exchange(held_, {})) due_.push_back(std::move(answer));
}

std::vector<std::string> ScriptedGameService::methods() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const Call& call : calls_) names.push_back(call.method);
    return names;
}

}  // namespace veltrino::support
