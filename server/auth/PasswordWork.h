#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace veltrino::server {

// The Argon2id work of the sign-in calls, at most a set number of hashes at once: each takes 64 MiB
// and tens of milliseconds of a core, so unbounded they could exhaust the memory or the processors.
// A call past the bound waits for a slot. Thread-safe.
class PasswordWork {
public:
    static constexpr int kMostAtOnce = 64;

    explicit PasswordWork(int atOnce);

    std::string hash(std::string_view password);
    bool verify(std::string_view storedHash, std::string_view password);
    // The same work as verify() for an account that does not exist, so that the answer's timing does
    // not tell which e-mail addresses have accounts. Always false.
    bool verifyNobody(std::string_view password);

private:
    std::counting_semaphore<kMostAtOnce> slots_;
    std::string nobodyHash_;  // a hash of a random secret, made at start
};

}  // namespace veltrino::server
