#pragma once

#include <filesystem>

#include "server/billing/ReceiptSignature.h"

namespace veltrino::server {

// The sandbox store's signing key: a file holding a Base64 32-byte seed. A missing file gets a
// fresh random seed, readable by its owner only, so no key is ever built into the program. Throws
// std::runtime_error naming the file when it cannot be read, written or holds no seed.
SigningKey loadOrCreateSandboxKey(const std::filesystem::path& file);

}  // namespace veltrino::server
