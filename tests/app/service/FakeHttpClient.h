/*
 * Stands in for the network in tests. Sending only appends to pending, and nothing completes until
 * the test picks an entry by index and answers it. Answered entries stay in the list, so index i
 * keeps meaning the i-th request sent.
 */
#pragma once

#include <string>
#include <vector>

#include "app/platform/HttpClient.h"
#include "protocol/amf/Packet.h"

namespace veltrino::app::testing {

// Keeps every request until the test answers it, the way a slow network would.
class FakeHttpClient final : public HttpClient {
public:
    struct Pending {
        HttpRequest request;
        Callback done;
    };

    void send(HttpRequest request, Callback done) override {
        pending.push_back({std::move(request), std::move(done)});
    }
    void poll() override {}
    [[nodiscard]] std::size_t inFlight() const override { return pending.size(); }

    [[nodiscard]] amf::Packet requestPacket(std::size_t i) const {
        const std::string& body = pending.at(i).request.body;
        return amf::decodePacket({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}).value();
    }

    void answer(std::size_t i, const amf::Packet& reply) {
        const auto bytes = amf::encodePacket(reply);
        HttpResponse response;
        response.status = 200;
        response.contentType = "application/x-amf";
        response.body.assign(bytes.begin(), bytes.end());
        answerRaw(i, response);
    }

    void answerRaw(std::size_t i, const HttpResponse& response) {
        // The callback is copied out before it runs. It may send another request, and the
        // push_back could then reallocate pending and move the function while it is executing.
        Callback done = pending.at(i).done;
        done(response);
    }

    std::vector<Pending> pending;
};

}  // namespace veltrino::app::testing
