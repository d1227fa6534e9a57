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
