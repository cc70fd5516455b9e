#pragma once

// The base of every line that a script runs, shared by both generations of the scenario engine. `G` is the
// generation: each has its own variables, macros, registry and stages, and they never see each other's.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/scenario/objects/scene_object_group.h"
#include "toolkit/scenario/text/text_with_fields.h"

namespace Zelk::ToolKit::Scenario {

/// What a script did wrong, with its line; it ends the thread that ran it, never the app.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TextMap = OrderedMap<std::string, std::string>;
using ObjectMap = OrderedMap<std::string, Object>;
using Args = std::vector<std::string>;

/// The generations. Only the differences between the two look at these.
struct NewerGeneration {
    static constexpr bool kNewer = true;
    using Group = Zelk::ToolKit::Scenario::SceneObjectGroup;
};
struct OlderGeneration {
    static constexpr bool kNewer = false;
    using Group = Modules::ToolKit::Scenario::SceneObjectGroup;
};

}  // namespace Zelk::ToolKit::Scenario

namespace Zelk::ToolKit::Scenario::Core {

template <class G>
class ScenarioPlayer;
template <class G>
class ScenarioThread;

/// One line being run. A command derives from it, gives a static `Create(parent, source)` and overrides what it needs.
template <class G>
class Stage : public std::enable_shared_from_this<Stage<G>> {
public:
    using PlayerT = Core::ScenarioPlayer<G>;
    using ThreadT = Core::ScenarioThread<G>;

    Ref<PlayerT> ScenarioPlayer;
    /// Owned by the player's list of threads, which outlives every stage of the thread.
    ThreadT* ScenarioThread = nullptr;
    /// Owns this stage; none for the root of a thread.
    Stage* ParentStage = nullptr;
    ScenarioEntry* Source = nullptr;
    bool IsFinished = true;
    std::optional<int> Line;
    std::shared_ptr<TextMap> Substitutes;
    std::shared_ptr<ObjectMap> ObjSubstitutes;

    Stage() = default;
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
    virtual ~Stage() = default;

    virtual void Init(const std::string& commandName, const Args& args) {}
    virtual void Update() {}
    virtual void OnGUI() {}

    /// Takes the parent's player, thread and variables, and the line.
    Stage* Setup(Stage* stage, ScenarioEntry* source);

    /// Makes a stage of the type and sets it up: what a command's `Create` does.
    template <std::derived_from<Stage> T>
    static std::shared_ptr<Stage> Make(Stage* parent, ScenarioEntry* source) {
        auto stage = std::make_shared<T>();
        stage->Setup(parent, source);
        return stage;
    }

    // The thread's variables

    std::string GetVar(const std::string& name, const std::string& dflt = "", bool addBrackets = true) const;
    int GetIntVar(const std::string& name, int dflt = 0, bool addBrackets = true) const;
    float GetFloatVar(const std::string& name, float dflt = 0, bool addBrackets = true) const;
    bool GetBoolVar(const std::string& name, bool dflt = false, bool addBrackets = true) const;
    Object GetObjVar(const std::string& name, const Object& dflt = {}, bool addBrackets = true) const;
    void SetVar(const std::string& name, const std::string& v, bool addBrackets = true);
    void SetIntVar(const std::string& name, int v, bool addBrackets = true);
    void SetFloatVar(const std::string& name, float v, bool addBrackets = true);
    void SetBoolVar(const std::string& name, bool v, bool addBrackets = true);
    void SetObjVar(const std::string& name, const Object& v, bool addBrackets = true);

    // Arguments

    static std::string ArgAt(const Args* args, int i, const std::string& defVal = "");
    static int IntArgAt(const Args* args, int i, int defVal = 0);
    static float FloatArgAt(const Args* args, int i, float defVal = 0);
    static std::string FindArg(const Args* args, const std::string& name, const std::string& defVal = "");
    static int FindIntArg(const Args* args, const std::string& name, int defVal = 0);
    static float FindFloatArg(const Args* args, const std::string& name, float defVal = 0);
    static int ParseIntDefault(std::string_view ws, int defVal);
    static float ParseFloatDefault(std::string_view ws, float defVal);
    static bool ParseInt(std::string_view ws, int& result);
    static bool ParseFloat(std::string_view ws, float& result);
    static bool ArgsContain(const Args* args, const std::string& key, int i0 = 0);

    // Assignment: "name := expression"

    void AssignVariable(const std::string& sourceData, const ScenarioEntry& source) {
        AssignVariable(sourceData, source.ObjectData);
    }
    void AssignVariable(const std::string& sourceData, Object obj);

    // Objects

    /// What a line names: a variable that its text mentions, else its own object.
    Object SubstituteObj(const ScenarioEntry& entry) const;
    template <class T>
    Ref<T> MainObject() const {
        return Source ? SubstituteObj(*Source).template As<T>() : Ref<T>();
    }
    /// The line's object and those of the lines under it, each group replaced by its members.
    template <class T>
    LazySequence<Ref<T>> GatherObjects(bool includeThis = true, bool includeNested = true, bool useGroup = true);
    /// One object, or the members of its group.
    template <class T>
    static LazySequence<Ref<T>> IterateGroup(Object obj, bool useGroup);

protected:
    /// The thread's outermost block.
    Stage* RootStage();

private:
    template <class T>
    static Ref<T> ObjOrTfmTo(const Object& targetObj, Ref<Transform> tfm);
    static bool TryParseNumber(std::string& varValue, double& result);
};

/// A function that makes the stage of a line.
template <class G>
using StageCreator = std::function<std::shared_ptr<Stage<G>>(Stage<G>* parent, ScenarioEntry* source)>;

/// A name under which a command is registered.
struct StageAttribute {
    std::string CmdName;
    bool Foldout = false;

    StageAttribute(std::string name, bool foldout = false) : CmdName(std::move(name)), Foldout(foldout) {}
};

/// A registered command.
template <class G>
struct StageInfo {
    StageCreator<G> Creator;
    std::function<void()> OnScenarioInit;
    std::function<void()> OnLevelWasLoaded;
    std::string CmdName;
    bool Foldout = false;
};

/// The commands of one generation. It is gathered on first use; other modules add theirs through `Register`.
template <class G>
class ScenarioStages {
public:
    using Map = OrderedMap<std::string, StageInfo<G>>;

    static Map& StageInfoDictionary();
    static const std::vector<std::string>& FoldoutStages();
    /// The built-in commands of the generation, once.
    static void GatherStages();
    static bool IsStageFoldout(std::string_view valData);

    /// Adds a command under each of its names, with the stage's static hooks where it has them. A name taken already
    /// is a programming error.
    template <class T>
    static void Register(std::initializer_list<StageAttribute> attributes) {
        StageCreator<G> creator = [](Stage<G>* parent, ScenarioEntry* source) { return T::Create(parent, source); };
        std::function<void()> onInit;
        std::function<void()> onLoaded;
        if constexpr (requires { T::OnScenarioInit(); }) onInit = [] { T::OnScenarioInit(); };
        if constexpr (requires { T::OnLevelWasLoaded(); }) onLoaded = [] { T::OnLevelWasLoaded(); };
        for (const StageAttribute& attribute : attributes) Add(attribute, creator, onInit, onLoaded);
    }

private:
    static void Add(const StageAttribute& attribute, StageCreator<G> creator, std::function<void()> onInit,
                    std::function<void()> onLoaded);
    struct State;
    static State& state();
};

// Targets

template <class G>
template <class T>
Ref<T> Stage<G>::ObjOrTfmTo(const Object& targetObj, Ref<Transform> tfm) {
    if (const Ref<T> direct = targetObj.template As<T>()) return direct;
    if (!tfm) return {};
    if (const Ref<T> asTransform = Ref<Transform>(tfm).template As<T>()) return asTransform;
    if (const Ref<T> asObject = Ref<SceneObject>(tfm->sceneObject).template As<T>()) return asObject;
    if constexpr (std::derived_from<T, Component>) return tfm->sceneObject->template GetComponent<T>();
    return {};
}

template <class G>
template <class T>
LazySequence<Ref<T>> Stage<G>::IterateGroup(Object obj, bool useGroup) {
    static constexpr auto walk = [](Object target, bool group) -> Generator<Ref<T>> {
        if (!target) co_return;
        Ref<Transform> tfm = target.template As<Transform>();
        if (!tfm) {
            if (const Ref<SceneObject> sceneObject = target.template As<SceneObject>()) {
                tfm = sceneObject->transform;
            } else if (const Ref<Component> component = target.template As<Component>()) {
                tfm = component->transform;
            }
        }
        const Ref<SceneObjectGroupBase> members =
            group && tfm ? tfm->sceneObject->template GetComponent<typename G::Group>() : Ref<SceneObjectGroupBase>();
        if (!members) {
            co_yield ObjOrTfmTo<T>(target, tfm);
            co_return;
        }
        for (const Ref<Transform>& member : members->FilteredChildren()) co_yield ObjOrTfmTo<T>({}, member);
    };
    return LazySequence<Ref<T>>([obj, useGroup] { return walk(obj, useGroup); });
}

template <class G>
template <class T>
LazySequence<Ref<T>> Stage<G>::GatherObjects(bool includeThis, bool includeNested, bool useGroup) {
    static constexpr auto walk = [](std::shared_ptr<Stage> stage, bool self, bool nested,
                                    bool group) -> Generator<Ref<T>> {
        if (!stage->Source) co_return;
        if (self) {
            for (const Ref<T>& item : IterateGroup<T>(stage->SubstituteObj(*stage->Source), group)) co_yield item;
        }
        if (nested) {
            for (const ScenarioEntry& line : stage->Source->Subentries) {
                for (const Ref<T>& item : IterateGroup<T>(stage->SubstituteObj(line), group)) co_yield item;
            }
        }
    };
    std::shared_ptr<Stage> self = this->shared_from_this();
    return LazySequence<Ref<T>>(
        [self, includeThis, includeNested, useGroup] { return walk(self, includeThis, includeNested, useGroup); });
}

}  // namespace Zelk::ToolKit::Scenario::Core
