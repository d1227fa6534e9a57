#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/platform/HttpClient.h"
#include "protocol/amf/Packet.h"

namespace veltrino::support {

// Keeps every request until the test answers it, the way a slow network would; chosen calls fail in
// transport instead, answered at the next poll as a real client's would be.
class FakeHttpClient final : public app::HttpClient {
public:
    struct Pending {
        app::HttpRequest request;
        Callback done;
    };

    void send(app::HttpRequest request, Callback done) override {
        ++calls_;
        if (const auto failure = failures_.find(calls_); failure != failures_.end()) {
            app::HttpResponse response;
            response.error = failure->second;
            failing_.emplace_back(std::move(done), std::move(response));
            failures_.erase(failure);
            return;
        }
        pending.push_back({std::move(request), std::move(done)});
    }
    void poll() override {
        auto due = std::exchange(failing_, {});
        for (auto& [done, response] : due) done(response);
    }
    [[nodiscard]] std::size_t inFlight() const override { return pending.size() + failing_.size(); }

    // Call `n` (every send counts, the first is 1) fails with the transport error `error`.
    void failCall(std::size_t n, std::string error = "Couldn't connect to server") {
        failures_.insert_or_assign(n, std::move(error));
    }
    [[nodiscard]] std::size_t calls() const { return calls_; }

    [[nodiscard]] amf::Packet requestPacket(std::size_t i) const {
        const std::string& body = pending.at(i).request.body;
        return amf::decodePacket({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}).value();
    }

    void answer(std::size_t i, const amf::Packet& reply) {
        const auto bytes = amf::encodePacket(reply);
        app::HttpResponse response;
        response.status = 200;
        response.contentType = "application/x-amf";
        response.body.assign(bytes.begin(), bytes.end());
        answerRaw(i, response);
    }

    void answerRaw(std::size_t i, const app::HttpResponse& response) {
        Callback done = pending.at(i).done;
        done(response);
    }

    std::vector<Pending> pending;

private:
    std::size_t calls_ = 0;
    std::map<std::size_t, std::string> failures_;
    std::vector<std::pair<Callback, app::HttpResponse>> failing_;
};

}  // namespace veltrino::support
