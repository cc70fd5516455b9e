/*
 * Implements the older generation's script commands for flow, messages, scene objects and input,
 * one Stage class for a command or a family of related ones. Init receives the command word and
 * its arguments; a command that acts at once does its work there and sets IsFinished, while a
 * waiting one leaves that to Update. Targets come through MainObject, GatherObjects and
 * IterateGroup, and results travel to later lines as variables, held either player-wide or on the
 * enclosing block. RegisterCommands, at the end, ties the script words to the classes.
 */
#include "toolkit/scenario/older/commands.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/text/format.h"
#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/layers.h"
#include "engine/services/device.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/object_utils.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/shell/debug_gui.h"
#include "toolkit/scenario/core/numbers.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {
namespace {

using Player = Core::ScenarioPlayer<OlderGeneration>;
using Zelk::ToolKit::DebugGUI;
using Zelk::ToolKit::InputMT;
using Zelk::ToolKit::MouseEmulator;

/// The stage of a command class `T`, set up for its line.
template <class T>
std::shared_ptr<Stage> Make(Stage* parent, ScenarioEntry* source) {
    return Stage::Make<T>(parent, source);
}

// Gives a command class its static Create with the one signature they share; the macro is dropped
// again after the last class.
#define QUORVANE_STAGE(Name) \
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) { return Make<Name>(parent, source); }

bool IsDebugBuild() { return Services::Device().IsDebugBuild(); }

/// Where a thread-local object variable goes: the block that runs the line.
Stage* Enclosing(Stage* stage) { return stage->ParentStage ? stage->ParentStage : stage; }

// Any nonzero `global` stores player-wide. Zero stores on the enclosing block, so the variable
// belongs to that block and not to the single line that made it. An empty value is stored like any
// other.
void StoreObject(Stage* stage, const std::string& name, int global, const Object& value) {
    if (global != 0) {
        Player::SetObjVar(name, value);
    } else {
        Enclosing(stage)->SetObjVar(name, value);
    }
}

}  // namespace

// Flow, time and messages

class Stage_End final : public Stage {
public:
    QUORVANE_STAGE(Stage_End)
    void Init(const std::string&, const Args&) override {
        // Listeners run before the stage counts as finished. The member ScenarioPlayer hides the
        // type of the same name, hence the qualified name in the cast.
        ScenarioEnd().Raise(nullptr, ScenarioEndEventArgs{ScenarioPlayer.As<Scenario::ScenarioPlayer>()});
        IsFinished = true;
    }
};

// Announces the end by a named message instead of the event. Init only arms it; the message goes
// out from the next Update, and _isBroadcast keeps further updates from sending it again.
class Stage_End_Old final : public Stage {
public:
    static constexpr const char* EventName = "Scenario_End";
    QUORVANE_STAGE(Stage_End_Old)
    void Init(const std::string&, const Args&) override {
        _isBroadcast = false;
        IsFinished = true;
    }
    void Update() override {
        if (!IsFinished || _isBroadcast) return;
        _isBroadcast = true;
        // A message that nobody listens to is dropped, yet it still counts as sent, so a listener
        // added later does not receive it.
        if (MessageBus::HasListener(EventName)) MessageBus::Broadcast(EventName);
    }

private:
    bool _isBroadcast = false;
};

class Stage_Goto final : public Stage {
public:
    QUORVANE_STAGE(Stage_Goto)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Without a label the line finishes and the thread simply goes on, with no jump set.
        if (args.empty()) return;
        std::string label = args[0];
        // Matches a label whose only digits are two numbers around a colon, as in part1:3end. That
        // middle piece is replaced by the single number ParseInt makes of it, or by 0 if it makes
        // none; any other label is used as written.
        static const Regex range("^([^0-9]*)([0-9]+:[0-9]+)([^0-9]*)$");
        if (const std::optional<RegexMatch> match = range.Match(label)) {
            int number = 0;
            if (!ParseInt(match->Group(2).value, number)) number = 0;
            label = match->Group(1).value + std::to_string(number) + match->Group(3).value;
        }
        ScenarioThread->SetGoto(label, ArgsContain(&args, "loop", 1));
    }
};

// Holds its thread until the clock has passed the start time plus the delay.
class Stage_Wait final : public Stage {
public:
    QUORVANE_STAGE(Stage_Wait)
    void Init(const std::string&, const Args& args) override {
        start_time = Time::Now();
        delay = FloatArgAt(&args, 0, 0);
    }
    void Update() override {
        // The comparison is strict: started at 10 with a delay of 2, the stage still waits at
        // exactly 12 and finishes on the first update after it. A delay of 0 likewise needs the
        // clock to have moved.
        if (Time::Now() > start_time + delay) IsFinished = true;
    }

private:
    float start_time = 0;
    float delay = 0;
};

class Stage_Print final : public Stage {
public:
    QUORVANE_STAGE(Stage_Print)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        std::string message = Text::Join(" ", args);
        // An attached object adds its path, or its name if it is an asset, after the text; an
        // object of another kind adds nothing but the space.
        if (Source && Source->ObjectData) {
            if (!message.empty()) message += " ";
            if (const Ref<SceneObject> sceneObject = Source->ObjectData.As<SceneObject>()) {
                message += sceneObject->Path();
            } else if (const auto* asset = dynamic_cast<const Asset*>(Source->ObjectData.Get())) {
                message += asset->name;
            } else if (const Ref<Component> component = Source->ObjectData.As<Component>()) {
                message += component->Path();
            }
        }
        // The tag is shared state and stays set after this line. It is set in every build,
        // although the message itself is logged only in a debug build.
        DebugGUI::LogTag = ScenarioThread->Tag;
        if (IsDebugBuild()) Log::Info(message);
    }
};

// Lets a script fail on purpose, with its first argument as the error text or the command's own
// name without one. The exception leaves Init, so the stage is never marked finished here.
class Stage_Throw_Error final : public Stage {
public:
    QUORVANE_STAGE(Stage_Throw_Error)
    void Init(const std::string&, const Args& args) override { throw ScriptError(ArgAt(&args, 0, "throw_error")); }
};

class Stage_GetScenario final : public Stage {
public:
    QUORVANE_STAGE(Stage_GetScenario)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Stores the scene object that carries the player, not the player itself. The variable is
        // player-wide unless the second argument is 0.
        StoreObject(this, ArgAt(&args, 0, ""), IntArgAt(&args, 1, 1), Object(ScenarioPlayer->sceneObject.Get()));
    }
};

class Stage_Broadcast final : public Stage {
public:
    QUORVANE_STAGE(Stage_Broadcast)
    void Init(const std::string& commandName, const Args& args) override {
        IsFinished = true;
        const std::string name = ArgAt(&args, 0, "");
        if (name.empty() || !MessageBus::HasListener(name)) return;
        // A name that is not empty proves there is at least one argument, so skipping the first is
        // within range.
        const std::vector<std::string> texts(args.begin() + 1, args.end());
        // A message carries at most five values. The form "!!" spends the last one on the main
        // object, so from five texts a b c d e it sends a b c d and the object, while the other
        // forms send all five texts.
        if (commandName == "!!") {
            Send(name, std::vector<std::string>(texts.begin(), texts.begin() + std::min<std::size_t>(texts.size(), 4)),
                 MainObject<EngineObject>());
        } else {
            Send(name, std::vector<std::string>(texts.begin(), texts.begin() + std::min<std::size_t>(texts.size(), 5)));
        }
    }

private:
    template <class... Tail>
    static void Send(const std::string& name, const std::vector<std::string>& t, const Tail&... tail) {
        // The number of message parameters is fixed at compile time, so each list length needs its
        // own call. Init has cut the list beforehand: the last branch gets exactly five texts, and
        // is not reached when a tail is given, since then there are at most four.
        switch (t.size()) {
            case 0: MessageBus::Broadcast(name, tail...); break;
            case 1: MessageBus::Broadcast(name, t[0], tail...); break;
            case 2: MessageBus::Broadcast(name, t[0], t[1], tail...); break;
            case 3: MessageBus::Broadcast(name, t[0], t[1], t[2], tail...); break;
            case 4: MessageBus::Broadcast(name, t[0], t[1], t[2], t[3], tail...); break;
            default: MessageBus::Broadcast(name, t[0], t[1], t[2], t[3], t[4], tail...); break;
        }
    }
};

class Stage_Send final : public Stage {
public:
    QUORVANE_STAGE(Stage_Send)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const std::string method = ArgAt(&args, 0, "");
        if (method.empty()) return;
        // The argument is always passed on as text; without one the method receives the empty
        // text.
        const std::string argument = ArgAt(&args, 1, "");
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (target) target->SendMessage(method, argument);
        }
    }
};

class Stage_FixedStep final : public Stage {
public:
    QUORVANE_STAGE(Stage_FixedStep)
    void Init(const std::string&, const Args& args) override {
        // The step is a global setting and outlasts the script line; without a number it becomes
        // 0.02.
        Time::SetFixedDelta(FloatArgAt(&args, 0, 0.02f));
        IsFinished = true;
    }
};

// Changes the global time scale. Both hooks put it back to 1, so that a scale set by one script
// does not leak into the next run or level.
class Stage_TimeScale final : public Stage {
public:
    QUORVANE_STAGE(Stage_TimeScale)
    static void OnScenarioInit() { Time::SetScale(1); }
    static void OnLevelWasLoaded() { Time::SetScale(1); }
    void Init(const std::string&, const Args& args) override {
        // A line without a number sets the scale to 0, not to the normal 1.
        Time::SetScale(FloatArgAt(&args, 0, 0));
        IsFinished = true;
    }
};

class Stage_SyncTo final : public Stage {
public:
    QUORVANE_STAGE(Stage_SyncTo)
    static void OnScenarioInit() {}
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // If both words are given, gametime wins; with neither, the earlier choice of clock stays.
        if (ArgsContain(&args, "gametime") || ArgsContain(&args, "realtime")) {
            Player::SyncTimeRealtime() = !ArgsContain(&args, "gametime");
        }
        const std::string sound = FindArg(&args, "sound", "");
        // The sound is looked for below the main camera, so a sound called music is tried as music
        // and then as Audio:music. When neither child exists, the sound synchronised to so far is
        // kept.
        if (const Ref<Camera> camera = Camera::Main(); !sound.empty() && camera) {
            Ref<Transform> found = camera->transform->Find(sound);
            if (!found) found = camera->transform->Find("Audio:" + sound);
            if (found) Player::SyncTimeSound() = found->sceneObject->GetComponent<AudioSource>();
        }
        // Written at once, after the clock has been chosen, so that the variable already holds the
        // new clock's time when the next line reads it.
        Player::SetFloatVar("[Time.time]", Player::SyncTime(), false);
    }
};

// Objects

class Stage_Clone final : public Stage {
public:
    QUORVANE_STAGE(Stage_Clone)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Each capital letter names one thing the copy takes over: N name, T tag, L layer, A
        // animations, and P, R and S the local position, rotation and scale. With NP, the copy
        // gets name and position but keeps the template's tag and layer. The test is case
        // sensitive, so the word children selects none of them.
        const std::string letters = ArgAt(&args, 0, "");
        const auto has = [&letters](char letter) { return letters.find(letter) != std::string::npos; };
        const bool children = ArgsContain(&args, "children");
        const Ref<SceneObject> templ = MainObject<SceneObject>();
        if (!templ) throw ScriptError(fmt::format("Line: {}, clone has no object to copy", Line.value_or(-1)));
        // All targets are collected before the first copy is made, because copying, reparenting
        // and destroying would otherwise change the groups while they are being walked.
        std::vector<std::pair<Ref<SceneObject>, std::string>> replaced;
        for (const ScenarioEntry& line : Source->Subentries) {
            // An entry with ":=" names a variable to be assigned later, so its own object is the
            // target and no variable is substituted for it.
            const Object object = Text::Contains(line.ValueData, ":=") ? line.ObjectData : SubstituteObj(line);
            for (const Ref<SceneObject>& target : IterateGroup<SceneObject>(object, true)) {
                if (target) replaced.emplace_back(target, Text::Trim(line.ValueData));
            }
        }
        for (const auto& [x, text] : replaced) {
            // Both are tested on each turn, since an earlier turn may have destroyed an object
            // that is listed twice or that is itself the template.
            if (!x || !templ) continue;
            const Ref<SceneObject> c = Instantiate(templ);
            c->name = has('N') ? x->name : templ->name;
            if (has('T')) c->tag = x->tag;
            if (has('L')) c->layer = x->layer;
            if (has('A')) CopyAnimations(x, c);
            // With children the copy is hung below the object, which stays, and P, R and S put it
            // exactly onto that object. Otherwise it takes the object's place under the same
            // parent, where the local values of both mean the same.
            if (children) {
                c->transform->SetParent(x->transform, false);
                if (has('P')) c->transform->SetLocalPosition({});
                if (has('R')) c->transform->SetLocalRotation(Quaternion::Identity());
                if (has('S')) c->transform->SetLocalScale(Vector3::One());
            } else {
                c->transform->SetParent(x->transform->Parent(), false);
                if (has('P')) c->transform->SetLocalPosition(x->transform->LocalPosition());
                if (has('R')) c->transform->SetLocalRotation(x->transform->LocalRotation());
                if (has('S')) c->transform->SetLocalScale(x->transform->LocalScale());
                // Must stay last in this branch, as the parent and the local values above are read
                // from the object being replaced.
                Destroy(x);
            }
            // Runs once per copy, so a group of three assigns three times, the last time with the
            // last copy.
            if (Text::Contains(text, ":=")) AssignVariable(text, Object(c.Get()));
        }
    }

private:
    /// The copy plays what the replaced object played: its clips under their state names, and an animator like its.
    static void CopyAnimations(const Ref<SceneObject>& from, const Ref<SceneObject>& to) {
        if (const Ref<ClipPlayer> clips = from->GetComponent<ClipPlayer>()) {
            Ref<ClipPlayer> own = to->GetComponent<ClipPlayer>();
            // Settings are carried over only to a newly added clip player; one that came with the
            // template keeps its own and just gains the clips.
            if (!own) {
                own = to->AddComponent<ClipPlayer>();
                own->cullingMode = clips->cullingMode;
                own->playAutomatically = clips->playAutomatically;
                own->SetWrapMode(clips->GetWrapMode());
            }
            for (const Ref<ClipState>& state : clips->States()) own->AddClip(state->clip, state->name);
        }
        const Ref<Animator> animator = from->GetComponent<Animator>();
        // An animator that the template brought along is left untouched.
        if (!animator || to->GetComponent<Animator>()) return;
        const Ref<Animator> own = to->AddComponent<Animator>();
        own->unscaledTime = animator->unscaledTime;
        own->cullingMode = animator->cullingMode;
        own->fireEvents = animator->fireEvents;
        own->speed = animator->speed;
    }
};

// Without an argument the targets themselves go. With one, it is a path below each target:
// Body/Hat removes that child and leaves the target in place.
class Stage_Destroy final : public Stage {
public:
    QUORVANE_STAGE(Stage_Destroy)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const std::string path = ArgAt(&args, 0, "");
        if (path.empty()) {
            // Gathered as the most general type, so that a line naming a component removes just
            // the component and not the object that carries it.
            for (const Ref<EngineObject>& target : GatherObjects<EngineObject>()) {
                // A group's members come as their transforms, which go only with their objects.
                if (const Ref<Transform> member = target.As<Transform>()) {
                    Destroy(member->sceneObject);
                } else if (target) {
                    Destroy(target);
                }
            }
            return;
        }
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (!target) continue;
            if (const Ref<Transform> child = target->transform->Find(path)) Destroy(child->sceneObject);
        }
    }
};

class Stage_SetActive final : public Stage {
public:
    QUORVANE_STAGE(Stage_SetActive)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Only 0 switches the targets off; a line without a number switches them on.
        const bool active = IntArgAt(&args, 0, 1) != 0;
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (target) target->SetActive(active);
        }
    }
};

class Stage_ShowHide final : public Stage {
public:
    QUORVANE_STAGE(Stage_ShowHide)
    void Init(const std::string& commandName, const Args& args) override {
        IsFinished = true;
        // Any command word other than show hides, so a further word registered for this class
        // would hide too.
        const bool state = commandName == "show";
        const bool all = ArgsContain(&args, "all");
        // NB and B both default to 1; setting one to 0 tells EnableAllComponents to leave out that
        // kind of component.
        const bool nonBehaviours = FindIntArg(&args, "NB", 1) != 0;
        const bool behaviours = FindIntArg(&args, "B", 1) != 0;
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (target) ObjectUtils::EnableAllComponents(target, state, all, nonBehaviours, behaviours);
        }
    }
};

// The main object becomes the parent of the gathered ones. If there is none, they are given an
// empty parent.
class Stage_Parent final : public Stage {
public:
    QUORVANE_STAGE(Stage_Parent)
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        const Ref<SceneObject> parent = MainObject<SceneObject>();
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>(false, true, true)) {
            if (target) target->transform->SetParent(parent ? parent->transform : Ref<Transform>());
        }
    }
};

class Stage_GetParent final : public Stage {
public:
    QUORVANE_STAGE(Stage_GetParent)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Stays empty for an object without a parent and is stored even so, which keeps an earlier
        // value of the variable from being mistaken for the answer.
        Object parent;
        if (const Ref<SceneObject> object = MainObject<SceneObject>()) {
            if (const Ref<Transform> up = object->transform->Parent()) parent = Object(up->sceneObject.Get());
        }
        StoreObject(this, ArgAt(&args, 0, ""), IntArgAt(&args, 1, 1), parent);
    }
};

class Stage_Components_Add final : public Stage {
public:
    QUORVANE_STAGE(Stage_Components_Add)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            for (const std::string& typeName : args) {
                // A component that is already present is not added twice, even if its name is
                // repeated on the line.
                if (!target || target->GetComponent(typeName)) continue;
                const TypeInfo* type = Types::Find(typeName);
                // A name that is unknown, is no component or cannot be created is passed over
                // without an error, and the remaining names are still handled.
                if (type && type->DerivesFrom<Component>() && type->CanCreate()) target->AddComponent(*type);
            }
        }
    }
};

class Stage_Components_Enable final : public Stage {
public:
    QUORVANE_STAGE(Stage_Components_Enable)
    void Init(const std::string& commandName, const Args& args) override {
        IsFinished = true;
        // Tells the two registered words apart: components_disable ends in "isable", so it does
        // not match and switches the components off.
        const bool state = commandName.ends_with("enable");
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            for (const std::string& typeName : args) {
                if (!target) continue;
                if (const Ref<Component> component = target->GetComponent(typeName)) {
                    ObjectUtils::SetComponentEnabled(component, state);
                }
            }
        }
    }
};

class Stage_Components_Remove final : public Stage {
public:
    QUORVANE_STAGE(Stage_Components_Remove)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            for (const std::string& typeName : args) {
                if (!target) continue;
                // Removes the one component that GetComponent returns for the name; objects
                // without it are passed over.
                if (const Ref<Component> component = target->GetComponent(typeName)) Destroy(component);
            }
        }
    }
};

class Stage_Filter final : public Stage {
public:
    QUORVANE_STAGE(Stage_Filter)

    /// Layer names joined by "+", each adding its layer; a name that is no layer adds nothing.
    static int LayerMask(std::string_view names) {
        int mask = 0;
        for (const std::string& name : Text::Split(names, '+', Text::kRemoveEmpty)) {
            // Bits are joined by OR, so naming a layer twice changes nothing. An empty list gives
            // mask 0, which no object's layer fits in CanPass: the group then passes nothing, or
            // everything when inverted.
            mask |= Layers::Bit(Layers::NameToLayer(name));
        }
        return mask;
    }

    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        // Optional values keep "not mentioned" apart from "set to empty or off", so a line changes
        // just the settings it names.
        std::optional<std::string> name, tag;
        std::optional<int> layers;
        std::optional<bool> children, inverse, regex, path;
        const auto flag = [](std::string_view text) {
            // Text that cannot be read as a number counts as off, so flags have to be written as
            // numbers.
            return Zelk::ToolKit::Scenario::Numbers::ReadInt(text).value_or(0) != 0;
        };
        for (const std::string& arg : args) {
            // Only the first "=" separates, so name=a=b filters by a=b. Arguments without one are
            // skipped, and of a repeated key the last counts.
            const std::size_t equals = arg.find('=');
            if (equals == std::string::npos) continue;
            const std::string key = arg.substr(0, equals);
            const std::string value = arg.substr(equals + 1);
            if (key == "name") name = value;
            if (key == "tag") tag = value;
            if (key == "layers") layers = LayerMask(value);
            if (key == "children") children = flag(value);
            if (key == "inverse") inverse = flag(value);
            if (key == "regex") regex = flag(value);
            if (key == "path") path = flag(value);
        }
        for (const Ref<SceneObjectGroup>& group : GatherObjects<SceneObjectGroup>(true, true, false)) {
            if (!group) continue;
            // An empty name or tag is applied as well, and CanPass then no longer tests for it.
            if (name) group->FilterName = *name;
            if (tag) group->FilterTag = *tag;
            if (layers) group->FilterLayers = *layers;
            if (children) group->FilterChildren = *children;
            if (inverse) group->FilterInverse = *inverse;
            if (regex) group->FilterRegex = *regex;
            if (path) group->FilterPath = *path;
        }
    }
};

// Input

class Stage_Touch final : public Stage {
public:
    QUORVANE_STAGE(Stage_Touch)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        Ref<Camera> camera = Camera::Main();
        if (const std::string cam = FindArg(&args, "cam", ""); !cam.empty()) {
            // A variable of the enclosing block takes precedence over a player-wide one of the
            // same name. If neither leads to an object with a camera, the main camera is used.
            Object holder = Enclosing(this)->GetObjVar(cam);
            if (!holder) holder = Player::GetObjVar(cam);
            if (const Ref<SceneObject> object = holder.As<SceneObject>()) {
                if (const Ref<Camera> own = object->GetComponent<Camera>()) camera = own;
            }
        }
        // Leaves before any result variable is cleared, so they keep their earlier values.
        if (!camera) return;
        const Ray ray = camera->ScreenPointToRay(InputMT::mousePosition());
        // The ray starts at the near plane, so the length left to the far plane is the difference:
        // near 1 and far 100 give 99.
        const float distance = camera->farClipPlane - camera->nearClipPlane;
        const std::string var = FindArg(&args, "var", "touch");
        // Remembers which variables were already reset. Each is cleared once, so lines that share
        // a variable combine: a hit on the first line survives a miss on the second.
        std::vector<std::string> cleared{var};
        Player::SetBoolVar(var, false);
        Test(SubstituteObj(*Source), var, FindFloatArg(&args, "alpha", -1), ArgsContain(&args, "all"), ray, distance);
        for (const ScenarioEntry& line : Source->Subentries) {
            std::vector<std::string> words;
            for (const std::string& word : Text::Split(line.ValueData, ' ', Text::kRemoveEmpty)) {
                for (const std::string& part : Text::SplitWords(word)) words.push_back(part);
            }
            // An entry without a variable of its own reports into the command's variable.
            const std::string lineVar = FindArg(&words, "var", var);
            if (std::find(cleared.begin(), cleared.end(), lineVar) == cleared.end()) {
                Player::SetBoolVar(lineVar, false);
                cleared.push_back(lineVar);
            }
            Test(SubstituteObj(line), lineVar, FindFloatArg(&words, "alpha", -1), ArgsContain(&words, "all"), ray,
                 distance);
        }
    }

private:
    // Only fills the bounds parameter of the collision test; nothing here reads it.
    static inline Bounds dummy_bounds;

    // Tests the member first and, with `all`, its children at every depth, stopping at the first
    // hit.
    static bool Hit(Ref<Transform> member, float alpha, const Ray& ray, float distance, bool all) {
        if (ObjectUtils::DetectSpriteCollision(member, alpha, ray, distance, dummy_bounds, true)) return true;
        if (!all) return false;
        for (const Ref<Transform>& child : member->Children()) {
            if (Hit(child, alpha, ray, distance, true)) return true;
        }
        return false;
    }

    void Test(const Object& object, const std::string& var, float alpha, bool all, const Ray& ray, float distance) {
        // Without a press in this frame the variable stays false, as Init has just cleared it.
        if (!InputMT::GetMouseButtonDown(0)) return;
        // With neither a scene object nor a component to aim at, a press anywhere on the screen
        // counts as a hit.
        if (!object.As<SceneObject>() && !object.As<Component>()) {
            Player::SetBoolVar(var, true);
            return;
        }
        // A group counts as touched as soon as one of its members is hit; the rest are not tested.
        for (const Ref<Transform>& member : IterateGroup<Transform>(object, true)) {
            if (member && Hit(member, alpha, ray, distance, all)) {
                Player::SetBoolVar(var, true);
                return;
            }
        }
    }
};

class Stage_SetMouseBtn final : public Stage {
public:
    QUORVANE_STAGE(Stage_SetMouseBtn)
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const int button = IntArgAt(&args, 0, 0);
        // Only buttons 0 to 2 are accepted; any other number ends the command without effect.
        if (button < 0 || button > 2) return;
        // Does nothing without an emulator. The second argument defaults to 0, so a line with just
        // a button number releases that button.
        if (const Ref<MouseEmulator> mouse = MouseEmulator::Instance())
            mouse->SetButton(button, IntArgAt(&args, 1, 0) != 0);
    }
};

#undef QUORVANE_STAGE

// Fills the registry with the words a script may use for the classes above.
void RegisterCommands() {
    static bool registered = false;
    // The flag is set in the same step that tests it, so a second call returns before registering
    // anything twice.
    if (std::exchange(registered, true)) return;
    Registry::Register<Stage_End>({{"End"}});
    Registry::Register<Stage_End_Old>({{"endold"}});
    // The three words share one class; Init singles out "!!" by the command name, so a renamed
    // word must be changed there too.
    Registry::Register<Stage_Broadcast>({{"broadcast"}, {"!"}, {"!!"}});
    Registry::Register<Stage_Clone>({{"clone", true}});
    Registry::Register<Stage_Components_Add>({{"components_add"}});
    Registry::Register<Stage_Components_Enable>({{"components_enable"}, {"components_disable"}});
    Registry::Register<Stage_Components_Remove>({{"components_remove"}});
    Registry::Register<Stage_Destroy>({{"destroy"}});
    Registry::Register<Stage_Filter>({{"filter"}});
    Registry::Register<Stage_FixedStep>({{"fixedstep"}});
    Registry::Register<Stage_GetParent>({{"getparent", true}});
    Registry::Register<Stage_GetScenario>({{"getscenario", true}});
    Registry::Register<Stage_Goto>({{"goto"}});
    Registry::Register<Stage_Parent>({{"parent", true}});
    Registry::Register<Stage_Print>({{"print"}});
    Registry::Register<Stage_Send>({{"send"}});
    Registry::Register<Stage_SetActive>({{"setactive"}});
    Registry::Register<Stage_SetMouseBtn>({{"setmousebtn"}});
    Registry::Register<Stage_ShowHide>({{"show"}, {"hide"}});
    Registry::Register<Stage_SyncTo>({{"syncto"}});
    Registry::Register<Stage_Throw_Error>({{"throw_error"}});
    Registry::Register<Stage_TimeScale>({{"timescale"}});
    Registry::Register<Stage_Touch>({{"touch", true}});
    Registry::Register<Stage_Wait>({{"wait"}});
    // Comes under the same guard, so the media commands are also registered once through this
    // call.
    RegisterMediaCommands();
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
