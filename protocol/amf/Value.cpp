#include "protocol/amf/Value.h"

#include <cmath>

#include "protocol/amf/Codec.h"

namespace veltrino::amf {

namespace {

const Value& undefinedValue() {
    // Static so that the references handed out by the lookup operators outlive the call.
    static const Value undefined;
    return undefined;
}

// NaN differs from itself under ==, so without the second test a value holding NaN would not equal
// its own copy.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Linear search; when a name occurs twice, the first one wins.
const Value* findField(const std::vector<Field>& fields, std::string_view name) {
    for (const Field& field : fields) {
        if (*field.name == name) return &field.value;
    }
    return nullptr;
}

}  // namespace

SharedText shareText(std::string_view text) {
    // Empty texts share this one string, which saves an allocation for each.
    static const SharedText empty = std::make_shared<const std::string>();
    if (text.empty()) return empty;
    return std::make_shared<const std::string>(text);
}

// A null text becomes the empty text, whereas the null pointers below become Null.
Value::Value(SharedText text) : data_(text ? std::move(text) : shareText({})) {}
Value::Value(Array array) : data_(std::make_shared<const Array>(std::move(array))) {}
Value::Value(Object object) : data_(std::make_shared<const Object>(std::move(object))) {}
Value::Value(std::shared_ptr<const Array> array) : data_(std::move(array)) {
    // Tests data_ and not the parameter, which the move has already emptied.
    if (!std::get<std::shared_ptr<const Array>>(data_)) data_ = Null{};
}
Value::Value(std::shared_ptr<const Object> object) : data_(std::move(object)) {
    if (!std::get<std::shared_ptr<const Object>>(data_)) data_ = Null{};
}
Value::Value(std::shared_ptr<const Bytes> bytes) : data_(std::move(bytes)) {
    if (!std::get<std::shared_ptr<const Bytes>>(data_)) data_ = Null{};
}

Value Value::byteArray(Bytes bytes) { return Value(std::make_shared<const Bytes>(std::move(bytes))); }

Value Value::encoded(std::string amf3) {
    Value value;
    value.data_ = std::make_shared<const EncodedAmf3>(EncodedAmf3{std::move(amf3)});
    return value;
}

Value Value::encodedOf(const Value& value) {
    const auto bytes = encodeAmf3(value);
    Value encoded;
    encoded.data_ =
        std::make_shared<const EncodedAmf3>(EncodedAmf3{std::string(bytes.begin(), bytes.end()), true});
    return encoded;
}

double Value::asNumber() const {
    if (isInteger()) return static_cast<double>(asInteger());
    return asDouble();
}

const Value& Value::operator[](std::string_view name) const {
    const Value* found = nullptr;
    if (isObject()) {
        found = asObject().find(name);
    } else if (isArray()) {
        found = findField(asArray().associative, name);
    }
    return found ? *found : undefinedValue();
}

const Value& Value::operator[](std::size_t index) const {
    if (!isArray() || index >= asArray().dense.size()) return undefinedValue();
    return asArray().dense[index];
}

std::size_t Value::size() const {
    // Counts the dense part alone; associative entries are reachable by name but not included.
    if (isArray()) return asArray().dense.size();
    if (isObject()) return asObject().size();
    return 0;
}

bool Value::holdsOnly() const {
    switch (type()) {
        case Type::Array:
            return std::get<std::shared_ptr<const Array>>(data_).use_count() == 1;
        case Type::Object:
            return std::get<std::shared_ptr<const Object>>(data_).use_count() == 1;
        case Type::ByteArray:
            return std::get<std::shared_ptr<const Bytes>>(data_).use_count() == 1;
        default:
            return false;
    }
}

// Gives null for types without a shared child here, strings and dates among them, so callers must
// not take two null results as the same value.
const void* Value::identity() const {
    switch (type()) {
        case Type::Array:
            return &asArray();
        case Type::Object:
            return &asObject();
        case Type::ByteArray:
            return &asByteArray();
        default:
            return nullptr;
    }
}

bool operator==(const Value& a, const Value& b) {
    // Types are compared before contents, so the integer 1 and the double 1.0 are unequal.
    if (a.type() != b.type()) return false;
    // Two values sharing one child are equal without walking it. The null test matters: without it
    // any two integers would match here.
    if (a.identity() != nullptr && a.identity() == b.identity()) return true;
    switch (a.type()) {
        case Value::Type::Undefined:
        case Value::Type::Null:
            return true;
        case Value::Type::Boolean:
            return a.asBool() == b.asBool();
        case Value::Type::Integer:
            return a.asInteger() == b.asInteger();
        case Value::Type::Double:
            return sameDouble(a.asDouble(), b.asDouble());
        case Value::Type::String:
            return a.asString() == b.asString();
        case Value::Type::Date:
            return sameDouble(a.asDate(), b.asDate());
        case Value::Type::Array:
            return a.asArray() == b.asArray();
        case Value::Type::Object:
            return a.asObject() == b.asObject();
        case Value::Type::ByteArray:
            return a.asByteArray() == b.asByteArray();
        case Value::Type::Encoded:
            return a.asEncoded() == b.asEncoded();
    }
    return false;
}

Object Object::typed(std::string_view className, std::vector<Field> sealed, std::vector<Field> dynamicMembers,
                     bool dynamic) {
    Object object;
    object.className = shareText(className);
    object.sealedFields = std::move(sealed);
    object.dynamicFields = std::move(dynamicMembers);
    // Dynamic members force the flag on, even when the caller passed false.
    object.dynamic = dynamic || !object.dynamicFields.empty();
    return object;
}

// Fields are compared in order, so the same members in a different order make unequal objects.
bool operator==(const Object& a, const Object& b) {
    return a.name() == b.name() && a.dynamic == b.dynamic && a.sealedFields == b.sealedFields &&
           a.dynamicFields == b.dynamicFields;
}

// Appends without looking for the name, so adding it again leaves find() answering the earlier
// value.
Object& Object::add(std::string_view name, Value value) {
    dynamicFields.emplace_back(name, std::move(value));
    return *this;
}

// A sealed field hides a dynamic one of the same name. The pointer leads into the object's
// vectors, so a later add() may invalidate it.
const Value* Object::find(std::string_view name) const {
    if (const Value* found = findField(sealedFields, name)) return found;
    return findField(dynamicFields, name);
}

}  // namespace veltrino::amf
