#pragma once

#include <string>
#include <string_view>

#include "protocol/amf/Value.h"

namespace veltrino::server {

// Values kept in the store (sequences, replies to replay) as AMF3 bytes: they come back with the
// same records, fields, order and types (integers stay integers, dates stay dates). Replies carry
// them on as amf::Value::encoded(bytes), undecoded; only rules that look inside decode them.
std::string toStoredBytes(const amf::Value& value);
// Throws StoreError when the bytes do not decode (a damaged row).
amf::Value fromStoredBytes(std::string_view bytes);

}  // namespace veltrino::server
