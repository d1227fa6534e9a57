#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace veltrino::graph {

// One post made through the feed dialog's endpoint.
struct Post {
    std::string id;
    std::string from;  // person id of the author
    std::string to;    // person id of the wall it is on (the author's own when none was given)
    std::map<std::string, std::string> fields;  // name, link, picture, caption, description, message
    std::int64_t createdAt = 0;                 // seconds since the epoch
};

// The parameters a post keeps; anything else in the request is ignored.
const std::vector<std::string>& postFields();

class Feed {
public:
    const Post& add(Post post);
    // Posts the person wrote or received, newest first.
    [[nodiscard]] std::vector<Post> involving(const std::string& personId) const;

    [[nodiscard]] const std::vector<Post>& all() const { return posts_; }
    void restore(std::vector<Post> posts) { posts_ = std::move(posts); }

private:
    std::vector<Post> posts_;
};

}  // namespace veltrino::graph
