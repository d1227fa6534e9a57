/*
 * Hands out registration ids that prove themselves by a MAC, and pairs notes with long polls. A
 * note and a poll meet in the device's entry in devices_, under mutex_: whichever comes second
 * produces the answer, while a thread started by the constructor ends the holds that run out and
 * clears idle entries. Code that answers a held poll first collects the callback and its answer in
 * a Ready list under the lock and runs the list after releasing it, so a callback can poll again
 * without deadlock.
 */
#include "server/push/PushRelay.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

#include "server/auth/Sodium.h"

namespace veltrino::server {
namespace {

constexpr std::size_t kNonceBytes = 16;
constexpr std::chrono::seconds kPrunePeriod{60};

std::string hexOf(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a terminating zero, so the buffer has one character more than the
    // digits; pop_back() drops it.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

std::array<unsigned char, crypto_auth_BYTES> macOf(std::string_view nonceHex, const std::string& key) {
    std::array<unsigned char, crypto_auth_BYTES> mac{};
    crypto_auth(mac.data(), reinterpret_cast<const unsigned char*>(nonceHex.data()), nonceHex.size(),
                reinterpret_cast<const unsigned char*>(key.data()));
    return mac;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    return hexOf(raw.data(), raw.size());
}

}  // namespace

PushRelay::PushRelay(std::string senderId, std::string key, Limits limits, Clock clock)
    : senderId_(std::move(senderId)), key_(std::move(key)), limits_(limits), clock_(std::move(clock)) {
    ensureSodium();
    // crypto_auth takes no key length, so a shorter key would be read past its end.
    if (key_.size() != crypto_auth_KEYBYTES)
        throw std::invalid_argument("the push relay's key must be 32 bytes");
    stream_ = randomHex(8);
    // Started last: the thread reads stream_, and a throw above with it running would end the
    // process when sweeper_ is destroyed.
    sweeper_ = std::thread([this] { sweep(); });
}

PushRelay::~PushRelay() {
    stop();
    sweeper_.join();
    sodium_memzero(key_.data(), key_.size());
}

std::optional<std::string> PushRelay::registerDevice(std::string_view senderId) const {
    if (senderId.empty() || senderId != senderId_) return std::nullopt;
    const std::string nonce = randomHex(kNonceBytes);
    const auto mac = macOf(nonce, key_);
    return nonce + "." + hexOf(mac.data(), mac.size());
}

bool PushRelay::isRegistration(std::string_view registrationId) const {
    const std::size_t dot = registrationId.find('.');
    // 16 nonce bytes make 32 digits, so the dot sits at index 32 and the whole id is 32 + 1 + 64 =
    // 97 characters; an id without a dot fails here too.
    if (dot != kNonceBytes * 2 || registrationId.size() != dot + 1 + crypto_auth_BYTES * 2) return false;
    std::array<unsigned char, crypto_auth_BYTES> mac{};
    std::size_t length = 0;
    const std::string_view macHex = registrationId.substr(dot + 1);
    if (sodium_hex2bin(mac.data(), mac.size(), macHex.data(), macHex.size(), nullptr, &length, nullptr) !=
            0 ||
        length != mac.size()) {
        return false;
    }
    const std::string_view nonce = registrationId.substr(0, dot);
    return crypto_auth_verify(mac.data(), reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size(),
                              reinterpret_cast<const unsigned char*>(key_.data())) == 0;
}

// Call with mutex_ held. Looking only at the front is enough: notes are appended with the same
// keepFor, so the oldest expires first.
void PushRelay::dropStale(Device& device) const {
    const auto now = clock_();
    while (!device.kept.empty() && device.kept.front().until <= now) device.kept.pop_front();
}

// Copies the notes and leaves them kept, so an answer lost on the way is repeated by the next poll
// that does not acknowledge it.
PollAnswer PushRelay::answerWith(const Device& device) const {
    PollAnswer answer{PollStatus::Delivered, stream_, {}};
    for (const Kept& kept : device.kept) answer.notes.push_back(kept.note);
    return answer;
}

void PushRelay::poll(std::string_view registrationId, std::string_view stream, std::uint64_t after,
                     Answer answer) {
    if (!isRegistration(registrationId))
        return answer(PollAnswer{PollStatus::UnknownRegistration, stream_, {}});
    Ready ready;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            ready.emplace_back(std::move(answer), PollAnswer{PollStatus::Delivered, stream_, {}});
        } else {
            auto& device = devices_[std::string(registrationId)];
            // A poll acknowledges what it has seen of this run of the relay; numbers of an earlier run
            // acknowledge nothing.
            if (stream == stream_) {
                while (!device.kept.empty() && device.kept.front().note.seq <= after) device.kept.pop_front();
            }
            dropStale(device);
            if (device.waiting) {
                ready.emplace_back(std::move(device.waiting), PollAnswer{PollStatus::Replaced, stream_, {}});
            }
            if (!device.kept.empty()) {
                ready.emplace_back(std::move(answer), answerWith(device));
                // A moved-from std::function may still test as set, so it is cleared by hand.
                device.waiting = nullptr;
            } else {
                device.waiting = std::move(answer);
                device.holdEnds = std::chrono::steady_clock::now() + limits_.hold;
                // The sweeper may be asleep until its next prune, later than this hold ends; it
                // has to work out its wake time again.
                wake_.notify_one();
            }
        }
    }
    for (auto& [callback, result] : ready) callback(std::move(result));
}

void PushRelay::notify(const PushMessage& message) {
    Ready ready;
    {
        const std::lock_guard lock(mutex_);
        // A desktop imitating an iPhone listens here too, with an id it keeps as its iOS push id.
        std::vector<std::string> ids = message.androidIds;
        ids.insert(ids.end(), message.iosIds.begin(), message.iosIds.end());
        // An id listed twice gets two notes: the first answers a held poll, the second stays for
        // the next one.
        for (const std::string& id : ids) {
            if (!isRegistration(id)) continue;  // another push service's id, or a stale one
            auto& device = devices_[id];
            dropStale(device);
            device.kept.push_back(Kept{PushNote{nextSeq_++, message.kind}, clock_() + limits_.keepFor});
            while (device.kept.size() > limits_.maxKept) device.kept.pop_front();
            if (device.waiting) ready.emplace_back(std::move(device.waiting), answerWith(device));
            device.waiting = nullptr;
        }
    }
    for (auto& [callback, result] : ready) callback(std::move(result));
}

// Calling it again does no harm: with stopping_ set no poll is held any more, so the destructor's
// call finds nothing left to answer.
void PushRelay::stop() {
    Ready ready;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        for (auto& [id, device] : devices_) {
            if (device.waiting)
                ready.emplace_back(std::move(device.waiting), PollAnswer{PollStatus::Delivered, stream_, {}});
            device.waiting = nullptr;
        }
        wake_.notify_one();
    }
    for (auto& [callback, result] : ready) callback(std::move(result));
}

std::size_t PushRelay::heldPolls() const {
    const std::lock_guard lock(mutex_);
    std::size_t held = 0;
    for (const auto& [id, device] : devices_) held += device.waiting ? 1 : 0;
    return held;
}

void PushRelay::sweep() {
    std::unique_lock lock(mutex_);
    auto nextPrune = std::chrono::steady_clock::now() + kPrunePeriod;
    while (!stopping_) {
        auto wakeAt = nextPrune;
        for (const auto& [id, device] : devices_) {
            if (device.waiting && device.holdEnds < wakeAt) wakeAt = device.holdEnds;
        }
        wake_.wait_until(lock, wakeAt);
        // The wait can also end early, for a new poll or for no reason, so what is due is judged
        // by the time read now.
        const auto now = std::chrono::steady_clock::now();
        const bool prune = now >= nextPrune;
        if (prune) nextPrune = now + kPrunePeriod;
        Ready ready;
        for (auto it = devices_.begin(); it != devices_.end();) {
            Device& device = it->second;
            if (device.waiting && device.holdEnds <= now) {
                ready.emplace_back(std::move(device.waiting), PollAnswer{PollStatus::Delivered, stream_, {}});
                device.waiting = nullptr;
            }
            if (prune) dropStale(device);
            it = !device.waiting && device.kept.empty() ? devices_.erase(it) : std::next(it);
        }
        if (ready.empty()) continue;
        lock.unlock();
        for (auto& [callback, result] : ready) callback(std::move(result));
        // stop() or a new poll may have come while the lock was free, and its wake-up found nobody
        // waiting; the loop reads stopping_ and the deadlines afresh, so neither is missed.
        lock.lock();
    }
}

}  // namespace veltrino::server
