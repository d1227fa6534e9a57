#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/push/PushSender.h"

namespace veltrino::server {

// What a device is told: which kind of change happened. Nothing else leaves the service: the game
// reacts to any notification by checking in.
struct PushNote {
    std::uint64_t seq = 0;
    PushKind kind = PushKind::Turn;

    bool operator==(const PushNote&) const = default;
};

enum class PollStatus { Delivered, UnknownRegistration, Replaced };

struct PollAnswer {
    PollStatus status = PollStatus::Delivered;
    std::string stream;           // changes when the relay restarts, so old sequence numbers mean nothing
    std::vector<PushNote> notes;  // empty when the hold ran out or the relay is stopping
};

// The relay desktop clients subscribe to. A device registers with the sender id and gets a
// registration id: a random nonce with a MAC under the relay's key, so the relay can check an id
// without keeping a table, and an id nobody was given is refused. A device then polls: notes waiting
// for it are answered at once, otherwise the poll is held until one arrives or the hold runs out.
// A note stays until a poll acknowledges it (by asking for what comes after it), for a bounded time
// and number, so a device that is away gets it when it comes back. One held poll per registration:
// a newer poll replaces an older one. Thread-safe; answers run outside the relay's lock.
class PushRelay final : public PushSender {
public:
    struct Limits {
        std::chrono::milliseconds hold{std::chrono::seconds(25)};
        std::chrono::seconds keepFor{std::chrono::hours(24)};
        std::size_t maxKept = 64;  // per registration; the oldest goes first
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Answer = std::function<void(PollAnswer)>;

    // key: 32 secret bytes; the same key makes the same ids valid again after a restart.
    PushRelay(std::string senderId, std::string key, Limits limits,
              Clock clock = std::chrono::steady_clock::now);
    ~PushRelay() override;
    PushRelay(const PushRelay&) = delete;
    PushRelay& operator=(const PushRelay&) = delete;

    // A new registration id, or nothing when the sender id is not ours.
    [[nodiscard]] std::optional<std::string> registerDevice(std::string_view senderId) const;
    [[nodiscard]] bool isRegistration(std::string_view registrationId) const;

    // Answers exactly once: now, or later from a notification, the hold's end, a newer poll or stop().
    void poll(std::string_view registrationId, std::string_view stream, std::uint64_t after, Answer answer);

    // Queues the note for each of the message's registration ids that this relay issued.
    void notify(const PushMessage& message) override;

    // Answers every held poll now; polls after this are answered at once.
    void stop();

    [[nodiscard]] std::size_t heldPolls() const;
    [[nodiscard]] const std::string& stream() const { return stream_; }

private:
    struct Kept {
        PushNote note;
        std::chrono::steady_clock::time_point until;
    };
    struct Device {
        std::deque<Kept> kept;
        Answer waiting;
        std::chrono::steady_clock::time_point holdEnds;  // on the real clock: it paces the sweeper
    };
    using Ready = std::vector<std::pair<Answer, PollAnswer>>;

    void dropStale(Device& device) const;
    [[nodiscard]] PollAnswer answerWith(const Device& device) const;
    void sweep();

    std::string senderId_;
    std::string key_;
    Limits limits_;
    Clock clock_;
    std::string stream_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Only registrations with a held poll or kept notes; sequence numbers are shared by all, so an
    // entry can go and come back without reusing a number its device has already acknowledged.
    std::map<std::string, Device, std::less<>> devices_;
    std::uint64_t nextSeq_ = 1;
    bool stopping_ = false;
    std::thread sweeper_;
};

}  // namespace veltrino::server
