/*
 * Builds the StateGraph of an animator controller from JSON and looks up clips in it. A
 * GraphReader copies the base graph if one is given, then reads the parameters, clips and layers
 * over it, and Link settles what depends on the finished whole. The parts refer to each other by
 * index into vectors, so an entry of a known name is replaced in place and keeps its index. The
 * order of reading matters, since conditions and blends look up parameters, states look up clips,
 * and transitions look up states. Controllers hold the result as const; only clip sources still
 * change, when Get loads them.
 */
#include "engine/animation/controller.h"

#include "engine/animation/internal/members.h"
#include "engine/animation/internal/state_graph.h"
#include "engine/base/immortal.h"
#include "engine/scene/resources.h"

namespace Engine {
namespace {

using Condition = StateGraph::Condition;
using Layer = StateGraph::Layer;
using State = StateGraph::State;
using Transition = StateGraph::Transition;
constexpr int kNone = StateGraph::kNone;

std::string_view Trimmed(std::string_view text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    while (text.ends_with(' ')) text.remove_suffix(1);
    return text;
}

/// The entry of that name, which is added if there is none.
template <class Entry>
Entry& Named(std::vector<Entry>& entries, const std::string& name) {
    // Replacing an entry found here keeps its index, on which other parts of the graph may rely.
    // The reference holds only until the next entry is added, as the vector may then move.
    const auto found = std::ranges::find(entries, name, &Entry::name);
    return found != entries.end() ? *found : entries.emplace_back(Entry{.name = name});
}

// Good for a single Read, which moves the graph out at its end. Where a check fails, the code
// after it relies on Fail not returning.
class GraphReader {
public:
    explicit GraphReader(AssetReadContext& context) : context_(context) {}

    StateGraph Read(const Json& json) {
        const Members members(json, context_, {"base", "parameters", "clipFolder", "clips", "fade", "layers"});
        std::shared_ptr<AnimatorController> base;
        members.Read("base", base);
        // A copy, so that nothing read below changes the graph of the base, which others may
        // share.
        if (base) graph_ = *base->Graph();
        // The folder and the fade come before the layers, because ReadClip and ReadTransition use
        // them as defaults.
        members.Read("clipFolder", graph_.clipFolder);
        members.ReadAmount("fade", graph_.fade);
        members.EachEntry("parameters", std::bind_front(&GraphReader::ReadParameter, this));
        members.EachEntry("clips", [&](const std::string& name, const Json& clip) {
            // A string is a path and anything else is the clip itself. If the base has a clip
            // "run" at index 2, a new "run" takes index 2, and the base's states that play it play
            // the new one.
            Named(graph_.clips, name) = clip.IsString() ? SourceAt(name, clip.AsString()) : InlineSource(name, clip);
        });
        members.EachItem("layers", [&](const Json& layer) { ReadLayer(layer); });
        // Must come last, when all layers and the final types of the parameters are known.
        Link();
        return std::move(graph_);
    }

private:
    void ReadParameter(const std::string& name, const Json& json) {
        AnimatorParameter parameter{name, HashName(name)};
        // Serves both forms of a parameter, the bare type such as "float" and the object with
        // "type" and "default".
        const auto readType = [&](const Json& type) {
            const auto parsed = ParseEnum<ParameterType>(type.AsString(), true);
            if (!parsed || !IsEnumDefined(*parsed)) context_.Fail("the type is bool, int, float or trigger");
            parameter.type = *parsed;
        };
        if (json.IsString()) {
            readType(json);
        } else {
            const Members members(json, context_, {"type", "default"});
            members.Require("type");
            members.With("type", readType);
            members.With("default", [&](const Json& value) {
                // The default is kept as a number whatever the type, so true becomes 1 and false
                // 0.
                parameter.defaultValue = value.IsBool() ? value.AsBool() : Members::NumberOf(value);
            });
        }
        // The distance from the start of the vector is the index, 2 for the third parameter. A
        // parameter that the base has too keeps its index, so the base's conditions and blends now
        // see the new type and default.
        AnimatorParameter& entry = Named(graph_.parameters, name) = parameter;
        graph_.parameterByHash[parameter.nameHash] = static_cast<int>(&entry - graph_.parameters.data());
    }

    // Finds only parameters that have been read already, those of the base included, and fails on
    // others, so that callers never store kNone.
    int ParameterNamed(std::string_view name) const {
        const int index = graph_.FindParameter(HashName(name));
        if (index == kNone) context_.Fail(fmt::format("there is no parameter \"{}\"", name));
        return index;
    }

    StateGraph::ClipSource InlineSource(const std::string& name, const Json& json) const {
        // Takes the clip that was made from this JSON by way of ClipsToMakeAhead, if there is one.
        // The cast gives null otherwise, and the clip is read on the spot.
        auto clip = std::dynamic_pointer_cast<AnimationClip>(context_.TakeMadeAhead(json));
        if (!clip) clip = AnimationClip::Read(json, context_);
        // A name that the clip brings along wins over the one it has in the list or from its
        // state.
        if (clip->name.empty()) clip->name = name;
        return {.name = name, .clip = std::move(clip)};
    }

    /// A shipped clip waits until it is played. One in a bundle cannot, as the bundle may be gone by then.
    StateGraph::ClipSource SourceAt(const std::string& name, const std::string& path) const {
        AssetStore& shipped = Resources::Store();
        // A clip in the context's own store wins over a shipped one at the same path, and is then
        // loaded at once.
        const bool own = &context_.Store() != &shipped && context_.Store().Contains(path, typeid(AnimationClip));
        if (!own && shipped.Contains(path, typeid(AnimationClip))) return {.name = name, .unloadedPath = path};
        StateGraph::ClipSource source{.name = name};
        // Also reached when neither store has the path, so that a wrong path comes up while
        // reading and not when the clip is first played.
        ReadValue(source.clip, Json(path), context_);
        return source;
    }

    /// The index of the clip that a state names or spells out.
    int ReadClip(const Json& json, const std::string& stateName) {
        // An explicit null gives a motion without a clip.
        if (json.IsNull()) return kNone;
        auto& clips = graph_.clips;
        if (json.IsString()) {
            const std::string& name = json.AsString();
            // A name is looked for in the list first, then in the clip folder, and is last taken
            // as a path itself. With the folder "anims/hero", "run" tries "anims/hero/run" and
            // then "run".
            const auto known = std::ranges::find(clips, name, &StateGraph::ClipSource::name);
            if (known != clips.end()) return static_cast<int>(known - clips.begin());
            const std::string inFolder = graph_.clipFolder + "/" + name;
            const bool isInFolder = context_.Store().Contains(inFolder, typeid(AnimationClip)) ||
                                    Resources::Store().Contains(inFolder, typeid(AnimationClip));
            // Listed under the name as written, so that the next state with the same name finds
            // this entry and adds no second one.
            clips.push_back(SourceAt(name, isInFolder ? inFolder : name));
        } else {
            // Without a name of its own in the list, so that it hides no other clip.
            clips.push_back({.clip = InlineSource(stateName, json).clip});
        }
        return static_cast<int>(clips.size()) - 1;
    }

    // Needs the name of the state to be set already, as a clip spelled out in the blend may take
    // it.
    void ReadBlend(const Json& json, State& state) {
        const Members members(json, context_, {"x", "y", "clips"});
        members.Require("x");
        members.With("x", [&](const Json& name) { state.blendX = ParameterNamed(name.AsString()); });
        // Read before the clips, because whether there is a second parameter decides the form of
        // their places.
        members.With("y", [&](const Json& name) { state.blendY = ParameterNamed(name.AsString()); });
        members.EachItem("clips", [&](const Json& entry) {
            if (!entry.IsArray() || entry.Size() != 2) context_.Fail("expected [place, clip]");
            const Json& place = entry[0];
            // With "x" alone, [0.5, "walk"] lies at (0.5, 0). With "y" too, the place is a pair,
            // and [[0, 1], "walk"] lies at (0, 1).
            const Vector2 at = state.blendY == kNone
                                   ? Vector2(Members::NumberOf(place), 0)
                                   : Vector2(Members::NumberOf(place[0]), Members::NumberOf(place[1]));
            if (std::ranges::count(state.motions, at, &StateGraph::Motion::place) > 0)
                context_.Fail("the place is taken");
            state.motions.push_back({ReadClip(entry[1], state.info.name), at});
        });
        // An absent or empty "clips" ends up here as well, so a blend that passes has at least one
        // motion.
        if (state.motions.empty() || state.motions.size() > StateGraph::kMostMotions) {
            context_.Fail(fmt::format("a blend has 1 to {} clips", StateGraph::kMostMotions));
        }
    }

    StateGraph::BehaviourPrototype ReadBehaviour(const Json& json) const {
        Members(json, context_).Require("type");
        const std::string& name = json["type"].AsString();
        const TypeInfo* type = Types::Find(name);
        if (!type || !type->DerivesFrom<StateBehaviour>())
            context_.Fail(fmt::format("\"{}\" is no state behaviour", name));
        // The store that the JSON comes from decides which types it may create, so this check has
        // to stay ahead of Create.
        if (!context_.Store().AllowsComponent(*type)) context_.Fail("this type of behaviour is not allowed here");
        auto fields = type->Create<StateBehaviour>();
        // The cast to void* gives the address of the whole object, which may differ from that of
        // its StateBehaviour part.
        type->Read(dynamic_cast<void*>(fields.get()), json, context_, {"type"});
        return {type, std::move(fields)};
    }

    void ReadState(const std::string& name, const Json& json, State& state) {
        // "transitions" and "next" are only allowed here. ReadOwnTransitions reads them once all
        // states of the layer are known.
        const Members members(json, context_,
                              {"clip", "blend", "loop", "speed", "tag", "phase", "group", "onePass", "behaviours",
                               "transitions", "next"});
        state.info.speed = 1;
        members.With("speed", [&](const Json& speed) { state.info.speed = Members::NumberOf(speed); });
        members.Read("tag", state.info.tag);
        state.info.tagHash = HashName(state.info.tag);
        members.Read("loop", state.loop);
        members.Read("onePass", state.onePass);
        members.EachItem("group", [&](const Json& group) { state.groups.push_back(group.AsString()); });
        // These follow the behaviours of the layer, which ReadLayer has put into the state
        // beforehand.
        members.EachItem("behaviours", [&](const Json& each) { state.behaviours.push_back(ReadBehaviour(each)); });
        // A pair of a parameter's name and a factor, such as ["stride", 0.5].
        members.With("phase", [&](const Json& phase) {
            state.phaseParameter = ParameterNamed(phase[0].AsString());
            state.phaseFactor = Members::NumberOf(phase[1]);
        });
        if (json.Find("blend") && json.Find("clip")) context_.Fail("a state has a clip or a blend, not both");
        members.With("blend", [&](const Json& blend) { ReadBlend(blend, state); });
        members.With("clip", [&](const Json& clip) { state.motions.push_back({ReadClip(clip, name)}); });
        // Without a clip or a blend, a state plays the clip of its own name. "clip": null does not
        // lead here, since it has added a motion without a clip, so every state ends up with at
        // least one motion.
        if (state.motions.empty()) state.motions.push_back({ReadClip(name, name)});
    }

    // Takes "speed >= 0.5", or a name alone, which holds when the parameter is not 0. A "!" in
    // front of a lone name turns that round.
    Condition ReadCondition(std::string_view text) const {
        using Test = Condition::Test;
        // The signs of two letters must come first. If "<" were tried before "<=", "speed <= 3"
        // would be split into "speed" and "= 3", which is no number.
        constexpr std::pair<std::string_view, Test> kTests[] = {{"==", Test::Equal},       {"!=", Test::NotEqual},
                                                                {"<=", Test::LessOrEqual}, {">=", Test::GreaterOrEqual},
                                                                {"<", Test::Less},         {">", Test::Greater}};
        for (const auto& [sign, test] : kTests) {
            const std::size_t at = text.find(sign);
            if (at == text.npos) continue;
            const std::string_view number = Trimmed(text.substr(at + sign.size()));
            float value = 0;
            const auto [end, error] = std::from_chars(number.begin(), number.end(), value);
            // Text left over after the number counts as an error too, so "3x" is refused and not
            // read as 3.
            if (error != std::errc() || end != number.end()) context_.Fail(fmt::format("\"{}\" is no number", number));
            return {ParameterNamed(Trimmed(text.substr(0, at))), test, value};
        }
        // "grounded" becomes grounded != 0 and "!grounded" becomes grounded == 0.
        const bool negated = text.starts_with('!');
        return {ParameterNamed(Trimmed(text.substr(negated ? 1 : 0))), negated ? Test::Equal : Test::NotEqual, 0};
    }

    // Both names of a state work, "Run" as well as "Base Layer.Run", as ReadLayer enters the two
    // hashes.
    int StateNamed(const Layer& layer, const Json& name) const {
        const int index = layer.FindState(HashName(name.AsString()));
        if (index == kNone) context_.Fail(fmt::format("there is no state \"{}\"", name.AsString()));
        return index;
    }

    /// Opens or shuts the way out of the states that have this name or are in this group.
    void SetWays(Transition& transition, const Layer& layer, const std::string& name, bool open) const {
        // Expects one way for each state of the layer, which ReadTransition sets up before the
        // first call.
        bool known = false;
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            const bool named = layer.states[i].info.name == name;
            if (!named && std::ranges::count(layer.states[i].groups, name) == 0) continue;
            known = true;
            transition.ways[i].open = open;
            // Only the state's own name reaches openInPass. A group changes open alone and leaves
            // openInPass as it was filled in at the start.
            if (named) transition.ways[i].openInPass = open;
        }
        if (!known) context_.Fail(fmt::format("there is no state or group \"{}\"", name));
    }

    // May be called only when the layer has all its states, as the target is found by name and the
    // ways are counted by state. The result is an index into the layer's transitions.
    int ReadTransition(const Json& json, Layer& layer) const {
        const Members members(json, context_,
                              {"to", "when", "exit", "fade", "offset", "from", "except", "edge", "latch", "self"});
        Transition transition{.fade = graph_.fade};
        members.Require("to");
        members.With("to", [&](const Json& name) { transition.to = StateNamed(layer, name); });
        members.EachItem("when",
                         [&](const Json& text) { transition.conditions.push_back(ReadCondition(text.AsString())); });
        members.With("exit", [&](const Json& exit) { transition.exit = Members::AmountOf(exit); });
        members.ReadAmount("fade", transition.fade);
        members.ReadAmount("offset", transition.offset);
        members.Read("edge", transition.edge);
        members.Read("latch", transition.latch);
        members.Read("self", transition.statedSelf);

        const bool open = !json.Find("from");
        // With "from", all ways start shut and the named ones open; without it they start open. In
        // a layer of Idle, Jump and Run, "except": "Jump" gives open, shut, open. With neither
        // member the ways stay empty.
        if (!open || json.Find("except")) transition.ways.assign(layer.states.size(), {open, open});
        members.EachItem("from", [&](const Json& name) { SetWays(transition, layer, name.AsString(), true); });
        // Comes after "from", so a state that both of them name is shut.
        members.EachItem("except", [&](const Json& name) { SetWays(transition, layer, name.AsString(), false); });
        return Add(layer, std::move(transition));
    }

    // The one place where transitions join a layer, so that those with edge or latch are also
    // entered in watched. The index is taken before the push, when the size is that of the new
    // entry.
    static int Add(Layer& layer, Transition transition) {
        const auto index = static_cast<int>(layer.transitions.size());
        if (transition.edge || transition.latch) layer.watched.push_back(index);
        layer.transitions.push_back(std::move(transition));
        return index;
    }

    void ReadOwnTransitions(const Json& json, Layer& layer, State& state) const {
        // Takes any members, since ReadState has already refused the unknown ones of this same
        // object.
        const Members members(json, context_);
        members.EachItem("transitions",
                         [&](const Json& each) { state.transitions.push_back(ReadTransition(each, layer)); });
        // Short for a transition without conditions whose exit is 1 and whose fade is the default.
        // It goes behind the listed ones.
        members.With("next", [&](const Json& name) {
            state.transitions.push_back(Add(layer, {.to = StateNamed(layer, name), .exit = 1, .fade = graph_.fade}));
        });
    }

    void ReadLayer(const Json& json) {
        const Members members(json, context_, {"name", "weight", "additive", "default", "behaviours", "states", "any"});
        // The first layer read is the "Base Layer" by default, even on top of a base, and so
        // replaces the base's layer of that name. An unnamed second layer is "Layer 1" if one
        // layer exists by then.
        Layer layer{.name = layersRead_++ == 0 ? "Base Layer" : fmt::format("Layer {}", graph_.layers.size())};
        // The name must be final before the states are read, as it goes into their full path
        // hashes.
        members.Read("name", layer.name);
        members.ReadAmount("weight", layer.weight);
        members.Read("additive", layer.additive);
        std::vector<StateGraph::BehaviourPrototype> common;
        members.EachItem("behaviours", [&](const Json& each) { common.push_back(ReadBehaviour(each)); });

        // The states are read in two passes, since a transition may lead to a state further down.
        // This pass makes them and the one below adds their transitions.
        members.EachEntry("states", [&](const std::string& name, const Json& stateJson) {
            State state{.behaviours = common};
            state.info = {
                .name = name, .shortNameHash = HashName(name), .fullPathHash = HashName(layer.name + "." + name)};
            ReadState(name, stateJson, state);
            for (const int hash : {state.info.shortNameHash, state.info.fullPathHash}) {
                // The state is pushed only afterwards, so the present size is the index it will
                // have.
                layer.stateByHash[hash] = static_cast<int>(layer.states.size());
            }
            layer.states.push_back(std::move(state));
        });
        // A layer without states only holds its place among the others.
        if (layer.states.empty()) layer.states.push_back({.info = {.speed = 1}, .motions = {{}}});

        members.With("default", [&](const Json& name) { layer.defaultState = StateNamed(layer, name); });
        // Walks along with the entries of "states", which come in the same order as in the first
        // pass. No state may be added meanwhile, as that could invalidate the iterator.
        auto state = layer.states.begin();
        members.EachEntry("states",
                          [&](auto&, const Json& stateJson) { ReadOwnTransitions(stateJson, layer, *state++); });
        members.EachItem("any", [&](const Json& each) { layer.any.push_back(ReadTransition(each, layer)); });
        // A layer of the base with this name is replaced as a whole, its states and transitions
        // included, and keeps its place in the order.
        Named(graph_.layers, std::string(layer.name)) = layer;
    }

    /// Settles what depends on the whole, which a controller may have changed since its base was read.
    void Link() {
        // Asks for the type as it stands now, since a controller may redeclare a bool of its base
        // as a trigger.
        const auto isTrigger = [&](const Condition& condition) {
            return graph_.parameters[condition.parameter].type == ParameterType::Trigger;
        };
        // Numbers the behaviours through all layers. States with 2, 0 and 3 of them start at 0, 2
        // and 2.
        std::size_t behaviours = 0;
        for (Layer& layer : graph_.layers) {
            for (State& state : layer.states)
                state.firstBehaviour = std::exchange(behaviours, behaviours + state.behaviours.size());
            for (Transition& each : layer.transitions) {
                // A "self" in the JSON wins. It is kept apart in statedSelf, so that the derived
                // value can be worked out anew on each Link.
                each.self =
                    each.statedSelf.value_or(each.edge || each.exit || std::ranges::any_of(each.conditions, isTrigger));
            }
        }
    }

    AssetReadContext& context_;
    StateGraph graph_;
    // Counts only the layers of this controller and not those copied from its base.
    int layersRead_ = 0;
};

int FindIn(const std::unordered_map<int, int>& indices, int hash) {
    const auto found = indices.find(hash);
    return found == indices.end() ? kNone : found->second;
}

}  // namespace

const std::shared_ptr<AnimationClip>& StateGraph::ClipSource::Get() const {
    // The path is emptied as the load begins, so it is tried just once, and a clip that was not
    // found stays null. Copies of the source made before that still have their own path.
    if (!unloadedPath.empty()) clip = Resources::Find<AnimationClip>(std::exchange(unloadedPath, {}));
    return clip;
}

bool StateGraph::Condition::Holds(double present) const {
    switch (test) {
        case Test::Equal: return present == value;
        case Test::NotEqual: return present != value;
        case Test::LessOrEqual: return present <= value;
        case Test::GreaterOrEqual: return present >= value;
        case Test::Less: return present < value;
        case Test::Greater: return present > value;
    }
    // Reached only if test is none of the enumerators.
    return false;
}

int StateGraph::Layer::FindState(int hash) const { return FindIn(stateByHash, hash); }
int StateGraph::FindParameter(int hash) const { return FindIn(parameterByHash, hash); }

const std::shared_ptr<const StateGraph>& StateGraph::Empty() {
    // Made on the first call and then shared by all controllers that have read nothing.
    static Immortal<std::shared_ptr<const StateGraph>> empty(std::make_shared<StateGraph>());
    return *empty;
}

// Starts with the empty graph and not with null, as the other methods use graph_ without a check.
AnimatorController::AnimatorController() : graph_(StateGraph::Empty()) {}

std::shared_ptr<AnimatorController> AnimatorController::Read(const Json& json, AssetReadContext& context) {
    auto controller = std::make_shared<AnimatorController>();
    // If reading throws, the half-filled controller is dropped and the caller gets none.
    controller->graph_ = std::make_shared<StateGraph>(GraphReader(context).Read(json));
    return controller;
}

std::vector<AssetLoader::PartToMake> AnimatorController::ClipsToMakeAhead(const Json& json) {
    std::vector<AssetLoader::PartToMake> clips;
    const Json* named = json.Find("clips");
    // Anything but an object gives no parts and no error here; Read goes over the same member
    // later.
    if (!named || !named->IsObject()) return clips;
    for (const auto& [name, clip] : named->Members()) {
        // A string is a path and needs a store, so it is left to Read.
        if (!clip.IsObject()) continue;
        // The part keeps the address of the clip's JSON, so the document must outlive the parts
        // and must not move.
        clips.push_back({&clip, [&clip = clip] {
                             ReadContext context;
                             context.strict = true;
                             return std::shared_ptr<Asset>(AnimationClip::Read(clip, context));
                         }});
    }
    return clips;
}

const std::vector<AnimatorParameter>& AnimatorController::Parameters() const { return graph_->parameters; }

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> clips;
    for (const StateGraph::ClipSource& source : graph_->clips) {
        // Get must run first, as it is what fills source.clip. A clip listed under two names is
        // returned once.
        if (source.Get() && std::ranges::count(clips, source.clip) == 0) clips.push_back(source.clip);
    }
    return clips;
}

std::shared_ptr<AnimationClip> AnimatorController::FindClip(std::string_view clipName) const {
    const auto& clips = graph_->clips;
    // Names in the list go first, and only then the clips' own names, so a listed name cannot be
    // hidden by a clip that happens to be called the same.
    auto found = std::ranges::find(clips, clipName, &StateGraph::ClipSource::name);
    if (found == clips.end()) {
        found = std::ranges::find_if(clips, [&](const StateGraph::ClipSource& source) {
            const std::string& path = source.unloadedPath;
            // A clip not loaded yet goes by the last part of its path, "run" for "anims/hero/run".
            // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
            // path.
            return (source.clip ? source.clip->name : path.substr(path.rfind('/') + 1)) == clipName;
        });
    }
    // An empty name could match a clip spelled out in a state, whose entry has no name, and must
    // therefore find nothing.
    return found == clips.end() || clipName.empty() ? nullptr : found->Get();
}

}  // namespace Engine
