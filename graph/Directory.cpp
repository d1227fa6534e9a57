/*
 * Builds a Directory from JSON and stops at the first fault by throwing through fail(), so a
 * caller gets a fully checked directory or none. loadDirectory() and defaultDirectory() only
 * supply text; parseDirectory() does the work for both. Each person record is read by personFrom()
 * and stored by addPerson(), and after that addFriendship() links pairs of ids. The order matters,
 * because a friendship is checked against the people already stored.
 */
#include "graph/Directory.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace veltrino::graph {
namespace {

using nlohmann::json;

[[noreturn]] void fail(std::string_view source, const std::string& why) {
    throw std::runtime_error(std::string(source) + ": " + why);
}

// The caller has already made sure that `record` is an object. A null counts as missing, which
// gives an empty string for an optional field, but a value of another type is refused even there.
std::string text(const json& record, const char* field, bool required, std::string_view source,
                 std::size_t index) {
    const auto it = record.find(field);
    if (it == record.end() || it->is_null()) {
        if (required) fail(source, "person " + std::to_string(index) + " has no \"" + field + "\"");
        return {};
    }
    if (!it->is_string())
        fail(source, "person " + std::to_string(index) + ": \"" + field + "\" must be a text");
    return it->get<std::string>();
}

// Ids stay text, so leading zeros are kept and a 20-digit id may exceed what 64 bits can hold.
bool allDigits(const std::string& id) {
    return !id.empty() && id.size() <= 20 && id.find_first_not_of("0123456789") == std::string::npos;
}

Person personFrom(const json& record, std::string_view source, std::size_t index) {
    if (!record.is_object()) fail(source, "person " + std::to_string(index) + " is not an object");
    // Braced initialisers run left to right, so when several fields are missing the first in this
    // order is the one reported. An empty "first_name" passes, unlike an empty name or e-mail.
    Person person{text(record, "id", true, source, index), text(record, "name", true, source, index),
                  text(record, "first_name", true, source, index), text(record, "email", true, source, index),
                  text(record, "username", false, source, index)};
    if (!allDigits(person.id))
        fail(source, "person " + std::to_string(index) + ": \"id\" must be 1 to 20 digits");
    if (person.name.empty() || person.email.empty())
        fail(source, "person " + std::to_string(index) + ": \"name\" and \"email\" must not be empty");
    return person;
}

void addPerson(Directory& directory, Person person, std::string_view source) {
    if (directory.find(person.id) != nullptr) fail(source, "id " + person.id + " is given twice");
    // Checked before the person is stored, so nobody is compared with themselves: one record may
    // use the same text as e-mail and username.
    if (directory.findByLogin(person.email) != nullptr ||
        (!person.username.empty() && directory.findByLogin(person.username) != nullptr)) {
        fail(source, "the e-mail or username of " + person.id + " is already someone else's");
    }
    // Creates an empty entry, so someone without friendships has one too. It has to come before
    // the move below, which gives `person` away.
    directory.friends[person.id];
    directory.people.push_back(std::move(person));
}

void addFriendship(Directory& directory, const json& pair, std::string_view source) {
    // The size is tested before the elements, so pair[0] and pair[1] are read only when they
    // exist.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        fail(source, "a friendship must be a pair of ids, got " + pair.dump());
    const auto a = pair[0].get<std::string>();
    const auto b = pair[1].get<std::string>();
    if (directory.find(a) == nullptr || directory.find(b) == nullptr)
        fail(source, "friendship " + pair.dump() + " names someone who is not in \"people\"");
    if (a == b) fail(source, "friendship " + pair.dump() + " pairs a person with themselves");
    // Stored both ways: ["100001", "100002"] puts each id among the other's friends.
    directory.friends[a].insert(b);
    directory.friends[b].insert(a);
}

}  // namespace

Directory parseDirectory(std::string_view jsonText, std::string_view source) {
    // The last argument turns parse exceptions off, so bad syntax comes back as a discarded value
    // and the error can name the source.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) fail(source, "not valid JSON");
    if (!root.is_object()) fail(source, "must hold a JSON object");
    const auto people = root.find("people");
    if (people == root.end() || !people->is_array() || people->empty())
        fail(source, "\"people\" must be a non-empty list");
    Directory directory;
    // The index in error messages counts from 0, so "person 0" is the first in the list.
    for (std::size_t i = 0; i < people->size(); ++i)
        addPerson(directory, personFrom((*people)[i], source, i), source);
    // The list may be left out, but a null is refused here, unlike a null "username".
    if (const auto friendships = root.find("friendships"); friendships != root.end()) {
        if (!friendships->is_array()) fail(source, "\"friendships\" must be a list");
        for (const auto& pair : *friendships) addFriendship(directory, pair, source);
    }
    return directory;
}

Directory loadDirectory(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail(file.string(), "cannot be read");
    std::ostringstream content;
    // An empty file gets this far and is then refused by parseDirectory() as invalid JSON.
    content << in.rdbuf();
    return parseDirectory(content.str(), file.string());
}

// Parsed anew on each call with the same checks as a file, so an edit that repeats an id or
// befriends an unknown one makes this throw. Person 100012 has no username, which the format
// allows.
Directory defaultDirectory() {
    static constexpr const char* kPeople = R"({
      "people": [
        {"id": "100001", "name": "Ada Marlow", "first_name": "Ada", "email": "ada@example.com", "username": "ada"},
        {"id": "100002", "name": "Bruno Keller", "first_name": "Bruno", "email": "bruno@example.com", "username": "bruno"},
        {"id": "100003", "name": "Chiara Rossi", "first_name": "Chiara", "email": "chiara@example.com", "username": "chiara"},
        {"id": "100004", "name": "Dev Patel", "first_name": "Dev", "email": "dev@example.com", "username": "dev"},
        {"id": "100005", "name": "Elif Demir", "first_name": "Elif", "email": "elif@example.com", "username": "elif"},
        {"id": "100006", "name": "Femi Adeyemi", "first_name": "Femi", "email": "femi@example.com", "username": "femi"},
        {"id": "100007", "name": "Greta Lind", "first_name": "Greta", "email": "greta@example.com", "username": "greta"},
        {"id": "100008", "name": "Hiro Tanaka", "first_name": "Hiro", "email": "hiro@example.com", "username": "hiro"},
        {"id": "100009", "name": "Ines Moreau", "first_name": "Ines", "email": "ines@example.com", "username": "ines"},
        {"id": "100010", "name": "Jonas Berg", "first_name": "Jonas", "email": "jonas@example.com", "username": "jonas"},
        {"id": "100011", "name": "Kaia Nordin", "first_name": "Kaia", "email": "kaia@example.com", "username": "kaia"},
        {"id": "100012", "name": "Luis Ortega", "first_name": "Luis", "email": "luis@example.com"}
      ],
      "friendships": [
        ["100001", "100002"], ["100001", "100003"], ["100001", "100004"], ["100001", "100005"],
        ["100001", "100006"], ["100002", "100003"], ["100002", "100007"], ["100003", "100008"],
        ["100004", "100005"], ["100006", "100007"], ["100007", "100008"], ["100008", "100009"],
        ["100009", "100010"], ["100009", "100011"], ["100010", "100011"], ["100010", "100012"],
        ["100011", "100012"], ["100002", "100009"]
      ]
    })";
    return parseDirectory(kPeople, "the built-in people");
}

}  // namespace veltrino::graph
