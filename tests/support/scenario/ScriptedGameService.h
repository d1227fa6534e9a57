#pragma once

#include "app/platform/HttpClient.h"
#include "protocol/amf/Value.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace veltrino::support {

// The game service and the web as a scenario scripts them. A request to the gateway is read as the
// remoting call it is and answered by its method's script: a result, a fault, or silence (the
// request stays open, as with a server that never answers). Any other address gets what was set
// for it, or 404. Answers arrive from poll(), as the real client's do; every call is kept.
class ScriptedGameService final : public app::HttpClient {
public:
    struct Reply {
        enum class Kind { Result, Fault, Silence, Held } kind = Kind::Silence;
        amf::Value value;  // the result, or the fault body
    };
    static Reply result(amf::Value value) { return {Reply::Kind::Result, std::move(value)}; }
    static Reply fault(const std::string& code, const std::string& description);
    static Reply silence() { return {}; }
    // A result that waits for releaseHeld(), as from a slow server: a retry may overtake it.
    static Reply held(amf::Value value) { return {Reply::Kind::Held, std::move(value)}; }

    struct Call {
        std::string method;
        std::vector<amf::Value> arguments;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    explicit ScriptedGameService(std::string gatewayUrl) : gatewayUrl_(std::move(gatewayUrl)) {}

    // Every later call of `method` gets `reply`, once queued replies (answerNext) are used up.
    void answer(const std::string& method, Reply reply) { always_[method] = std::move(reply); }
    // The next call of `method` only.
    void answerNext(const std::string& method, Reply reply) { once_[method].push_back(std::move(reply)); }
    // Request `n` (every request counts, the first is 1) fails in transport.
    void failRequest(std::size_t n, std::string error = "Couldn't connect to server") {
        transportFailures_[n] = std::move(error);
    }
    // Held answers arrive with the next poll, in the order their requests came.
    void releaseHeld();
    void answerUrl(const std::string& url, app::HttpResponse response) { pages_[url] = std::move(response); }

    void send(app::HttpRequest request, Callback done) override;
    void poll() override;
    [[nodiscard]] std::size_t inFlight() const override {
        return due_.size() + silent_.size() + held_.size();
    }

    [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }
    // The methods called, in order.
    [[nodiscard]] std::vector<std::string> methods() const;
    // Addresses other than the gateway's that were asked for, in order.
    [[nodiscard]] const std::vector<std::string>& urls() const { return urls_; }

private:
    // The answer, and whether it stays unsent (silence) or waits to be released (held).
    app::HttpResponse respond(const app::HttpRequest& request, Reply::Kind& disposition);

    std::string gatewayUrl_;
    std::map<std::string, Reply> always_;
    std::map<std::string, std::deque<Reply>> once_;
    std::map<std::size_t, std::string> transportFailures_;
    std::map<std::string, app::HttpResponse> pages_;
    std::size_t requests_ = 0;
    std::vector<Call> calls_;
    std::vector<std::string> urls_;
    std::vector<std::pair<Callback, app::HttpResponse>> due_;
    std::vector<Callback> silent_;  // never answered
    std::vector<std::pair<Callback, app::HttpResponse>> held_;
};

}  // namespace veltrino::support
