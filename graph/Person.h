#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace veltrino::graph {

// One account of the imitated service, as "me" answers it.
struct Person {
    std::string id;  // digits only, so it is safe in paths and addresses
    std::string name;
    std::string firstName;
    std::string email;
    std::string username;  // may be empty
};

// Everyone who can sign in, and who is friends with whom (friendship goes both ways).
struct Directory {
    std::vector<Person> people;
    std::map<std::string, std::set<std::string>> friends;

    [[nodiscard]] const Person* find(const std::string& id) const;
    [[nodiscard]] const Person* findByLogin(const std::string& emailOrUsername) const;
    [[nodiscard]] bool areFriends(const std::string& a, const std::string& b) const;
};

}  // namespace veltrino::graph
