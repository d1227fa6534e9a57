#pragma once

#include <stdexcept>
#include <string>

namespace veltrino::engine {

// A missing or broken asset. `name()` is the asset name or file that failed, for the message a
// player or a developer sees instead of a crash at first use.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& name, const std::string& problem)
        : std::runtime_error("asset \"" + name + "\": " + problem), name_(name) {}

    [[nodiscard]] const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace veltrino::engine
