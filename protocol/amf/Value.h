#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace veltrino::amf {

class Value;
class Array;
class Object;

// Texts are shared, never copied: a decoded string reference costs one pointer, not a new
// string, which keeps hostile reference chains from multiplying memory.
using SharedText = std::shared_ptr<const std::string>;
SharedText shareText(std::string_view text);

using Bytes = std::vector<std::uint8_t>;

// Milliseconds since the epoch, UTC.
struct DateTime {
    double millis = 0;
};

struct Null {};
struct Undefined {};

// One value already encoded as AMF3 on its own, with fresh reference tables (as encodeAmf3 writes
// it). The encoders write it where it stands exactly as they would write the value it holds: its
// strings, traits and objects go through their own tables, but nothing is decoded into values.
struct EncodedAmf3 {
    std::string bytes;
    bool whole = false;  // written by this process's encoder, so known to be one whole value
};

// Everything the protocol carries. Children are shared and immutable, so copying a value of any
// size is a few reference-count updates; a value decoded once can be handed around freely.
class Value {
public:
    enum class Type : std::uint8_t {
        Undefined,
        Null,
        Boolean,
        Integer,
        Double,
        String,
        Date,
        Array,
        Object,
        ByteArray,
        Encoded,  // only built by a sender, never decoded
    };

    Value() = default;  // undefined
    Value(Undefined) {}
    Value(Null) : data_(Null{}) {}
    Value(std::nullptr_t) : data_(Null{}) {}
    Value(bool b) : data_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t))) Value(T i)
        : data_(static_cast<std::int64_t>(i)) {}
    Value(double d) : data_(d) {}
    Value(DateTime date) : data_(date) {}
    Value(const char* text) : Value(std::string_view(text)) {}
    Value(std::string_view text) : data_(shareText(text)) {}
    Value(const std::string& text) : Value(std::string_view(text)) {}
    Value(SharedText text);
    Value(Array array);
    Value(Object object);
    Value(std::shared_ptr<const Array> array);
    Value(std::shared_ptr<const Object> object);
    Value(std::shared_ptr<const Bytes> bytes);

    static Value byteArray(Bytes bytes);
    // Bytes an encoder wrote for one value (see EncodedAmf3); they are checked when written out,
    // and an encoder refuses them (std::invalid_argument) when they are not one whole AMF3 value.
    static Value encoded(std::string amf3);
    // The value encoded now and held as those bytes, which need no checking: a message body that
    // is one of these is copied out as it is.
    static Value encodedOf(const Value& value);
    static Value date(double millis) { return Value(DateTime{millis}); }

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    bool isDouble() const { return type() == Type::Double; }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isString() const { return type() == Type::String; }
    bool isDate() const { return type() == Type::Date; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    bool isByteArray() const { return type() == Type::ByteArray; }
    bool isEncoded() const { return type() == Type::Encoded; }

    // Typed access; each throws std::bad_variant_access on another type.
    bool asBool() const { return std::get<bool>(data_); }
    std::int64_t asInteger() const { return std::get<std::int64_t>(data_); }
    double asDouble() const { return std::get<double>(data_); }
    double asNumber() const;  // integer or double
    const std::string& asString() const { return *std::get<SharedText>(data_); }
    const SharedText& sharedText() const { return std::get<SharedText>(data_); }
    double asDate() const { return std::get<DateTime>(data_).millis; }
    const Array& asArray() const { return *std::get<std::shared_ptr<const Array>>(data_); }
    const Object& asObject() const { return *std::get<std::shared_ptr<const Object>>(data_); }
    const Bytes& asByteArray() const { return *std::get<std::shared_ptr<const Bytes>>(data_); }
    const std::string& asEncoded() const {
        return std::get<std::shared_ptr<const EncodedAmf3>>(data_)->bytes;
    }
    const std::shared_ptr<const EncodedAmf3>& sharedEncoded() const {
        return std::get<std::shared_ptr<const EncodedAmf3>>(data_);
    }
    bool isWholeEncoded() const {
        return isEncoded() && std::get<std::shared_ptr<const EncodedAmf3>>(data_)->whole;
    }

    // Lenient reading for replies: a named member of an object (or of an array's associative
    // part), or a dense element; undefined when absent or when this is no container (an encoded
    // value is none).
    const Value& operator[](std::string_view name) const;
    const Value& operator[](std::size_t index) const;
    // Dense elements of an array, fields of an object; 0 otherwise.
    std::size_t size() const;

    // Identity of a shared child (arrays, objects, byte arrays), null for plain values; the
    // encoder writes a reference when it meets the same child twice.
    const void* identity() const;
    // Whether this is the only value holding its child, which a tree can then hold only once: the
    // encoder need not remember it to refer to it again.
    bool holdsOnly() const;

    // An encoded value equals only one encoded to the same bytes, never the value it holds.
    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<Undefined, Null, bool, std::int64_t, double, SharedText, DateTime,
                 std::shared_ptr<const Array>, std::shared_ptr<const Object>, std::shared_ptr<const Bytes>,
                 std::shared_ptr<const EncodedAmf3>>
        data_;
};

struct Field {
    Field(std::string_view fieldName, Value fieldValue)
        : name(shareText(fieldName)), value(std::move(fieldValue)) {}
    Field(const char* fieldName, Value fieldValue)
        : Field(std::string_view(fieldName), std::move(fieldValue)) {}
    Field(SharedText fieldName, Value fieldValue)
        : name(std::move(fieldName)), value(std::move(fieldValue)) {}

    SharedText name;
    Value value;

    friend bool operator==(const Field& a, const Field& b) {
        return *a.name == *b.name && a.value == b.value;
    }
};

// An array: dense elements plus an associative part (ordered named entries).
class Array {
public:
    Array() = default;
    Array(std::initializer_list<Value> dense) : dense(dense) {}
    explicit Array(std::vector<Value> denseValues, std::vector<Field> named = {})
        : dense(std::move(denseValues)), associative(std::move(named)) {}

    std::vector<Value> dense;
    std::vector<Field> associative;

    friend bool operator==(const Array& a, const Array& b) = default;
};

// An object. Anonymous objects (no class name) are dynamic and keep their fields in order; a
// typed object adds the class name and its sealed members, which come first.
class Object {
public:
    Object() = default;
    Object(std::initializer_list<Field> fields) : dynamicFields(fields) {}
    explicit Object(std::vector<Field> fields) : dynamicFields(std::move(fields)) {}
    static Object typed(std::string_view className, std::vector<Field> sealed,
                        std::vector<Field> dynamicMembers = {}, bool dynamic = false);

    // Adds a dynamic field; returns *this to chain.
    Object& add(std::string_view name, Value value);
    // Sealed members first, then dynamic fields; null when absent.
    const Value* find(std::string_view name) const;
    std::size_t size() const { return sealedFields.size() + dynamicFields.size(); }
    const std::string& name() const { return *className; }
    bool anonymous() const { return className->empty(); }

    SharedText className = shareText({});
    bool dynamic = true;
    std::vector<Field> sealedFields;
    std::vector<Field> dynamicFields;

    friend bool operator==(const Object& a, const Object& b);
};

}  // namespace veltrino::amf
