/*
 * Feeds JSON text to parseDirectory and checks both what it refuses and what it builds, then looks
 * at the built-in directory. Refusals must come as std::runtime_error with the source name, passed
 * as second argument, in the text. Good input is checked through lookups by login and by pair of
 * ids.
 */
#include <gtest/gtest.h>

#include "graph/Directory.h"

namespace veltrino::graph {
namespace {

TEST(Directory, BadFilesAreRefusedNamingTheFault) {
    const std::string ada = R"({"id": "1", "name": "Ada M", "first_name": "Ada", "email": "ada@x"})";
    const std::string bo = R"({"id": "2", "name": "Bo K", "first_name": "Bo", "email": "bo@x"})";
    // The rows go from the outside in: syntax, top level, people, then friendships, each breaking
    // one rule so that the message can be tied to it.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{", "not valid JSON"},
        {"[]", "must hold a JSON object"},
        {R"({"people": []})", "\"people\" must be a non-empty list"},
        {R"({"people": [{"id": "1", "name": "A", "first_name": "A"}]})", "person 0 has no \"email\""},
        {R"({"people": [{"id": 7, "name": "A", "first_name": "A", "email": "a@x"}]})",
         "\"id\" must be a text"},
        {R"({"people": [{"id": "../x", "name": "A", "first_name": "A", "email": "a@x"}]})",
         "must be 1 to 20 digits"},
        {"{\"people\": [" + ada + "," + ada + "]}", "id 1 is given twice"},
        {"{\"people\": [" + ada + "], \"friendships\": [[\"1\", \"9\"]]}", "names someone who is not in"},
        {"{\"people\": [" + ada + "], \"friendships\": [[\"1\", \"1\"]]}", "with themselves"},
        {"{\"people\": [" + ada + "," + bo + "], \"friendships\": [\"1\"]}", "must be a pair of ids"},
    };
    for (const auto& [json, fault] : cases) {
        SCOPED_TRACE(json);
        try {
            (void)parseDirectory(json, "people.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("people.json: "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(fault), std::string::npos) << e.what();
        }
    }
}

TEST(Directory, FriendshipGoesBothWaysAndTheDefaultsAreADozenWithFriends) {
    const Directory two = parseDirectory(
        R"({"people": [{"id": "1", "name": "Ada M", "first_name": "Ada", "email": "ada@x", "username": "ada"},
                       {"id": "2", "name": "Bo K", "first_name": "Bo", "email": "bo@x"}],
            "friendships": [["2", "1"]]})",
        "test");
    // The input lists only the pair 2, 1, so a yes for 1, 2 shows that the order in the file does
    // not matter.
    EXPECT_TRUE(two.areFriends("1", "2"));
    EXPECT_TRUE(two.areFriends("2", "1"));
    ASSERT_NE(two.findByLogin("ada"), nullptr);
    // Bo has no username, so the email must work as a login by itself.
    EXPECT_EQ(two.findByLogin("bo@x")->id, "2");
    EXPECT_EQ(two.findByLogin(""), nullptr);

    const Directory defaults = defaultDirectory();
    EXPECT_EQ(defaults.people.size(), 12u);
    // at throws for a person with no entry, so a missing list fails the test as an empty one does.
    for (const Person& person : defaults.people)
        EXPECT_FALSE(defaults.friends.at(person.id).empty()) << person.name;
}

}  // namespace
}  // namespace veltrino::graph
