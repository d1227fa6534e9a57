/*
 * Exercises ProfileStore mostly by writing through one instance and reading through another on the
 * same folder, so that the file is tested and not just memory. The tests cover typed values, the
 * rule for what counts as set, clearing keys, damaged files and failed writes. The fixture gives
 * each test its own folder and captures trace output, which is how a test tells a quiet load from
 * one that reported damage or a failed flush.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "app/helpers/store/FacebookSignOut.h"
#include "app/helpers/store/ProfileKeys.h"
#include "app/helpers/store/ProfileStore.h"
#include "tests/support/FailingRecordWriter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceCapture.h"

namespace veltrino::app {
namespace {

namespace keys = profile_keys;
using Array = ProfileValue::Array;
using Record = ProfileValue::Record;

// Reads in binary mode so that damaged contents can be compared byte for byte. A file that cannot
// be opened reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ProfileStoreTest : public ::testing::Test {
protected:
    [[nodiscard]] bool traced(std::string_view fragment) const { return trace_.contains(fragment); }

    support::TempFolder folder_;
    // Captures from before the test body starts, so an empty list of lines covers everything the
    // test did up to that point, unless it was cleared.
    support::TraceCapture trace_;
};

TEST_F(ProfileStoreTest, EveryTypeReadsBackAsItselfAfterAReopen) {
    const Record friendRecord{{"fbid", "1001"}, {"name", "Ada Lovelace"}, {"firstname", "Ada"}, {"icon", ""}};
    // Covers each kind of value, including text with a two-byte UTF-8 character and an empty
    // record nested in an array. Infinity has no number form in JSON, so it comes back only if the
    // store encodes it in its own way.
    const std::vector<std::pair<std::string_view, ProfileValue>> written = {
        {keys::uid, std::int64_t{9'007'199'254'740'993}},  // beyond a double's exact range
        {keys::signedInWithEmail, true},
        {keys::username, "pat\xC3\xA9"},
        {keys::coinRegenStartDate, DateTime{1'700'000'123'457}},
        {keys::androidPushNotifyIds, Array{"reg-1"}},
        {keys::fbFriendsArr, Array{friendRecord, Record{}}},
        {"aReal", 123.25},
        {"anInfinity", -std::numeric_limits<double>::infinity()},
    };
    {
        ProfileStore store(folder_.path());
        for (const auto& [key, value] : written) EXPECT_TRUE(store.set(key, value));
        // Kept out of the list above because NaN is not equal to itself, so the EXPECT_EQ loop
        // would fail even on a correct round trip; it is checked with isnan instead.
        store.set("aNaN", std::numeric_limits<double>::quiet_NaN());
    }
    ProfileStore reopened(folder_.path());
    for (const auto& [key, value] : written) EXPECT_EQ(reopened.get(key), value) << key;
    const double* nan = reopened.get("aNaN").as<double>();
    ASSERT_NE(nan, nullptr);
    EXPECT_TRUE(std::isnan(*nan));

    const auto date = reopened.dateTime(keys::coinRegenStartDate);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->millis, 1'700'000'123'457);
    EXPECT_FALSE(reopened.integer(keys::coinRegenStartDate).has_value())
        << "a date must not read as a number";
    EXPECT_TRUE(reopened.get("neverWritten").isAbsent());
    EXPECT_TRUE(trace_.lines().empty());
}

TEST_F(ProfileStoreTest, TruthRuleCountsAbsentEmptyZeroAndFalseAsNotSet) {
    // Zero counts as not set for both integers and reals, but -1 counts as set. A date at 0 ms, an
    // empty array and an empty record are also set, because for those types presence is enough.
    const struct {
        ProfileValue value;
        bool set;
    } cases[] = {
        {ProfileValue{}, false}, {"", false},      {0, false}, {0.0, false}, {false, false},
        {"8Bit", true},          {1, true},        {-1, true}, {true, true}, {DateTime{0}, true},
        {Array{}, true},         {Record{}, true},
    };
    ProfileStore store(folder_.path());
    int index = 0;
    for (const auto& c : cases) {
        store.set(keys::beatSoundName, c.value);
        // The store's method and the free function must agree, so each case goes through both. The
        // first case stores an absent value, which makes the method look up a key that is not
        // there.
        EXPECT_EQ(store.isSet(keys::beatSoundName), c.set) << "case " << index;
        EXPECT_EQ(isSet(c.value), c.set) << "case " << index;
        ++index;
    }
}

TEST_F(ProfileStoreTest, StoredZeroFreeCoinsIsPresentAndAbsentIsNot) {
    {
        ProfileStore store(folder_.path());
        EXPECT_FALSE(store.contains(keys::currentFreeCoins));
        store.set(keys::currentFreeCoins, 0);
    }
    ProfileStore reopened(folder_.path());
    // contains and isSet differ for a stored 0: the key is there, yet it does not count as set.
    // Code that must tell zero coins from an unknown count needs contains or the optional from
    // integer.
    EXPECT_TRUE(reopened.contains(keys::currentFreeCoins));
    EXPECT_FALSE(reopened.isSet(keys::currentFreeCoins));
    EXPECT_EQ(reopened.integer(keys::currentFreeCoins), 0);
}

TEST_F(ProfileStoreTest, WritingAbsentClearsTheKeyOnDisk) {
    {
        ProfileStore store(folder_.path());
        store.set(keys::email, "a@b.c");
        // Storing an absent value removes the key, and the new store below shows that the removal
        // also reached the file.
        store.set(keys::email, ProfileValue{});
        EXPECT_FALSE(store.contains(keys::email));
    }
    EXPECT_FALSE(ProfileStore(folder_.path()).contains(keys::email));
}

TEST_F(ProfileStoreTest, FacebookSignOutClearsExactlyTheIdentityKeys) {
    const std::vector<std::string_view> cleared = {keys::fbid,      keys::name, keys::email,
                                                   keys::firstname, keys::icon, keys::username};
    // These must survive sign-out. tryUsername stays although username is cleared, so the two keys
    // must not be treated as one.
    const std::vector<std::string_view> kept = {
        keys::uid,           keys::signedInWithEmail, keys::androidPushNotifyIds, keys::currentFreeCoins,
        keys::beatSoundName, keys::firstTimeEver,     keys::tryUsername};
    {
        ProfileStore store(folder_.path());
        for (auto key : cleared) store.set(key, "x");
        // The other kept keys get true because the check below uses isSet, which would be false
        // for a zero or empty value. The uid gets a number so that its exact value can be
        // compared.
        for (auto key : kept) store.set(key, key == keys::uid ? ProfileValue{42} : ProfileValue{true});
        EXPECT_TRUE(clearFacebookIdentity(store));
    }
    ProfileStore reopened(folder_.path());
    for (auto key : cleared) EXPECT_FALSE(reopened.contains(key)) << key;
    for (auto key : kept) EXPECT_TRUE(reopened.isSet(key)) << key;
    EXPECT_EQ(reopened.integer(keys::uid), 42);
}

TEST_F(ProfileStoreTest, UnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    std::string goodFile;
    {
        ProfileStore store(folder_.path());
        store.set(keys::uid, 7);
        store.set(keys::username, std::string(200, 'u'));
        goodFile = readFile(store.filePath());
    }
    // Each entry breaks the file at a different level: the JSON syntax, the format number, or the
    // type tag and range of a single value. The integer 18446744073709551615 is 2^64 - 1, above
    // the signed 64-bit maximum of 9223372036854775807, so it must be refused and not wrapped to
    // -1.
    const struct {
        const char* what;
        std::string contents;
    } damaged[] = {
        {"not JSON", "{\"format\": 1, \"values\": {"},
        {"torn in half", goodFile.substr(0, goodFile.size() / 2)},
        {"empty file", ""},
        {"unknown format", R"({"format": 99, "values": {}})"},
        {"mistyped value", R"({"format": 1, "values": {"uid": {"int": "seven"}}})"},
        {"untagged value", R"({"format": 1, "values": {"uid": 7}})"},
        {"integer out of range", R"({"format": 1, "values": {"uid": {"int": 18446744073709551615}}})"},
    };
    // Counts along with the number in the name of the kept copy. Earlier copies stay in the
    // folder, so the second case expects corrupt-2 and must not overwrite corrupt-1.
    int round = 0;
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        ++round;
        // Replaces the good file that the previous round left behind. Clearing the trace then
        // makes sure that a matching line comes from this round's load.
        folder_.write("veltrinoData", d.contents);
        trace_.clear();

        ProfileStore store(folder_.path());
        EXPECT_FALSE(store.contains(keys::uid));
        const auto aside = folder_.path() / ("veltrinoData.corrupt-" + std::to_string(round));
        EXPECT_EQ(readFile(aside), d.contents) << "the damaged bytes are kept as they were";
        EXPECT_TRUE(traced(aside.filename().string()));

        store.set(keys::uid, 8);
        // The first store is still open here, so set must have written the file by the time it
        // returns.
        EXPECT_EQ(ProfileStore(folder_.path()).integer(keys::uid), 8);
    }
}

TEST_F(ProfileStoreTest, FailedFlushKeepsTheValueInMemoryAndTheOldFileIntact) {
    ProfileStore store(folder_.path());
    store.set(keys::uid, 5);
    // A folder in the way of the temporary file makes every write fail for real.
    const auto blocker = folder_.path() / "veltrinoData.tmp";
    std::filesystem::create_directory(blocker);

    // A false result means that the value did not reach the file, not that it was refused: memory
    // holds the new username while the file still holds only the uid.
    EXPECT_FALSE(store.set(keys::username, "kept"));
    EXPECT_EQ(store.text(keys::username), "kept");
    EXPECT_TRUE(traced("flush failed"));
    const ProfileStore onDisk(folder_.path());
    EXPECT_EQ(onDisk.integer(keys::uid), 5);
    EXPECT_FALSE(onDisk.contains(keys::username));

    std::filesystem::remove(blocker);
    // Sets only the email, yet the username must reach the file too, because a flush writes the
    // whole record and not just the changed key.
    EXPECT_TRUE(store.set(keys::email, "e@x.y"));
    const ProfileStore healed(folder_.path());
    EXPECT_EQ(healed.text(keys::username), "kept") << "the next flush stores what an earlier one could not";
    EXPECT_EQ(healed.text(keys::email), "e@x.y");
}

// Whichever write of a run fails, the next one that succeeds stores everything set before it.
TEST_F(ProfileStoreTest, AFailedWriteAtAnyPointIsHealedByTheNextOne) {
    const std::vector<std::pair<std::string_view, ProfileValue>> writes = {{keys::uid, std::int64_t{5}},
                                                                           {keys::username, "kept"},
                                                                           {keys::email, "e@x.y"},
                                                                           {keys::firstTimeEver, true}};
    // Writes are counted from 1, hence the i + 1 below. The last write is never made to fail, as
    // no later one would follow to heal it. With failing at 2, the four sets return true, false,
    // true, true, and the username reaches the file with the third.
    for (std::size_t failing = 1; failing < writes.size(); ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        const support::TempFolder folder;
        support::FailingRecordWriter writer;
        writer.failWrite(failing);
        ProfileStore store(folder.path(), writer);
        for (std::size_t i = 0; i < writes.size(); ++i) {
            EXPECT_EQ(store.set(writes[i].first, writes[i].second), i + 1 != failing);
        }
        const ProfileStore onDisk(folder.path());
        for (const auto& [key, value] : writes) EXPECT_EQ(onDisk.get(key), value) << key;
    }
}

TEST_F(ProfileStoreTest, AStaleTemporaryFileFromACrashedSaveIsOverwrittenWhole) {
    // Longer than any record below, so leftover bytes past the new record would show.
    folder_.write("veltrinoData.tmp", std::string(64 * 1024, '}'));
    // The store is a temporary that is gone at the end of this statement. The trace is cleared
    // after it, so the final check covers only the load that follows.
    ProfileStore(folder_.path()).set(keys::uid, 9);
    trace_.clear();
    const ProfileStore reopened(folder_.path());
    EXPECT_EQ(reopened.integer(keys::uid), 9);
    EXPECT_TRUE(trace_.lines().empty()) << trace_.lines().front();
}

TEST(ProfileKeys, StageAdvanceFlagNamesTheGameAndStage) {
    EXPECT_EQ(profile_keys::stageAdvanceSeen(317, 2), "gameID317_lastGameStageAdvanceSeen2");
}

}  // namespace
}  // namespace veltrino::app
