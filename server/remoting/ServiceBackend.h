/*
 * Declares the backend that joins one GameService and one SessionManager into the single interface
 * the gateway talks to. It is final and adds no state beyond its two references.
 */
#pragma once

#include "server/remoting/GatewayBackend.h"

namespace veltrino::server {

class SessionManager;

// The game service and its session tokens behind the gateway.
class ServiceBackend final : public GatewayBackend {
public:
    ServiceBackend(GameService& service, SessionManager& sessions) : service_(service), sessions_(sessions) {}

    CallResult call(const CallContext& context, std::string_view method,
                    const std::vector<amf::Value>& args) override;
    std::optional<std::int64_t> sessionAccount(std::string_view token) override;
    std::string issueSession(std::int64_t uid) override;
    void revokeSession(std::string_view token) override;
    [[nodiscard]] bool signsIn(std::string_view method) const override;
    std::optional<std::int64_t> rememberedSession(std::string_view token) override;
    std::optional<CallResult> callAtOnce(const CallContext& context, std::string_view method,
                                         const std::vector<amf::Value>& args) override;

private:
    // Neither object is owned: both must outlive this backend. Calls from several threads meet in
    // these shared objects, with no lock taken here, so any locking has to be theirs.
    GameService& service_;
    SessionManager& sessions_;
};

}  // namespace veltrino::server
