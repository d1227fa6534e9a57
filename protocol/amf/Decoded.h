#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace veltrino::amf {

// What was wrong with the input and at which byte (offset from the start of the decoded bytes).
struct DecodeError {
    std::string what;
    std::size_t offset = 0;

    std::string message() const { return what + " at byte " + std::to_string(offset); }
};

// The outcome of decoding outside input: a value or the reason it was refused.
template <class T>
class Decoded {
public:
    Decoded(T value) : state_(std::move(value)) {}
    Decoded(DecodeError error) : state_(std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Throws std::logic_error when this holds an error: check ok() first.
    const T& value() const& { return checked(); }
    T&& value() && { return std::move(const_cast<T&>(checked())); }
    const DecodeError& error() const { return std::get<DecodeError>(state_); }

private:
    const T& checked() const {
        if (!ok()) throw std::logic_error("AMF decode failed: " + error().message());
        return std::get<T>(state_);
    }

    std::variant<T, DecodeError> state_;
};

}  // namespace veltrino::amf
