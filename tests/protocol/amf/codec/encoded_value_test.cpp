/*
 * Checks that a Value holding ready-made AMF3 bytes comes out of the encoder just as the value
 * behind those bytes would. The helpers build the two forms, one wrapping the bytes and one
 * decoding them to a tree, and a surrounding or a reply packet is built twice, once with each
 * form, so the outputs can be compared. References inside the wrapped bytes count from tables that
 * start empty, so the encoder has to renumber them wherever the value lands among others. The
 * later tests cover sharing kept bytes between reply bodies, refusing bytes that are not one
 * value, and equality.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "protocol/amf/Codec.h"
#include "protocol/amf/Packet.h"
#include "protocol/amf/Remoting.h"
#include "tests/protocol/amf/codec/value_cases.h"
#include "tests/support/Hex.h"

namespace veltrino::amf {
namespace {

using test::beat;
using test::cases;
using test::hex;

// Encodes the value by itself, so its references are numbered as if nothing came before it.
Value encoded(const Value& value) {
    const auto bytes = encodeAmf3(value);
    return Value::encoded(std::string(bytes.begin(), bytes.end()));
}

// Goes through the codec instead of returning its argument: every call yields a fresh tree whose
// lists and objects are not those of an earlier call. A decoding failure throws here, so it cannot
// pass for a difference in bytes.
Value decodedAgain(const Value& value) {
    auto decoded = decodeAmf3(encodeAmf3(value));
    if (!decoded) throw std::logic_error(decoded.error().message());
    return std::move(decoded).value();
}

// Surroundings that share strings, traits, objects and dates with the value, before and after
// it, so that every table the value's own references point into is already in use. Each place
// gets a value of its own, as each stored record decodes to a tree of its own.
using Make = std::function<Value()>;
struct Surrounding {
    const char* name;
    // Receives a factory, not a value, and calls it once for each place the value is to stand in.
    std::function<Value(const Make&)> around;
};

std::vector<Surrounding> surroundings() {
    // Copies of a Value keep the identity of their list or object, so using this one twice in a
    // surrounding makes the second use an object reference.
    const Value shared(Array{"same", 2});
    // First met after the value: references to them count the value's entries in every table.
    const Value later(Object{{"later", 1}});
    // Has the same class and member names as the last Pt object in the surrounding below, and as
    // two in the typed objects case, so traits references are exercised as well as object
    // references.
    const Value point(Object::typed("Pt", {Field("x", 1), Field("y", 2)}));
    return {
        {"alone", [](const Make& v) { return v(); }},
        {"among records like its own",
         [shared, later, point](const Make& v) {
             // The sound name and "same" occur on both sides of v(), so the value's strings may be
             // references to earlier entries, and later references must still count the ones it
             // adds.
             return Value(Array{beat(1, 0, "VeltrinoSound_8Bit_beat1"), "same", shared, Value::date(5), v(),
                                beat(2, 1, "VeltrinoSound_8Bit_beat1"), "same", shared, later, later, "after",
                                "after", point, Value(Object::typed("Pt", {Field("x", 3), Field("y", 4)}))});
         }},
        {"in two records",
         [](const Make& v) {
             // The two calls of v() give separate trees: the second repeats strings and traits of
             // the first by reference, but its objects are written out again.
             return Value(Array{Value(Object{{"id", 1}, {"beatsData", v()}, {"name", "same"}}),
                                Value(Object{{"id", 2}, {"beatsData", v()}, {"name", "same"}})});
         }},
    };
}

TEST(EncodedValue, IsWrittenByteForByteAsDecodingAndWritingItWould) {
    for (const auto& c : cases()) {
        for (const auto& s : surroundings()) {
            SCOPED_TRACE(std::string(c.name) + ", " + s.name);
            const auto expected = encodeAmf3(s.around([&] { return decodedAgain(c.value); }));
            EXPECT_EQ(encodeAmf3(s.around([&] { return encoded(c.value); })), expected);
        }
    }
}

TEST(EncodedValue, TakesPartInAReplyPacketLikeItsValue) {
    const Value records(Array{beat(1, 0, "a"), beat(2, 1, "b")});
    // Puts the value inside a record in the first body and twice in the second, whose tables start
    // empty again, so numbering carried over from the first body would show up as different bytes.
    const auto reply = [](const Make& beats) {
        Packet packet;
        packet.version = 0;
        packet.messages.push_back(makeResult("/1", Value(Array{Value(Object{{"beatsData", beats()}}), "a"})));
        packet.messages.push_back(makeResult("/2", Value(Array{beats(), beats()})));
        return encodePacket(packet);
    };
    EXPECT_EQ(reply([&] { return encoded(records); }), reply([&] { return decodedAgain(records); }));
}

TEST(EncodedValue, MadeByTheEncoderIsAReplyBodyAsItsValueWouldBe) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // The first body nests the value after a string that some cases contain too, and the
        // second body is the value itself, so both the renumbered and the standalone forms are
        // compared.
        const auto reply = [](const Value& body) {
            Packet packet;
            packet.version = 3;
            packet.messages.push_back(makeResult("/1", Value(Array{"same", body})));
            packet.messages.push_back(makeResult("/2", body));
            return encodePacket(packet);
        };
        EXPECT_EQ(reply(Value::encodedOf(c.value)), reply(c.value));
    }
}

TEST(EncodedValue, KeptAsAReplyBodyIsSharedByThePacketNotCopied) {
    const Value kept = Value::encodedOf(Value(Array{beat(1, 0, "a"), beat(2, 1, "a"), "same"}));
    Packet packet;
    packet.version = 3;
    packet.headers.push_back(Header{"h", false, "same"});
    packet.messages.push_back(makeResult("/1", kept));
    packet.messages.push_back(makeResult("/2", Value(Array{"same", kept})));  // inside a value: spliced
    packet.messages.push_back(makeResult("/3", kept));
    const PacketBytes shared = encodePacketSharing(packet);
    // Messages 1 and 3 have the kept value as their whole body and contribute one piece each. In
    // message 2 it sits behind "same", so its bytes are merged into the ordinary output.
    ASSERT_EQ(shared.shared.size(), 2u);
    // Comparing pointers proves that the pieces are the kept buffer itself; equal contents would
    // not.
    for (const SharedAt& piece : shared.shared) EXPECT_EQ(piece.value.get(), kept.sharedEncoded().get());
    EXPECT_EQ(shared.size(), encodePacket(packet).size());
    EXPECT_EQ(test::toHex(shared.joined()), test::toHex(encodePacket(packet)))
        << "lengths count the shared bytes";
}

TEST(EncodedValue, RefusesBytesThatAreNotOneWholeValue) {
    Value deep(nullptr);
    // Exactly kMaxDepth nested lists can still be encoded alone; the list wrapped around them in
    // the loop below makes one level too many.
    for (int i = 0; i < kMaxDepth; ++i) deep = Value(Array{deep});
    // In the reference cases the number is the index shifted left by one. For example, 06 02 asks
    // for string 1 when only "a", string 0, has been read, and 08 02 asks for object 1, which is
    // the empty list and not a date.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } refused[] = {
        {"nothing", {}},
        {"truncated text", hex("06 07 61 62")},
        {"trailing bytes", hex("04 01 04")},
        {"string reference beyond the table", hex("09 05 01 06 03 61 06 02")},
        {"object reference beyond the table", hex("09 03 01 09 02")},
        {"reference to the array being read", hex("09 03 01 09 00")},
        {"date referring to an array", hex("09 05 01 09 01 01 08 02")},
        {"traits reference beyond the table", hex("0A 05")},
        {"externalizable object", hex("0A 07 03 61")},
        {"unsupported marker", hex("0B 01")},
        {"malformed UTF-8", hex("06 03 FF")},
        // Deep enough alone, too deep inside the array it is written into below.
        {"too deep where it stands", encodeAmf3(deep)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        // Wrapping the bytes does not check them, so this line must not throw; they are refused
        // when they are written.
        const Value bad = Value::encoded(std::string(r.bytes.begin(), r.bytes.end()));
        EXPECT_THROW(encodeAmf3(Value(Array{bad})), std::invalid_argument);
    }
}

TEST(EncodedValue, EqualsOnlyTheSameBytes) {
    // Equality does not look through the bytes: the last check shows that a wrapped list differs
    // from the plain list it encodes.
    const Value one = encoded(Value(Array{1, "x"}));
    EXPECT_EQ(one, encoded(Value(Array{1, "x"})));
    EXPECT_NE(one, encoded(Value(Array{1, "y"})));
    EXPECT_NE(one, Value(Array{1, "x"}));
}

}  // namespace
}  // namespace veltrino::amf
