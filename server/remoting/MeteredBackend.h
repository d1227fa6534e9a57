#pragma once

#include "server/metrics/CallMetrics.h"
#include "server/remoting/GatewayBackend.h"

namespace veltrino::server {

// Passes every call on to the backend and records its outcome and time.
class MeteredBackend final : public GatewayBackend {
public:
    MeteredBackend(GatewayBackend& inner, CallMetrics& metrics) : inner_(inner), metrics_(metrics) {}

    CallResult call(const CallContext& context, std::string_view method,
                    const std::vector<amf::Value>& args) override;
    std::optional<std::int64_t> sessionAccount(std::string_view token) override {
        return inner_.sessionAccount(token);
    }
    std::string issueSession(std::int64_t uid) override { return inner_.issueSession(uid); }
    void revokeSession(std::string_view token) override { inner_.revokeSession(token); }
    [[nodiscard]] bool signsIn(std::string_view method) const override { return inner_.signsIn(method); }
    std::optional<std::int64_t> rememberedSession(std::string_view token) override {
        return inner_.rememberedSession(token);
    }
    // Recorded only when answered: a call passed on is recorded by call().
    std::optional<CallResult> callAtOnce(const CallContext& context, std::string_view method,
                                         const std::vector<amf::Value>& args) override;

private:
    GatewayBackend& inner_;
    CallMetrics& metrics_;
};

}  // namespace veltrino::server
