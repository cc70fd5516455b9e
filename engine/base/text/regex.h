#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// What a pattern, or one bracketed group of it, matched. `index` and `length` are in characters.
struct RegexGroup {
    bool success = false;
    std::string value;
    int index = 0;
    int length = 0;
    /// Empty unless the pattern names the group.
    std::string name;
};

struct RegexMatch {
    /// The whole match, then the groups by number.
    std::vector<RegexGroup> groups;

    const std::string& Value() const { return groups.front().value; }
    int Index() const { return groups.front().index; }
    int Length() const { return groups.front().length; }
    /// A group that does not exist is one without success.
    const RegexGroup& Group(int number) const;
    const RegexGroup& Group(std::string_view name) const;
};

struct RegexOptions {
    bool ignoreCase = false;
    /// "^" and "$" also match at line breaks.
    bool multiline = false;
    /// "." also matches a line break.
    bool singleline = false;
};

/// A compiled regular expression in Perl's syntax, over Unicode characters. Copies are cheap.
class Regex {
public:
    /// Throws `ArgumentError` for a pattern that is not valid.
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    /// The pattern that matches just this text.
    static std::string Escape(std::string_view text);

    const std::string& Pattern() const;
    bool IsMatch(std::string_view text) const;
    std::optional<RegexMatch> Match(std::string_view text) const;
    std::vector<RegexMatch> Matches(std::string_view text) const;
    /// Replaces every match. "$1", "${name}" and "$&" stand for what was matched, "$$" for a dollar sign.
    std::string Replace(std::string_view text, std::string_view replacement) const;
    std::string Replace(std::string_view text, const std::function<std::string(const RegexMatch&)>& replace) const;
    /// The parts between the matches, empty ones too, with the texts of the matches' groups between them.
    std::vector<std::string> Split(std::string_view text) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled_;
};

}  // namespace Engine
