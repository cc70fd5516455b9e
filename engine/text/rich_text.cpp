/*
 * Splits marked-up text into runs of one style each. The parser walks the text from the front and
 * keeps a stack of the open tags; whenever a tag is taken it starts a new run and applies the
 * whole stack to it afresh. Closing a tag therefore needs no undoing: its effect is simply absent
 * from the next run.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <charconv>

namespace Engine {
namespace {

struct Tag {
    std::string_view name;
    std::string_view value;
};

std::optional<float> NumberIn(std::string_view value) {
    // `from_chars` accepts a minus but no plus. It stops at the first character that is not part
    // of the number, so "80%" reads as 80.
    if (value.starts_with('+')) value.remove_prefix(1);
    float number = 0;
    const bool read = std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc();
    return read ? std::optional(number) : std::nullopt;
}

/// False if it is no tag that we know.
bool Apply(const Tag& tag, TextRun& run) {
    const std::optional<float> number = NumberIn(tag.value);
    if (tag.name == "u") {
        run.underlined = true;
    } else if (tag.name == "link") {
        run.link = tag.value;
    } else if (tag.name == "color" && Color::Parse(tag.value)) {
        run.color = Color::Parse(tag.value);
    } else if (tag.name == "voffset" && number) {
        run.raise = *number;
    } else if (tag.name == "size" && number) {
        const bool isFactor = tag.value.ends_with('%') || tag.value.ends_with("em");
        const bool isRelative = tag.value.starts_with('+') || tag.value.starts_with('-');
        // "80%" gives factor 0.8 and no points, "+5" gives factor 1 and 5 points, and "30" gives
        // factor 0 and 30 points, which replaces the text's own size.
        run.sizeFactor = isFactor ? *number / (tag.value.ends_with('%') ? 100.f : 1.f) : isRelative ? 1.f : 0.f;
        run.sizePoints = isFactor ? 0 : *number;
    } else {
        return false;
    }
    return true;
}

/// Opens or closes what stands between two angle brackets.
bool TakeTag(std::string_view inside, std::vector<Tag>& open) {
    const bool closes = inside.starts_with('/');
    inside.remove_prefix(closes);
    const std::size_t equals = inside.find('=');
    Tag tag{inside.substr(0, equals), equals == inside.npos ? "" : inside.substr(equals + 1)};
    if (tag.value.size() >= 2 && tag.value.starts_with('"')) tag.value = tag.value.substr(1, tag.value.size() - 2);

    if (closes) {
        constexpr std::string_view kKnown[] = {"u", "link", "color", "voffset", "size"};
        // Searching from the back closes the innermost tag of that name, and tags opened after it
        // stay open.
        const auto last = std::ranges::find(open.rbegin(), open.rend(), tag.name, &Tag::name);
        if (last != open.rend()) open.erase(std::next(last).base());
        // A closing tag of a known name is swallowed even when nothing of that name was open.
        return std::ranges::count(kKnown, tag.name) > 0;
    }
    // Tried on a throwaway run, so that a tag with a bad value never reaches the stack and stays
    // as text.
    if (TextRun trial; !Apply(tag, trial)) return false;
    open.push_back(tag);
    return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs(1);
    std::vector<Tag> open;
    while (!text.empty()) {
        const std::size_t end = text.starts_with('<') ? text.find('>') : text.npos;
        if (end == text.npos || !TakeTag(text.substr(1, end - 1), open)) {
            // Only the bracket is given up as text, so in "<b <size=50%>" the second bracket still
            // gets its turn.
            runs.back().text += text.front();
            text.remove_prefix(1);
            continue;
        }
        text.remove_prefix(end + 1);
        // Tags that follow one another directly would otherwise leave empty runs between them. The
        // last run may still be empty, so the result has at least one.
        if (runs.back().text.empty()) runs.pop_back();
        runs.emplace_back();
        for (const Tag& tag : open) Apply(tag, runs.back());
    }
    return runs;
}

}  // namespace Engine
