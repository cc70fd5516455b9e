#include "engine/base/json.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/error.h"

namespace Engine {
namespace {

constexpr std::size_t kMostDepth = 200;  // keeps every recursive walk of a value far from the end of the stack

/// Builds a value from the parser's events.
class Builder {
public:
    Json result;
    std::string problem;

    bool null() { return Put({}); }
    bool boolean(bool value) { return Put(value); }
    bool number_integer(std::int64_t value) { return Put(value); }
    bool number_unsigned(std::uint64_t value) {
        return value > INT64_MAX ? Put(static_cast<double>(value)) : Put(value);
    }
    bool number_float(double value, const std::string&) { return Put(value); }
    bool string(std::string& value) { return Put(std::move(value)); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::Object()); }
    bool start_array(std::size_t) { return Open(Json::Array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& name) {
        open_.back().Members().emplace_back(std::move(name), Json());
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const std::exception& error) {
        const std::string_view text = error.what();
        problem = text.substr(text.find("] ") + 2);
        return false;
    }

private:
    bool Put(Json value) {
        if (open_.empty()) {
            result = std::move(value);
        } else if (open_.back().IsArray()) {
            open_.back().Items().push_back(std::move(value));
        } else {
            open_.back().Members().back().second = std::move(value);
        }
        return true;
    }
    bool Open(Json container) {
        if (open_.size() == kMostDepth) {
            problem = "nested too deeply";
            return false;
        }
        open_.push_back(std::move(container));
        return true;
    }
    bool Close() {
        Json done = std::move(open_.back());
        open_.pop_back();
        return Put(std::move(done));
    }

    std::vector<Json> open_;
};

double ShortestDouble(float value) {
    char text[32];
    double result = value;
    std::from_chars(text, std::to_chars(text, std::end(text), value).ptr, result);
    return result;
}

void PrintString(std::string& out, std::string_view text) {
    constexpr std::string_view kPlain = "\"\\\n\r\t\b\f";
    constexpr std::string_view kEscaped = "\"\\nrtbf";
    out += '"';
    for (const char character : text) {
        if (const std::size_t at = kPlain.find(character); at != kPlain.npos) {
            out += {'\\', kEscaped[at]};
        } else if (static_cast<unsigned char>(character) < ' ') {
            out += fmt::format("\\u{:04x}", static_cast<int>(character));
        } else {
            out += character;
        }
    }
    out += '"';
}

void PrintNumber(std::string& out, double value) {
    // JSON has no words for these, so they go as text, which number fields accept.
    if (std::isnan(value)) return PrintString(out, "NaN");
    if (std::isinf(value)) return PrintString(out, value > 0 ? "Infinity" : "-Infinity");
    const std::string text = fmt::format("{}", value);
    out += text;
    if (text.find_first_of(".e") == text.npos) out += ".0";
}

template <class T, class Variant>
auto& Expect(Variant& value, const Json& json, const char* wanted) {
    auto* found = std::get_if<T>(&value);
    if (!found) throw FormatError(fmt::format("expected {}, found {}", wanted, json.KindName()));
    return *found;
}

const Json& Null() {
    static const Json null;
    return null;
}

}  // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(bool value) : value_(value) {}
Json::Json(Integer integer) : value_(integer.value) {}
Json::Json(float value) : value_(ShortestDouble(value)) {}
Json::Json(double value) : value_(value) {}
Json::Json(std::string value) : value_(std::move(value)) {}
Json::Json(std::string_view value) : value_(std::string(value)) {}
Json::Json(const char* value) : value_(std::string(value)) {}
Json::Json(Array value) : value_(std::move(value)) {}
Json::Json(Object value) : value_(std::move(value)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json& other) { return *this = Json(other); }
Json& Json::operator=(Json&& other) noexcept {
    auto value = std::move(other.value_);  // it may lie inside this one
    value_ = std::move(value);
    return *this;
}
Json::~Json() = default;

Json Json::Parse(std::string_view text, std::string_view source) {
    Builder builder;
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.result);
    throw FormatError(source.empty() ? builder.problem : fmt::format("{}: {}", source, builder.problem));
}

std::string Json::ToString(int indent) const {
    std::string out;
    Print(out, indent, 0);
    return out;
}

void Json::Print(std::string& out, int indent, int depth) const {
    const auto newLine = [&](int level) {
        if (indent > 0) out.append("\n").append(static_cast<std::size_t>(indent * level), ' ');
    };
    if (IsNull()) {
        out += "null";
    } else if (IsBool()) {
        out += AsBool() ? "true" : "false";
    } else if (IsInteger()) {
        out += std::to_string(AsInt64());
    } else if (IsNumber()) {
        PrintNumber(out, AsDouble());
    } else if (IsString()) {
        PrintString(out, AsString());
    } else {
        out += IsArray() ? '[' : '{';
        for (std::size_t index = 0; index < Size(); ++index) {
            if (index > 0) out += ',';
            newLine(depth + 1);
            if (IsObject()) {
                PrintString(out, Members()[index].first);
                out += indent > 0 ? ": " : ":";
            }
            (IsArray() ? Items()[index] : Members()[index].second).Print(out, indent, depth + 1);
        }
        if (Size() > 0) newLine(depth);
        out += IsArray() ? ']' : '}';
    }
}

const char* Json::KindName() const {
    constexpr const char* kNames[] = {"null", "true or false", "a number", "a number", "text", "a list", "an object"};
    return kNames[value_.index()];
}

bool Json::AsBool() const { return Expect<bool>(value_, *this, "true or false"); }

std::int64_t Json::AsInt64() const {
    if (const double* number = std::get_if<double>(&value_)) {
        if (*number != std::trunc(*number) || std::abs(*number) >= 0x1p63) {
            throw FormatError(fmt::format("expected a whole number, found {}", *number));
        }
        return static_cast<std::int64_t>(*number);
    }
    return Expect<std::int64_t>(value_, *this, "a whole number");
}

int Json::AsInt() const {
    const std::int64_t value = AsInt64();
    if (!std::in_range<int>(value)) throw FormatError(fmt::format("{} is out of range", value));
    return static_cast<int>(value);
}

double Json::AsDouble() const {
    return IsInteger() ? static_cast<double>(AsInt64()) : Expect<double>(value_, *this, "a number");
}
const std::string& Json::AsString() const { return Expect<std::string>(value_, *this, "text"); }
const Json::Array& Json::Items() const { return Expect<Array>(value_, *this, "a list"); }
Json::Array& Json::Items() { return Expect<Array>(value_, *this, "a list"); }
const Json::Object& Json::Members() const { return Expect<Object>(value_, *this, "an object"); }
Json::Object& Json::Members() { return Expect<Object>(value_, *this, "an object"); }

std::size_t Json::Size() const { return IsArray() ? Items().size() : IsObject() ? Members().size() : 0; }

const Json* Json::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    const auto found = std::ranges::find(Members(), key, &Member::first);
    return found == Members().end() ? nullptr : &found->second;
}

const Json& Json::operator[](std::string_view key) const {
    const Json* found = Find(key);
    return found ? *found : Null();
}

const Json& Json::operator[](std::size_t index) const { return IsArray() && index < Size() ? Items()[index] : Null(); }

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) value_ = Object();
    if (const auto found = std::ranges::find(Members(), key, &Member::first); found != Members().end()) {
        found->second = std::move(value);
    } else {
        Members().emplace_back(key, std::move(value));
    }
    return *this;
}

Json& Json::Add(Json value) {
    if (IsNull()) value_ = Array();
    Items().push_back(std::move(value));
    return *this;
}

bool Json::operator==(const Json& other) const {
    if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger()) return AsDouble() == other.AsDouble();
    return value_ == other.value_;
}

}  // namespace Engine
