#include "server/service/RequestKey.h"

#include "server/auth/Digest.h"
#include "server/service/StoredValue.h"

namespace veltrino::server {

std::string requestKey(std::string_view method, std::int64_t sessionUid,
                       const std::vector<amf::Value>& args) {
    // Every part carries its length, so no shift of bytes between parts gives the same input.
    std::string input;
    const auto append = [&input](std::string_view part) {
        input += std::to_string(part.size());
        input += ':';
        input += part;
    };
    append(method);
    append(std::to_string(sessionUid));
    for (const amf::Value& arg : args) append(toStoredBytes(arg));
    return hexDigest(input);
}

}  // namespace veltrino::server
