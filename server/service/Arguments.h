#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/amf/Value.h"
#include "server/service/Limits.h"

namespace veltrino::server {

// A beat sequence as it came, and the bytes it is stored as.
struct Sequence {
    const amf::Value& value;
    std::string bytes;
};

// Reads a call's positional arguments, refusing with a BadArguments Fault that names the method,
// the position and what was expected. Nothing is read before the count has been checked.
class Arguments {
public:
    // Refuses a call with fewer than min or more than max arguments.
    Arguments(std::string_view method, const std::vector<amf::Value>& values, std::size_t min,
              std::size_t max);
    Arguments(std::string_view method, const std::vector<amf::Value>& values, std::size_t count)
        : Arguments(method, values, count, count) {}

    std::size_t size() const { return values_.size(); }

    // A whole number of 0 or more (ids, lives, stages, counts): an int, a double without fraction,
    // or decimal text, since ids may come back as text.
    std::int64_t number(std::size_t index, std::string_view name) const;
    // Text of at most `most` bytes; null or undefined reads as empty, as an absent text travels
    // as null.
    std::string text(std::size_t index, std::string_view name, std::size_t most = limits::kText) const;
    bool flag(std::size_t index, std::string_view name) const;
    // A list, returned exactly as it came.
    const amf::Value& list(std::size_t index, std::string_view name) const;
    // A beat sequence at a stage, stored and returned exactly as it came. Every later checkIn of
    // both players writes it back, so it is held to the records the stage may have, short texts
    // and a budget of bytes (limits), and a deeply nested one is refused, well within what the
    // codec writes.
    Sequence sequence(std::size_t index, std::string_view name, std::int64_t stage) const;
    // A list of at most `count` texts of at most `most` bytes each; null reads as empty.
    std::vector<std::string> textList(std::size_t index, std::string_view name, std::size_t most,
                                      std::size_t count) const;
    bool isNull(std::size_t index) const;

private:
    [[noreturn]] void refuse(std::size_t index, std::string_view name, std::string_view expected) const;

    std::string method_;
    const std::vector<amf::Value>& values_;
};

}  // namespace veltrino::server
