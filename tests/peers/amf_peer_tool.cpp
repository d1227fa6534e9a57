// Our side of the peer check: encodes values and packets described in JSON to AMF files, and
// decodes AMF files to the same JSON description, so a script can hold both codecs side by side.
//
// A value is a one-key JSON object naming its type: {"undefined":null} {"null":null} {"bool":b}
// {"int":n} {"double":x|"NaN"|"Infinity"|"-Infinity"} {"string":s} {"date":ms} {"bytes":"hex"}
// {"list":[values], "assoc":[[name,value]...]} {"object":[[name,value]...]}
// {"typed":class, "sealed":[[name,value]...], "dynamic":[[name,value]...]}; when encoding, also
// {"encoded":value}: the value encoded on its own first, then written as an encoded value.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"

namespace {

using nlohmann::json;
using namespace veltrino::amf;

json describe(const Value& value);

// Writes fields as name and value pairs in a list, not as a JSON object, because nlohmann's
// objects sort their keys and keep one value per name. Fields b, a thus come out in that order, so
// a difference in field order between codecs stays visible.
json describeFields(const std::vector<Field>& fields) {
    json out = json::array();
    for (const Field& field : fields) out.push_back(json::array({*field.name, describe(field.value)}));
    return out;
}

// JSON has no way to write these three values as numbers, and dump would turn them into null, so
// they travel as text. buildNumber reads them back.
json describeNumber(double d) {
    if (std::isnan(d)) return "NaN";
    if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    return d;
}

// Each case gives an object with the key that build looks for, except Encoded, which comes out as
// the value inside it. Containers recurse, so nesting depth becomes call depth.
json describe(const Value& value) {
    switch (value.type()) {
        case Value::Type::Undefined:
            return {{"undefined", nullptr}};
        case Value::Type::Null:
            return {{"null", nullptr}};
        case Value::Type::Boolean:
            return {{"bool", value.asBool()}};
        case Value::Type::Integer:
            return {{"int", value.asInteger()}};
        case Value::Type::Double:
            return {{"double", describeNumber(value.asDouble())}};
        case Value::Type::String:
            return {{"string", value.asString()}};
        case Value::Type::Date:
            return {{"date", describeNumber(value.asDate())}};
        case Value::Type::ByteArray: {
            std::string hex;
            for (const std::uint8_t b : value.asByteArray()) {
                // Two hex digits and the terminating zero. Byte 10 becomes 0a: the fixed width
                // lets build split the text again.
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02x", b);
                hex += pair;
            }
            return {{"bytes", hex}};
        }
        case Value::Type::Array: {
            json out = {{"list", json::array()}};
            for (const Value& element : value.asArray().dense) out["list"].push_back(describe(element));
            if (!value.asArray().associative.empty())
                out["assoc"] = describeFields(value.asArray().associative);
            return out;
        }
        case Value::Type::Encoded: {
            const std::string& bytes = value.asEncoded();
            // The stored bytes are decoded as a value of their own. Bytes that do not decode
            // throw, so the failure reaches main and exit code 2 and not the error output of
            // print.
            const auto decoded = decodeAmf3(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            if (!decoded.ok()) throw std::invalid_argument(decoded.error().message());
            return describe(decoded.value());
        }
        case Value::Type::Object: {
            const Object& object = value.asObject();
            // The short form has no place for sealed fields, so an anonymous object that has some
            // is written in the typed form.
            if (object.anonymous() && object.sealedFields.empty())
                return {{"object", describeFields(object.dynamicFields)}};
            return {{"typed", object.name()},
                    {"sealed", describeFields(object.sealedFields)},
                    {"dynamic", describeFields(object.dynamicFields)}};
        }
    }
    // Reached only for a type not handled above; leaving out a default case lets the compiler warn
    // when a new one is added.
    throw std::logic_error("unknown value type");
}

Value build(const json& description);

std::vector<Field> buildFields(const json& pairs) {
    std::vector<Field> fields;
    for (const json& pair : pairs) fields.emplace_back(pair.at(0).get<std::string>(), build(pair.at(1)));
    return fields;
}

// Text other than the three spellings from describeNumber is refused, so a quoted 5 is an error
// and not a 5.
double buildNumber(const json& number) {
    if (number.is_number()) return number.get<double>();
    const std::string text = number.get<std::string>();
    if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<double>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
    throw std::invalid_argument("not a number: " + text);
}

// Keys are tried in this order and the first match wins. contains comes before each plain d[...]
// because indexing a const object by a missing key is undefined in nlohmann. A description that is
// not an object contains nothing and falls through to the throw at the end.
Value build(const json& d) {
    if (d.contains("undefined")) return Value();
    if (d.contains("null")) return Value(nullptr);
    if (d.contains("bool")) return Value(d["bool"].get<bool>());
    if (d.contains("int")) return Value(d["int"].get<std::int64_t>());
    if (d.contains("double")) return Value(buildNumber(d["double"]));
    if (d.contains("string")) return Value(d["string"].get<std::string>());
    if (d.contains("date")) return Value::date(buildNumber(d["date"]));
    if (d.contains("bytes")) {
        const std::string hex = d["bytes"].get<std::string>();
        Bytes bytes;
        // Takes two digits at a time: 0aff gives 10, then 255. Adding 1 to i instead of
        // subtracting from the size keeps an empty text from wrapping around.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        }
        return Value::byteArray(std::move(bytes));
    }
    if (d.contains("list")) {
        Array array;
        for (const json& element : d["list"]) array.dense.push_back(build(element));
        if (d.contains("assoc")) array.associative = buildFields(d["assoc"]);
        return Value(std::move(array));
    }
    if (d.contains("object")) return Value(Object(buildFields(d["object"])));
    if (d.contains("encoded")) {
        const auto bytes = encodeAmf3(build(d["encoded"]));
        return Value::encoded(std::string(bytes.begin(), bytes.end()));
    }
    if (d.contains("typed")) {
        // The last argument depends on the dynamic key being there, not on its content: an empty
        // list still gives true, a missing key gives false.
        return Value(Object::typed(d["typed"].get<std::string>(),
                                   buildFields(d.value("sealed", json::array())),
                                   buildFields(d.value("dynamic", json::array())), d.contains("dynamic")));
    }
    throw std::invalid_argument("cannot build a value from " + d.dump());
}

json describe(const Packet& packet) {
    json out = {{"version", packet.version}, {"headers", json::array()}, {"messages", json::array()}};
    for (const Header& header : packet.headers) {
        out["headers"].push_back({{"name", header.name},
                                  {"mustUnderstand", header.mustUnderstand},
                                  {"value", describe(header.value)}});
    }
    for (const Message& message : packet.messages) {
        out["messages"].push_back({{"target", message.target},
                                   {"response", message.response},
                                   {"arguments", message.arguments},
                                   {"body", describe(message.body)}});
    }
    return out;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // istreambuf_iterator copies the bytes as they are, where istream_iterator would skip those
    // that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

json readJson(const std::string& path) {
    const auto bytes = readFile(path);
    return json::parse(bytes.begin(), bytes.end());
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, since writing to a stream that never opened leaves it failed.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Works for values and packets alike through the two describe overloads. A decoding error is an
// expected answer: it goes to standard output as JSON with exit code 1, so a script can compare
// refusals, while 2 is kept for usage and other failures.
template <class T>
int print(const Decoded<T>& decoded) {
    if (!decoded.ok()) {
        std::cout << json{{"error", decoded.error().message()}}.dump() << "\n";
        return 1;
    }
    std::cout << describe(decoded.value()).dump() << "\n";
    return 0;
}

Packet request(const json& d) {
    std::vector<Value> arguments;
    for (const json& argument : d.at("arguments")) arguments.push_back(build(argument));
    Packet packet;
    packet.messages.push_back(makeCall(d.at("method").get<std::string>(),
                                       d.at("sequence").get<std::uint32_t>(), std::move(arguments)));
    return packet;
}

Packet reply(const json& d) {
    Packet packet;
    packet.version = 0;
    const std::string response = d.at("response").get<std::string>();
    packet.messages.push_back(d.value("fault", false) ? makeStatus(response, build(d.at("value")))
                                                      : makeResult(response, build(d.at("value"))));
    return packet;
}

int run(const std::vector<std::string>& args) {
    const std::string& command = args.at(0);
    // The argument count is part of each test, so a known command with the wrong number of files
    // ends in the usage text. Encoding branches fall through to 0; decoding ones return what print
    // gives.
    if (command == "encode-value" && args.size() == 3) {
        writeFile(args[2], encodeAmf3(build(readJson(args[1]))));
    } else if (command == "encode-request" && args.size() == 3) {
        writeFile(args[2], encodePacket(request(readJson(args[1]))));
    } else if (command == "encode-reply" && args.size() == 3) {
        writeFile(args[2], encodePacket(reply(readJson(args[1]))));
    } else if (command == "decode-value" && args.size() == 2) {
        return print(decodeAmf3(readFile(args[1])));
    } else if (command == "decode-packet" && args.size() == 2) {
        return print(decodePacket(readFile(args[1])));
    } else {
        std::cerr << "usage: amf_peer_tool encode-value|encode-request|encode-reply IN.json OUT\n"
                     "       amf_peer_tool decode-value|decode-packet IN\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // With no arguments run still gets a list of one entry, so args.at(0) does not throw and
        // the usage text appears.
        return run(argc < 2 ? std::vector<std::string>{""} : std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        std::cerr << "amf_peer_tool: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "amf_peer_tool: unknown failure\n";
    }
    return 2;
}
