#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/base/error.h"
#include "engine/base/math/vector.h"
#include "engine/base/tracked.h"

namespace Engine {

/// A misuse of an entity, group, index or context. Its text is the message, a line break and a hint.
struct EntityError : InvalidOperationError {
    EntityError(const std::string& message, const std::string& hint) : InvalidOperationError(message + "\n" + hint) {}
};

enum class IndexKind { None, Primary, Multi };

/// One row of a context's table.
struct ComponentInfo {
    const char* name;
    /// The record's full name, for messages.
    const char* typeName;
    /// A flag has no record: an entity only has it or not.
    bool isFlag;
    /// The entity index that is keyed by a member of the record.
    IndexKind index = IndexKind::None;
};

/// The names or the type names of a whole table.
template <std::size_t N>
constexpr std::array<const char*, N> ColumnOf(const std::array<ComponentInfo, N>& table,
                                              const char* ComponentInfo::* column) {
    std::array<const char*, N> texts{};
    for (std::size_t index = 0; index < N; ++index) texts[index] = table[index].*column;
    return texts;
}

/// What a context is made from. The table must outlive it.
struct ContextInfo {
    const char* name;
    std::span<const ComponentInfo> components;
};

/// The key of an entity index: a whole number or enum, a text, an exact vector, or an object by its identity.
class IndexKey {
public:
    IndexKey() = default;
    template <class T>
        requires std::is_integral_v<T> || std::is_enum_v<T>
    IndexKey(T number) : value_(static_cast<std::int64_t>(number)) {}
    IndexKey(const std::string& text) : value_(text) {}
    IndexKey(Vector3 vector);
    IndexKey(const Handle& object);

    /// True for an empty handle. Nothing is filed under it.
    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    std::size_t Hash() const;
    std::string ToString() const;
    bool operator==(const IndexKey&) const = default;

private:
    struct Identity {
        Handle handle;
        bool operator==(const Identity& other) const { return handle.SameAs(other.handle); }
    };
    using VectorBits = std::array<std::uint32_t, 3>;

    std::variant<std::monostate, std::int64_t, std::string, VectorBits, Identity> value_;
};

namespace Detail {

/// How a context handles records whose type it does not know. The first typed add hands it over.
struct RecordOps {
    std::shared_ptr<void> (*make)();
    void (*move)(void* to, void* from);
    /// Null if the record cannot be copied.
    void (*copy)(void* to, const void* from);
    void (*clear)(void* record);
    IndexKey (*key)(const void* record);
};

template <class Record>
constexpr auto CopierOf() -> void (*)(void*, const void*) {
    if constexpr (std::is_copy_assignable_v<Record>) {
        return [](void* to, const void* from) { *static_cast<Record*>(to) = *static_cast<const Record*>(from); };
    } else {
        return nullptr;
    }
}

/// `KeyMember` points at the member that keys the record's index, if it has one.
template <class Record, auto KeyMember = nullptr>
inline constexpr RecordOps kRecordOps{
    .make = []() -> std::shared_ptr<void> { return std::make_shared<Record>(); },
    .move = [](void* to, void* from) { *static_cast<Record*>(to) = std::move(*static_cast<Record*>(from)); },
    .copy = CopierOf<Record>(),
    .clear = [](void* record) { *static_cast<Record*>(record) = Record(); },
    .key =
        [](const void* record) {
            if constexpr (std::is_null_pointer_v<decltype(KeyMember)>) {
                return IndexKey();
            } else {
                return IndexKey(static_cast<const Record*>(record)->*KeyMember);
            }
        },
};

}  // namespace Detail
}  // namespace Engine
