/*
 * Keeps posts in the order they were made and derives their ids from that order.
 */
#include "graph/Feed.h"

namespace veltrino::graph {

const std::vector<std::string>& postFields() {
    static const std::vector<std::string> fields{"name",    "link",        "picture",
                                                 "caption", "description", "message"};
    return fields;
}

const Post& Feed::add(Post post) {
    // The number counts posts on all walls: the third post overall, made on wall 42, becomes 42_3.
    post.id = post.to + "_" + std::to_string(posts_.size() + 1);
    posts_.push_back(std::move(post));
    // This reference holds until the next add or restore, which can replace the vector's storage.
    return posts_.back();
}

std::vector<Post> Feed::involving(const std::string& personId) const {
    std::vector<Post> found;
    for (auto it = posts_.rbegin(); it != posts_.rend(); ++it) {
        if (it->from == personId || it->to == personId) found.push_back(*it);
    }
    return found;
}

}  // namespace veltrino::graph
