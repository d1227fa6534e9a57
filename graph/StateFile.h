#pragma once

#include <filesystem>

#include "graph/Feed.h"
#include "graph/Grants.h"

namespace veltrino::graph {

// Tokens and posts kept across restarts, so a game's stored token still works after the program is
// started again. Written whole to a temporary file, then renamed over the old one; readable only by
// its owner, since it holds live tokens.
class StateFile {
public:
    explicit StateFile(std::filesystem::path file) : file_(std::move(file)) {}

    // Nothing happens when the file does not exist yet; a damaged one throws std::runtime_error.
    void load(Grants& grants, Feed& feed) const;
    void save(const Grants& grants, const Feed& feed) const;

private:
    std::filesystem::path file_;
};

}  // namespace veltrino::graph
