/*
 * Turns the bytes of an object stream into a tree of values in two passes. `Reader::Read` first
 * takes the records in order through the `Cursor` and files libraries, class layouts and objects
 * by id. Because a reference may name an object that comes later, a slot that points to an object
 * holds just its id until the message ends. `Build` then starts at the root id and follows the
 * ids, so an object that the root does not reach is read but not returned. Each pass has its own
 * `Budget`.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

#include "engine/base/nrbf/nrbf.h"
#include "engine/base/nrbf/records.h"

namespace Engine::Nrbf {
namespace {

// Five groups of seven bits make 35 bits, enough for any 32-bit length.
constexpr unsigned kMaxLengthBytes = 5;
constexpr int kMaxCharBytes = 4;
constexpr std::size_t kMaxRank = 32;

/// A place in the stream. Every read is checked against the end.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // While `Build` runs the cursor no longer moves, so every failure there names the end of the
    // message.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw FormatError("Damaged object stream at byte " + std::to_string(offset_) + ": " + problem);
    }

    std::size_t Remaining() const { return bytes_.size() - offset_; }

    // Returns a view into the caller's bytes. The count is compared with what is left, not added
    // to the offset, so a huge count cannot overflow.
    std::string_view Take(std::size_t count) {
        if (count > Remaining()) {
            Fail("it ends too soon");
        }
        offset_ += count;
        return bytes_.substr(offset_ - count, count);
    }

    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1).front()); }

    std::int32_t Int32() {
        std::int32_t value = 0;
        std::memcpy(&value, Take(sizeof value).data(), sizeof value);
        return value;
    }

    std::size_t Count() {
        const std::int32_t count = Int32();
        if (count < 0) {
            Fail("a count is negative");
        }
        return static_cast<std::size_t>(count);
    }

    std::string Text() {
        std::uint64_t length = 0;
        for (unsigned index = 0; index < kMaxLengthBytes; ++index) {
            const std::uint8_t byte = Byte();
            // The lowest seven bits come first: 0x96 0x01 gives 0x16 + (1 << 7) = 22 + 128 = 150.
            // The sum is 64 bits wide because a fifth byte is shifted by 28 and may reach bit 34.
            length |= static_cast<std::uint64_t>(byte & ~kMoreLength) << (index * kLengthBits);
            if ((byte & kMoreLength) == 0) {
                return std::string(Take(length));
            }
        }
        Fail("the length of a text does not end");
    }

    PrimitiveType PrimitiveKind() {
        const auto type = static_cast<PrimitiveType>(Byte());
        if (FindPrimitive(type) == nullptr) {
            Fail("unknown kind of primitive");
        }
        return type;
    }

    // `type` must be one that `FindPrimitive` knows, as its size is used without a test for null.
    // `PrimitiveKind` ensures that for kinds taken from the stream.
    Primitive PrimitiveValue(PrimitiveType type) {
        if (type == PrimitiveType::Decimal) {
            return {type, Text()};
        }
        if (type != PrimitiveType::Char) {
            return {type, std::string(Take(FindPrimitive(type)->size))};
        }
        const std::uint8_t lead = Byte();
        // The number of leading one bits is the length in bytes, except that ASCII has none: 0x41
        // gives 0 and takes no more bytes, 0xC3 gives 2 and takes one more. A single leading one
        // marks a continuation byte, which cannot start a character.
        const int length = std::countl_one(lead);
        if (length == 1 || length > kMaxCharBytes) {
            Fail("a character is not UTF-8");
        }
        return {type, static_cast<char>(lead) + std::string(Take(static_cast<std::size_t>(std::max(length - 1, 0))))};
    }

private:
    std::string_view bytes_;
    std::size_t offset_ = 0;
};

/// A member or element as first read: its value, or the id of an object that may still be to come.
struct Slot {
    Value value;
    std::optional<std::int32_t> reference;
};

/// The declared type of a member or element. Only a primitive is stored without a record of its own.
struct DeclaredType {
    TypeName name;
    std::optional<PrimitiveType> primitive;
};

// What the objects of one class share. Both vectors have one entry per member, in stream order. An
// empty entry in `primitives` means that the member's value comes as a record of its own.
struct ClassLayout {
    TypeName type;
    std::vector<std::string> memberNames;
    std::vector<std::optional<PrimitiveType>> primitives;
};

/// A record (it has a layout), an array or a text (it has a value) whose references are not yet followed.
struct StoredObject {
    // Null for an array and for a text alike, so `Build` must test for a text first.
    std::shared_ptr<const ClassLayout> layout;
    TypeName elementType;
    std::vector<Slot> slots;
    Value text;
};

/// What is left of the reader's limits.
class Budget {
public:
    Budget(const Cursor& cursor, const ReadOptions& options)
        : cursor_(cursor), values_(options.maxValues), textBytes_(options.maxTextBytes), maxDepth_(options.maxDepth) {}

    void SpendValues(std::size_t count) { Spend(values_, count, "it holds too many values"); }
    void SpendText(std::size_t bytes) { Spend(textBytes_, bytes, "it holds too much text"); }
    void SpendName(const TypeName& type) { SpendText(type.name.size() + type.library.size()); }

    // With a limit of 64, depth 64 passes and 65 fails. A cycle needs no detection of its own, as
    // each turn around it adds to the depth.
    void CheckDepth(int depth) const {
        if (depth > maxDepth_) {
            cursor_.Fail("its objects nest too deeply or form a cycle");
        }
    }

private:
    void Spend(std::size_t& left, std::size_t amount, const char* problem) const {
        if (amount > left) {
            cursor_.Fail(problem);
        }
        left -= amount;
    }

    const Cursor& cursor_;
    std::size_t values_;
    std::size_t textBytes_;
    int maxDepth_;
};

/// Collects the objects of a stream by id, then follows the references from the root.
class Reader {
public:
    // `budget_` keeps a reference to `in_`, so `in_` must stay declared before it. The options are
    // not copied and must outlive the reader.
    Reader(std::string_view bytes, const ReadOptions& options) : in_(bytes), options_(options), budget_(in_, options) {}

    Value Read() {
        const std::int32_t rootId = ReadHeader();
        for (RecordType type = NextRecord(); type != RecordType::MessageEnd; type = NextRecord()) {
            ReadObject(type, 0);
        }
        // The first budget counted what is stored, this one counts what is built. For a library
        // class with one Int32 member, described in full, reading spends 4 values (library,
        // object, member name, member) and building spends 2.
        Budget treeBudget(in_, options_);
        return Build({{}, rootId}, treeBudget, 0);
    }

private:
    std::int32_t ReadHeader() {
        if (static_cast<RecordType>(in_.Byte()) != RecordType::StreamHeader) {
            in_.Fail("it has no header");
        }
        const std::int32_t rootId = in_.Int32();
        in_.Int32();  // The id of a remote call's headers.
        const std::int32_t major = in_.Int32();
        const std::int32_t minor = in_.Int32();
        if (major != kMajorVersion || minor != kMinorVersion) {
            in_.Fail("its version is unknown");
        }
        return rootId;
    }

    /// The type of the next record, after any library records that precede it.
    RecordType NextRecord() {
        auto type = static_cast<RecordType>(in_.Byte());
        for (; type == RecordType::Library; type = static_cast<RecordType>(in_.Byte())) {
            budget_.SpendValues(1);
            const std::int32_t id = in_.Int32();
            libraries_[id] = in_.Text();
        }
        return type;
    }

    const std::string& ReadLibraryId() {
        const auto found = libraries_.find(in_.Int32());
        if (found == libraries_.end()) {
            in_.Fail("a library is used before it is named");
        }
        // Charged at every use, since the caller copies the name: a long name stored once could
        // otherwise multiply through many short records.
        budget_.SpendText(found->second.size());
        return found->second;
    }

    std::int32_t ReadObject(RecordType type, int depth) {
        budget_.CheckDepth(depth);
        budget_.SpendValues(1);
        const std::int32_t id = in_.Int32();
        // The body is read before the entry is made, so nested objects are filed ahead of the
        // object around them.
        if (!objects_.emplace(id, ReadObjectBody(type, id, depth)).second) {
            in_.Fail("two objects have the id " + std::to_string(id));
        }
        return id;
    }

    StoredObject ReadObjectBody(RecordType type, std::int32_t id, int depth) {
        switch (type) {
            case RecordType::ObjectString: return {nullptr, {}, {}, in_.Text()};
            // The layout is filed under this object's id too, so later records may name either
            // object. The right side of the assignment runs first, so an id not yet described
            // cannot find itself. Filing precedes the members because a nested object may already
            // use the layout of the one around it.
            case RecordType::ClassWithId: return ReadMembers(layouts_[id] = ReadLayoutId(), depth);
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes: return ReadMembers(layouts_[id] = ReadLayout(type), depth);
            case RecordType::ArraySingleObject: return ReadElements({ObjectType(), {}}, in_.Count(), depth);
            case RecordType::ArraySingleString: return ReadElements({StringType(), {}}, in_.Count(), depth);
            case RecordType::ArraySinglePrimitive: {
                // The length precedes the element type in the stream. It gets a variable because
                // the order in which a call's arguments are evaluated is not fixed.
                const std::size_t length = in_.Count();
                return ReadElements(ReadDeclaredType(BinaryType::Primitive), length, depth);
            }
            case RecordType::BinaryArray: {
                const std::size_t length = ReadArrayLength();
                return ReadElements(ReadDeclaredType(static_cast<BinaryType>(in_.Byte())), length, depth);
            }
            default: in_.Fail("record type " + std::to_string(static_cast<int>(type)) + " is not expected here");
        }
    }

    std::shared_ptr<const ClassLayout> ReadLayoutId() {
        const auto found = layouts_.find(in_.Int32());
        if (found == layouts_.end()) {
            in_.Fail("a class is used before it is described");
        }
        return found->second;
    }

    std::shared_ptr<const ClassLayout> ReadLayout(RecordType type) {
        const bool hasTypes =
            type == RecordType::ClassWithMembersAndTypes || type == RecordType::SystemClassWithMembersAndTypes;
        const bool hasLibrary = type == RecordType::ClassWithMembersAndTypes || type == RecordType::ClassWithMembers;

        auto layout = std::make_shared<ClassLayout>();
        layout->type.name = in_.Text();
        const std::size_t count = in_.Count();
        budget_.SpendValues(count);
        for (std::size_t index = 0; index < count; ++index) {
            layout->memberNames.push_back(in_.Text());
        }
        if (hasTypes) {
            // The kind bytes stand together, followed by the details that some of them need, in
            // the same order. `Take` passes all the kinds first, so `ReadDeclaredType` finds the
            // details next.
            for (const char kind : in_.Take(count)) {
                layout->primitives.push_back(ReadDeclaredType(static_cast<BinaryType>(kind)).primitive);
            }
        }
        if (hasLibrary) {
            layout->type.library = ReadLibraryId();
        }
        if (!hasTypes) {
            for (const std::string& member : layout->memberNames) {
                layout->primitives.push_back(KnownPrimitive(layout->type, member));
            }
        }
        return layout;
    }

    // The caller's answer wins. Failing that, a generic list's members other than its array, and
    // an enumeration's number, count as Int32. An empty result means that a record follows, so a
    // primitive missed here makes the next bytes be misread.
    std::optional<PrimitiveType> KnownPrimitive(const TypeName& type, const std::string& member) const {
        if (const auto known = options_.primitiveMember ? options_.primitiveMember(type, member) : std::nullopt) {
            return known;
        }
        const bool isListCounter = type.name.starts_with(kListPrefix) && member != kListItems;
        return isListCounter || member == kEnumMember ? std::optional(PrimitiveType::Int32) : std::nullopt;
    }

    DeclaredType ReadDeclaredType(BinaryType kind) {
        switch (kind) {
            case BinaryType::Primitive: {
                const PrimitiveType primitive = in_.PrimitiveKind();
                return {TypeOf(primitive), primitive};
            }
            case BinaryType::String: return {StringType(), {}};
            case BinaryType::Object: return {ObjectType(), {}};
            case BinaryType::SystemClass: return {{in_.Text(), {}}, {}};
            // Braces evaluate from left to right, so the name is read before the library id, as
            // they lie in the stream.
            case BinaryType::Class: return {{in_.Text(), ReadLibraryId()}, {}};
            case BinaryType::ObjectArray: return {ArrayOf(ObjectType()), {}};
            case BinaryType::StringArray: return {ArrayOf(StringType()), {}};
            case BinaryType::PrimitiveArray: return {ArrayOf(TypeOf(in_.PrimitiveKind())), {}};
        }
        in_.Fail("unknown kind of member");
    }

    /// An array of several dimensions is read as one row after another, and lower bounds are dropped.
    std::size_t ReadArrayLength() {
        const auto shape = static_cast<ArrayShape>(in_.Byte());
        const std::size_t rank = in_.Count();
        if (shape > ArrayShape::RectangularOffset || rank == 0 || rank > kMaxRank) {
            in_.Fail("an array has an impossible shape");
        }
        std::uint64_t length = 1;
        for (std::size_t dimension = 0; dimension < rank; ++dimension) {
            // Both factors are below 2^31, so the product fits in 64 bits before it is checked.
            // Sizes of 3 and 4 give 12 elements.
            length *= in_.Count();
            if (!std::in_range<std::int32_t>(length)) {
                in_.Fail("an array is too long");
            }
        }
        // The shapes with lower bounds are numbered last. Their bounds, one per dimension, lie
        // before the element type and must be passed over.
        if (shape >= ArrayShape::SingleOffset) {
            in_.Take(rank * sizeof(std::int32_t));
        }
        return length;
    }

    StoredObject ReadMembers(std::shared_ptr<const ClassLayout> layout, int depth) {
        const std::size_t count = layout->primitives.size();
        // Paid before any slot is filled: a null run of a few bytes can fill a great many, so the
        // stream's length does not bound them.
        budget_.SpendValues(count);
        std::vector<Slot> slots;
        while (slots.size() < count) {
            ReadSlots(layout->primitives[slots.size()], slots, count, depth);
        }
        return {std::move(layout), {}, std::move(slots), {}};
    }

    StoredObject ReadElements(const DeclaredType& type, std::size_t count, int depth) {
        budget_.SpendValues(count);
        std::vector<Slot> slots;
        while (slots.size() < count) {
            ReadSlots(type.primitive, slots, count, depth);
        }
        return {nullptr, type.name, std::move(slots), {}};
    }

    /// Appends one slot, or several for a run of nulls.
    void ReadSlots(std::optional<PrimitiveType> primitive, std::vector<Slot>& slots, std::size_t total, int depth) {
        // A declared primitive has no record type in front of it, so `NextRecord` must not be
        // called.
        if (primitive) {
            slots.push_back({in_.PrimitiveValue(*primitive), {}});
            return;
        }
        switch (const RecordType type = NextRecord()) {
            case RecordType::MemberPrimitiveTyped:
                slots.push_back({in_.PrimitiveValue(in_.PrimitiveKind()), {}});
                break;
            case RecordType::MemberReference: slots.push_back({{}, in_.Int32()}); break;
            case RecordType::ObjectNull: slots.emplace_back(); break;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                const std::size_t run = type == RecordType::ObjectNullMultiple ? in_.Count() : in_.Byte();
                // Callers ask only while a slot is missing, so the subtraction cannot wrap. With 2
                // of 5 slots filled, a run of 3 fits and one of 4 fails.
                if (run > total - slots.size()) {
                    in_.Fail("a run of nulls is longer than its object");
                }
                slots.resize(slots.size() + run);
                break;
            }
            // An object written in place is filed like any other and the slot keeps its id, so
            // `Build` treats both cases alike. The depth grows here because this is where reading
            // recurses.
            default: slots.push_back({{}, ReadObject(type, depth + 1)});
        }
    }

    /// A shared object is built once for each reference to it, so that the limits also bound any walk of the tree.
    Value Build(const Slot& slot, Budget& budget, int depth) const {
        budget.SpendValues(1);
        // Values held in the slot itself are primitives or null, as a text is an object with an
        // id. An Int32 spends 4 bytes of the text limit.
        if (!slot.reference) {
            budget.SpendText(slot.value.IsPrimitive() ? slot.value.AsPrimitive().bytes.size() : 0);
            return slot.value;
        }
        budget.CheckDepth(depth);
        const auto found = objects_.find(*slot.reference);
        if (found == objects_.end()) {
            in_.Fail("object " + std::to_string(*slot.reference) + " is missing");
        }
        const StoredObject& object = found->second;
        if (object.text.IsString()) {
            budget.SpendText(object.text.AsString().size());
            return object.text;
        }
        if (!object.layout) {
            budget.SpendName(object.elementType);
            std::vector<Value> items;
            items.reserve(object.slots.size());
            for (const Slot& item : object.slots) {
                items.push_back(Build(item, budget, depth + 1));
            }
            return Value::Array(object.elementType, std::move(items));
        }
        budget.SpendName(object.layout->type);
        std::vector<Member> members;
        for (std::size_t index = 0; index < object.slots.size(); ++index) {
            const std::string& name = object.layout->memberNames[index];
            budget.SpendText(name.size());
            members.push_back({name, Build(object.slots[index], budget, depth + 1)});
        }
        return Value::Record(object.layout->type, std::move(members));
    }

    Cursor in_;
    const ReadOptions& options_;
    Budget budget_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    std::unordered_map<std::int32_t, StoredObject> objects_;
};

}  // namespace

// The tree owns copies of what it needs, so the caller may drop the bytes afterwards.
Value Read(std::string_view bytes, const ReadOptions& options) { return Reader(bytes, options).Read(); }

}  // namespace Engine::Nrbf
