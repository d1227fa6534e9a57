#include "protocol/amf/Remoting.h"

#include <charconv>
#include <string>

namespace veltrino::amf {

namespace {

constexpr std::string_view kOnResult = "/onResult";
constexpr std::string_view kOnStatus = "/onStatus";

// Leaves arguments false, so encodePacket() writes the body as a single AMF3 value even when it is
// a list.
Message reply(std::string_view requestResponse, std::string_view suffix, Value value) {
    Message message;
    message.target = std::string(requestResponse) + std::string(suffix);
    message.response = "null";
    message.body = std::move(value);
    return message;
}

}  // namespace

Message makeCall(std::string_view method, std::uint32_t sequence, std::vector<Value> arguments) {
    Message message;
    message.target = std::string(kServicePrefix) + "." + std::string(method);
    // Built in place: GCC 12 at -O3 reports a literal assigned or prepended here as an overlapping copy.
    message.response.push_back('/');
    message.response += std::to_string(sequence);
    message.body = Value(Array(std::move(arguments)));
    message.arguments = true;
    return message;
}

std::optional<std::string_view> calledMethod(std::string_view target) {
    // The size test comes first to keep the index of the dot in range, and it demands at least one
    // character after the dot: "Veltrino." is refused.
    if (target.size() <= kServicePrefix.size() + 1 || !target.starts_with(kServicePrefix) ||
        target[kServicePrefix.size()] != '.') {
        return std::nullopt;
    }
    return target.substr(kServicePrefix.size() + 1);
}

Message makeResult(std::string_view requestResponse, Value value) {
    return reply(requestResponse, kOnResult, std::move(value));
}

Message makeStatus(std::string_view requestResponse, Value fault) {
    return reply(requestResponse, kOnStatus, std::move(fault));
}

Value makeFault(std::string_view code, std::string_view description, std::string_view details) {
    return Value(
        Object{{"level", "error"}, {"code", code}, {"description", description}, {"details", details}});
}

std::optional<ReplyRoute> replyRoute(std::string_view target) {
    ReplyRoute route;
    if (target.ends_with(kOnResult)) {
        target.remove_suffix(kOnResult.size());
    } else if (target.ends_with(kOnStatus)) {
        target.remove_suffix(kOnStatus.size());
        route.fault = true;
    } else {
        return std::nullopt;
    }
    if (target.size() < 2 || target.front() != '/' || target[1] < '0' || target[1] > '9') return std::nullopt;
    const char* end = target.data() + target.size();
    const auto [next, error] = std::from_chars(target.data() + 1, end, route.sequence);
    // Refuses text after the digits, as in "/7x", and numbers too large for 32 bits.
    if (error != std::errc() || next != end) return std::nullopt;
    return route;
}

}  // namespace veltrino::amf
