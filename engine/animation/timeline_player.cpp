/*
 * Plays a timeline by keeping the present time and passing it, step by step, to a graph that runs
 * the tracks. Play builds the graph, Advance moves the time and shows it, Pause halts the graph
 * but keeps it, and Stop discards it and rewinds. The flag cued_ links them: it makes the next
 * step show the time as it stands, as a jump. Graph calls can run hooks that call back into the
 * player, so state is set before such calls and checked again after them.
 */
#include "engine/animation/timeline_player.h"

#include "engine/animation/animator.h"
#include "engine/animation/internal/player_list.h"
#include "engine/animation/internal/rig.h"
#include "engine/animation/internal/timeline_graph.h"
#include "engine/scene/loader.h"
#include "engine/scene/scenes.h"

namespace Engine {
namespace {

// Resolves a reference from the player's transform, with the roots of the scenes at hand. An empty
// reference finds nothing.
Handle Seek(const Component& from, const std::string& reference) {
    if (reference.empty() || !from.transform) return {};
    std::vector<SceneObject*> roots;
    for (const Ref<SceneObject>& root : Scenes::AllRoots()) roots.push_back(&*root);
    const Ref<Transform> found = FindReference(*from.transform, reference, roots);
    return found ? found->sceneObject : nullptr;
}

}  // namespace

TimelinePlayer::TimelinePlayer() = default;
TimelinePlayer::~TimelinePlayer() = default;

void TimelinePlayer::Describe(Type<TimelinePlayer>& type) {
    type.Field("timeline", &TimelinePlayer::timeline)
        .Field("playOnAwake", &TimelinePlayer::playOnAwake)
        .Field("extrapolationMode", &TimelinePlayer::extrapolationMode);
}

void TimelinePlayer::OnEnabled() {
    PlayerList<TimelinePlayer>::Get().Add(this);
    if (playOnAwake) Play();
}

void TimelinePlayer::OnDisabled() {
    PlayerList<TimelinePlayer>::Get().Remove(this);
    Stop();
}

void TimelinePlayer::OnDestroyed() { Stop(); }

// Unlike Stop, this keeps the time and raises no event.
void TimelinePlayer::ReleaseAssets() {
    playing_ = false;
    DiscardGraph();
    rigs_.clear();
}

void TimelinePlayer::SetTime(double seconds) {
    // Negative values and NaN both fail the comparison and become 0.
    time_ = seconds > 0 ? seconds : 0;
    cued_ = true;
}

double TimelinePlayer::Duration() const { return timeline ? timeline->Duration() : 0; }

std::vector<TimelineOutput> TimelinePlayer::Outputs() const {
    return timeline ? timeline->Outputs() : std::vector<TimelineOutput>();
}

// At most one entry exists for each track. An empty target is stored too, so that Binding returns
// it and does not look up the track's own name.
void TimelinePlayer::Bind(const std::shared_ptr<TimelineTrack>& track, const Handle& target) {
    std::erase_if(bindings_, [&](const auto& binding) { return binding.first == track; });
    bindings_.emplace_back(track, target);
    if (graph_) graph_->BindingsChanged();
}

Handle TimelinePlayer::Binding(const TimelineTrack& track) const {
    const auto bound =
        std::ranges::find_if(bindings_, [&](const auto& binding) { return binding.first.get() == &track; });
    return bound != bindings_.end() ? bound->second : Seek(*this, track.binding);
}

void TimelinePlayer::SetReference(const std::string& exposedName, const Handle& target) {
    references_[exposedName] = target;
}

Handle TimelinePlayer::Reference(const std::string& exposedName) const {
    const auto bound = references_.find(exposedName);
    // An empty handle counts as not bound here, so the name is looked up, unlike in Binding.
    return bound != references_.end() && bound->second ? bound->second : Seek(*this, exposedName);
}

// An animator's rig comes first, so that both share the same rest values. Otherwise one rig is
// kept for each object, and rigs whose object is gone are dropped before the search.
std::shared_ptr<Rig> TimelinePlayer::RigOf(SceneObject& object) {
    if (const Ref<Animator> animator = object.GetComponent<Animator>()) return animator->GetRig();
    std::erase_if(rigs_, [](const auto& rig) { return !rig->Root(); });
    const auto known = std::ranges::find_if(rigs_, [&](const auto& rig) { return rig->Root() == &object; });
    return known != rigs_.end() ? *known : rigs_.emplace_back(std::make_shared<Rig>(object));
}

// Hooks may stop or rebuild the player, so whoever calls into a graph holds on to it.

void TimelinePlayer::BuildGraph() {
    // A paused graph of the same timeline is kept, so Play resumes it with its behaviours.
    if (graph_ && graph_->Source() == timeline) return;
    DiscardGraph();
    // Stored before Create, so that a hook that stops the player finds this graph to discard; the
    // local pointer keeps it alive until Create returns.
    const auto graph = graph_ = std::make_shared<TimelineGraph>(*this);
    cued_ = true;
    graph->Create();
}

void TimelinePlayer::DiscardGraph() {
    // Cleared before Finish, so that a hook that stops the player again finds no graph and cannot
    // finish it twice.
    if (const std::shared_ptr<TimelineGraph> graph = std::exchange(graph_, nullptr)) graph->Finish();
}

void TimelinePlayer::Play() {
    if (!timeline || IsDestroyed()) return;
    playing_ = true;
    BuildGraph();
}

void TimelinePlayer::Pause() {
    playing_ = false;
    if (const std::shared_ptr<TimelineGraph> graph = graph_) graph->Halt();
}

void TimelinePlayer::Stop() {
    playing_ = false;
    SetTime(0);
    // Without a graph nothing was built, so no event is raised. The graph goes first, which lets a
    // listener call Play and get a new one.
    if (!graph_) return;
    DiscardGraph();
    Guard([this] { return Path(); }, [this] { stopped(*this); });
}

void TimelinePlayer::RebuildGraph() {
    DiscardGraph();
    if (playing_) BuildGraph();
}

void TimelinePlayer::Evaluate() {
    if (!timeline || IsDestroyed()) return;
    BuildGraph();
    const std::shared_ptr<TimelineGraph> graph = graph_;
    // A hook run by BuildGraph may have discarded it.
    if (!graph) return;
    graph->Show(Math::Min(time_, Duration()), cued_);
    // Outside of playing, the behaviours are told to pause again after this single step.
    if (!playing_) graph->Halt();
}

void TimelinePlayer::Advance(float seconds) {
    const std::shared_ptr<TimelineGraph> graph = graph_;
    if (!playing_ || !graph) return;
    const double duration = graph->Source() ? graph->Source()->Duration() : 0;
    bool jumped = std::exchange(cued_, false);
    // After SetTime(2), a step of 0.5 shows 2 and the following one 2.5.
    if (!jumped) time_ += seconds;

    const bool atEnd = time_ + TimelineStep::kSlack >= duration;
    if (atEnd && extrapolationMode == Extrapolation::Loop && duration > 0) {
        // With a duration of 4, a time of 4.5 becomes 0.5. The lower bound matters when the slack
        // counts a time just short of the end as the end.
        time_ = std::fmod(Math::Max(0, time_ - duration), duration);
        jumped = true;
    } else if (atEnd) {
        time_ = duration;
    }
    graph->Show(time_, jumped);
    // Unless a hook has already stopped, paused or moved it.
    if (atEnd && extrapolationMode == Extrapolation::None && graph_ == graph && playing_ && !cued_) Stop();
}

}  // namespace Engine
