/*
 * Runs the hint loop of the picture puzzles as one coroutine: wait, build a carrier that holds the
 * hand and a copy of a piece, show the hand, swing the carrier to its target and back, hide the
 * hand and take the carrier down. Bus messages start, pause, resume and stop that loop. StartGame
 * stores the puzzle and its type, and InitHand reads them anew for each hint. The two Init methods
 * set the start and target pose that MoveHand blends between, so they must run before it, and
 * ClearHand must follow to free the hand from the carrier.
 */
#include "app/ui/helpers/puzzle_hand.h"

#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::Quorvane {
namespace {

using namespace ToolKit::Puzzles;

constexpr std::string_view kCarrier = "TempHandParent";
/// A strip with a right neighbour is sought so many times at random, then in order.
constexpr int kStripDraws = 16;

/// Steps a phase of a hint every frame for `seconds` of real time.
template <class Step>
Task RealTimePhase(float seconds, Step step) {
    // The step gets the elapsed share of the phase, such as 0.25 after 0.1 s of 0.4 s. It never
    // gets 1, so callers set the end value themselves. A duration of zero leaves before the
    // division.
    const float start = Time::Real();
    for (;;) {
        const float elapsed = Time::Real() - start;
        if (elapsed >= seconds) break;
        step(elapsed / seconds);
        co_await NextFrame();
    }
}

}  // namespace

void HandBehaviour::Describe(Type<HandBehaviour>& type) {
    type.Field("StartWaitTime", &HandBehaviour::StartWaitTime)
        .Field("DelayBetweenHelps", &HandBehaviour::DelayBetweenHelps)
        .Field("MoveTime", &HandBehaviour::MoveTime)
        .Field("AppearTime", &HandBehaviour::AppearTime);
}

void HandBehaviour::OnCreated() {
    MessageBus::AddListener(HandEvents::StartGame, this, &HandBehaviour::StartGame);
    // This subscription is kept because SleepHand has to remove it by handle.
    sleep_ = MessageBus::AddListener(HandEvents::HandSleep, this, &HandBehaviour::SleepHand);
    MessageBus::AddListener(HandEvents::HandStop, this, &HandBehaviour::StopHand);
    Appear(0);
}

void HandBehaviour::OnDestroyed() {
    for (std::string_view name :
         {HandEvents::StartGame, HandEvents::HandAwake, HandEvents::HandSleep, HandEvents::HandStop}) {
        MessageBus::RemoveEntry(name);
    }
    // The carrier is the hand's parent, not its child, so it would outlive the hand if left here.
    if (carrier_) Destroy(carrier_);
}

void HandBehaviour::StartGame(std::string type, Ref<Transform> puzzle) {
    gameType = std::move(type);
    texturedObject = std::move(puzzle);
    StartChecking(StartWaitTime);
}

// Stops the running timer first, so that two loops never drive the same hand.
void HandBehaviour::StartChecking(float delay) {
    routine_.Stop();
    routine_ = Run(AsyncHandTimer(delay), "AsyncHandTimer");
}

Task HandBehaviour::AsyncHandTimer(float delay) {
    for (;;) {
        // With the default times the first hint comes 5 + 2 = 7 s after StartGame, and later ones
        // 5 s after the one before, as the extra delay is zeroed below.
        co_await Seconds(DelayBetweenHelps + delay);
        InitHand();
        co_await RealTimePhase(AppearTime, [this](float t) { Appear(t); });
        Appear(1);
        co_await RealTimePhase(MoveTime, [this](float t) { MoveHand(t); });
        MoveHand(1);
        co_await RealTimePhase(AppearTime, [this](float t) { Hide(t); });
        // No closing Hide(1) is needed, since ClearHand ends with Appear(0).
        ClearHand();
        delay = 0;
    }
}

void HandBehaviour::Appear(float t) {
    const Ref<ClipPlayer> player = GetComponent<ClipPlayer>();
    if (!player || !player->clip) return;
    if (!player->State(player->clip->name)) player->AddClip(player->clip);
    const Ref<ClipState> state = player->State(player->clip->name);
    if (!state) return;
    state->time = ::Engine::Math::Clamp01(t) * state->Length();
    state->speed = 0.01f;
    player->Sample(state->name);
    player->Play(state->name);
}

void HandBehaviour::MoveHand(float t) {
    if (!carrier_) return;
    // The sine rises from 0 to 1 at half time and falls back, so one phase goes out and returns.
    // With a target angle of 90, t = 1/6 gives s = 0.5 and 45 degrees.
    const float s = std::sin(t * ::Engine::Math::kPi);
    carrier_->transform->SetPosition(startPosition + (targetPosition - startPosition) * s);
    carrier_->transform->SetRotation(
        Quaternion::AngleAxis(startAngle + s * (targetAngle - startAngle), Vector3::Forward()));
}

void HandBehaviour::InitHand() {
    // Any type other than "stroke" is a turning puzzle; "concentric" only changes how the target
    // angle is found.
    if (gameType == "stroke") {
        InitStrokeHand(texturedObject);
    } else {
        InitRotatableOrConcentricHand(texturedObject, gameType == "concentric");
    }
}

Ref<SceneObject> HandBehaviour::CarryCopyOf(const Ref<Transform>& piece) {
    const Vector3 at = piece->Position() + Vector3(0, 0, -5);
    const Ref<SceneObject> copy = Instantiate(piece->sceneObject);
    for (const Ref<Collider>& collider : copy->GetComponents<Collider>()) DestroyImmediate(collider.Get());
    copy->transform->SetPosition(at);
    copy->transform->SetRotation(piece->Rotation());
    carrier_ = SceneObject::Create(std::string(kCarrier));
    // The carrier stands at the piece's own position before anything is attached, so turning it
    // turns the copy about that point. Its rotation is left alone, and the copy keeps the piece's
    // angle beneath it.
    carrier_->transform->SetPosition(at);
    copy->transform->SetParent(carrier_->transform, true);
    transform->SetParent(carrier_->transform, true);
    return copy;
}

void HandBehaviour::InitStrokeHand(const Ref<Transform>& puzzle) {
    // Child 0 is never picked as a strip, so three children leave at least two candidates.
    if (!puzzle || puzzle->ChildCount() < 3) return;
    const int count = puzzle->ChildCount();
    Ref<StrokeBehaviour> strip;
    for (int draw = 0; draw < kStripDraws && !strip; ++draw) {
        const Ref<StrokeBehaviour> drawn = puzzle->GetChild(Random::Range(1, count))->GetComponent<StrokeBehaviour>();
        if (drawn && drawn->RightNeighbour) strip = drawn;
    }
    // Reached without a strip only if every random draw missed; this pass finds one if any exists.
    for (int index = 1; index < count && !strip; ++index) {
        const Ref<StrokeBehaviour> next = puzzle->GetChild(index)->GetComponent<StrokeBehaviour>();
        if (next && next->RightNeighbour) strip = next;
    }
    if (!strip) return;
    const Vector3 target = strip->RightNeighbour->transform->Position();
    const Ref<SceneObject> copy = CarryCopyOf(strip->transform);
    for (const Ref<StrokeBehaviour>& behaviour : copy->GetComponents<StrokeBehaviour>())
        DestroyImmediate(behaviour.Get());
    Vector3 hand = copy->transform->Position();
    if (copy->transform->ChildCount() > 1) {
        if (const Ref<Renderer> middle = copy->transform->GetChild(1)->GetComponent<Renderer>()) {
            hand = middle->WorldBounds().center;
        }
    }
    transform->SetPosition(hand + Vector3(0, 0, -1));
    // The same depth offset as the copy's keeps the move in one plane.
    targetPosition = target + Vector3(0, 0, -5);
    startPosition = carrier_->transform->Position();
    startAngle = targetAngle = 0;
}

void HandBehaviour::InitRotatableOrConcentricHand(const Ref<Transform>& puzzle, bool concentric) {
    if (!puzzle || puzzle->ChildCount() == 0) return;
    const Ref<Transform> piece = puzzle->GetChild(Random::Range(0, puzzle->ChildCount()));
    const float own = piece->LocalEulerAngles().z;
    float outside = 0;
    if (concentric) {
        const Ref<ConcentricBehaviour> ring = piece->GetComponent<ConcentricBehaviour>();
        if (ring && ring->OutsidePiece) outside = ring->OutsidePiece->transform->LocalEulerAngles().z;
    }
    const Ref<SceneObject> copy = CarryCopyOf(piece);
    // The copy turns by the difference: a piece at 90 with nothing outside it turns by -90, and a
    // ring at 30 inside one at 100 turns by 70.
    targetAngle = Math::AngleClamp180(outside - own);
    startAngle = 0;
    for (const Ref<TurnablePiece>& behaviour : copy->GetComponents<TurnablePiece>()) DestroyImmediate(behaviour.Get());
    Vector3 centre = copy->transform->Position();
    float half = 0;
    if (const Ref<MeshRenderer> renderer = copy->GetComponent<MeshRenderer>()) {
        centre = renderer->WorldBounds().center;
        if (renderer->mesh) half = renderer->mesh->GetBounds().extents.y;
    }
    transform->SetPosition({centre.x, centre.y + 0.85f * half, carrier_->transform->Position().z - 1});
    // Equal positions make MoveHand turn the carrier without shifting it.
    startPosition = targetPosition = carrier_->transform->Position();
}

void HandBehaviour::ClearHand() {
    // Only a carrier that a hint made is taken away: between hints the hand has no parent of its own to lose.
    if (carrier_) {
        // The hand leaves the carrier first, or it would be destroyed along with it.
        transform->SetParent(nullptr, true);
        Destroy(carrier_);
        carrier_ = nullptr;
    }
    startAngle = targetAngle = 0;
    Appear(0);
}

// Swaps the sleep subscription for the awake one, so a repeated HandSleep is not handled twice.
// AwakeHand swaps them back and starts a full wait again.
void HandBehaviour::SleepHand() {
    routine_.Stop();
    ClearHand();
    MessageBus::RemoveListener(sleep_);
    asleep_ = true;
    awake_ = MessageBus::AddListener(HandEvents::HandAwake, this, &HandBehaviour::AwakeHand);
}

void HandBehaviour::AwakeHand() {
    StartChecking(0);
    MessageBus::RemoveListener(awake_);
    asleep_ = false;
    sleep_ = MessageBus::AddListener(HandEvents::HandSleep, this, &HandBehaviour::SleepHand);
}

// The StartGame subscription stays, so a later puzzle can start the loop again.
void HandBehaviour::StopHand() {
    ClearHand();
    StopAllRoutines();
    routine_ = {};
}

}  // namespace Zelk::Quorvane
