// Plays the app without a display, for tests and for looking at it. It is no part of the app.

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"
#include "engine/host/window.h"
#include "toolkit/core/logging/logger_kernel.h"
#include "tools/drive/bench.h"
#include "tools/drive/driver.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/script.h"

namespace Zelk::Drive {
namespace {

// For a command line that cannot be run. A run that started and went wrong exits with
// `EXIT_FAILURE` instead, so a calling script can tell the two apart.
constexpr int kUsageError = 2;
// The defaults in brackets are written again where the options are read, such as "3" in `Flow` and
// "1280x720" in `OptionsOf`, so change both together.
constexpr std::string_view kHelp = R"(Usage: drive VERB [OPTIONS]

  list           every playable entry of the learning path, one a line
  play ENTRY     opens it through the navigator and wins it by touch, until the win menu comes up
                   --element X   on that element of the path rather than the first that it gives the entry;
                                 a game that has environments, named without one, draws one there as the hub does
  flow           from the logo through the hub and the map, plays the learning path game after game; the rating
                 prompt between games it answers as a parent would
                   --games N     so many games (3)
  bench          measures start-up, each scene's loads and frames, memory and speed, and prints a table;
                 with a display, it shows the pictures in a window there, as the app does
  monkey         touches the screen at random from the logo on, as a small child would, then goes back to the hub
                   --minutes M   of game time (1)
                   --in ENTRY    from that entry, opened through the navigator, rather than from the logo
  script FILE    runs a script ("-" for standard input), one command a line; X and Y count from the top left:
                   open SCENE-OR-ENTRY [ELEMENT] | play ENTRY [ELEMENT] (wins it, as the verb play does) |
                   tap X Y | tap OBJECT-PATH | drag X Y X Y SECONDS | down X Y | move X Y | up [X Y] | key NAME |
                   wait SECONDS | shot FILE.png | tree | sounds
                 sounds lists those started since it last did, each at the volume it is heard at

  --lang L       the system's language (en)
  --seed N       of the random numbers (1)
  --size WxH     of the display (1280x720); one narrower than 5:4 shows the picture at its width and 5:4, as the
                 app does between bars
  --profile DIR  instead of a fresh profile
  --shots DIR    saves a picture every two seconds, and sheet.png
  --verbose      prints the app's whole log

The last line is a JSON summary, and the exit status follows its "ok".
)";

// The first word is the verb and the rest are its operands. Options are kept under their names
// with the dashes, and a switch has an empty value, so ask for a switch with `contains` rather
// than through `Option`.
struct CommandLine {
    std::vector<std::string> words;
    std::map<std::string, std::string> options;

    // A missing word reads as an empty one, so the verbs test for emptiness rather than for the
    // count.
    std::string Word(std::size_t index) const { return index < words.size() ? words[index] : ""; }
    std::string Option(const std::string& name, const std::string& fallback = {}) const {
        return options.contains(name) ? options.at(name) : fallback;
    }
};

// Splits the arguments into words and options, which may come in any order. A lone "-" does not
// start with two dashes and so stays a word, which lets "script -" through. Options are not tied
// to verbs: "flow --minutes 2" is accepted and the minutes go unread.
CommandLine Parse(std::span<char*> arguments) {
    // A new option has to be entered in one of these two sets, or it is refused as unknown.
    const std::set<std::string> switches = {"--help", "--verbose"};
    const std::set<std::string> valued = {"--lang",    "--seed",  "--size",    "--profile", "--shots",
                                          "--element", "--games", "--minutes", "--in"};
    CommandLine line;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string argument = arguments[index];
        if (!argument.starts_with("--")) {
            line.words.push_back(argument);
        } else if (switches.contains(argument)) {
            line.options[argument];
        } else if (valued.contains(argument) && index + 1 < arguments.size()) {
            // The next argument is taken as the value whatever it looks like, and skipped by the
            // loop, so "--seed -5" gives "-5". If an option is repeated, the last value holds.
            line.options[argument] = arguments[++index];
        } else {
            throw ArgumentError(fmt::format("{} is unknown or lacks its value", argument));
        }
    }
    return line;
}

int WholeNumber(std::string_view text) {
    const std::optional<int> number = Text::ParseInt(text);
    if (!number) throw ArgumentError(fmt::format("\"{}\" is no whole number", text));
    return *number;
}

Options OptionsOf(const CommandLine& line) {
    const std::string size = line.Option("--size", "1280x720");
    // "1280x720" is cut at the "x", at index 4, into "1280" and "720". An empty `shots` means that
    // no pictures are taken regularly.
    return {.language = line.Option("--lang", "en"),
            .seed = WholeNumber(line.Option("--seed", "1")),
            .size = {WholeNumber(size.substr(0, size.find('x'))), WholeNumber(size.substr(size.find('x') + 1))},
            .shots = line.Option("--shots")};
}

void Script(const CommandLine& line) {
    const std::string file = line.Word(1);
    // The text is read to its end before the first command runs, so commands typed at standard
    // input start only once it is closed.
    const std::optional<std::string> text =
        file == "-" ? std::string(std::istreambuf_iterator(std::cin), {}) : Files::ReadText(file);
    if (!text) throw IoError(fmt::format("cannot read \"{}\"", file));
    RunScript(*text, file);
}

void List(const CommandLine&) {
    for (const std::string& entry : PlayableEntries()) fmt::print("{}\n", entry);
}

void Play(const CommandLine& line) {
    // Verbs run after `Start`, so this error becomes the summary's "failure" and the exit status
    // is 1, not that of a usage error.
    if (line.Word(1).empty()) throw ArgumentError("play needs an entry; see drive list");
    PlayEntry(line.Word(1), line.Option("--element"));
}

void Flow(const CommandLine& line) { PlayFlow(WholeNumber(line.Option("--games", "3"))); }

void RunBench(const CommandLine&) { fmt::print("{}", Bench()); }

void RunMonkey(const CommandLine& line) {
    // Checked before the entry is opened, so that a bad number does not cost a wait for the game.
    const std::optional<float> minutes = Text::ParseFloat(line.Option("--minutes", "1"));
    if (!minutes || *minutes <= 0) throw ArgumentError("--minutes needs a number above 0");
    if (const std::string entry = line.Option("--in"); !entry.empty()) OpenEntry(entry, line.Option("--element"));
    // The same seed has already set the app's random numbers in `Start`; here it sets the touches.
    const MonkeyReport report = Monkey(*minutes, WholeNumber(line.Option("--seed", "1")));
    Json scenes = Json::Object();
    for (const auto& [name, loads] : report.scenes) scenes.Set(name, loads);
    // This is the verb's own line of JSON. The summary that `Run` prints still follows as the last
    // line.
    fmt::print("{}\n", Json()
                           .Set("scenes", scenes)
                           .Set("touches", report.touches)
                           .Set("backPresses", report.backPresses)
                           .Set("resizes", report.resizes)
                           .Set("quitRequested", report.quitRequested)
                           .ToString());
}

// A variable that is set but empty counts as absent.
bool NonEmpty(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

using Verb = void (*)(const CommandLine&);

// `Run` calls this before anything starts, so a mistyped verb ends at once as a usage error.
Verb VerbOf(const CommandLine& line) {
    const std::map<std::string, Verb> verbs = {{"script", Script}, {"list", List},        {"play", Play},
                                               {"flow", Flow},     {"monkey", RunMonkey}, {"bench", RunBench}};
    if (!verbs.contains(line.Word(0))) throw ArgumentError(fmt::format("unknown verb \"{}\"", line.Word(0)));
    return verbs.at(line.Word(0));
}

// Sets up the profile, runs the verb in the started app and prints the summary. What is thrown
// before the `try`, such as a malformed size, goes up to `main` as a usage error; what `Start` or
// the verb throws is reported in the summary.
bool Run(const CommandLine& line) {
    const Verb verb = VerbOf(line);
    Options options = OptionsOf(line);
    options.asTheApp = verb == RunBench;
    // The bench shows its pictures where the app shows them, in a window on the display, whenever there is one.
    if (options.asTheApp && (NonEmpty("DISPLAY") || NonEmpty("WAYLAND_DISPLAY"))) {
        ::unsetenv("SDL_VIDEODRIVER");
        // `main` named the offscreen driver; with that variable gone, SDL chooses one that suits
        // the display. This has to come before `Start`, which opens the window.
        options.window = true;
    }
    // The process id keeps runs that go on side by side out of each other's profiles.
    const auto fresh = std::filesystem::temp_directory_path() / fmt::format("quorvane-drive-{}", ::getpid());
    // A run that was killed before its end left its profile behind, and a later process may have its id.
    Files::Delete(fresh);
    // Made absolute so that the folder stays the same one if the working directory changes.
    Files::SetProfileFolder(std::filesystem::absolute(line.Option("--profile", fresh)));
    // A fresh profile goes at the end: the driver's programs are kept where the driver keeps them by itself, so that
    // each run starts as the app does the second time rather than building them anew. Either is named before the
    // app's threads start.
    Window::KeepDriversProgramsIn(line.options.contains("--profile") ? Files::ProfileCacheFolder()
                                                                     : Files::UserCacheFolder());
    const bool verbose = line.options.contains("--verbose");
    Log::SetConsoleQuiet(!verbose);
    // The console stays a target once the app registers the crash reports' own, which only record.
    ToolKit::LoggerKernel::RegisterTarget(std::make_shared<ToolKit::EngineLogTarget>());

    // Kept rather than passed on, so that a run that got stuck still saves its contact sheet and
    // prints its summary.
    std::string failure;
    try {
        Start(options);
        verb(line);
    } catch (const std::exception& error) {
        failure = DescribeError(error);
    }
    Json summary = Finish();
    // A failure can only turn "ok" to false: logged errors or missing assets have already done so
    // in `Finish`, even if the verb returned normally.
    if (!failure.empty()) summary.Set("ok", false).Set("failure", failure);
    fmt::print("{}\n", summary.ToString());
    // Removes only the temporary folder; one given with --profile is kept for later runs.
    Files::Delete(fresh);
    return summary["ok"].AsBool();
}

}  // namespace
}  // namespace Zelk::Drive

int main(int argc, char** argv) {
    using namespace Zelk::Drive;
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    try {
        // Skips the program's own name, so that word 0 is the verb.
        const CommandLine line = Parse({argv + 1, argv + argc});
        // --help wins over any verb. With no words at all the help is printed too, but the status
        // is then that of a usage error.
        if (!line.words.empty() && !line.options.contains("--help")) return Run(line) ? EXIT_SUCCESS : EXIT_FAILURE;
        fmt::print("{}", kHelp);
        return line.options.contains("--help") ? EXIT_SUCCESS : kUsageError;
    } catch (const std::exception& error) {
        fmt::print(stderr, "drive: {}; try --help\n", error.what());
        return kUsageError;
    }
}
