// The scenario engine's core, made once for each generation.

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "engine/scene/scenes.h"
#include "engine/services/device.h"
#include "toolkit/engine/scene/transform_extensions.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/core/numbers.h"
#include "toolkit/scenario/core/player.h"

namespace Zelk::ToolKit::Scenario::Core {
namespace {

// Wraps a name in its brackets, so that addBrackets gives "[hp]" for "hp" as a text key and "{hp}"
// as an object key. With addBrackets false the caller passes the finished key, as UpdateTimeVars
// does with "[Time.time]".
std::string Key(const std::string& name, bool addBrackets, char open, char close) {
    return addBrackets ? open + name + close : name;
}
std::string TextKey(const std::string& name, bool addBrackets) { return Key(name, addBrackets, '[', ']'); }
std::string ObjectKey(const std::string& name, bool addBrackets) { return Key(name, addBrackets, '{', '}'); }

// A missing map and a missing key both give the default, so a stage that has not been given any
// variables can still be read.
std::string Lookup(const TextMap* map, const std::string& key, const std::string& dflt) {
    if (!map) return dflt;
    const std::string* value = map->Find(key);
    return value ? *value : dflt;
}

// The typed getters read what the setters write; ranges are for arguments only.
int ReadIntOr(const std::optional<std::string>& text, int dflt) {
    return text ? Numbers::ReadInt(*text).value_or(dflt) : dflt;
}
float ReadFloatOr(const std::optional<std::string>& text, float dflt) {
    return text ? Numbers::ReadFloat(*text).value_or(dflt) : dflt;
}
// Keeps "no such variable" apart from a variable that holds empty text, which Lookup could not do
// without a reserved default. ReadIntOr and ReadFloatOr then fall back both when the variable is
// absent and when its text does not read as a number.
std::optional<std::string> Found(const TextMap* map, const std::string& key) {
    if (!map) return std::nullopt;
    const std::string* value = map->Find(key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

// A variable may hold its own name, so that every pass of a loop doubles a line; a script that downloads with such a
// loop ends with an error instead of eating the memory.
constexpr std::size_t kMaxLineLength = 64 * 1024;

// Replaces from left to right and goes on behind the inserted value, so a value that contains its
// own key is not expanded again in the same call. With key "[a]" and value "x[a]", the text "[a]!"
// becomes "x[a]!" and the search resumes at "!". An empty key would match at every position, hence
// the early return.
void ReplaceAll(std::string& text, const std::string& key, const std::string& value) {
    if (key.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(key, at)) != std::string::npos) {
        // Tests the length the line would have after this one replacement, before the text is
        // touched. The subtraction cannot wrap, because the key was just found inside the text.
        if (text.size() - key.size() + value.size() > kMaxLineLength) {
            throw ScriptError(fmt::format("a line grows past {} bytes as its variables are replaced", kMaxLineLength));
        }
        text.replace(at, key.size(), value);
        at += value.size();
    }
}

// Cuts at any one of the delimiter characters and drops empty pieces, so runs of delimiters act as
// one: with a space as delimiter, " a  b " gives "a" and "b". Text made of delimiters alone gives
// an empty list, which callers must check before they take the first word.
std::vector<std::string> SplitWords(std::string_view text, std::string_view delimiters) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of(delimiters, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) words.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return words;
}

std::string LineText(const std::optional<int>& line) { return line ? std::to_string(*line) : std::string(); }

constexpr std::string_view kLinePrefix = "Line: ";

// Rethrows the error being handled as a script error that names the line, once however deep the block that ran it.
[[noreturn]] void RethrowWithLine(const std::optional<int>& line) {
    try {
        throw;
    } catch (const std::exception& error) {
        const std::string_view what = error.what();
        if (what.starts_with(kLinePrefix)) throw;
        throw ScriptError(std::string(kLinePrefix) + LineText(line) + ", " + std::string(what));
    }
}

// Matches a brace pair with no brace inside it, so in "{a{b}}" only "{b}" is matched. The static
// is built once, on first use.
const Regex& ObjSubsRegex() {
    static const Regex regex(R"(\{[^{}]*\})");
    return regex;
}
const Regex& CommentsRegex() {
    static const Regex regex(R"(\([^()]*\))");
    return regex;
}

}  // namespace

// Stage: set-up

template <class G>
Stage<G>* Stage<G>::Setup(Stage* stage, ScenarioEntry* source) {
    ParentStage = stage;
    if (stage) {
        Substitutes = stage->Substitutes;
        ObjSubstitutes = stage->ObjSubstitutes;
        ScenarioPlayer = stage->ScenarioPlayer;
        ScenarioThread = stage->ScenarioThread;
        if (source) {
            // The parent takes over the child's line, so a block's Line follows the stage it
            // created last. GetThreadLine relies on this to tell where a thread stands.
            stage->Line = source->Line;
            Line = source->Line;
        }
    } else if (source) {
        Line = source->Line;
    }
    Source = source;
    IsFinished = source == nullptr;
    return this;
}

// Climbs to the stage without a parent. A block that was given its own thread has had its parent
// cut off, so the climb ends there and not at the root of the script that started it.
template <class G>
Stage<G>* Stage<G>::RootStage() {
    Stage* stage = this;
    while (stage->ParentStage) stage = stage->ParentStage;
    return stage;
}

// Stage: variables

template <class G>
std::string Stage<G>::GetVar(const std::string& name, const std::string& dflt, bool addBrackets) const {
    return Lookup(Substitutes.get(), TextKey(name, addBrackets), dflt);
}
template <class G>
int Stage<G>::GetIntVar(const std::string& name, int dflt, bool addBrackets) const {
    return ReadIntOr(Found(Substitutes.get(), TextKey(name, addBrackets)), dflt);
}
template <class G>
float Stage<G>::GetFloatVar(const std::string& name, float dflt, bool addBrackets) const {
    return ReadFloatOr(Found(Substitutes.get(), TextKey(name, addBrackets)), dflt);
}
// Reads the form that SetBoolVar writes: "1" or "0" as an integer, where any other non-zero
// integer also counts as true. Text that is not an integer, such as "yes", gives the default.
template <class G>
bool Stage<G>::GetBoolVar(const std::string& name, bool dflt, bool addBrackets) const {
    return ReadIntOr(Found(Substitutes.get(), TextKey(name, addBrackets)), dflt ? 1 : 0) != 0;
}
template <class G>
Object Stage<G>::GetObjVar(const std::string& name, const Object& dflt, bool addBrackets) const {
    if (!ObjSubstitutes) return dflt;
    const Object* value = ObjSubstitutes->Find(ObjectKey(name, addBrackets));
    return value ? *value : dflt;
}
// Creates the map on demand. A map made here belongs to this stage and to children set up
// afterwards; a parent that had no map does not see it.
template <class G>
void Stage<G>::SetVar(const std::string& name, const std::string& v, bool addBrackets) {
    if (!Substitutes) Substitutes = std::make_shared<TextMap>();
    (*Substitutes)[TextKey(name, addBrackets)] = v;
}
template <class G>
void Stage<G>::SetIntVar(const std::string& name, int v, bool addBrackets) {
    SetVar(name, std::to_string(v), addBrackets);
}
template <class G>
void Stage<G>::SetFloatVar(const std::string& name, float v, bool addBrackets) {
    SetVar(name, Numbers::FormatFloat(v), addBrackets);
}
template <class G>
void Stage<G>::SetBoolVar(const std::string& name, bool v, bool addBrackets) {
    SetVar(name, v ? "1" : "0", addBrackets);
}
template <class G>
void Stage<G>::SetObjVar(const std::string& name, const Object& v, bool addBrackets) {
    if (!ObjSubstitutes) ObjSubstitutes = std::make_shared<ObjectMap>();
    (*ObjSubstitutes)[ObjectKey(name, addBrackets)] = v;
}

// Stage: arguments

template <class G>
std::string Stage<G>::ArgAt(const Args* args, int i, const std::string& defVal) {
    if (i < 0) throw ScriptError(fmt::format("argument position {} is negative", i));
    return args && i < static_cast<int>(args->size()) ? (*args)[static_cast<std::size_t>(i)] : defVal;
}
// An absent argument goes on as empty text, so absent and unreadable arguments meet in the same
// parse, and its failure is what brings in the default.
template <class G>
int Stage<G>::IntArgAt(const Args* args, int i, int defVal) {
    return ParseIntDefault(ArgAt(args, i, ""), defVal);
}
template <class G>
float Stage<G>::FloatArgAt(const Args* args, int i, float defVal) {
    return ParseFloatDefault(ArgAt(args, i, ""), defVal);
}
// Finds the first argument of the form name=value and returns what follows the equals sign. For
// "thread", the list "2", "thread=bg" gives "bg". An argument "thread=" counts as found and gives
// empty text, not the default.
template <class G>
std::string Stage<G>::FindArg(const Args* args, const std::string& name, const std::string& defVal) {
    if (!args) return defVal;
    const std::string prefix = name + "=";
    for (const std::string& arg : *args) {
        if (arg.starts_with(prefix)) return arg.substr(prefix.size());
    }
    return defVal;
}
template <class G>
int Stage<G>::FindIntArg(const Args* args, const std::string& name, int defVal) {
    return ParseIntDefault(FindArg(args, name, ""), defVal);
}
template <class G>
float Stage<G>::FindFloatArg(const Args* args, const std::string& name, float defVal) {
    return ParseFloatDefault(FindArg(args, name, ""), defVal);
}
template <class G>
int Stage<G>::ParseIntDefault(std::string_view ws, int defVal) {
    int result = 0;
    return ParseInt(ws, result) ? result : defVal;
}
template <class G>
float Stage<G>::ParseFloatDefault(std::string_view ws, float defVal) {
    float result = 0;
    return ParseFloat(ws, result) ? result : defVal;
}
// The result is 0 after a failure, so the return value is the one way to tell a failed parse from
// a real 0.
template <class G>
bool Stage<G>::ParseInt(std::string_view ws, int& result) {
    result = 0;
    const std::optional<int> value = Numbers::ParseInt(ws);
    if (value) result = *value;
    return value.has_value();
}
template <class G>
bool Stage<G>::ParseFloat(std::string_view ws, float& result) {
    result = 0;
    const std::optional<float> value = Numbers::ParseFloat(ws);
    if (value) result = *value;
    return value.has_value();
}
// Looks for a whole argument equal to the key, from position i0 on. The range test comes first
// because forming an iterator past the end of the list would be undefined.
template <class G>
bool Stage<G>::ArgsContain(const Args* args, const std::string& key, int i0) {
    if (!args || i0 < 0 || i0 >= static_cast<int>(args->size())) return false;
    return std::find(args->begin() + i0, args->end(), key) != args->end();
}

// Stage: assignment

template <class G>
bool Stage<G>::TryParseNumber(std::string& varValue, double& result) {
    if (varValue.find('.') != std::string::npos) {
        float value = 0;
        if (!ParseFloat(varValue, value)) return false;
        varValue = Numbers::FormatFloat(value);
        result = value;
        return true;
    }
    int value = 0;
    if (!ParseInt(varValue, value)) return false;
    varValue = std::to_string(value);
    result = value;
    return true;
}

// Runs one "name := expression" line. A name ending in "$" goes to the stage's own variables,
// others go to the global ones; a name in braces stores an object, others store text. The name is
// used as the key exactly as written, so square brackets belong to it: "[n] := 2 + 3" sets "[n]"
// to 5.
template <class G>
void Stage<G>::AssignVariable(const std::string& sourceData, Object obj) {
    const std::size_t at = sourceData.find(":=");
    if (at == std::string::npos) return;
    std::string name = Text::Trim(sourceData.substr(0, at));
    const std::string expression = sourceData.substr(at + 2);
    TextMap* texts = &PlayerT::GlobalVars();
    ObjectMap* objects = &PlayerT::GlobalObjVars();
    // The "$" is cut off before the brace test below, so "{door}$" is still recognised as an
    // object name and is stored under "{door}".
    if (name.ends_with('$')) {
        name = Text::Trim(name.substr(0, name.size() - 1));
        if (!Substitutes) Substitutes = std::make_shared<TextMap>();
        if (!ObjSubstitutes) ObjSubstitutes = std::make_shared<ObjectMap>();
        texts = Substitutes.get();
        objects = ObjSubstitutes.get();
    }
    if (name.starts_with('{') && name.ends_with('}')) {
        const std::string path = Text::Trim(expression);
        // With a scene object at hand and a path on the right, the path picks a descendant. It is
        // given a slash at both ends, so "Arm/Hand" is searched as "/Arm/Hand/". A path that finds
        // nothing stores an empty object rather than the starting one; an empty path stores the
        // object as it came.
        if (const Ref<SceneObject> sceneObject = obj.As<SceneObject>(); sceneObject && !path.empty()) {
            std::string part = path;
            if (!part.starts_with('/')) part = "/" + part;
            if (!part.ends_with('/')) part += "/";
            const Ref<Transform> found = Zelk::ToolKit::TransformExtensions::FindPartial(sceneObject->transform, part);
            obj = found ? Object(found->sceneObject.Get()) : Object();
        }
        (*objects)[name] = obj;
        return;
    }
    std::string value;
    // An equals sign directly after ":=" takes the rest verbatim, with no trimming and no
    // arithmetic, so ":==1 + 2" stores the text "1 + 2". A space between them would lead to the
    // other branch.
    if (expression.starts_with('=')) {
        value = expression.substr(1);
    } else {
        std::vector<std::string> tokens = Text::Split(Text::Trim(expression), ' ');
        double accumulator = 0;
        char op = 0;
        bool computed = false;
        // Works strictly from left to right with no precedence: "2 + 3 * 4" goes 2, 5, 20. Until
        // an operator has been seen, a number just replaces the accumulator. A leading minus
        // starts from zero, so "- 5" gives -5.
        for (std::string& token : tokens) {
            if (token == "+" || token == "-" || token == "*" || token == "/") {
                op = token[0];
                continue;
            }
            double number = 0;
            if (!TryParseNumber(token, number)) continue;
            switch (op) {
                case '+': accumulator += number; break;
                case '-': accumulator -= number; break;
                case '*': accumulator *= number; break;
                case '/': accumulator /= number; break;
                default: accumulator = number; continue;
            }
            computed = true;
        }
        // Without a completed operation the tokens are joined again, so plain text stays text and
        // a lone number keeps its normalised spelling instead of passing through the accumulator.
        value = computed ? Numbers::FormatDouble(accumulator) : Text::Join(" ", tokens);
    }
    (*texts)[name] = value;
}

// Stage: objects

template <class G>
Object Stage<G>::SubstituteObj(const ScenarioEntry& entry) const {
    const std::string& text = entry.ValueData;
    if (ScenarioPlayer) {
        for (const auto& [key, value] : ScenarioPlayer->LocalObjectValues) {
            if (key.empty() || text.find(key) == std::string::npos) continue;
            // Where kNewer is set, a local variable that holds an empty object still hides the
            // later maps. The other generation passes over it and keeps searching.
            if constexpr (G::kNewer) return value;
            if (value) return value;
        }
    }
    if (!ObjSubstitutes) throw ScriptError("Line " + LineText(entry.Line) + ": the stage has no object variables");
    for (const auto& [key, value] : *ObjSubstitutes) {
        if (!key.empty() && text.find(key) != std::string::npos) return value;
    }
    for (const auto& [key, value] : PlayerT::GlobalObjVars()) {
        if (!key.empty() && text.find(key) != std::string::npos) return value;
    }
    return entry.ObjectData;
}

// The registry

template <class G>
struct ScenarioStages<G>::State {
    std::optional<Map> map;
    std::vector<std::string> foldouts;
    bool gathering = false;
};

// A static inside a class template exists once per generation, so the two generations keep
// separate registries. It is built on first use, whatever the order in which other globals are set
// up.
template <class G>
typename ScenarioStages<G>::State& ScenarioStages<G>::state() {
    static State state;
    return state;
}

template <class G>
typename ScenarioStages<G>::Map& ScenarioStages<G>::StageInfoDictionary() {
    GatherStages();
    return *state().map;
}

template <class G>
const std::vector<std::string>& ScenarioStages<G>::FoldoutStages() {
    GatherStages();
    return state().foldouts;
}

// The command name must be the whole text or be followed by a space: "nested 3" matches "nested",
// while "nestedloop" does not.
template <class G>
bool ScenarioStages<G>::IsStageFoldout(std::string_view valData) {
    for (const std::string& name : FoldoutStages()) {
        if (valData == name ||
            (valData.starts_with(name) && valData.size() > name.size() && valData[name.size()] == ' '))
            return true;
    }
    return false;
}

// Gathers the built-in commands first, so an outside registration that reuses one of their names
// is the one that fails. Foldout names are also kept in a list of their own, in order of
// registration, for IsStageFoldout.
template <class G>
void ScenarioStages<G>::Add(const StageAttribute& attribute, StageCreator<G> creator, std::function<void()> onInit,
                            std::function<void()> onLoaded) {
    GatherStages();
    Map& map = *state().map;
    if (map.contains(attribute.CmdName)) {
        throw std::logic_error("The scenario command \"" + attribute.CmdName + "\" is registered twice");
    }
    map.Add(attribute.CmdName, StageInfo<G>{.Creator = std::move(creator),
                                            .OnScenarioInit = std::move(onInit),
                                            .OnLevelWasLoaded = std::move(onLoaded),
                                            .CmdName = attribute.CmdName,
                                            .Foldout = attribute.Foldout});
    if (attribute.Foldout) state().foldouts.push_back(attribute.CmdName);
}

template <class G>
void ScenarioStages<G>::GatherStages() {
    State& s = state();
    if (s.map) return;
    // The map has to exist before the first registration. Add calls GatherStages itself, and the
    // test above ends that inner call; with the map created afterwards the two would call each
    // other without end.
    s.map.emplace();
    Register<StageNested<G>>({{"nested", true}, {"if", true}});
    Register<StageMacro<G>>({{"macro", true}});
}

// Threads

template <class G>
ScenarioThread<G>::ScenarioThread(std::string name, std::shared_ptr<Stage<G>> stage)
    : Name(std::move(name)), RootStage(std::move(stage)) {
    Tag = RootStage->ScenarioPlayer->sceneObject->name;
    if (!Name.empty()) Tag += " (" + Name + ")";
    std::vector<std::string>& tags = ScenarioPlayer<G>::AllThreadTags();
    if (std::find(tags.begin(), tags.end(), Tag) == tags.end()) tags.push_back(Tag);
}

// Blocks

template <class G>
std::shared_ptr<Stage<G>> StageNested<G>::Create(Base* stage, ScenarioEntry* source) {
    return Base::template Make<StageNested>(stage, source);
}

template <class G>
bool StageNested<G>::EvaluateCondition(const Args& args) const {
    const auto number = [](const std::string& text) { return Base::ParseFloatDefault(text, 0); };
    if (args.size() == 1) return number(args[0]) != 0;
    if (args.size() != 3) return false;
    const std::string& op = args[1];
    if (op == "==") return args[0] == args[2];
    if (op == "!=") return args[0] != args[2];
    const float a = number(args[0]);
    const float b = number(args[2]);
    if (op == "=") return a == b;
    if (op == "<>") return a != b;
    if (op == "<") return a < b;
    if (op == ">") return a > b;
    if (op == "<=") return a <= b;
    if (op == ">=") return a >= b;
    return false;
}

// Serves "if", "nested" and the unnamed root block. An "if" whose condition fails is marked
// finished here, so Update returns before any of its lines is read. The others take a repeat
// count, 1 by default, and may ask for a thread of their own.
template <class G>
void StageNested<G>::Init(const std::string& commandName, const Args& args) {
    if (commandName == "if") {
        isIf = true;
        if (!EvaluateCondition(args)) this->IsFinished = true;
        return;
    }
    // Update tests the count after a pass, so 0 still runs the block once. A negative count is not
    // counted down and repeats until a break, a return or a stop.
    loopCount = Base::IntArgAt(&args, 0, 1);
    const std::string threadName = Base::FindArg(&args, "thread", "");
    if (threadName.empty()) return;
    // Cutting the parent makes this block the root of the new thread, so it is the one to clear
    // the thread's stop flag and to rewind for a pending goto. The variable maps taken in Setup
    // remain shared with the starter. ParseStage sees that the thread differs and lets the
    // starting block go on without waiting.
    this->ParentStage = nullptr;
    auto thread = std::make_shared<ScenarioThread<G>>(threadName, this->shared_from_this());
    // The stage holds a plain pointer and the thread owns the stage, so they do not keep each
    // other alive. AddThread may refuse and throw; the error then names the line that asked for
    // the thread.
    this->ScenarioThread = thread.get();
    this->ScenarioPlayer->AddThread(std::move(thread));
}

// Runs lines until one is still unfinished, and picks that one up again on the next call. Lines
// that finish at once are therefore run together within one call, while a repeat of the block
// waits for the next call, so an endless loop of instant lines does not freeze the program.
template <class G>
void StageNested<G>::Update() {
    // A block without lines has nothing to wait for: it ends at once rather than holding its thread for good.
    if (this->IsFinished) return;
    if (!this->Source || this->Source->Subentries.empty()) {
        this->IsFinished = true;
        return;
    }
    ScenarioThread<G>& thread = *this->ScenarioThread;
    const int count = this->Source->SubentriesCount();
    if (thread.StopScenario) {
        // Inner blocks leave the flag set so that the blocks around them stop too. The root is the
        // last to need it and clears it.
        if (!this->ParentStage) thread.StopScenario = false;
        StageID = count;
        stage_.reset();
        this->IsFinished = true;
        return;
    }
    if (!stage_) stage_ = ParseStage(this, StageID);
    while (stage_) {
        try {
            stage_->Update();
        } catch (const std::exception&) {
            RethrowWithLine(stage_->Line);
        }
        if (!stage_->IsFinished) return;
        // Checked after the line has finished, so a command that carries an exit word still runs
        // completely. Moving to the end skips the remaining lines. Mode 1 keeps the repeat count
        // and the block can go round again; mode 2 or a stop sets it to zero, which ends the block
        // below.
        if (exitMode != 0 || thread.StopScenario) {
            StageID = count;
            if (exitMode != 1) loopCount = 0;
            exitMode = 0;
        }
        ++StageID;
        stage_ = ParseStage(this, StageID);
    }
    // The label was not met between the jump and the end of the thread's script. With GotoLoop set
    // the search starts again from the top on the next call, without using up a repeat.
    if (!this->ParentStage && !thread.GotoLabel.empty() && thread.GotoLoop) {
        StageID = 0;
        return;
    }
    if (loopCount > 0) --loopCount;
    if (loopCount == 0) {
        this->IsFinished = true;
    } else if (!this->IsFinished) {
        StageID = 0;
    }
}

template <class G>
void StageNested<G>::OnGUI() {
    if (!this->IsFinished && this->Source && !this->Source->Subentries.empty() && stage_) stage_->OnGUI();
}

// localtime_r fills a buffer of the caller's, whereas localtime would hand out one shared by the
// whole process. The milliseconds are the remainder of the time since the epoch: 1234567 ms gives
// 567.
template <class G>
std::string StageNested<G>::AddTime(std::string_view message) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{}:{}:{}.{}: {}", local.tm_hour, local.tm_min, local.tm_sec, millis, message);
}

// Puts variable values into a line: the stage's first, then the global ones, then the player's
// local ones. A name found in several maps takes its value from the first, because the text no
// longer holds the key when the later maps are tried. A value that contains another variable's key
// is expanded too if that key's turn is still to come.
template <class G>
std::string StageNested<G>::PremodifyData(const std::string& sourceData, ScenarioEntry& source) {
    std::string text = sourceData;
    if (this->Substitutes) {
        for (const auto& [key, value] : *this->Substitutes) ReplaceAll(text, key, value);
    }
    for (const auto& [key, value] : ScenarioPlayer<G>::GlobalVars()) ReplaceAll(text, key, value);
    const Ref<ScenarioPlayer<G>>& player = this->ScenarioPlayer;
    if (player) {
        for (const auto& [key, value] : player->LocalValues) ReplaceAll(text, key, value);
    }
    // Object names are taken out of the text, and their object is written into the script entry,
    // where it stays after the call. When a line names several different objects, the last one
    // processed wins. This is why runs and checks work on copies of the script tree.
    const auto substituteObjects = [&](const ObjectMap& map, bool local) {
        for (const auto& [key, value] : map) {
            if (key.empty() || text.find(key) == std::string::npos) continue;
            ReplaceAll(text, key, " ");
            // Outside the newer generation, an empty local object removes its name from the text
            // but leaves the object found so far.
            if (local && !G::kNewer && !value) continue;
            source.ObjectData = value;
        }
    };
    if (this->ObjSubstitutes) substituteObjects(*this->ObjSubstitutes, false);
    substituteObjects(ScenarioPlayer<G>::GlobalObjVars(), false);
    if (player) substituteObjects(player->LocalObjectValues, true);
    // Braces that matched no variable are dropped, so unknown object names do not turn up as
    // arguments.
    return ObjSubsRegex().Replace(text, " ");
}

// Comments in round brackets are a choice of the player's. One call removes pairs without inner
// brackets: "say (low) hi" keeps "say" and "hi", while "(a (b))" loses just "(b)".
template <class G>
std::string StageNested<G>::RemoveComments(const std::string& sourceData) {
    const Ref<ScenarioPlayer<G>>& player = this->ScenarioPlayer;
    if (!player || !player->UseBracketComments) return sourceData;
    return Text::Trim(CommentsRegex().Replace(sourceData, " "));
}

// Looks at the last word of a line for continue, break or return and takes it off, so the command
// does not receive it as an argument. The effect is only noted here; Update acts on it when the
// line is done.
template <class G>
void StageNested<G>::DetectExitMode(std::string& stageType, Args& stageArgs) {
    std::string& last = stageArgs.empty() ? stageType : stageArgs.back();
    bool marked = true;
    if (last == ContinueSymbol) {
        exitMode = 1;
        PropagateExitMode();
    } else if (last == BreakSymbol) {
        exitMode = 2;
        PropagateExitMode();
    } else if (last == ReturnSymbol) {
        this->ScenarioThread->StopScenario = true;
    } else {
        marked = false;
    }
    if (!marked) return;
    if (stageArgs.empty()) {
        stageType.clear();
    } else {
        stageArgs.pop_back();
    }
}

// An "if" is not a loop, so an exit word inside it is meant for the block around it. The mode is
// handed up through nested ifs to the first block that is not one, and the blocks on the way keep
// it too, so that they also skip their remaining lines.
template <class G>
void StageNested<G>::PropagateExitMode() {
    StageNested* block = this;
    while (block->isIf) {
        auto* parent = dynamic_cast<StageNested*>(block->ParentStage);
        if (!parent) break;
        parent->exitMode = block->exitMode;
        block = parent;
    }
}

// Turns an entry into the text to run and returns false when the line is to be passed over. The
// traced text is taken before the comments are removed, so traces and error messages show the line
// with them.
template <class G>
bool StageNested<G>::PrepareLine(ScenarioEntry& line, std::string& text, std::string& traced) {
    const std::string trimmed = Text::Trim(line.ValueData);
    if (trimmed.find(IgnoreEntrySymbol) != std::string::npos) return false;
    const std::size_t assign = trimmed.find(":=");
    if (assign != std::string::npos) {
        // Substitution is limited to the right side of an assignment. With "[n]" holding 5, "[n]
        // := [n] + 1" must become "[n] := 5 + 1"; replacing on the left as well would lose the
        // name to assign to.
        text = trimmed.substr(0, assign + 2) + PremodifyData(trimmed.substr(assign + 2), line);
    } else {
        text = PremodifyData(trimmed, line);
    }
    traced = text;
    text = RemoveComments(text);
    ScenarioThread<G>& thread = *this->ScenarioThread;
    // While a goto is pending, lines are skipped until one starts with the label. "here say hi"
    // runs "say hi"; a line with the label alone just ends the search. Lines that open a "nested"
    // block are still run, so that a label inside can be found, whereas the lines of an "if" are
    // not searched.
    if (!thread.GotoLabel.empty()) {
        const std::string& label = thread.GotoLabel;
        if (text.starts_with(label + " ")) {
            // The text is cut before the label is cleared, because label is a reference to the
            // same string and its length would be 0 afterwards.
            text = text.substr(label.size() + 1);
            thread.GotoLabel.clear();
        } else if (text == label) {
            thread.GotoLabel.clear();
            return false;
        } else if (!(text == "nested" || text.starts_with("nested "))) {
            return false;
        }
    }
    return true;
}

template <class G>
void StageNested<G>::ReportNotFound(ScenarioEntry& line, const std::string& text) const {
    std::string message = "Line: " + LineText(line.Line) + ", Command not found: " + text;
    if constexpr (G::kNewer) message = AddTime(message);
    Log::Error(message);
}

// Makes the stage for one line. A null result means that the block has no more lines, so a line
// that needs no further work returns a placeholder instead; a null there would end the block
// early.
template <class G>
std::shared_ptr<Stage<G>> StageNested<G>::ParseStage(Base* parent, int id) {
    if (!parent->Source || id < 0 || id >= parent->Source->SubentriesCount()) return nullptr;
    ScenarioEntry& line = parent->Source->Subentries[static_cast<std::size_t>(id)];
    const auto placeholder = [&line] {
        auto stage = std::make_shared<Base>();
        stage->Line = line.Line;
        return stage;
    };
    std::string text;
    std::string traced;
    bool runs = false;
    try {
        runs = PrepareLine(line, text, traced);
    } catch (const std::exception&) {
        RethrowWithLine(line.Line);
    }
    if (!runs) return placeholder();
    const Ref<ScenarioPlayer<G>>& player = this->ScenarioPlayer;
    if (player && player->PrintTrace) {
        // The older overlay filters its log by the tag in every build; the trace itself is for development builds.
        if constexpr (!G::kNewer) Zelk::ToolKit::DebugGUI::LogTag = this->ScenarioThread->Tag;
        if (Services::Device().IsDebugBuild()) Log::Info(G::kNewer ? AddTime(traced) : traced);
    }
    if (text.find(":=") != std::string::npos) {
        this->AssignVariable(text, line);
        return placeholder();
    }
    std::vector<std::string> words = SplitWords(text, Delimiters);
    if (!words.empty()) {
        std::string command = words.front();
        Args args(words.begin() + 1, words.end());
        DetectExitMode(command, args);
        auto& registry = ScenarioStages<G>::StageInfoDictionary();
        // Registered commands are looked up before macros, so a macro with the name of a command
        // cannot be called.
        if (const StageInfo<G>* info = registry.Find(command)) {
            std::shared_ptr<Base> stage;
            try {
                stage = info->Creator(this, &line);
                // Creation and Init share one try block, so a failure in either is reported with
                // this line. Errors from the stage's later updates get their line in Update.
                stage->Init(command, args);
            } catch (const std::exception&) {
                RethrowWithLine(line.Line);
            }
            // The stage moved to a thread of its own during Init and will be updated from there.
            // Returning it here as well would have two threads update the same stage.
            if (stage->ScenarioThread != this->ScenarioThread) return placeholder();
            return stage;
        }
        if (const std::shared_ptr<ScenarioEntry>* definition = StageMacro<G>::Macros().Find(command)) {
            return StartMacro(*definition, line, args);
        }
    }
    if (!traced.empty() && !StringExtensions::IsScenarioComment(traced)) ReportNotFound(line, traced);
    return placeholder();
}

// Starts a macro as a child block over its stored definition. Its variables are replaced by the
// call's arguments, so the body does not see the caller's stage variables, only its own parameters
// and the global and player ones.
template <class G>
std::shared_ptr<Stage<G>> StageNested<G>::StartMacro(const std::shared_ptr<ScenarioEntry>& definition,
                                                     ScenarioEntry& line, const Args& args) {
    // The depth is the highest among the enclosing blocks plus one; the maximum is needed because
    // an "if" or "nested" inside a macro does not carry the count itself. Each level adds calls to
    // the native stack, so a macro that calls itself has to be stopped before the stack runs out.
    int depth = 1;
    for (Base* stage = this; stage; stage = stage->ParentStage) {
        if (const auto* block = dynamic_cast<StageNested*>(stage)) depth = std::max(depth, block->macroDepth_ + 1);
    }
    if (depth > kMaxMacroDepth) {
        throw ScriptError(fmt::format("Line: {}, macro calls nested deeper than {}: {}", LineText(line.Line),
                                      kMaxMacroDepth, Text::Trim(line.ValueData)));
    }
    auto block = std::static_pointer_cast<StageNested>(Create(this, definition.get()));
    // The block reads its lines through a plain pointer. Holding the definition keeps them alive
    // even if the script redefines the macro while this call is running.
    block->definition_ = definition;
    block->macroDepth_ = depth;
    block->Substitutes = BuildSubstitutes(*definition, args);
    block->ObjSubstitutes = BuildObjSubstitutes(line);
    return block;
}

// Pairs the parameters in the macro's header with the arguments by position; the first two words,
// the command and the macro's name, are skipped. "macro greet [who]=you [n]=1" called as "greet
// Bob" gives "[who]" = "Bob" and "[n]" = "1". Without an argument or a default the value is empty.
// Names are keys as written, brackets included.
template <class G>
std::shared_ptr<TextMap> StageNested<G>::BuildSubstitutes(const ScenarioEntry& source, const Args& stageArgs) {
    auto map = std::make_shared<TextMap>();
    const std::vector<std::string> words = SplitWords(source.ValueData, Delimiters);
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::vector<std::string> parts = Text::Split(words[i], '=');
        const std::string key = Text::Trim(parts[0]);
        const std::size_t position = i - 2;
        std::string value = position < stageArgs.size() ? stageArgs[position] : parts.size() > 1 ? parts[1] : "";
        if (map->contains(key)) {
            throw ScriptError("Line: " + LineText(source.Line) + ", the macro repeats the parameter " + key);
        }
        map->Add(key, std::move(value));
    }
    return map;
}

// Lines indented under a macro call are not run. Each one names an object variable for the body by
// its own text and supplies the object attached to it, while "{}" stands for the object on the
// call line. A repeated name is an error, as it would be unclear which object is meant.
template <class G>
std::shared_ptr<ObjectMap> StageNested<G>::BuildObjSubstitutes(const ScenarioEntry& source) {
    auto map = std::make_shared<ObjectMap>();
    map->Add("{}", source.ObjectData);
    for (const ScenarioEntry& line : source.Subentries) {
        const std::string key = Text::Trim(line.ValueData);
        if (map->contains(key)) {
            throw ScriptError("Line: " + LineText(line.Line) + ", the macro call repeats the line " + key);
        }
        map->Add(key, line.ObjectData);
    }
    return map;
}

// Tells whether a line would be understood, without creating its stage. It follows the steps of
// ParseStage, so a change to how lines are recognised must be made in both. Macros are known here
// only once a run has defined them.
template <class G>
bool StageNested<G>::ParseStageErrors(Base* parent, int id, bool debugErrors) {
    ScenarioEntry& line = parent->Source->Subentries[static_cast<std::size_t>(id)];
    std::string text;
    std::string traced;
    if (!PrepareLine(line, text, traced)) return true;
    if (text.find(":=") != std::string::npos) return true;
    std::vector<std::string> words = SplitWords(text, Delimiters);
    if (!words.empty()) {
        std::string command = words.front();
        Args args(words.begin() + 1, words.end());
        // DetectExitMode is needed to strip the exit word, but it also changes the state of the
        // block and the thread, so both are put back. The block under check is a root and not an
        // "if", so nothing is handed on to a parent.
        const int savedExit = exitMode;
        const bool savedStop = this->ScenarioThread->StopScenario;
        DetectExitMode(command, args);
        exitMode = savedExit;
        this->ScenarioThread->StopScenario = savedStop;
        if (ScenarioStages<G>::StageInfoDictionary().contains(command)) return true;
        if (StageMacro<G>::Macros().contains(command)) return true;
    }
    if (traced.empty() || StringExtensions::IsScenarioComment(traced)) return false;
    if (debugErrors) ReportNotFound(line, traced);
    return false;
}

// Goes through the tree depth first and collects the numbers of lines that fail. Blank lines and
// comments do not pass the check either, so they are sorted out here. A line that throws while
// being prepared counts as failed, and the check goes on with the next one.
template <class G>
void StageNested<G>::DoCheckErrors(Base* stage, bool debugErrors) {
    if (!stage->Source) return;
    for (int i = 0; i < stage->Source->SubentriesCount(); ++i) {
        ScenarioEntry& line = stage->Source->Subentries[static_cast<std::size_t>(i)];
        const bool blankOrComment =
            Text::IsBlank(line.ValueData) || StringExtensions::IsScenarioComment(line.ValueData);
        bool passes = false;
        try {
            passes = ParseStageErrors(stage, i, debugErrors);
        } catch (const ScriptError& error) {
            if (debugErrors) Log::Error("Line: " + LineText(line.Line) + ", " + error.what());
        }
        if (!passes && !blankOrComment && line.Line) {
            tempErrorLines.push_back(*line.Line);
        }
        // A temporary stage gives the recursion a parent whose source is this line. It lives on
        // the stack and is not updated, so the commands below it are examined but not run.
        Base child;
        child.Setup(stage, &line);
        DoCheckErrors(&child, debugErrors);
    }
}

template <class G>
std::vector<int> StageNested<G>::CheckErrors(bool debugErrors) {
    tempErrorLines.clear();
    DoCheckErrors(this, debugErrors);
    return tempErrorLines;
}

// Macros

template <class G>
OrderedMap<std::string, std::shared_ptr<ScenarioEntry>>& StageMacro<G>::Macros() {
    static OrderedMap<std::string, std::shared_ptr<ScenarioEntry>> macros;
    return macros;
}

// Defining a macro is finished at once, so its body does not run where it is written. A second
// definition under the same name replaces the first. The table is shared by the players of a
// generation.
template <class G>
void StageMacro<G>::Init(const std::string& commandName, const Args& args) {
    this->IsFinished = true;
    const std::string name = Stage<G>::ArgAt(&args, 0, "");
    if (name.empty() || !this->Source) return;
    // A copy, so that the macro outlives the script that defined it.
    Macros()[name] = std::make_shared<ScenarioEntry>(*this->Source);
}

// The player: shared variables

template <class G>
TextMap& ScenarioPlayer<G>::GlobalVars() {
    static TextMap vars;
    return vars;
}
template <class G>
ObjectMap& ScenarioPlayer<G>::GlobalObjVars() {
    static ObjectMap vars;
    return vars;
}
template <class G>
bool& ScenarioPlayer<G>::SyncTimeRealtime() {
    static bool realtime = false;
    return realtime;
}
template <class G>
Ref<AudioSource>& ScenarioPlayer<G>::SyncTimeSound() {
    static Ref<AudioSource> sound;
    return sound;
}
template <class G>
std::vector<std::string>& ScenarioPlayer<G>::AllThreadTags() {
    static std::vector<std::string> tags;
    return tags;
}

template <class G>
std::string ScenarioPlayer<G>::GetVar(const std::string& name, const std::string& dflt, bool addBrackets) {
    return Lookup(&GlobalVars(), TextKey(name, addBrackets), dflt);
}
template <class G>
int ScenarioPlayer<G>::GetIntVar(const std::string& name, int dflt, bool addBrackets) {
    return ReadIntOr(Found(&GlobalVars(), TextKey(name, addBrackets)), dflt);
}
template <class G>
float ScenarioPlayer<G>::GetFloatVar(const std::string& name, float dflt, bool addBrackets) {
    return ReadFloatOr(Found(&GlobalVars(), TextKey(name, addBrackets)), dflt);
}
template <class G>
bool ScenarioPlayer<G>::GetBoolVar(const std::string& name, bool dflt, bool addBrackets) {
    return ReadIntOr(Found(&GlobalVars(), TextKey(name, addBrackets)), dflt ? 1 : 0) != 0;
}
template <class G>
Object ScenarioPlayer<G>::GetObjVar(const std::string& name, const Object& dflt, bool addBrackets) {
    const Object* value = GlobalObjVars().Find(ObjectKey(name, addBrackets));
    return value ? *value : dflt;
}
template <class G>
void ScenarioPlayer<G>::SetVar(const std::string& name, const std::string& value, bool addBrackets) {
    GlobalVars()[TextKey(name, addBrackets)] = value;
}
template <class G>
void ScenarioPlayer<G>::SetIntVar(const std::string& name, int value, bool addBrackets) {
    SetVar(name, std::to_string(value), addBrackets);
}
template <class G>
void ScenarioPlayer<G>::SetFloatVar(const std::string& name, float value, bool addBrackets) {
    SetVar(name, Numbers::FormatFloat(value), addBrackets);
}
template <class G>
void ScenarioPlayer<G>::SetBoolVar(const std::string& name, bool value, bool addBrackets) {
    SetVar(name, value ? "1" : "0", addBrackets);
}
template <class G>
void ScenarioPlayer<G>::SetObjVar(const std::string& name, const Object& value, bool addBrackets) {
    GlobalObjVars()[ObjectKey(name, addBrackets)] = value;
}

// Chooses the clock that scripts see: the position of a set sound goes first, so that a script can
// keep in step with it, then real time if asked for, else game time.
template <class G>
float ScenarioPlayer<G>::SyncTime() {
    if (const Ref<AudioSource>& sound = SyncTimeSound()) return sound->Time();
    return SyncTimeRealtime() ? Time::Real() : Time::Now();
}

// Stores the time as an ordinary global variable, so lines read it through normal text
// substitution. It has to be refreshed before lines are prepared, and lines run in the same pass
// see the same value.
template <class G>
void ScenarioPlayer<G>::UpdateTimeVars() {
    SetFloatVar("[Time.time]", SyncTime(), false);
}

// The player: control

template <class G>
bool ScenarioPlayer<G>::TryStart() {
    if (IsPlaying()) return false;
    Initialize();
    if constexpr (G::kNewer) {
        try {
            OnScenarioStart.Raise(Ref<ScenarioPlayer>(this));
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    return true;
}

// Only asks the threads to stop. Each one ends at its next update, and the following clean-up in
// Tick removes it, so the player still counts its threads until then.
template <class G>
bool ScenarioPlayer<G>::TryStop() {
    if (!IsPlaying()) return false;
    for (const auto& thread : Threads) thread->StopScenario = true;
    return true;
}

// Prepares and starts a script, unless one is playing or there is no source. The time variable and
// the commands' init hooks come first, because the first lines already run inside this call.
template <class G>
void ScenarioPlayer<G>::Initialize() {
    if (IsPlaying() || !SourceCode) return;
    UpdateTimeVars();
    for (const auto& [name, info] : ScenarioStages<G>::StageInfoDictionary()) {
        if (info.OnScenarioInit) info.OnScenarioInit();
    }
    scenario = GetComponent<Scenario>();
    if (!scenario) UseText = true;
    if (!UseText) {
        // A tree component without a tree is an empty script.
        rootEntry = std::make_shared<ScenarioEntry>(scenario->RootEntry ? *scenario->RootEntry : ScenarioEntry());
        AddRootStageThread(true);
        return;
    }
    // A fresh root is made for each start, since the parser appends to the root it is given and
    // would otherwise add the script a second time.
    rootEntry = std::make_shared<ScenarioEntry>(std::string());
    ParseSourceCode();
    AddRootStageThread(true);
}

template <class G>
void ScenarioPlayer<G>::ParseSourceCode() {
    if (!SourceCode) return;
    if (!rootEntry) rootEntry = std::make_shared<ScenarioEntry>(std::string());
    ParseSourceCode(*rootEntry);
}

// Builds the tree from indentation with two parallel stacks: the open entries and their indents.
// For indents 0, 4, 2 the third line closes the second and becomes another child of the first. The
// root's indent of -1 lies below that of any line, so the root is not popped.
template <class G>
void ScenarioPlayer<G>::ParseSourceCode(ScenarioEntry& root) {
    TextWithFields.textWithFieldsInstance = SourceCode;
    TextWithFields.SceneObject = sceneObject;
    const SerializableObjectArray* table = TextWithFields.Objects();
    const int objectCount = table ? table->Length() : 0;
    std::vector<ScenarioEntry*> entries{&root};
    std::vector<int> indents{-1};
    const auto& lines = SourceCode->Lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        bool leading = true;
        int indent = 0;
        Object obj;
        std::string buffer;
        for (std::string& element : TextWithFields::ParseElements(*lines[i])) {
            if (TextWithFields::IsMeta(element)) {
                if (TextWithFields::IsTag(element, TextWithFields::TagObject)) {
                    std::string data = element;
                    TextWithFields::TagAndData(data);
                    // A tag with an unreadable or out-of-range index leaves the object as it was.
                    // The tag still counts as content, so a line that holds just an object is
                    // kept.
                    const std::optional<int> n = Text::ParseInt(data);
                    if (n && *n >= 0 && *n < objectCount) obj = table->Item(*n, sceneObject);
                    leading = false;
                }
                continue;
            }
            std::string_view rest = element;
            // Each leading white-space character counts as one step, a tab as much as a space, so
            // lines of one block must be indented with the same number of characters.
            if (leading && Text::IsWhiteSpace(Text::TakeCharacter(rest))) {
                ++indent;
                continue;
            }
            buffer += element;
            leading = false;
        }
        if (leading) continue;
        ScenarioEntry entry(std::move(buffer));
        entry.ObjectData = obj;
        // The index in the source, counted from 0. Blank lines are left out of the tree but still
        // counted, so the numbers match the source text.
        entry.Line = static_cast<int>(i);
        while (indent < indents.back()) {
            indents.pop_back();
            entries.pop_back();
        }
        if (indent > indents.back()) {
            ScenarioEntry& parent = *entries.back();
            parent.Subentries.push_back(std::move(entry));
            entries.push_back(&parent.Subentries.back());
            indents.push_back(indent);
        } else {
            // Equal indent makes a sibling, whose parent lies one below the top. Lines have an
            // indent of at least 0 and the root has -1, so there are at least two entries here.
            ScenarioEntry& parent = *entries[entries.size() - 2];
            parent.Subentries.push_back(std::move(entry));
            // push_back may move the earlier siblings in memory. The stack holds a pointer only to
            // the last open child, and that one is replaced here, so no stale pointer remains.
            entries.back() = &parent.Subentries.back();
        }
    }
}

// Builds a root block by hand, because without a parent Setup has no maps, player or thread to
// pass on. The player must be set before the thread is made, since the thread's constructor reads
// its name. The caller has to keep the returned thread, to which the block holds only a plain
// pointer.
template <class G>
std::shared_ptr<StageNested<G>> ScenarioPlayer<G>::MakeRootBlock(ScenarioEntry* root,
                                                                 std::shared_ptr<ScenarioThread<G>>& thread) {
    UpdateTimeVars();
    auto block = std::static_pointer_cast<StageNested<G>>(StageNested<G>::Create(nullptr, root));
    block->Substitutes = std::make_shared<TextMap>();
    block->ObjSubstitutes = std::make_shared<ObjectMap>();
    block->ScenarioPlayer = Ref<ScenarioPlayer>(this);
    thread = std::make_shared<ScenarioThread<G>>("", block);
    block->ScenarioThread = thread.get();
    // An empty command name gives a block that runs once and has no thread argument.
    block->Init("", {});
    return block;
}

template <class G>
void ScenarioPlayer<G>::AddRootStageThread(bool update) {
    std::shared_ptr<ScenarioThread<G>> thread;
    const auto block = MakeRootBlock(rootEntry.get(), thread);
    // The thread is listed before its first update, so threads started by its lines come after it
    // and ActiveLine keeps reporting the main one.
    Threads.push_back(thread);
    if (!update) return;
    try {
        block->Update();
    } catch (const std::exception& error) {
        OnThreadFailed(*thread, error);
        AfterFailedPass();
    }
}

// The limit stops a script that keeps starting threads from growing the list without end. The
// error reaches the line that asked for the thread.
template <class G>
void ScenarioPlayer<G>::AddThread(std::shared_ptr<ScenarioThread<G>> thread) {
    if (Threads.size() >= kMaxThreads) {
        throw ScriptError(fmt::format("The script runs more than {} threads at once", kMaxThreads));
    }
    Threads.push_back(std::move(thread));
}

// Checks a script on a root of its own, so a running script's tree is left alone; preparing lines
// writes objects into the entries. Called from code it just fills errorsLines, otherwise it logs
// each problem too.
template <class G>
void ScenarioPlayer<G>::CheckErrors(bool fromCode) {
    if (!SourceCode) {
        Log::Error("Missing scriptable object");
        return;
    }
    scenario = GetComponent<Scenario>();
    if (!scenario) UseText = true;
    ScenarioEntry root{std::string()};
    if (UseText) {
        ParseSourceCode(root);
    } else if (scenario->RootEntry) {
        root = *scenario->RootEntry;
    }
    std::shared_ptr<ScenarioThread<G>> thread;
    const auto block = MakeRootBlock(&root, thread);
    errorsLines = block->CheckErrors(!fromCode);
}

// Follows the current stages inward from the thread's root and returns the line of the innermost
// block reached. The descent ends after ten levels, so in deeper nesting the result is the line at
// that level.
template <class G>
std::optional<int> ScenarioPlayer<G>::GetThreadLine(const ScenarioThread<G>* thread) const {
    if (!thread || !thread->RootStage) return std::nullopt;
    auto* block = dynamic_cast<StageNested<G>*>(thread->RootStage.get());
    if (!block) return std::nullopt;
    for (int i = 0; i < 10; ++i) {
        auto* inner = dynamic_cast<StageNested<G>*>(block->CurrentStage());
        if (!inner) break;
        block = inner;
    }
    return block->Line;
}

template <class G>
std::optional<int> ScenarioPlayer<G>::ActiveLine() const {
    return Threads.empty() ? std::nullopt : GetThreadLine(Threads.front().get());
}

template <class G>
std::vector<int> ScenarioPlayer<G>::ActiveLines() const {
    std::vector<int> lines;
    for (const auto& thread : Threads) {
        if (const std::optional<int> line = GetThreadLine(thread.get())) lines.push_back(*line);
    }
    return lines;
}

// Marks the thread finished so that Tick removes it. Where kNewer is set, one failed thread also
// stops the others; in the other generation they go on.
template <class G>
void ScenarioPlayer<G>::OnThreadFailed(ScenarioThread<G>& thread, const std::exception& error) {
    Log::Error(thread.Tag + ": " + error.what());
    thread.RootStage->IsFinished = true;
    if constexpr (G::kNewer) TryStop();
}

// Updates each thread once, then removes the finished ones. The newer generation skips the pass
// when nothing is playing, while the older one still refreshes the time variable.
template <class G>
void ScenarioPlayer<G>::Tick() {
    if constexpr (G::kNewer) {
        if (!IsPlaying()) return;
    }
    UpdateTimeVars();
    bool anyFinished = false;
    bool failed = false;
    // Updates may start threads and so make the vector reallocate. Indexing with a fresh size, and
    // holding a copy of the pointer, keeps the loop valid; a thread added during the pass gets its
    // first update in the same pass.
    for (std::size_t i = 0; i < Threads.size(); ++i) {
        const std::shared_ptr<ScenarioThread<G>> thread = Threads[i];
        try {
            thread->RootStage->Update();
        } catch (const std::exception& error) {
            OnThreadFailed(*thread, error);
            failed = true;
        }
        anyFinished = anyFinished || thread->RootStage->IsFinished;
    }
    if (failed) AfterFailedPass();
    if (!anyFinished) return;
    // Finished threads are removed after the loop, since erasing inside it would shift the
    // indices. The finish event below is raised only in a pass that ended a thread and left none,
    // so it comes once per run.
    std::erase_if(Threads, [](const auto& thread) { return thread->RootStage->IsFinished; });
    if constexpr (G::kNewer) {
        if (Threads.empty()) {
            try {
                OnScenarioFinish.Raise(Ref<ScenarioPlayer>(this));
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
    }
}

// The player: life cycle

template <class G>
void ScenarioPlayer<G>::OnCreated() {
    TextWithFields.textWithFieldsInstance = SourceCode;
    TextWithFields.SceneObject = sceneObject;
    sceneLoaded_ = Scenes::Loaded().Add(Owner(this), [this](const Scene&, LoadMode mode) {
        if (mode == LoadMode::Single) OnSceneLoaded();
    });
    if (!InitOnAwake) return;
    if constexpr (G::kNewer) {
        TryStart();
    } else {
        Initialize();
    }
}

// If the script is already playing since OnCreated, the start here does nothing. The check comes
// last, so that macros defined in the first pass are known to it.
template <class G>
void ScenarioPlayer<G>::Start() {
    if (InitOnStart) {
        if constexpr (G::kNewer) {
            TryStart();
        } else {
            Initialize();
        }
    }
    CheckErrors(true);
}

template <class G>
void ScenarioPlayer<G>::OnDestroyed() {
    Scenes::Loaded().Remove(sceneLoaded_);
}

// The hooks belong to the commands and not to a player, so with several players they run once for
// each of them. A hook has to bear being called repeatedly.
template <class G>
void ScenarioPlayer<G>::OnSceneLoaded() {
    UpdateTimeVars();
    for (const auto& [name, info] : ScenarioStages<G>::StageInfoDictionary()) {
        if (info.OnLevelWasLoaded) info.OnLevelWasLoaded();
    }
}

// The member bodies live in this source file, so other files can link only to the instances made
// here. A further generation needs its own line for each of these templates.
template class Stage<NewerGeneration>;
template class Stage<OlderGeneration>;
template class ScenarioStages<NewerGeneration>;
template class ScenarioStages<OlderGeneration>;
template class ScenarioThread<NewerGeneration>;
template class ScenarioThread<OlderGeneration>;
template class StageNested<NewerGeneration>;
template class StageNested<OlderGeneration>;
template class StageMacro<NewerGeneration>;
template class StageMacro<OlderGeneration>;
template class ScenarioPlayer<NewerGeneration>;
template class ScenarioPlayer<OlderGeneration>;

}  // namespace Zelk::ToolKit::Scenario::Core
