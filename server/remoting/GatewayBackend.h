#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Value.h"
#include "server/service/GameService.h"

namespace veltrino::server {

// What the remoting layer needs behind it: the methods and the session tokens. The program puts
// the game service here; tests put a scripted stand-in.
class GatewayBackend {
public:
    virtual ~GatewayBackend() = default;

    // Throws Fault for a refused call.
    virtual CallResult call(const CallContext& context, std::string_view method,
                            const std::vector<amf::Value>& args) = 0;
    virtual std::optional<std::int64_t> sessionAccount(std::string_view token) = 0;
    virtual std::string issueSession(std::int64_t uid) = 0;
    // Ends the session of the token at once (a log-out, or the device's next sign-in); stand-ins
    // without sessions of their own have nothing to end.
    virtual void revokeSession(std::string_view /*token*/) {}
    // Whether the method signs in (a password or an outside identity check): such calls run on
    // workers of their own, never on those that serve the games.
    [[nodiscard]] virtual bool signsIn(std::string_view /*method*/) const { return false; }

    // For answering on the I/O thread, which must never wait: the account of a token as far as it
    // is known without the store, and the call answered from memory. Nothing when either would
    // need the store; then the ordinary path answers (so these change nothing and may throw).
    virtual std::optional<std::int64_t> rememberedSession(std::string_view /*token*/) { return std::nullopt; }
    virtual std::optional<CallResult> callAtOnce(const CallContext& /*context*/, std::string_view /*method*/,
                                                 const std::vector<amf::Value>& /*args*/) {
        return std::nullopt;
    }
};

}  // namespace veltrino::server
