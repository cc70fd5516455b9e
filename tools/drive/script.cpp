/*
 * Turns script text into touches, key presses, waits and printed reports on the running app. Each
 * line is trimmed, its first word is looked up in a table of commands, and the rest becomes the
 * arguments, read as words, as numbers or whole. Lines run in order, and the first that fails ends
 * the script, with the source and line number put before its message.
 */
#include "tools/drive/script.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_output.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "tools/drive/driver.h"
#include "tools/drive/navigation.h"
#include "tools/drive/play.h"

namespace Zelk::Drive {
namespace {

/// What follows a command's name.
class Arguments {
public:
    explicit Arguments(std::string_view text) : text_(Text::Trim(text)) {
        std::istringstream stream(text_);
        for (std::string word; stream >> word;) words_.push_back(word);
    }

    const std::string& Whole() const { return text_; }
    // An argument left out reads as empty, so "open" and "play" can go without an element; Number
    // refuses it instead.
    std::string Word(std::size_t index) const { return index < words_.size() ? words_[index] : ""; }
    bool IsNumber(std::size_t index) const { return Text::ParseFloat(Word(index)).has_value(); }

    // The message counts from 1: a "drag" without its last number fails on argument 5.
    float Number(std::size_t index) const {
        if (!IsNumber(index)) throw FormatError(fmt::format("argument {} must be a number", index + 1));
        return *Text::ParseFloat(Word(index));
    }

    /// Scripts count pixels as a picture does, from the top left.
    Vector2 Point(std::size_t index) const { return {Number(index), Screen::Size().y - Number(index + 1)}; }

private:
    std::string text_;
    std::vector<std::string> words_;
};

void PressKey(const Arguments& arguments) {
    // A number is turned away before the parse, so "key 13" ends in the error below.
    const std::optional<Key> key = arguments.IsNumber(0) ? std::nullopt : ParseEnum<Key>(arguments.Whole(), true);
    if (!key) throw FormatError(fmt::format("there is no key \"{}\"", arguments.Whole()));
    Fingers::Press(*key);
}

void Lift(const Arguments& arguments) {
    // With a point, the finger moves there before it lifts; if the second number is missing, the
    // throw comes first and the finger stays down.
    if (arguments.IsNumber(0)) Fingers::Move(arguments.Point(0));
    Fingers::Up();
}

void PrintSounds(const Arguments&) {
    for (const PlayedSound& sound : SoundHistory::Played()) {
        // How loud it is heard, and the source's own volume where its mixer group or the master volume changes it.
        const std::string own = std::abs(sound.heard - sound.volume) < 0.005f
                                    ? std::string()
                                    : fmt::format(" (its own volume {:.2f})", sound.volume);
        fmt::print("{:7.2f} s  {} at {:.2f}{} from {}\n", static_cast<float>(sound.frame) * Time::kStep, sound.clip,
                   sound.heard, own, sound.source);
    }
    // So that the next "sounds" lists only what was played since this one.
    SoundHistory::Clear();
}

using Command = void (*)(const Arguments&);
// "tap" needs two numbers to mean a point; otherwise its whole text is passed on, spaces included,
// so "tap 3" goes by the text "3".
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"open", [](const Arguments& a) { OpenEntry(a.Word(0), a.Word(1)); }},
    {"play", [](const Arguments& a) { PlayEntry(a.Word(0), a.Word(1)); }},
    {"tap", [](const Arguments& a) { a.IsNumber(0) && a.IsNumber(1) ? Fingers::Tap(a.Point(0)) : Tap(a.Whole()); }},
    {"drag", [](const Arguments& a) { Fingers::Drag(a.Point(0), a.Point(2), a.Number(4)); }},
    {"down", [](const Arguments& a) { Fingers::Down(a.Point(0)); }},
    {"move", [](const Arguments& a) { Fingers::Move(a.Point(0)); }},
    {"up", Lift},
    {"key", PressKey},
    {"wait", [](const Arguments& a) { Wait(a.Number(0)); }},
    {"shot", [](const Arguments& a) { Shoot(std::filesystem::absolute(a.Whole())); }},
    {"tree", [](const Arguments&) { fmt::print("{}", DescribeTree()); }},
    {"sounds", PrintSounds},
};

void RunLine(std::string_view line) {
    if (line.empty() || line.starts_with('#')) return;
    // Without a space the whole line is the name, and the arguments are empty.
    const std::string_view name = line.substr(0, line.find(' '));
    const auto* command = std::ranges::find(kCommands, name, &std::pair<std::string_view, Command>::first);
    if (command == std::end(kCommands)) throw FormatError(fmt::format("unknown command \"{}\"", name));
    command->second(Arguments(line.substr(name.size())));
}

}  // namespace

void RunScript(std::string_view text, std::string_view source) {
    // For "sounds".
    SoundHistory::Keep(true);
    int number = 0;
    for (const auto line : std::views::split(text, '\n')) {
        // Blank lines and remarks count too, so that the number matches the script's own lines.
        ++number;
        try {
            RunLine(Text::Trim(std::string_view(line.begin(), line.end())));
        } catch (const Error& error) {
            throw Error(fmt::format("{}:{}: {}", source, number, error.what()));
        }
    }
}

}  // namespace Zelk::Drive
