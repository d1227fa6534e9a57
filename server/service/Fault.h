#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace veltrino::server {

// Fault codes the remoting layer passes on unchanged.
namespace faultcode {
inline constexpr const char* kBadArguments = "Veltrino.BadArguments";  // wrong count or type
inline constexpr const char* kUnknownMethod = "Veltrino.UnknownMethod";
inline constexpr const char* kNotAllowed = "Veltrino.NotAllowed";  // session missing or not that player
inline constexpr const char* kNotFound = "Veltrino.NotFound";      // no such game or account
inline constexpr const char* kConflict = "Veltrino.Conflict";      // the game is not in a state for this call
inline constexpr const char* kAgainstRules = "Veltrino.AgainstRules";  // a move the game's rules never make
inline constexpr const char* kOverLimit = "Veltrino.OverLimit";  // more than one account may hold (limits)
inline constexpr std::array<const char*, 7> kAll{kBadArguments, kUnknownMethod, kNotAllowed, kNotFound,
                                                 kConflict,     kAgainstRules,  kOverLimit};
}  // namespace faultcode

// A refused call; the remoting layer answers it with an onStatus fault carrying code and description.
class Fault : public std::runtime_error {
public:
    Fault(std::string code, const std::string& description)
        : std::runtime_error(description), code_(std::move(code)) {}

    const std::string& code() const { return code_; }
    std::string description() const { return what(); }

private:
    std::string code_;
};

}  // namespace veltrino::server
