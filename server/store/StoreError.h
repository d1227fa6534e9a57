#pragma once

#include <stdexcept>
#include <string>

namespace veltrino::server {

// The database could not do what was asked (cannot open, disk full, corrupt, a newer schema).
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace veltrino::server
