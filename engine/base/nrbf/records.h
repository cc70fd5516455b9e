#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/nrbf/nrbf.h"

/// The numbers of the standard that the reader and the writer share.
namespace Engine::Nrbf {

enum class RecordType : std::uint8_t {
    StreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    ObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    Library = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

/// The declared type of a member or of an array's elements.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

/// A text's length is written seven bits to a byte, the high bit saying that more follow.
constexpr unsigned kLengthBits = 7;
constexpr unsigned kMoreLength = 0x80;

constexpr std::string_view kEnumMember = "value__";
constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
constexpr std::string_view kListItems = "_items";
constexpr std::string_view kListSize = "_size";
constexpr std::string_view kListVersion = "_version";

/// What the standard says of one kind of primitive.
struct PrimitiveInfo {
    PrimitiveType type;
    std::string_view typeName;
    std::size_t size;  ///< 0 where the length varies.
};

/// Null for a number that names no primitive.
const PrimitiveInfo* FindPrimitive(PrimitiveType type);
std::optional<PrimitiveType> PrimitiveNamed(const TypeName& type);

/// The array type over an element type.
TypeName ArrayOf(TypeName element);

}  // namespace Engine::Nrbf
