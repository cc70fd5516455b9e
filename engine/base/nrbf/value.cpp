/*
 * Holds the value tree that reading yields and writing takes, and the table of primitives behind
 * both. Primitives are kept as stream bytes, which `Pack` and `Unpack` convert to and from C++
 * numbers, while texts, records and arrays sit behind shared pointers to constant data, so copies
 * of a value share them. Lists and enumerations have no kind of their own: they are records of a
 * certain form, which `List` and `Enum` build and `Items`, `IsEnum` and `AsInt64` recognise.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "engine/base/nrbf/nrbf.h"
#include "engine/base/nrbf/records.h"

namespace Engine::Nrbf {
namespace {

static_assert(std::endian::native == std::endian::little, "primitives are copied to and from the stream as they are");

constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::size_t kFirstListCapacity = 4;

// Searched by type or name, not indexed, since the numbering skips 4. A kind without a row here is
// refused by the reader and by the `Primitive` constructor.
constexpr std::array<PrimitiveInfo, 15> kPrimitives{{
    {PrimitiveType::Boolean, "System.Boolean", 1},
    {PrimitiveType::Byte, "System.Byte", 1},
    {PrimitiveType::Char, "System.Char", 0},
    {PrimitiveType::Decimal, "System.Decimal", 0},
    {PrimitiveType::Double, "System.Double", 8},
    {PrimitiveType::Int16, "System.Int16", 2},
    {PrimitiveType::Int32, "System.Int32", 4},
    {PrimitiveType::Int64, "System.Int64", 8},
    {PrimitiveType::SByte, "System.SByte", 1},
    {PrimitiveType::Single, "System.Single", 4},
    {PrimitiveType::TimeSpan, "System.TimeSpan", 8},
    {PrimitiveType::DateTime, "System.DateTime", 8},
    {PrimitiveType::UInt16, "System.UInt16", 2},
    {PrimitiveType::UInt32, "System.UInt32", 4},
    {PrimitiveType::UInt64, "System.UInt64", 8},
}};

// Int32 3 becomes the bytes 03 00 00 00.
template <class T>
Primitive Pack(PrimitiveType type, T value) {
    const auto bytes = std::bit_cast<std::array<char, sizeof(T)>>(value);
    return {type, std::string(bytes.begin(), bytes.end())};
}

// Copies `sizeof(T)` bytes unchecked. The caller must match `T` to the primitive's type; the
// constructors of `Value` have already made the length fit that type.
template <class T>
T Unpack(const Primitive& primitive) {
    T value{};
    std::memcpy(&value, primitive.bytes.data(), sizeof(T));
    return value;
}

[[noreturn]] void WrongKind(std::string_view wanted) {
    throw FormatError("A stored value is not " + std::string(wanted));
}

/// What an unused slot of a list holds.
Value EmptySlot(const TypeName& elementType, const std::vector<Value>& items) {
    if (const auto primitive = PrimitiveNamed(elementType)) {
        if (*primitive == PrimitiveType::Decimal) {
            return Primitive{*primitive, "0"};
        }
        // Zero bytes of the type's width, so four for an Int32. A character has size 0 in the
        // table and is raised to one byte, the UTF-8 form of character zero.
        return Primitive{*primitive, std::string(std::max<std::size_t>(FindPrimitive(*primitive)->size, 1), '\0')};
    }
    // A type name alone does not tell that it is an enumeration, so the first item is asked. Slots
    // of other types stay null.
    if (!items.empty() && items.front().IsEnum() && items.front().Type() == elementType) {
        return Value::Enum(elementType, 0);
    }
    return {};
}

}  // namespace

struct Value::RecordData {
    TypeName type;
    std::vector<Member> members;

    bool operator==(const RecordData&) const = default;
};

struct Value::ArrayData {
    TypeName elementType;
    std::vector<Value> items;

    bool operator==(const ArrayData&) const = default;
};

const PrimitiveInfo* FindPrimitive(PrimitiveType type) {
    const auto found = std::ranges::find(kPrimitives, type, &PrimitiveInfo::type);
    return found == kPrimitives.end() ? nullptr : &*found;
}

// The library must be empty as well: "System.Int32" declared by a library "Game" is not a
// primitive.
std::optional<PrimitiveType> PrimitiveNamed(const TypeName& type) {
    const auto found = std::ranges::find(kPrimitives, type.name, &PrimitiveInfo::typeName);
    return type.library.empty() && found != kPrimitives.end() ? std::optional(found->type) : std::nullopt;
}

TypeName ArrayOf(TypeName element) {
    element.name += "[]";
    return element;
}

std::string LibraryName(std::string_view module) {
    return std::string(module) + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

TypeName StringType() { return {"System.String", {}}; }

TypeName ObjectType() { return {"System.Object", {}}; }

TypeName TypeOf(PrimitiveType primitive) {
    const PrimitiveInfo* info = FindPrimitive(primitive);
    if (info == nullptr) {
        WrongKind("a known primitive");
    }
    return {std::string(info->typeName), {}};
}

Value::Value(bool value) : data_(Pack(PrimitiveType::Boolean, value)) {}
Value::Value(std::int32_t value) : data_(Pack(PrimitiveType::Int32, value)) {}
Value::Value(std::int64_t value) : data_(Pack(PrimitiveType::Int64, value)) {}
Value::Value(float value) : data_(Pack(PrimitiveType::Single, value)) {}
Value::Value(double value) : data_(Pack(PrimitiveType::Double, value)) {}
Value::Value(std::string text) : data_(std::make_shared<const std::string>(std::move(text))) {}
// Without this overload a literal would convert to `bool` rather than to `std::string`.
Value::Value(const char* text) : Value(std::string(text)) {}

Value::Value(Primitive value) {
    const PrimitiveInfo* info = FindPrimitive(value.type);
    // Size 0 marks a varying length, which is not checked. For the rest this is what lets `Unpack`
    // copy without a test.
    if (info == nullptr || (info->size != 0 && info->size != value.bytes.size())) {
        WrongKind("a well-formed primitive");
    }
    data_ = std::move(value);
}

Value Value::Record(TypeName type, std::vector<Member> members) {
    Value value;
    value.data_ = std::make_shared<const RecordData>(RecordData{std::move(type), std::move(members)});
    return value;
}

Value Value::Array(TypeName elementType, std::vector<Value> items) {
    Value value;
    value.data_ = std::make_shared<const ArrayData>(ArrayData{std::move(elementType), std::move(items)});
    return value;
}

Value Value::List(const TypeName& elementType, std::vector<Value> items) {
    // Taken before the spare slots are added, as it is the number of used ones.
    const auto count = static_cast<std::int32_t>(items.size());
    if (count > 0) {
        // The capacity starts at 4 and doubles: 3 items get 4 slots, 5 get 8. An empty list keeps
        // no slots at all.
        items.resize(std::max(kFirstListCapacity, std::bit_ceil(items.size())), EmptySlot(elementType, items));
    }
    // The list's type name carries its element's name and library in double brackets, so an
    // element of the system library needs that library spelled out.
    const std::string library = elementType.library.empty() ? std::string(kSystemLibrary) : elementType.library;
    return Record({std::string(kListPrefix) + "[[" + elementType.name + ", " + library + "]]", {}},
                  {{std::string(kListItems), Array(elementType, std::move(items))},
                   {std::string(kListSize), count},
                   {std::string(kListVersion), count}});
}

Value Value::Enum(TypeName type, std::int32_t number) {
    return Record(std::move(type), {{std::string(kEnumMember), number}});
}

bool Value::IsNull() const { return std::holds_alternative<std::monostate>(data_); }
bool Value::IsPrimitive() const { return std::holds_alternative<Primitive>(data_); }
bool Value::IsString() const { return std::holds_alternative<Text>(data_); }
bool Value::IsRecord() const { return std::holds_alternative<std::shared_ptr<const RecordData>>(data_); }
bool Value::IsArray() const { return std::holds_alternative<std::shared_ptr<const ArrayData>>(data_); }

// Judged by form alone: any record whose single member has this name and holds a primitive counts
// as an enumeration.
bool Value::IsEnum() const {
    return IsRecord() && Members().size() == 1 && Members().front().name == kEnumMember &&
           Members().front().value.IsPrimitive();
}

const Primitive& Value::AsPrimitive() const {
    if (!IsPrimitive()) {
        WrongKind("a primitive");
    }
    return std::get<Primitive>(data_);
}

bool Value::AsBool() const {
    if (AsPrimitive().type != PrimitiveType::Boolean) {
        WrongKind("a flag");
    }
    // Read as a byte, because a `bool` may not hold a stored byte other than 0 or 1. Any nonzero
    // byte is true.
    return Unpack<std::uint8_t>(AsPrimitive()) != 0;
}

std::int32_t Value::AsInt32() const {
    // Going through 64 bits accepts every width: an Int64 of 5 gives 5, while one of 2^31 throws.
    const std::int64_t number = AsInt64();
    if (!std::in_range<std::int32_t>(number)) {
        WrongKind("a 32-bit number");
    }
    return static_cast<std::int32_t>(number);
}

std::int64_t Value::AsInt64() const {
    const Primitive& primitive = IsEnum() ? Members().front().value.AsPrimitive() : AsPrimitive();
    switch (primitive.type) {
        case PrimitiveType::Byte: return Unpack<std::uint8_t>(primitive);
        case PrimitiveType::SByte: return Unpack<std::int8_t>(primitive);
        case PrimitiveType::Int16: return Unpack<std::int16_t>(primitive);
        case PrimitiveType::UInt16: return Unpack<std::uint16_t>(primitive);
        case PrimitiveType::Int32: return Unpack<std::int32_t>(primitive);
        case PrimitiveType::UInt32: return Unpack<std::uint32_t>(primitive);
        case PrimitiveType::Int64: return Unpack<std::int64_t>(primitive);
        case PrimitiveType::UInt64:
            // Read as signed, a number of 2^63 or more turns negative and is refused. `WrongKind`
            // does not return, so control never falls into the default case.
            if (const auto number = Unpack<std::int64_t>(primitive); number >= 0) {
                return number;
            }
            WrongKind("a signed 64-bit number");
        default: WrongKind("a whole number");
    }
}

float Value::AsFloat() const {
    if (AsPrimitive().type != PrimitiveType::Single) {
        WrongKind("a 32-bit float");
    }
    return Unpack<float>(AsPrimitive());
}

double Value::AsDouble() const {
    // A 32-bit float widens without loss. `AsFloat` does not take a double, which could lose
    // digits.
    return AsPrimitive().type == PrimitiveType::Double ? Unpack<double>(AsPrimitive()) : AsFloat();
}

const std::string& Value::AsString() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string kNoText;
    if (IsNull()) {
        return kNoText;
    }
    if (!IsString()) {
        WrongKind("a text");
    }
    return *std::get<Text>(data_);
}

const Value::RecordData& Value::AsRecord() const {
    if (!IsRecord()) {
        WrongKind("a record");
    }
    return *std::get<std::shared_ptr<const RecordData>>(data_);
}

const TypeName& Value::Type() const {
    return IsArray() ? std::get<std::shared_ptr<const ArrayData>>(data_)->elementType : AsRecord().type;
}

const std::vector<Member>& Value::Members() const { return AsRecord().members; }

// The first member of that name wins. The pointer leads into the shared record, so it holds only
// while some value still refers to that record.
const Value* Value::Find(std::string_view member) const {
    const auto found = std::ranges::find(Members(), member, &Member::name);
    return found == Members().end() ? nullptr : &found->value;
}

const Value& Value::operator[](std::string_view member) const {
    const Value* value = Find(member);
    if (value == nullptr) {
        throw FormatError("The stored " + Type().name + " has no member " + std::string(member));
    }
    return *value;
}

std::vector<Value> Value::Items() const {
    if (IsArray()) {
        return std::get<std::shared_ptr<const ArrayData>>(data_)->items;
    }
    if (!IsRecord() || !Type().name.starts_with(kListPrefix) || !(*this)[kListItems].IsArray()) {
        WrongKind("an array or a list");
    }
    std::vector<Value> items = (*this)[kListItems].Items();
    const std::int32_t size = (*this)[kListSize].AsInt32();
    // `std::cmp_greater` compares the signed size with the unsigned count by their true values. A
    // list of 3 items in 4 slots is cut to 3, and a size of 5 in 4 slots throws.
    if (size < 0 || std::cmp_greater(size, items.size())) {
        throw FormatError("A stored list claims " + std::to_string(size) + " items in " + std::to_string(items.size()) +
                          " slots");
    }
    items.resize(static_cast<std::size_t>(size));
    return items;
}

bool Value::operator==(const Value& other) const {
    // Equal kinds are needed for `std::get` below not to throw.
    if (data_.index() != other.data_.index()) {
        return false;
    }
    return std::visit(
        [&]<class T>(const T& mine) {
            // Shared data is compared by content, not by address. Primitives compare by type and
            // bytes: Int32 3 differs from Int64 3, 0.0 differs from -0.0, and a NaN equals one
            // with the same bytes.
            if constexpr (requires { *mine; }) {
                return *mine == *std::get<T>(other.data_);
            } else {
                return mine == std::get<T>(other.data_);
            }
        },
        data_);
}

}  // namespace Engine::Nrbf
