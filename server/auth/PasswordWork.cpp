/*
 * Runs password hashing and checking behind a counting semaphore. Each public call holds a Slot
 * for as long as its Argon2id work lasts.
 */
#include "server/auth/PasswordWork.h"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "server/auth/Digest.h"
#include "server/auth/PasswordHash.h"
#include "server/auth/Sodium.h"

namespace veltrino::server {
namespace {

// Frees its place on leaving the scope, also when the hashing throws. Not copyable, since a copy
// would release the same place twice.
class Slot {
public:
    explicit Slot(std::counting_semaphore<PasswordWork::kMostAtOnce>& slots) : slots_(slots) {
        slots_.acquire();
    }
    ~Slot() { slots_.release(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

private:
    std::counting_semaphore<PasswordWork::kMostAtOnce>& slots_;
};

std::string randomHex() {
    ensureSodium();
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

}  // namespace

// At least 1, as with no slots every call would wait forever, and no more than the semaphore's
// declared maximum.
PasswordWork::PasswordWork(int atOnce)
    : slots_(std::clamp(atOnce, 1, kMostAtOnce)), nobodyHash_(hashPassword(randomHex())) {}

std::string PasswordWork::hash(std::string_view password) {
    const Slot slot(slots_);
    return hashPassword(password);
}

bool PasswordWork::verify(std::string_view storedHash, std::string_view password) {
    const Slot slot(slots_);
    return verifyPassword(storedHash, password);
}

bool PasswordWork::verifyNobody(std::string_view password) {
    const Slot slot(slots_);
    // The result is dropped; only the time spent counts, including any wait for a slot.
    verifyPassword(nobodyHash_, password);
    return false;
}

}  // namespace veltrino::server
