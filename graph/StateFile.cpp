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

json tokensJson(const Grants& grants) {
    json tokens = json::object();
    for (const auto& [token, entry] : grants.tokens()) {
        tokens[token] = {{"person", entry.personId},
                         {"app", entry.appId},
                         {"expires", entry.expiresAt},
                         {"revoked", entry.revoked}};
    }
    return tokens;
}

json postsJson(const Feed& feed) {
    json posts = json::array();
    for (const Post& post : feed.all()) {
        posts.push_back({{"id", post.id},
                         {"from", post.from},
                         {"to", post.to},
                         {"fields", post.fields},
                         {"created", post.createdAt}});
    }
    return posts;
}

void writeAll(int fd, const std::string& data, const std::string& name) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) throw std::runtime_error("cannot write " + name);
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void StateFile::load(Grants& grants, Feed& feed) const {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;
    std::ostringstream content;
    content << in.rdbuf();
    try {
        const json root = json::parse(content.str());
        std::map<std::string, Grants::Token> tokens;
        for (const auto& [token, entry] : root.at("tokens").items()) {
            tokens[token] =
                Grants::Token{entry.at("person").get<std::string>(), entry.at("app").get<std::string>(),
                              entry.at("expires").get<std::int64_t>(), entry.at("revoked").get<bool>()};
        }
        std::vector<Post> posts;
        for (const auto& entry : root.at("posts")) {
            posts.push_back(Post{entry.at("id").get<std::string>(), entry.at("from").get<std::string>(),
                                 entry.at("to").get<std::string>(),
                                 entry.at("fields").get<std::map<std::string, std::string>>(),
                                 entry.at("created").get<std::int64_t>()});
        }
        grants.restore(std::move(tokens));
        feed.restore(std::move(posts));
    } catch (const json::exception& e) {
        throw std::runtime_error(file_.string() + ": not a state file of this program (" + e.what() + ")");
    }
}

void StateFile::save(const Grants& grants, const Feed& feed) const {
    const std::string data = json{{"tokens", tokensJson(grants)}, {"posts", postsJson(feed)}}.dump();
    const std::string temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temp);
    try {
        writeAll(fd, data, temp);
        if (::fsync(fd) != 0) throw std::runtime_error("cannot sync " + temp);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    std::filesystem::rename(temp, file_);
}

}  // namespace veltrino::graph
