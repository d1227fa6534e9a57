#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace veltrino::support {

// How the test lets an outside service deal with the oldest request still open.
enum class Outcome {
    Answer,             // carried out and answered
    Fail,               // not carried out; answered with a failure
    FailAfterApplying,  // carried out, but the answer is lost on the way and the caller sees a failure
    Lose,               // carried out, but the answer never arrives (the app ended, the network dropped)
};

// Requests a fake service holds until the test settles them, oldest first, so answers come later
// than the call, as they do from a real service.
class FakeRequestQueue {
public:
    using Settle = std::function<void(Outcome)>;

    void push(std::string name, Settle settle) { open_.emplace_back(std::move(name), std::move(settle)); }

    [[nodiscard]] bool empty() const { return open_.empty(); }
    [[nodiscard]] std::size_t size() const { return open_.size(); }
    // The name of the oldest open request ("spend 3", "consume token-1"...).
    [[nodiscard]] const std::string& next() const {
        if (open_.empty()) throw std::logic_error("no request is open");
        return open_.front().first;
    }

    void settle(Outcome outcome = Outcome::Answer) {
        if (open_.empty()) throw std::logic_error("no request is open");
        auto request = std::move(open_.front());
        open_.pop_front();
        request.second(outcome);
    }

    // Answers until nothing is open, requests made by the answers included.
    void settleAll() {
        for (int guard = 0; !open_.empty(); ++guard) {
            if (guard > 1000) throw std::logic_error("requests keep coming");
            settle();
        }
    }

private:
    std::deque<std::pair<std::string, Settle>> open_;
};

}  // namespace veltrino::support
