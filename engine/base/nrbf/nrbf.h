#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/error.h"

/// The binary object format of the published standard MS-NRBF, in which progress is saved. A stream is read into a
/// tree of plain values; no stored type name ever causes anything to be built.
///
///     const Nrbf::TypeName type{"Game.Stars", Nrbf::LibraryName("Game")};
///     std::string bytes = Nrbf::Write(Nrbf::Value::Record(type, {{"Count", 3}}));
///     int count = Nrbf::Read(bytes)["Count"].AsInt32();
namespace Engine::Nrbf {

/// The kinds of primitive value, numbered as in the standard.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// A primitive as it lies in the stream: little-endian bytes, or UTF-8 for a character and a decimal.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::string bytes;

    bool operator==(const Primitive&) const = default;
};

/// The full name of a stored class ("A.B.Outer+Inner" for a nested one) and of the library that declares it.
struct TypeName {
    std::string name;
    std::string library;  ///< Empty for a class of the system library.

    bool operator==(const TypeName&) const = default;
};

/// The full name of a code module: version 0.0.0.0, neutral culture, no public key token.
std::string LibraryName(std::string_view module);

/// Element types for arrays and lists that do not hold records.
TypeName StringType();
TypeName ObjectType();
TypeName TypeOf(PrimitiveType primitive);

struct Member;

/// One node of the tree: null, a primitive, a text, a record or an array. Immutable and cheap to copy. Every accessor
/// throws `FormatError` when the value is of another kind.
class Value {
public:
    Value() = default;
    Value(bool value);
    Value(std::int32_t value);
    Value(std::int64_t value);
    Value(float value);
    Value(double value);
    Value(Primitive value);
    Value(std::string text);
    Value(const char* text);

    static Value Record(TypeName type, std::vector<Member> members);
    static Value Array(TypeName elementType, std::vector<Value> items);
    /// The system library's generic list, with the spare slots that it has after adding the items one by one.
    static Value List(const TypeName& elementType, std::vector<Value> items);
    static Value Enum(TypeName type, std::int32_t number);

    bool IsNull() const;
    bool IsPrimitive() const;
    bool IsString() const;
    bool IsRecord() const;
    bool IsArray() const;
    bool IsEnum() const;

    bool AsBool() const;
    /// Any whole number or enumeration value that fits.
    std::int32_t AsInt32() const;
    std::int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    /// Null reads as the empty text.
    const std::string& AsString() const;
    const Primitive& AsPrimitive() const;

    /// A record's type, or an array's element type.
    const TypeName& Type() const;
    const std::vector<Member>& Members() const;
    /// Null when the record has no such member.
    const Value* Find(std::string_view member) const;
    const Value& operator[](std::string_view member) const;
    /// The elements of an array, or the used slots of a generic list.
    std::vector<Value> Items() const;

    bool operator==(const Value& other) const;

private:
    struct RecordData;
    struct ArrayData;
    using Text = std::shared_ptr<const std::string>;

    const RecordData& AsRecord() const;

    std::variant<std::monostate, Primitive, Text, std::shared_ptr<const RecordData>, std::shared_ptr<const ArrayData>>
        data_;
};

/// A named field of a record.
struct Member {
    std::string name;
    Value value;

    bool operator==(const Member&) const = default;
};

/// What a reader accepts. The limits hold whatever lengths the stream claims.
struct ReadOptions {
    /// Values in the whole tree, counting an object once for every reference to it.
    std::size_t maxValues = 250'000;
    /// Bytes of text and names in the whole tree, counted in the same way.
    std::size_t maxTextBytes = std::size_t{32} << 20U;
    int maxDepth = 64;
    /// A writer may leave out the types of members. This then says which of them are primitives; those of lists and
    /// enumerations are known without it.
    std::function<std::optional<PrimitiveType>(const TypeName& type, const std::string& member)> primitiveMember;
};

/// Reads the root object of a stream. Throws `FormatError`, naming the offset, for a damaged stream, one past the
/// limits and one whose objects form a cycle.
Value Read(std::string_view bytes, const ReadOptions& options = {});

/// Writes a stream whose root is a record, an array or a text.
std::string Write(const Value& root);

}  // namespace Engine::Nrbf
