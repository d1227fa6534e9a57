#include "server/service/RequestKey.h"

#include "server/auth/Digest.h"
#include "server/service/StoredValue.h"

namespace veltrino::server {

std::string requestKey(std::string_view method, std::int64_t sessionUid,
                       const std::vector<amf::Value>& args) {
    // Method and uid end in a NUL so that no shift of bytes between the parts gives the same input.
    std::string input(method);
    input += '\0';
    input += std::to_string(sessionUid);
    input += '\0';
    input += toStoredBytes(amf::Value(amf::Array(args)));
    return hexDigest(input);
}

}  // namespace veltrino::server
