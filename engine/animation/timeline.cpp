/*
 * Turns a timeline's JSON into tracks and clips, and finds the scene objects that they refer to.
 * Timeline::Read hands each track to ReadTrack, which hands each clip to ReadClip along with the
 * clip type that the track's class dictates. Durations are settled while reading, so a clip that
 * leaves ReadClip has its final stretch. The lookups at the end serve ExposedRef and the
 * behaviours' bindings while a timeline plays.
 */
#include "engine/animation/timeline.h"

#include "engine/animation/internal/members.h"
#include "engine/animation/internal/timeline_graph.h"
#include "engine/scene/resources.h"

namespace Engine {
namespace {

TimelineClip ReadClip(const Json& json, const TypeInfo& type, ReadContext& context) {
    const Members members(json, context);
    TimelineClip clip{.asset = type.Create<ClipAsset>()};
    // The listed keys belong to the clip itself and are read below. The cast to void yields the
    // address of the whole object, whatever its class.
    type.Read(dynamic_cast<void*>(clip.asset.get()), json, context, {"start", "duration", "name", "clipIn", "speed"});
    members.Read("name", clip.displayName);
    members.ReadAmount("start", clip.start);
    members.ReadAmount("clipIn", clip.clipIn);
    members.ReadAmount("speed", clip.speed);
    if (clip.speed == 0) context.Fail("the speed must be above 0");
    // What remains after the skipped part, at the clip's speed: 10 s with clipIn 2 and speed 2
    // last 4 s. An asset without a length gives 0 or less, which fails below unless the file
    // states a duration.
    clip.duration = (clip.asset->NaturalDuration() - clip.clipIn) / clip.speed;
    members.ReadAmount("duration", clip.duration);
    if (clip.duration <= 0) context.Fail("the clip needs a duration above 0");
    return clip;
}

std::shared_ptr<TimelineTrack> ReadTrack(const Json& json, AssetReadContext& context) {
    const Members members(json, context);
    // A track that names no type is an animation track.
    const TypeInfo* type = &TypeOf<AnimationTrack>();
    members.With("type", [&](const Json& name) {
        type = Types::Find(name.AsString());
        if (!type || !type->DerivesFrom<TimelineTrack>())
            context.Fail(fmt::format("\"{}\" is no kind of track", name.AsString()));
        if (!context.Store().AllowsComponent(*type)) {
            context.Fail("this kind of track is not allowed here");
        }
    });
    auto track = type->Create<TimelineTrack>();
    type->Read(dynamic_cast<void*>(track.get()), json, context, {"type", "name", "muted", "binding", "clips", "clip"});
    members.Read("name", track->name);
    members.Read("muted", track->muted);
    members.Read("binding", track->binding);
    // Shorthand for a track with one clip: the value is wrapped as that clip's only key, so it
    // starts at 0 with speed 1 and its natural duration.
    if (const Json* only = json.Find("clip")) {
        track->clips.push_back(ReadClip(Json::Object{{"clip", *only}}, track->ClipType(), context));
    }
    members.EachItem("clips",
                     [&](const Json& clip) { track->clips.push_back(ReadClip(clip, track->ClipType(), context)); });
    // AnimationRunner blends later clips over earlier ones and needs this order. Being stable, the
    // sort keeps the file's order among equal starts.
    std::ranges::stable_sort(track->clips, {}, &TimelineClip::start);
    return track;
}

}  // namespace

std::shared_ptr<Timeline> Timeline::Read(const Json& json, AssetReadContext& context) {
    const Members members(json, context, {"name", "duration", "tracks"});
    auto timeline = std::make_shared<Timeline>();
    members.Read("name", timeline->name);
    // Stays empty when the key is absent, which Duration tells apart from a stated 0.
    members.With("duration", [&](const Json& duration) { timeline->duration_ = Members::AmountOf(duration); });
    members.EachItem("tracks", [&](const Json& track) { timeline->tracks.push_back(ReadTrack(track, context)); });
    return timeline;
}

double Timeline::Duration() const {
    if (duration_) return *duration_;
    double end = 0;
    for (const auto& track : tracks) {
        for (const TimelineClip& clip : track->clips) end = Math::Max(end, clip.End());
    }
    return end;
}

std::vector<TimelineOutput> Timeline::Outputs() const {
    std::vector<TimelineOutput> outputs;
    for (const auto& track : tracks) outputs.push_back({track->name, track});
    return outputs;
}

// Tries the target's own dynamic type first, then goes through its scene object. A component asked
// for as a sibling type is thus found by way of the object that both sit on.
Handle Detail::ViewAs(const Handle& objectOrComponent, const std::type_info& type) {
    if (!objectOrComponent) return {};
    Tracked& target = *objectOrComponent.Target();
    if (DerivesFrom(typeid(target), type)) return objectOrComponent;
    const auto* component = dynamic_cast<const Component*>(&target);
    const auto* object = component ? component->sceneObject.Get() : dynamic_cast<const SceneObject*>(&target);
    if (!object) return {};
    return type == typeid(SceneObject) ? Handle(object) : Handle(object->FindComponent(type, Reach::Self));
}

Handle Detail::ResolveExposed(const TimelinePlayer& player, const std::string& name, const std::type_info& type) {
    return ViewAs(player.Reference(name), type);
}

}  // namespace Engine
