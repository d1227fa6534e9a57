/*
 * Uses the secret in the file as the seed of the key pair, so receipts signed before a restart
 * still verify afterwards.
 */
#include "server/billing/SandboxKeyFile.h"

#include <stdexcept>

#include "server/auth/SecretFile.h"

namespace veltrino::server {

SigningKey loadOrCreateSandboxKey(const std::filesystem::path& file) {
    const auto key = signingKeyFromSeed(loadOrCreateSecret(file, "billing sandbox key"));
    if (!key) throw std::runtime_error("billing sandbox key " + file.string() + ": not a usable seed");
    return *key;
}

}  // namespace veltrino::server
