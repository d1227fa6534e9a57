#pragma once

#include <filesystem>
#include <string>

#include "graph/Feed.h"
#include "graph/Grants.h"

namespace veltrino::graph {

// Tokens and posts kept across restarts, so a game's stored token still works after the program is
// started again; readable only by its owner, since it holds live tokens. One JSON record a line:
// the state as it was at start, then each change appended and synced (a token as it now is, a new
// post), so a change costs the same however much is kept. A file of the older form, the whole state
// as one object, reads as that first line.
class StateFile {
public:
    explicit StateFile(std::filesystem::path file) : file_(std::move(file)) {}
    ~StateFile();
    StateFile(const StateFile&) = delete;
    StateFile& operator=(const StateFile&) = delete;

    // Reads what the file holds (nothing when it does not exist yet; a damaged one throws
    // std::runtime_error), then writes it anew as one line and keeps it open for the changes. A last
    // line cut short by a crash is dropped.
    void open(Grants& grants, Feed& feed);
    void appendToken(const std::string& token, const Grants::Token& entry);
    void appendPost(const Post& post);

private:
    void append(const std::string& line);

    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace veltrino::graph
