// Encodes and decodes a check-in reply of 1,000 game records (30 beats each) and prints the
// throughput next to the npm codec's (when node and its package are installed) and nlohmann-json's
// on the same data. Figures only: nothing here judges them.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Value.h"

namespace {

using namespace veltrino::amf;

// Also the factor that turns rounds into records per second, and an argument to the node script.
constexpr int kRecords = 1000;
constexpr int kBeats = 30;

// Beats start 250 ms apart and last 200 ms, and each game starts a minute after the one before.
// For game 1 the base is 1705320060000, so its beat 2 runs from 1705320060500 to 1705320060700.
// The four sound names repeat, which gives a codec the repeated strings that AMF3 can send as
// references.
Value beats(int game) {
    const double start = 1705320000000.0 + game * 60000.0;
    Array list;
    for (int i = 0; i < kBeats; ++i) {
        list.dense.emplace_back(Object{{"type", i % 4},
                                       {"beat", i},
                                       {"startDate", Value::date(start + i * 250)},
                                       {"soundName", "VeltrinoSound_8Bit_beat" + std::to_string(i % 4 + 1)},
                                       {"glowStyle", i % 3},
                                       {"stopDate", Value::date(start + i * 250 + 200)},
                                       {"duration", 0.2}});
    }
    return Value(std::move(list));
}

// Builds the same data on every run, so figures from two runs can be compared. The records mix
// integers, text, nulls, booleans and nested dates; id 5, for example, has p1fbid "100005",
// p2lives 1 and gameStage 2.
Value checkInReply() {
    Array games;
    for (int id = 1; id <= kRecords; ++id) {
        games.dense.emplace_back(Object{{"id", id},
                                        {"p1uid", 100000 + id},
                                        {"p2uid", 200000 + id},
                                        {"p1username", "player" + std::to_string(id)},
                                        {"p2username", "RandomOpponent" + std::to_string(200000 + id)},
                                        {"p1fbid", "10000" + std::to_string(id)},
                                        {"p2fbid", Value(nullptr)},
                                        {"p1name", "Ann Example"},
                                        {"p2name", ""},
                                        {"p1firstname", "Ann"},
                                        {"p2firstname", ""},
                                        {"p1icon", "https://pictures.example/" + std::to_string(id) + ".png"},
                                        {"p2icon", ""},
                                        {"p1lives", 3},
                                        {"p2lives", id % 4},
                                        {"gameStage", id % 4 + 1},
                                        {"currentMaxBeats", kBeats},
                                        {"beatsData", beats(id)},
                                        {"lastTurnById", 100000 + id},
                                        {"winnerId", Value(nullptr)},
                                        {"claimedPrize", false},
                                        {"p1GameStageAdvanceSeen", 1},
                                        {"p2GameStageAdvanceSeen", 2}});
    }
    const Value account(Object{{"currentFreeCoins", "5"}, {"coinRegenStartDate", Value(nullptr)}});
    // Two elements at the top: the list of games, then a list holding the single account object.
    return Value(Array{Value(std::move(games)), Value(Array{account})});
}

// Recursively copies the reply so that the JSON library works on the same data. Dates become plain
// values, as JSON has no date type. Only the dense part of an array and the dynamic fields of an
// object are carried over, which is all that checkInReply() fills.
nlohmann::json toJson(const Value& value) {
    switch (value.type()) {
        case Value::Type::Boolean:
            return value.asBool();
        case Value::Type::Integer:
            return value.asInteger();
        case Value::Type::Double:
            return value.asDouble();
        case Value::Type::Date:
            return value.asDate();
        case Value::Type::String:
            return value.asString();
        case Value::Type::Array: {
            nlohmann::json list = nlohmann::json::array();
            for (const Value& element : value.asArray().dense) list.push_back(toJson(element));
            return list;
        }
        case Value::Type::Object: {
            nlohmann::json object = nlohmann::json::object();
            for (const Field& field : value.asObject().dynamicFields)
                object[*field.name] = toJson(field.value);
            return object;
        }
        // Null fields such as p2fbid end here, as would any type not listed above.
        default:
            return nullptr;
    }
}

// Rounds per second of run(), over at least a second and three rounds.
double rate(const std::function<void()>& run) {
    using Clock = std::chrono::steady_clock;
    // A steady clock, so a change of the system time cannot bend the figures.
    const auto start = Clock::now();
    int rounds = 0;
    double seconds = 0;
    // Three rounds at least for slow codecs, one second at least for fast ones. A run of 0.4 s
    // stops after the third round at 1.2 s and gives 3 / 1.2 = 2.5 rounds per second.
    while (rounds < 3 || seconds < 1.0) {
        run();
        ++rounds;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return rounds / seconds;
}

// An empty name marks a codec that gave no result; run() then prints no line for it.
struct Figures {
    std::string name;
    double encodeMBs = 0;
    double encodeRecords = 0;  // per second
    double decodeMBs = 0;
    double decodeRecords = 0;
    std::string note;
};

// bytes is the size of one reply in the codec's own format, so MB/s depends on how compact that
// format is, while records/s compares codecs directly. With 2,000,000 bytes and 50 rounds per
// second the result is 100 MB/s and 50,000 records/s. A megabyte here is 1e6 bytes.
Figures measure(std::string name, double bytes, const std::function<void()>& encode,
                const std::function<void()>& decode) {
    const double encodeRounds = rate(encode);
    const double decodeRounds = rate(decode);
    return {std::move(name),         encodeRounds * bytes / 1e6,
            encodeRounds * kRecords, decodeRounds * bytes / 1e6,
            decodeRounds * kRecords, ""};
}

void print(const Figures& f, const Figures& ours) {
    std::printf("%-15s encode %8.1f MB/s %9.0f records/s | decode %8.1f MB/s %9.0f records/s", f.name.c_str(),
                f.encodeMBs, f.encodeRecords, f.decodeMBs, f.decodeRecords);
    // Compared by address, not by value: passing the same object twice leaves out the ratio of a
    // codec to itself.
    if (&f != &ours) {
        // A ratio above 1 means ours is faster.
        std::printf(" | ours: %.1fx encode, %.1fx decode (records/s)", ours.encodeRecords / f.encodeRecords,
                    ours.decodeRecords / f.decodeRecords);
    }
    if (!f.note.empty()) std::printf(" (%s)", f.note.c_str());
    std::printf("\n");
}

// Runs the npm codec's half in node; empty figures when node or the package is missing.
Figures peerFigures(const std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const fs::path source(VELTRINO_SOURCE_DIR);
    // Checked before anything is written or started, so a machine without the package only gets
    // the hint.
    if (!fs::exists(source / "tests/peers/node_modules/bytearray-node")) {
        std::cout << "npm codec: skipped (run npm ci --prefix tests/peers)\n";
        return {};
    }
    const fs::path file = fs::temp_directory_path() / "amf_bench_reply.amf3";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before node opens it.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The quotes keep paths with spaces in one piece for the shell.
    const std::string command = "node '" + (source / "bench/amf/peer_bench.mjs").string() + "' '" +
                                file.string() + "' " + std::to_string(kRecords);
    std::string output;
    // If the pipe cannot be opened, output stays empty and is handled below like a run without
    // figures.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        // Waits for node to end, which is why the file can be removed right after. The exit status
        // is not looked at; the output decides.
        pclose(pipe);
    }
    fs::remove(file);
    // Parsed without exceptions, since a failed node run may print nothing or something other than
    // JSON.
    const auto report = nlohmann::json::parse(output, nullptr, false);
    if (report.is_discarded() || !report.contains("decodeMBs")) {
        std::cout << "npm codec: skipped (node gave no figures)\n";
        return {};
    }
    return {"bytearray-node",
            report["encodeMBs"].get<double>(),
            report["encodeRecords"].get<double>(),
            report["decodeMBs"].get<double>(),
            report["decodeRecords"].get<double>(),
            report["note"].get<std::string>()};
}

int run() {
    const Value reply = checkInReply();
    const std::vector<std::uint8_t> bytes = encodeAmf3(reply);
    // Checked before any timing: speed figures for a codec that changes the data would mean
    // nothing.
    if (!(decodeAmf3(bytes).value() == reply)) {
        std::cerr << "the reply does not survive a round trip\n";
        return 1;
    }
    std::cout << "check-in reply: " << kRecords << " game records x " << kBeats << " beats\n";

    // Sizes go into a sink the program prints, so no round can be optimised away.
    std::size_t sink = 0;
    // Encoding starts from the ready-made reply and decoding from the ready-made bytes, so neither
    // figure includes building the data.
    const Figures ours = measure(
        "veltrino amf3", static_cast<double>(bytes.size()), [&] { sink += encodeAmf3(reply).size(); },
        [&] { sink += decodeAmf3(bytes).value().size(); });

    // Converted and dumped once, outside the timed rounds, for the same reason.
    const nlohmann::json json = toJson(reply);
    const std::string text = json.dump();
    const Figures nlohmann = measure(
        "nlohmann-json", static_cast<double>(text.size()), [&] { sink += json.dump().size(); },
        [&] { sink += nlohmann::json::parse(text).size(); });

    std::cout << "AMF3 " << bytes.size() << " bytes, JSON " << text.size() << " bytes\n";
    // Ours against itself, which prints the figures without a ratio.
    print(ours, ours);
    print(nlohmann, ours);
    const Figures peer = peerFigures(bytes);
    if (!peer.name.empty()) print(peer, ours);
    std::cout << "(sink " << sink << ")\n";
    return 0;
}

}  // namespace

int main() {
    try {
        // An exception from any step, such as a report field of the wrong type, ends as a message
        // and exit code 1.
        return run();
    } catch (const std::exception& error) {
        std::cerr << "amf_bench: " << error.what() << "\n";
        return 1;
    }
}
