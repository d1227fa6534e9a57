/*
 * Keeps tokens and posts in a file of JSON lines that is read once and then only appended to.
 * open() replays the old lines into plain containers, hands these to Grants and Feed, replaces the
 * file with a single line of the whole state, and leaves a descriptor open in append mode.
 * appendToken and appendPost then each add a line through append(), so open() must have succeeded
 * first. The pairs of functions that turn entries into JSON and back must agree on their keys.
 */
#include "graph/StateFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace veltrino::graph {
namespace {

using nlohmann::json;

json tokenJson(const Grants::Token& entry) {
    return {{"person", entry.personId},
            {"app", entry.appId},
            {"expires", entry.expiresAt},
            {"revoked", entry.revoked}};
}

// A missing key or a wrong type throws a json exception, which open() reports as a file that is
// not a state file. A key added here as required would make files written before it unreadable.
Grants::Token tokenOf(const json& entry) {
    return Grants::Token{entry.at("person").get<std::string>(), entry.at("app").get<std::string>(),
                         entry.at("expires").get<std::int64_t>(), entry.at("revoked").get<bool>()};
}

json postJson(const Post& post) {
    return {{"id", post.id},
            {"from", post.from},
            {"to", post.to},
            {"fields", post.fields},
            {"created", post.createdAt}};
}

Post postOf(const json& entry) {
    return Post{entry.at("id").get<std::string>(), entry.at("from").get<std::string>(),
                entry.at("to").get<std::string>(),
                entry.at("fields").get<std::map<std::string, std::string>>(),
                entry.at("created").get<std::int64_t>()};
}

// write() may take only part of the data, so the loop goes on from the first byte not yet written.
void writeAll(int fd, const std::string& data, const std::string& name) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) throw std::runtime_error("cannot write " + name);
        done += static_cast<std::size_t>(n);
    }
}

// What the lines say, in order: a whole state replaces everything before it, a token record sets
// that token, a post record adds the post.
void replay(const std::string& content, std::map<std::string, Grants::Token>& tokens,
            std::vector<Post>& posts) {
    std::size_t at = 0;
    bool first = true;
    while (at < content.size()) {
        const std::size_t end = content.find('\n', at);
        const std::string line = content.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Moves on before the line is looked at, so the skip of an empty line cannot loop forever.
        // Without a final newline the rest of the content is the last line.
        at = end == std::string::npos ? content.size() : end + 1;
        if (line.empty()) continue;
        const json record = json::parse(line, nullptr, false);
        if (record.is_discarded()) {
            // An append cut short can only follow the state written at start.
            if (end == std::string::npos && !first) return;
            throw std::invalid_argument("a line is not JSON");
        }
        // From here on a broken last line without a newline is dropped. A broken first line is an
        // error, since open() puts that line in place by a rename only once it is complete.
        first = false;
        if (record.contains("tokens")) {
            tokens.clear();
            posts.clear();
            for (const auto& [token, entry] : record.at("tokens").items()) tokens[token] = tokenOf(entry);
            for (const auto& entry : record.at("posts")) posts.push_back(postOf(entry));
        } else if (record.contains("token")) {
            // The same token may occur on many lines; the last one wins, so a token appended again
            // as revoked stays revoked after a restart.
            tokens[record.at("token").get<std::string>()] = tokenOf(record);
        } else {
            // A record with none of the three keys throws here and so counts as a damaged file.
            posts.push_back(postOf(record.at("post")));
        }
    }
}

}  // namespace

StateFile::~StateFile() {
    if (fd_ >= 0) ::close(fd_);
}

void StateFile::open(Grants& grants, Feed& feed) {
    // Filled apart from grants and feed, so a damaged file throws before either of them has
    // changed.
    std::map<std::string, Grants::Token> tokens;
    std::vector<Post> posts;
    if (std::ifstream in(file_, std::ios::binary); in) {
        std::ostringstream content;
        content << in.rdbuf();
        try {
            replay(content.str(), tokens, posts);
        } catch (const json::exception& e) {
            throw std::runtime_error(file_.string() + ": not a state file of this program (" + e.what() +
                                     ")");
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(file_.string() + ": not a state file of this program (" + e.what() +
                                     ")");
        }
    }
    grants.restore(tokens);
    feed.restore(posts);

    // Written anew once, so the changes of earlier runs do not pile up in the file.
    json whole{{"tokens", json::object()}, {"posts", json::array()}};
    for (const auto& [token, entry] : tokens) whole["tokens"][token] = tokenJson(entry);
    for (const Post& post : posts) whole["posts"].push_back(postJson(post));
    // The new state goes to a file beside the old one, in the same directory, so that the rename
    // can replace the old one in a single step. A failure before that leaves the old file as it
    // was.
    const std::string temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temp);
    try {
        writeAll(fd, whole.dump() + "\n", temp);
        // Synced before the rename; otherwise a crash could leave the final name on a file whose
        // data never reached the disk.
        if (::fsync(fd) != 0) throw std::runtime_error("cannot sync " + temp);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    std::filesystem::rename(temp, file_);
    // Opened without O_CREAT, since the rename has just put the file there. O_APPEND puts each
    // write at the end of the file.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error("cannot open " + file_.string() + " to append");
}

// The line must hold no newline of its own. dump() without an indent gives one line and writes
// newlines inside strings as escapes.
void StateFile::append(const std::string& line) {
    if (fd_ < 0) throw std::logic_error("the state file is not open");
    writeAll(fd_, line + "\n", file_.string());
    if (::fdatasync(fd_) != 0) throw std::runtime_error("cannot sync " + file_.string());
}

// The token's own text stands beside its other fields, and that "token" key is how replay() tells
// this record from a post.
void StateFile::appendToken(const std::string& token, const Grants::Token& entry) {
    json record = tokenJson(entry);
    record["token"] = token;
    append(record.dump());
}

void StateFile::appendPost(const Post& post) { append(json{{"post", postJson(post)}}.dump()); }

}  // namespace veltrino::graph
