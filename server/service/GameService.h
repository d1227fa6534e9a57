#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Value.h"
#include "server/service/Fault.h"
#include "server/service/ServiceSettings.h"

namespace veltrino::server {

class Store;
class IdentityVerifier;
class PushSender;

struct CallContext {
    std::optional<std::int64_t>
        sessionUid;                   // account of a verified session token, if the request carried one
    std::string facebookAccessToken;  // from the request's Facebook header, may be empty (never logged)
    std::string clientAddress;        // the caller's IP address, for the limits per address; may be empty
};

struct CallResult {
    amf::Value body;                              // the onResult body
    std::optional<std::int64_t> issueSessionFor;  // account replies: the remoting layer adds a session header
    bool endsSession = false;                     // a log-out: the request's session ends
};

// Every remote method of the game. Thread-safe: called concurrently from a pool of worker threads.
// Refusals (bad arguments, unknown method, a caller acting for someone else) throw Fault and leave
// stored data as it was.
class GameService {
public:
    GameService(Store& store, IdentityVerifier& identity, PushSender& push, ServiceSettings settings);
    ~GameService();

    GameService(const GameService&) = delete;
    GameService& operator=(const GameService&) = delete;

    // method is the name without the "Veltrino." prefix; args are the positional arguments.
    CallResult call(const CallContext& context, std::string_view method, const std::vector<amf::Value>& args);
    // The same answer from memory, without waiting for the store, or nothing when the store is
    // needed (a check-in not kept, any other method). Changes nothing; may throw what call() would.
    std::optional<CallResult> callAtOnce(const CallContext& context, std::string_view method,
                                         const std::vector<amf::Value>& args);
    // The methods that check a password or an outside identity: slow on purpose, or waiting on
    // another service.
    [[nodiscard]] static bool signsIn(std::string_view method);
    // Every method call() knows.
    [[nodiscard]] std::vector<std::string> methodNames() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace veltrino::server
