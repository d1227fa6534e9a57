/*
 * Looks up people and friendships by linear or keyed search. The pointers returned lead into the
 * people container and last while it is unchanged.
 */
#include "graph/Person.h"

#include <algorithm>

namespace veltrino::graph {

const Person* Directory::find(const std::string& id) const {
    const auto it = std::find_if(people.begin(), people.end(), [&](const Person& p) { return p.id == id; });
    return it == people.end() ? nullptr : &*it;
}

const Person* Directory::findByLogin(const std::string& emailOrUsername) const {
    // Without this, an empty login would match a person who has no username.
    if (emailOrUsername.empty()) return nullptr;
    const auto it = std::find_if(people.begin(), people.end(), [&](const Person& p) {
        return p.email == emailOrUsername || p.username == emailOrUsername;
    });
    return it == people.end() ? nullptr : &*it;
}

// Reads a's entry alone, so a friendship counts both ways only if both are listed.
bool Directory::areFriends(const std::string& a, const std::string& b) const {
    const auto it = friends.find(a);
    return it != friends.end() && it->second.contains(b);
}

}  // namespace veltrino::graph
