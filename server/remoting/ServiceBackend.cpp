/*
 * Connects the gateway to the game without logic of its own. Method calls pass unchanged to the
 * GameService, and everything about tokens passes to the SessionManager, so results and exceptions
 * come straight from those two objects.
 */
#include "server/remoting/ServiceBackend.h"

#include "server/auth/SessionManager.h"

namespace veltrino::server {

CallResult ServiceBackend::call(const CallContext& context, std::string_view method,
                                const std::vector<amf::Value>& args) {
    return service_.call(context, method, args);
}

std::optional<std::int64_t> ServiceBackend::sessionAccount(std::string_view token) {
    return sessions_.verify(token);
}

std::string ServiceBackend::issueSession(std::int64_t uid) { return sessions_.issue(uid); }

void ServiceBackend::revokeSession(std::string_view token) { sessions_.revoke(token); }

// Asked of the class, not of service_, so the answer depends on the method name and not on the
// service object's state.
bool ServiceBackend::signsIn(std::string_view method) const { return GameService::signsIn(method); }

std::optional<std::int64_t> ServiceBackend::rememberedSession(std::string_view token) {
    return sessions_.remembered(token);
}

std::optional<CallResult> ServiceBackend::callAtOnce(const CallContext& context, std::string_view method,
                                                     const std::vector<amf::Value>& args) {
    return service_.callAtOnce(context, method, args);
}

}  // namespace veltrino::server
