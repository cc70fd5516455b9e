#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

/// A JSON value that keeps the order of members and is cheap to include. Asking for the wrong kind throws
/// `FormatError`.
class Json {
public:
    using Array = std::vector<Json>;
    using Member = std::pair<std::string, Json>;
    using Object = std::vector<Member>;

    Json();
    Json(std::nullptr_t);
    Json(bool value);
    template <std::integral T>
    Json(T value) : Json(Integer{static_cast<std::int64_t>(value)}) {}
    /// Kept as the shortest decimal that reads back as the same float.
    Json(float value);
    Json(double value);
    Json(std::string value);
    Json(std::string_view value);
    Json(const char* value);
    Json(Array value);
    Json(Object value);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    /// Throws `FormatError` with the line and column. `source` names the text in that message.
    static Json Parse(std::string_view text, std::string_view source = {});
    /// As `Parse`, for a large text that is an object: the members of its largest object, such as a controller's
    /// clips, are read in pieces on the worker threads as well as on this one.
    static Json ParseInPieces(std::string_view text, std::string_view source = {});
    /// Compact for an indent of 0, else one member a line.
    std::string ToString(int indent = 0) const;

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsArray() const { return std::holds_alternative<Array>(value_); }
    bool IsObject() const { return std::holds_alternative<Object>(value_); }
    /// "a number", "a list" and so on, for messages.
    const char* KindName() const;

    bool AsBool() const;
    std::int64_t AsInt64() const;
    int AsInt() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    const std::string& AsString() const;
    const Array& Items() const;
    Array& Items();
    const Object& Members() const;
    Object& Members();

    /// Items or members; 0 for anything else.
    std::size_t Size() const;
    /// The member, or null if it is absent or this is no object.
    const Json* Find(std::string_view key) const;
    /// The member or item, or a JSON null if it is absent.
    const Json& operator[](std::string_view key) const;
    const Json& operator[](std::size_t index) const;

    /// Adds or replaces a member; a null becomes an object first.
    Json& Set(std::string_view key, Json value);
    /// Appends an item; a null becomes a list first.
    Json& Add(Json value);

    bool operator==(const Json& other) const;

private:
    struct Integer {
        std::int64_t value;
    };
    explicit Json(Integer integer);
    void Print(std::string& out, int indent, int depth) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value_;
};

}  // namespace Engine
