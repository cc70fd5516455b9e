/*
 * Turns a value tree into a .NET binary (NRBF) stream, built up in one string. Write puts the root
 * in a queue and drains it; writing one object may queue others, under ids already given out in
 * references. Libraries are named, and classes described, in full on first use and by id from then
 * on. A library record cannot stand inside a class or array header, so types are classified into
 * side buffers before the header begins. Objects and libraries draw their ids from one counter.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "engine/base/nrbf/nrbf.h"
#include "engine/base/nrbf/records.h"

namespace Engine::Nrbf {
namespace {

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kNoHeaders = -1;

// Appends the bytes in the host's order. The format is little-endian, so this counts on a
// little-endian host.
void PutInt32(std::string& out, std::int32_t value) {
    const auto bytes = std::bit_cast<std::array<char, sizeof value>>(value);
    out.append(bytes.begin(), bytes.end());
}

void PutCount(std::string& out, std::size_t count) { PutInt32(out, static_cast<std::int32_t>(count)); }

template <class Enum>
void PutCode(std::string& out, Enum code) {
    out.push_back(static_cast<char>(code));
}

// Writes the length in groups of bits, lowest first, with the kMoreLength bit set on all but the
// last byte. With seven bits to a group, 300 goes out as 172 and 2: 300 % 128 is 44, plus 128,
// then 300 >> 7. An empty text is a single zero byte.
void PutText(std::string& out, std::string_view text) {
    std::size_t length = text.size();
    for (; length >= kMoreLength; length >>= kLengthBits) {
        PutCode(out, (length % kMoreLength) | kMoreLength);
    }
    PutCode(out, length);
    out += text;
}

void PutPrimitive(std::string& out, const Primitive& primitive) {
    if (primitive.type == PrimitiveType::Decimal) {
        PutText(out, primitive.bytes);
    } else {
        out += primitive.bytes;
    }
}

/// The type under which a value is declared as a member.
TypeName DeclaredType(const Value& value) {
    if (value.IsNull()) {
        return ObjectType();
    }
    if (value.IsString()) {
        return StringType();
    }
    if (value.IsPrimitive()) {
        return TypeOf(value.AsPrimitive().type);
    }
    return value.IsArray() ? ArrayOf(value.Type()) : value.Type();
}

/// Writes the objects breadth first: a member that is a record or an array becomes a reference to one written later.
class Writer {
public:
    std::string Write(const Value& root) {
        PutCode(out_, RecordType::StreamHeader);
        for (const std::int32_t field : {kRootId, kNoHeaders, kMajorVersion, kMinorVersion}) {
            PutInt32(out_, field);
        }
        // A deque, because WriteObject appends to it while `id` and `value` still refer to its
        // front. Appending to a deque leaves references valid, where a growing vector would not.
        // The front is popped only once it is written.
        for (pending_.emplace_back(kRootId, root); !pending_.empty(); pending_.pop_front()) {
            const auto& [id, value] = pending_.front();
            WriteObject(id, value);
        }
        PutCode(out_, RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    void WriteObject(std::int32_t id, const Value& value) {
        if (value.IsString()) {
            Begin(RecordType::ObjectString, id);
            PutText(out_, value.AsString());
        } else if (value.IsArray()) {
            WriteArray(id, value);
        } else {
            WriteRecord(id, value);
        }
    }

    void Begin(RecordType type, std::int32_t id) {
        PutCode(out_, type);
        PutInt32(out_, id);
    }

    /// Names a library in the stream on its first use, so this must run before the record that uses it begins.
    std::int32_t LibraryId(const std::string& library) {
        const auto [entry, isNew] = libraries_.try_emplace(library, 0);
        if (isNew) {
            entry->second = ++lastId_;
            Begin(RecordType::Library, entry->second);
            PutText(out_, library);
        }
        return entry->second;
    }

    /// The kind of a declared type. What the standard wants beside the kind is appended to `details`.
    BinaryType Classify(const TypeName& type, std::string& details) {
        // A type from a library is named together with the library's id. LibraryId may write a
        // record to `out_` at this point, so the name and id are collected in `details` instead of
        // going straight to the stream.
        if (!type.library.empty()) {
            PutText(details, type.name);
            PutInt32(details, LibraryId(type.library));
            return BinaryType::Class;
        }
        const bool isArray = type.name.ends_with("[]");
        // Drops one pair of brackets only: "X[]" is looked up as "X", but "X[][]" as "X[]", so an
        // array of arrays ends up as a system class under its full name.
        const TypeName element{type.name.substr(0, type.name.size() - (isArray ? 2 : 0)), {}};
        if (const auto primitive = PrimitiveNamed(element)) {
            PutCode(details, *primitive);
            return isArray ? BinaryType::PrimitiveArray : BinaryType::Primitive;
        }
        if (element == StringType()) {
            return isArray ? BinaryType::StringArray : BinaryType::String;
        }
        if (element == ObjectType()) {
            return isArray ? BinaryType::ObjectArray : BinaryType::Object;
        }
        PutText(details, type.name);
        return BinaryType::SystemClass;
    }

    // Builds the class part of a record. The format wants the kinds of all members before the
    // first detail, hence the separate buffers. An int and a string member give two names, two
    // kinds and then one detail, the int's type code, as a string adds none.
    std::string DescribeClass(const Value& record) {
        std::string description;
        std::string kinds;
        std::string details;
        PutText(description, record.Type().name);
        PutCount(description, record.Members().size());
        for (const Member& member : record.Members()) {
            PutText(description, member.name);
            PutCode(kinds, Classify(DeclaredType(member.value), details));
        }
        description += kinds + details;
        if (!record.Type().library.empty()) {
            PutInt32(description, LibraryId(record.Type().library));
        }
        return description;
    }

    // Classes are told apart by description, not by name, since the kinds come from the values at
    // hand. A record with a null member declares an object there, and another of the same class
    // with a string there declares a string, so both are described in full.
    void WriteRecord(std::int32_t id, const Value& record) {
        const auto [described, isNew] = classes_.try_emplace(DescribeClass(record), id);
        if (isNew) {
            const bool isSystem = record.Type().library.empty();
            Begin(isSystem ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes, id);
            out_ += described->first;
        } else {
            Begin(RecordType::ClassWithId, id);
            PutInt32(out_, described->second);
        }
        for (const Member& member : record.Members()) {
            if (member.value.IsPrimitive()) {
                PutPrimitive(out_, member.value.AsPrimitive());
            } else {
                WriteSlot(member.value);
            }
        }
    }

    void WriteArray(std::int32_t id, const Value& array) {
        const std::vector<Value> items = array.Items();
        std::string details;
        const BinaryType kind = Classify(array.Type(), details);
        if (kind == BinaryType::Primitive) {
            Begin(RecordType::ArraySinglePrimitive, id);
            PutCount(out_, items.size());
            out_ += details;
            for (const Value& item : items) {
                // The items carry no type codes here, so one of another type would garble all that
                // follow it. A null counts as an object and is refused too.
                if (DeclaredType(item) != array.Type()) {
                    throw FormatError("An array of " + array.Type().name + " holds a " + DeclaredType(item).name);
                }
                PutPrimitive(out_, item.AsPrimitive());
            }
            return;
        }
        if (kind == BinaryType::String || kind == BinaryType::Object) {
            Begin(kind == BinaryType::String ? RecordType::ArraySingleString : RecordType::ArraySingleObject, id);
            PutCount(out_, items.size());
        } else {
            Begin(RecordType::BinaryArray, id);
            PutCode(out_, array.Type().name.ends_with("[]") ? ArrayShape::Jagged : ArrayShape::Single);
            PutInt32(out_, 1);  // Dimensions.
            PutCount(out_, items.size());
            PutCode(out_, kind);
            out_ += details;
        }
        WriteElements(items);
    }

    void WriteElements(const std::vector<Value>& items) {
        for (auto item = items.begin(); item != items.end();) {
            // The length of the run of nulls from here on, 0 if this item is not null. A single
            // null is shortest as a plain record. Three become a code and the byte 3; 300, too
            // many for a byte, become a code and a four-byte count.
            const auto nulls = std::find_if_not(item, items.end(), std::mem_fn(&Value::IsNull)) - item;
            if (nulls < 2) {
                WriteSlot(*item++);
                continue;
            }
            if (std::in_range<std::uint8_t>(nulls)) {
                PutCode(out_, RecordType::ObjectNullMultiple256);
                PutCode(out_, nulls);
            } else {
                PutCode(out_, RecordType::ObjectNullMultiple);
                PutCount(out_, static_cast<std::size_t>(nulls));
            }
            item += nulls;
        }
    }

    void WriteSlot(const Value& value) {
        if (value.IsNull()) {
            PutCode(out_, RecordType::ObjectNull);
        } else if (value.IsPrimitive()) {
            // Primitives come here from arrays that are not declared as primitive, so the value
            // has to bring its own type code.
            PutCode(out_, RecordType::MemberPrimitiveTyped);
            PutCode(out_, value.AsPrimitive().type);
            PutPrimitive(out_, value.AsPrimitive());
        } else if (value.IsString()) {
            WriteObject(++lastId_, value);
        } else if (value.IsEnum()) {
            WriteObject(-++lastId_, value);  // A value type lies in place, under an id that nothing refers to.
        } else {
            // Gives out the id that the queued object will be written under. A value that occurs
            // twice gets two ids and is written twice.
            Begin(RecordType::MemberReference, ++lastId_);
            pending_.emplace_back(lastId_, value);
        }
    }

    std::string out_;
    std::int32_t lastId_ = kRootId;
    std::deque<std::pair<std::int32_t, Value>> pending_;
    std::map<std::string, std::int32_t> libraries_;
    std::map<std::string, std::int32_t> classes_;  ///< From a class's description to the first object written with it.
};

}  // namespace

std::string Write(const Value& root) { return Writer().Write(root); }

}  // namespace Engine::Nrbf
