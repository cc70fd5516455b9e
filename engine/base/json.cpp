#include "engine/base/json.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "engine/base/error.h"
#include "engine/base/thread_pool.h"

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

/// Reads the JSON that files nearly always hold straight into the values, several times as fast as the general parser:
/// text in well-formed UTF-8, numbers that fit, and nothing unusual. It gives up on anything else, a fault included,
/// and leaves that text to the general parser, so that what it accepts reads as that parser reads it, and every fault
/// is told as that parser tells it.
class QuickReader {
public:
    /// `depth` counts the lists and objects that hold the text's value in a larger text.
    explicit QuickReader(std::string_view text, std::size_t depth = 0)
        : at_(text.data()), end_(text.data() + text.size()), depth_(depth) {}

    std::optional<Json> Read() {
        std::optional<Json> value;
        SkipSpace();
        if (!ReadValue(depth_, ToRoot{value})) return std::nullopt;
        SkipSpace();
        if (at_ != end_) return std::nullopt;
        return value;
    }

private:
    static bool IsDigit(char character) { return character >= '0' && character <= '9'; }

    /// Where a value read is made: from what a `Json` is made of, so that it is not moved there, as a large file holds
    /// tens of thousands of values.
    struct ToRoot {
        std::optional<Json>& value;
        template <class... Made>
        void operator()(Made&&... made) const {
            value.emplace(std::forward<Made>(made)...);
        }
    };
    struct ToItems {
        std::vector<Json>& items;
        template <class... Made>
        void operator()(Made&&... made) const {
            items.emplace_back(std::forward<Made>(made)...);
        }
    };
    struct ToMember {
        std::vector<Json::Member>& members;
        std::string& name;
        template <class... Made>
        void operator()(Made&&... made) const {
            members.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(name)),
                                 std::forward_as_tuple(std::forward<Made>(made)...));
        }
    };

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    /// `depth` counts the lists and objects that hold the value. `put` makes it where it goes.
    template <class Put>
    bool ReadValue(std::size_t depth, const Put& put) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return depth < kMostDepth && ReadObject(depth + 1, put);
            case '[': return depth < kMostDepth && ReadArray(depth + 1, put);
            case '"': {
                std::string text;
                if (!ReadString(text)) return false;
                put(std::move(text));
                return true;
            }
            case 't': return ReadWord("true") && (put(true), true);
            case 'f': return ReadWord("false") && (put(false), true);
            case 'n': return ReadWord("null") && (put(), true);
            default: return ReadNumber(put);
        }
    }

    bool ReadWord(std::string_view word) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    /// The members, and the items, of the objects and lists being read are gathered on a stack of each kind, so that
    /// each is made at its size in one go.
    template <class Item>
    static std::vector<Item> Gathered(std::vector<Item>& stack, std::size_t from) {
        std::vector<Item> gathered(std::make_move_iterator(stack.begin() + static_cast<std::ptrdiff_t>(from)),
                                   std::make_move_iterator(stack.end()));
        stack.resize(from);
        return gathered;
    }

    /// The items of a list or the members of an object, from the bracket that opens it to `close`, each read by
    /// `readOne`.
    template <class ReadOne>
    bool ReadEach(char close, const ReadOne& readOne) {
        ++at_;
        SkipSpace();
        if (at_ != end_ && *at_ == close) {
            ++at_;
            return true;
        }
        for (;;) {
            SkipSpace();
            if (!readOne()) return false;
            SkipSpace();
            if (at_ == end_) return false;
            if (*at_++ == close) return true;
            if (at_[-1] != ',') return false;
        }
    }

    template <class Put>
    bool ReadObject(std::size_t depth, const Put& put) {
        const std::size_t from = members_.size();
        const bool read = ReadEach('}', [&] {
            std::string name;
            if (at_ == end_ || *at_ != '"' || !ReadString(name)) return false;
            SkipSpace();
            if (at_ == end_ || *at_ != ':') return false;
            ++at_;
            SkipSpace();
            return ReadValue(depth, ToMember{members_, name});
        });
        if (read) put(Gathered(members_, from));
        return read;
    }

    template <class Put>
    bool ReadArray(std::size_t depth, const Put& put) {
        const std::size_t from = items_.size();
        const bool read = ReadEach(']', [&] { return ReadValue(depth, ToItems{items_}); });
        if (read) put(Gathered(items_, from));
        return read;
    }

    /// From the opening quote.
    bool ReadString(std::string& text) {
        const char* run = ++at_;
        for (;;) {
            if (at_ == end_) return false;
            const auto byte = static_cast<unsigned char>(*at_);
            if (byte == '"') {
                text.append(run, at_);
                ++at_;
                return true;
            }
            if (byte < 0x20) return false;
            if (byte == '\\') {
                text.append(run, at_);
                if (!ReadEscape(text)) return false;
                run = at_;
            } else if (byte < 0x80) {
                ++at_;
            } else if (const std::size_t length = WellFormedLength(); length > 0) {
                at_ += length;
            } else {
                return false;
            }
        }
    }

    /// Of the UTF-8 sequence that starts here, or 0 if it is not well formed.
    std::size_t WellFormedLength() const {
        const auto byte = [&](std::size_t index) -> unsigned {
            return index < static_cast<std::size_t>(end_ - at_) ? static_cast<unsigned char>(at_[index]) : 0U;
        };
        const auto within = [&](std::size_t index, unsigned low, unsigned high) {
            return byte(index) >= low && byte(index) <= high;
        };
        const unsigned lead = byte(0);
        if (lead >= 0xC2 && lead <= 0xDF) return within(1, 0x80, 0xBF) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned high = lead == 0xED ? 0x9F : 0xBF;
            return within(1, low, high) && within(2, 0x80, 0xBF) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
            return within(1, low, high) && within(2, 0x80, 0xBF) && within(3, 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    /// From the backslash. A pair of escaped surrogates is left to the general parser.
    bool ReadEscape(std::string& text) {
        if (++at_ == end_) return false;
        switch (*at_++) {
            case '"': text += '"'; return true;
            case '\\': text += '\\'; return true;
            case '/': text += '/'; return true;
            case 'b': text += '\b'; return true;
            case 'f': text += '\f'; return true;
            case 'n': text += '\n'; return true;
            case 'r': text += '\r'; return true;
            case 't': text += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        if (end_ - at_ < 4) return false;
        unsigned code = 0;
        for (int digit = 0; digit < 4; ++digit) {
            const char character = *at_++;
            unsigned value = 0;
            if (IsDigit(character)) {
                value = static_cast<unsigned>(character - '0');
            } else if (character >= 'a' && character <= 'f') {
                value = static_cast<unsigned>(character - 'a' + 10);
            } else if (character >= 'A' && character <= 'F') {
                value = static_cast<unsigned>(character - 'A' + 10);
            } else {
                return false;
            }
            code = code * 16 + value;
        }
        if (code >= 0xD800 && code <= 0xDFFF) return false;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    /// A whole number that fits 64 bits is one, as the general parser gives it; any other is a double.
    template <class Put>
    bool ReadNumber(const Put& put) {
        const char* start = at_;
        const bool negative = *at_ == '-';
        if (negative) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        if (*at_++ != '0') {
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        bool whole = true;
        if (at_ != end_ && *at_ == '.') {
            whole = false;
            if (++at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
            whole = false;
            if (++at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
            if (at_ == end_ || !IsDigit(*at_)) return false;
            while (at_ != end_ && IsDigit(*at_)) ++at_;
        }
        if (whole && negative) {
            std::int64_t number = 0;
            const auto [end, fault] = std::from_chars(start, at_, number);
            if (fault != std::errc() || end != at_) return false;
            put(number);
        } else if (whole) {
            std::uint64_t number = 0;
            const auto [end, fault] = std::from_chars(start, at_, number);
            if (fault != std::errc() || end != at_) return false;
            if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                put(static_cast<double>(number));
            } else {
                put(static_cast<std::int64_t>(number));
            }
        } else if (const std::optional<double> plain = PlainDecimal(start, at_)) {
            put(*plain);
        } else {
            double number = 0;
            const auto [end, fault] = std::from_chars(start, at_, number);
            if (fault != std::errc() || end != at_ || !std::isfinite(number)) return false;
            put(number);
        }
        return true;
    }

    /// A number without an exponent, of at most 15 digits, read as `from_chars` reads it: its digits and the power of
    /// ten that divides them are both exact as doubles, and a division rounds correctly. Most numbers in content,
    /// such as the keys of clips, are of this kind, and are read several times as fast so.
    static std::optional<double> PlainDecimal(const char* start, const char* end) {
        constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const bool negative = *start == '-';
        std::uint64_t digits = 0;
        int count = 0;
        int after = -1;  // digits after the point
        for (const char* at = start + (negative ? 1 : 0); at != end; ++at) {
            if (*at == '.') {
                after = 0;
                continue;
            }
            if (!IsDigit(*at) || ++count > 15) return std::nullopt;
            digits = digits * 10 + static_cast<std::uint64_t>(*at - '0');
            if (after >= 0) ++after;
        }
        const double value = static_cast<double>(digits) / kTens[after < 0 ? 0 : after];
        return negative ? -value : value;
    }

    const char* at_;
    const char* end_;
    std::size_t depth_;
    std::vector<Json::Member> members_;
    std::vector<Json> items_;
};

/// Where the members of an object lie in a text, found without reading them: each name's text with its quotes, and
/// its value's text. It checks only what sits between them; `QuickReader` checks each piece as it reads it.
class MemberLayout {
public:
    struct Member {
        std::string_view name;
        std::string_view value;
    };

    /// Of the object that `text` holds, with space around it; none if the text is laid out otherwise.
    static std::optional<std::vector<Member>> Of(std::string_view text) {
        MemberLayout layout(text);
        std::vector<Member> members;
        layout.SkipSpace();
        if (!layout.Take('{')) return std::nullopt;
        layout.SkipSpace();
        if (!layout.Take('}')) {
            for (;;) {
                Member member;
                if (!layout.Skip(member.name) || !member.name.starts_with('"')) return std::nullopt;
                layout.SkipSpace();
                if (!layout.Take(':')) return std::nullopt;
                layout.SkipSpace();
                if (!layout.Skip(member.value)) return std::nullopt;
                members.push_back(member);
                layout.SkipSpace();
                if (layout.Take('}')) break;
                if (!layout.Take(',')) return std::nullopt;
                layout.SkipSpace();
            }
        }
        layout.SkipSpace();
        if (layout.at_ != layout.end_) return std::nullopt;
        return members;
    }

private:
    explicit MemberLayout(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    void SkipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    bool Take(char character) {
        if (at_ == end_ || *at_ != character) return false;
        ++at_;
        return true;
    }

    /// One value, or name, whatever it holds between its brackets or quotes.
    bool Skip(std::string_view& skipped) {
        const char* from = at_;
        if (at_ == end_) return false;
        if (*at_ == '"') {
            if (!SkipString()) return false;
        } else if (*at_ == '{' || *at_ == '[') {
            std::size_t open = 0;
            do {
                if (at_ == end_) return false;
                switch (*at_) {
                    case '"':
                        if (!SkipString()) return false;
                        continue;
                    case '{':
                    case '[': ++open; break;
                    case '}':
                    case ']': --open; break;
                    default: break;
                }
                ++at_;
            } while (open > 0);
        } else {
            while (at_ != end_ && std::string_view(",}] \n\r\t").find(*at_) == std::string_view::npos) ++at_;
        }
        skipped = std::string_view(from, static_cast<std::size_t>(at_ - from));
        return !skipped.empty();
    }

    /// From the opening quote to past the closing one.
    bool SkipString() {
        for (++at_; at_ != end_; ++at_) {
            if (*at_ == '\\') {
                if (++at_ == end_) return false;
            } else if (*at_ == '"') {
                ++at_;
                return true;
            }
        }
        return false;
    }

    const char* at_;
    const char* end_;
};

/// Below this, a text is read in one go: handing out its pieces would cost more than it saves.
constexpr std::size_t kWorthReadingInPieces = 128 * 1024;
/// About what each piece holds.
constexpr std::size_t kPieceSize = 24 * 1024;

/// The members of an object, each name and value read by `QuickReader` at the depth of the object's members.
std::optional<Json::Object> ReadMembers(std::span<const MemberLayout::Member> members, std::size_t depth) {
    Json::Object read;
    read.reserve(members.size());
    for (const MemberLayout::Member& member : members) {
        std::optional<Json> name = QuickReader(member.name, depth).Read();
        std::optional<Json> value = QuickReader(member.value, depth).Read();
        if (!name || !name->IsString() || !value) return std::nullopt;
        read.emplace_back(name->AsString(), std::move(*value));
    }
    return read;
}

/// What `QuickReader` reads the text as, with the members of the root object's largest object read in pieces by jobs
/// on the workers and by this thread; none where no worker is spare, the text is not such an object, or a piece cannot
/// be read so.
std::optional<Json> ReadInPieces(std::string_view text) {
    // Where every worker has jobs of its own, such as files being read from a disk that is slow to answer, the pieces
    // would wait behind them, and this thread would read them all after all.
    if (ThreadPool::SpareWorkers() == 0) return std::nullopt;
    const std::optional<std::vector<MemberLayout::Member>> root = MemberLayout::Of(text);
    if (!root || root->empty()) return std::nullopt;
    const auto largest = std::ranges::max_element(*root, {}, [](const auto& member) { return member.value.size(); });
    if (largest->value.size() < kWorthReadingInPieces || !largest->value.starts_with('{')) return std::nullopt;
    const std::optional<std::vector<MemberLayout::Member>> inner = MemberLayout::Of(largest->value);
    if (!inner) return std::nullopt;

    // Each job reads a run of members in the text, which must outlive it: every job is taken before this returns, so
    // that none is still under way on a worker, even as a fault leaves.
    using Piece = ThreadPool::Elsewhere<std::optional<Json::Object>>;
    struct Pieces : std::vector<Piece> {
        ~Pieces() {
            for (Piece& piece : *this) {
                try {
                    if (piece) piece.Take();
                } catch (...) {
                }
            }
        }
    } pieces;
    for (std::size_t from = 0; from < inner->size();) {
        std::size_t to = from;
        for (std::size_t size = 0; to < inner->size() && size < kPieceSize; ++to) size += (*inner)[to].value.size();
        pieces.emplace_back([run = std::span(*inner).subspan(from, to - from)] { return ReadMembers(run, 2); });
        from = to;
    }
    const auto at = static_cast<std::size_t>(largest - root->begin());
    std::optional<Json::Object> before = ReadMembers(std::span(*root).first(at), 1);
    std::optional<Json::Object> after = ReadMembers(std::span(*root).subspan(at + 1), 1);
    std::optional<Json> name = QuickReader(largest->name, 1).Read();
    // From the last, as the workers begin at the first: this thread waits only for those begun where they meet.
    std::vector<std::optional<Json::Object>> read(pieces.size());
    for (std::size_t index = pieces.size(); index-- > 0;) read[index] = pieces[index].Take();
    if (!before || !after || !name || !name->IsString()) return std::nullopt;
    Json::Object gathered;
    gathered.reserve(inner->size());
    for (std::optional<Json::Object>& piece : read) {
        if (!piece) return std::nullopt;
        std::ranges::move(*piece, std::back_inserter(gathered));
    }
    Json::Object members = std::move(*before);
    members.emplace_back(name->AsString(), Json(std::move(gathered)));
    std::ranges::move(*after, std::back_inserter(members));
    return Json(std::move(members));
}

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
    if (std::optional<Json> quick = QuickReader(text).Read()) return std::move(*quick);
    Builder builder;
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return std::move(builder.result);
    throw FormatError(source.empty() ? builder.problem : fmt::format("{}: {}", source, builder.problem));
}

Json Json::ParseInPieces(std::string_view text, std::string_view source) {
    if (text.size() >= kWorthReadingInPieces) {
        if (std::optional<Json> read = ReadInPieces(text)) return std::move(*read);
    }
    return Parse(text, source);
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
