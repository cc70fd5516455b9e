#pragma once

// The behaviour that runs one script, its threads, its nested blocks and macros; shared by both generations.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/base/event.h"
#include "engine/scene/behaviour.h"
#include "toolkit/scenario/core/stage.h"

namespace Zelk::ToolKit::Scenario::Core {

/// One cooperative line of execution: the player ticks its root block once a frame.
template <class G>
class ScenarioThread {
public:
    std::string Name;
    std::shared_ptr<Stage<G>> RootStage;
    std::string Tag;
    bool StopScenario = false;
    std::string GotoLabel;
    bool GotoLoop = false;

    /// The stage's player must be set.
    ScenarioThread(std::string name, std::shared_ptr<Stage<G>> stage);

    void SetGoto(std::string label, bool loop) {
        GotoLabel = std::move(label);
        GotoLoop = loop;
    }
};

/// The block that runs the lines indented under its own: the root of every thread, "nested" and "if".
template <class G>
class StageNested : public Stage<G> {
public:
    using Base = Stage<G>;
    /// Word separators: space, carriage return, line feed, tab.
    static constexpr std::string_view Delimiters = " \r\n\t";
    static constexpr char IgnoreEntrySymbol = '"';
    static constexpr std::string_view ContinueSymbol = "<";
    static constexpr std::string_view BreakSymbol = ">";
    static constexpr std::string_view ReturnSymbol = "^";
    /// How deep macro calls may nest: a script that calls itself without end is an error, not a crash.
    static constexpr int kMaxMacroDepth = 64;

    int StageID = 0;

    static std::shared_ptr<Base> Create(Base* stage, ScenarioEntry* source);

    void Init(const std::string& commandName, const Args& args) override;
    void Update() override;
    void OnGUI() override;

    Base* CurrentStage() const { return stage_.get(); }
    /// The numbers of the lines whose command is unknown.
    std::vector<int> CheckErrors(bool debugErrors);

    static std::shared_ptr<TextMap> BuildSubstitutes(const ScenarioEntry& source, const Args& stageArgs);
    static std::shared_ptr<ObjectMap> BuildObjSubstitutes(const ScenarioEntry& source);
    /// The message after the local time, "9:5:3.27: ".
    static std::string AddTime(std::string_view message);

protected:
    void SetCurrentStage(std::shared_ptr<Base> stage) { stage_ = std::move(stage); }

private:
    std::shared_ptr<Base> stage_;
    int loopCount = 1;
    std::vector<int> tempErrorLines;
    int exitMode = 0;
    bool isIf = false;
    int macroDepth_ = 0;
    /// Keeps a macro's definition alive while its body runs.
    std::shared_ptr<ScenarioEntry> definition_;

    std::shared_ptr<Base> ParseStage(Base* parent, int id);
    bool ParseStageErrors(Base* parent, int id, bool debugErrors);
    void DoCheckErrors(Base* stage, bool debugErrors);
    /// The prepared text, and whether the line runs at all.
    bool PrepareLine(ScenarioEntry& line, std::string& text, std::string& traced);
    std::string PremodifyData(const std::string& sourceData, ScenarioEntry& source);
    std::string RemoveComments(const std::string& sourceData);
    void DetectExitMode(std::string& stageType, Args& stageArgs);
    void PropagateExitMode();
    bool EvaluateCondition(const Args& args) const;
    std::shared_ptr<Base> StartMacro(const std::shared_ptr<ScenarioEntry>& definition, ScenarioEntry& line,
                                     const Args& args);
    void ReportNotFound(ScenarioEntry& line, const std::string& text) const;
};

/// "macro NAME PARAMETERS": keeps its line as a macro of that name.
template <class G>
class StageMacro : public Stage<G> {
public:
    static std::shared_ptr<Stage<G>> Create(Stage<G>* stage, ScenarioEntry* source) {
        return Stage<G>::template Make<StageMacro>(stage, source);
    }
    void Init(const std::string& commandName, const Args& args) override;

    /// Shared by every player of the generation; never cleared.
    static OrderedMap<std::string, std::shared_ptr<ScenarioEntry>>& Macros();
};

/// Runs a script, given as text or as a tree beside it, and ticks its threads once a frame.
template <class G>
class ScenarioPlayer : public Behaviour {
public:
    static constexpr int Version = 1;
    /// A script that starts more threads than this at once is stopped with an error.
    static constexpr std::size_t kMaxThreads = 256;

    /// The designer's settings; the generations name the source differently.
    template <class T>
    static void DescribeSettings(Type<T>& type, std::string_view sourceCodeName) {
        type.Field("PrintTrace", &T::PrintTrace)
            .Field("InitOnAwake", &T::InitOnAwake)
            .Field("InitOnStart", &T::InitOnStart)
            .Field("UseText", &T::UseText)
            .Field("UseBracketComments", &T::UseBracketComments)
            .Field(sourceCodeName, &T::SourceCode);
    }

    bool PrintTrace = false;
    bool InitOnAwake = false;
    bool InitOnStart = true;
    bool UseText = false;
    bool UseBracketComments = false;
    std::shared_ptr<TextWithFieldsAsset> SourceCode;
    TextWithFields TextWithFields;

    TextMap LocalValues;
    ObjectMap LocalObjectValues;
    std::vector<std::shared_ptr<ScenarioThread<G>>> Threads;

    /// Newer generation only.
    Event<Ref<ScenarioPlayer>> OnScenarioStart;
    Event<Ref<ScenarioPlayer>> OnScenarioFinish;

    // The variables that every player of the generation shares

    static TextMap& GlobalVars();
    static ObjectMap& GlobalObjVars();
    static bool& SyncTimeRealtime();
    static Ref<AudioSource>& SyncTimeSound();
    /// Every thread tag so far, in order.
    static std::vector<std::string>& AllThreadTags();

    static std::string GetVar(const std::string& name, const std::string& dflt = "", bool addBrackets = true);
    static int GetIntVar(const std::string& name, int dflt = 0, bool addBrackets = true);
    static float GetFloatVar(const std::string& name, float dflt = 0, bool addBrackets = true);
    static bool GetBoolVar(const std::string& name, bool dflt = false, bool addBrackets = true);
    static Object GetObjVar(const std::string& name, const Object& dflt = {}, bool addBrackets = true);
    static void SetVar(const std::string& name, const std::string& value, bool addBrackets = true);
    static void SetIntVar(const std::string& name, int value, bool addBrackets = true);
    static void SetFloatVar(const std::string& name, float value, bool addBrackets = true);
    static void SetBoolVar(const std::string& name, bool value, bool addBrackets = true);
    static void SetObjVar(const std::string& name, const Object& value, bool addBrackets = true);

    /// The script clock: a sound's position, real time or game time.
    static float SyncTime();
    static void UpdateTimeVars();

    bool TryStart();
    bool TryStop();
    bool IsPlaying() const { return !Threads.empty(); }
    void Initialize();
    void AddRootStageThread(bool update);
    void ParseSourceCode();
    void ParseSourceCode(ScenarioEntry& root);
    void CheckErrors(bool fromCode);
    void ClearErrorLines() { errorsLines.clear(); }
    const std::vector<int>& ErrorsLines() const { return errorsLines; }
    std::optional<int> GetThreadLine(const ScenarioThread<G>* thread) const;
    std::optional<int> ActiveLine() const;
    std::vector<int> ActiveLines() const;
    /// The tick; the engine's frame calls it.
    void Tick();

    /// The thread's tag, and the thread in the list of the player.
    void AddThread(std::shared_ptr<ScenarioThread<G>> thread);

protected:
    void OnCreated() override;
    void Start() override;
    void Update() override { Tick(); }
    void OnDestroyed() override;

    /// What the generations do differently when a thread fails, and after a pass with a failure.
    virtual void OnThreadFailed(ScenarioThread<G>& thread, const std::exception& error);
    virtual void AfterFailedPass() {}

private:
    std::vector<int> errorsLines;
    Ref<Scenario> scenario;
    std::shared_ptr<ScenarioEntry> rootEntry;
    SubscriptionId sceneLoaded_ = 0;

    void OnSceneLoaded();
    std::shared_ptr<StageNested<G>> MakeRootBlock(ScenarioEntry* root, std::shared_ptr<ScenarioThread<G>>& thread);
};

}  // namespace Zelk::ToolKit::Scenario::Core
