#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace veltrino::server {

// Wrong passwords, counted per account (its e-mail address, whether or not it exists) and per client
// address. A few are free; after them each one makes the next attempt wait, longer each time, and
// past a number the key is locked for a short while. An attempt that must wait is refused without
// checking the password, so guessing costs the service nothing. A quiet spell forgets the count.
// Thread-safe.
class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Policy {
        int free;       // wrong passwords before any wait
        int lockAfter;  // wrong passwords that lock the key
        std::chrono::seconds firstWait;
        std::chrono::seconds longestWait;
        std::chrono::seconds lock;
        std::chrono::seconds forgetAfter;  // a key with no wrong password for this long starts over
    };
    // Per account: a player who mistypes a few times is not held up.
    static constexpr Policy kPerAccount{3,
                                        10,
                                        std::chrono::seconds(1),
                                        std::chrono::seconds(30),
                                        std::chrono::minutes(15),
                                        std::chrono::minutes(15)};
    // Per address: a household or a school behind one address gets more.
    static constexpr Policy kPerAddress{20,
                                        100,
                                        std::chrono::seconds(1),
                                        std::chrono::seconds(30),
                                        std::chrono::minutes(15),
                                        std::chrono::minutes(15)};

    // How long the attempt must still wait, or nothing when it may go ahead.
    std::optional<std::chrono::seconds> waitFor(std::string_view account, std::string_view address,
                                                Clock::time_point now);
    void failed(std::string_view account, std::string_view address, Clock::time_point now);
    // The right password: the account starts over (its address keeps its count).
    void succeeded(std::string_view account);

private:
    struct Count {
        int failures = 0;
        Clock::time_point last;
        Clock::time_point notBefore;
    };
    using Counts = std::unordered_map<std::string, Count>;

    static void note(Counts& counts, const Policy& policy, std::string_view key, Clock::time_point now);
    static std::optional<Clock::duration> wait(Counts& counts, const Policy& policy, std::string_view key,
                                               Clock::time_point now);

    std::mutex mutex_;  // guards the two below
    Counts accounts_;
    Counts addresses_;
};

}  // namespace veltrino::server
