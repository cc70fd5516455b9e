/*
 * Lends one live letter to a timeline and gives it back to the game when the timeline's graph
 * stops. The initialize system picks the letter, binds it to the outputs, starts playback and
 * marks it with isUsedInStartTimeline. The clip behaviour keeps no pointer to the letter: its
 * callbacks look it up by that mark, so clearing the mark on stop ends the loan.
 */
#include "games/splash/features/start_timeline.h"

#include <limits>

#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/render/renderer.h"
#include "games/splash/features/common.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr int kDropsBursts = 2;
constexpr float kDropsDelay = 2;
constexpr float kWalkOnAfter = 2;

}  // namespace

void SplashChooseRandomLetterForStartTimelineSystem::Initialize() {
    const auto letters = game_.GetGroup(M::LiveLetterCharacter).GetEntities();
    // Leaving here keeps the random choice from being made on an empty list.
    if (letters.empty() || !timeline_) return;
    SplashGameEntity* letter = U::RandomItem(letters);
    const Ref<SceneObject> object = letter->transform().value->sceneObject;
    // A timeline with fewer outputs is bound as far as it goes: with one output just the letter's
    // root is bound, with none it simply plays.
    const std::vector<TimelineOutput> outputs = timeline_->Outputs();
    if (outputs.size() >= 1) timeline_->Bind(outputs[0], object->AddComponent<Animator>());
    if (outputs.size() >= 2) {
        // The second output drives the animator on the letter's first child, so a letter used with
        // two outputs must have a child.
        timeline_->Bind(outputs[1], object->transform->GetChild(0)->sceneObject->GetComponent<Animator>());
    }
    timeline_->Play();
    letter->isUsedInStartTimeline(true);
}

void EventOnEndOfTrackBehaviour::OnGraphStart() {
    timeline = player;
    game = &Contexts::sharedInstance().splashGame;
    SplashGameEntity* puddle = nullptr;
    for (SplashGameEntity* each : game->GetGroup(AllOf(M::Puddle, M::Transform)).GetEntities()) {
        // The comparison is strict, so of two puddles at the same x the one met first is kept.
        if (!puddle || each->transform().value->Position().x > puddle->transform().value->Position().x) puddle = each;
    }
    SplashGameEntity* letter = game->usedInStartTimelineEntity();
    if (!puddle || !letter) return;
    letter->ReplaceTriggeredBy(puddle->transform().value);
    // An infinite delay cannot run out while the timeline moves the letter; OnGraphStop puts a
    // finite one in its place.
    letter->ReplaceMoveDelay(std::numeric_limits<float>::infinity());
    SpawnDropsForLegs(*letter);
    ChangePuddleDropsColor(*letter, puddle->transform().value);
}

void EventOnEndOfTrackBehaviour::OnGraphStop() {
    // The game pointer is null until OnGraphStart has run, so a stop without a start changes
    // nothing.
    if (!game) return;
    SplashGameEntity* letter = game->usedInStartTimelineEntity();
    if (!letter) return;
    letter->isUsedInStartTimeline(false);
    letter->ReplaceMoveDelay(kWalkOnAfter);
    // The way point, destination and speed are dropped where present, so the letter does not
    // resume a walk set before the stop.
    if (letter->hasCurrentWayPoint()) letter->RemoveCurrentWayPoint();
    if (letter->hasFinalDestination()) letter->RemoveFinalDestination();
    if (letter->hasMoveSpeed()) letter->RemoveMoveSpeed();
}

void EventOnEndOfTrackBehaviour::SpawnDropsForLegs(SplashGameEntity& letter) {
    for (SplashGameEntity* spot : game->GetEntitiesWithDropsTrigger(letter.transform().value).GetEntities()) {
        spot->ReplaceDropsTriggerCount(kDropsBursts);
        spot->ReplaceDropsDelay(kDropsDelay);
    }
}

void EventOnEndOfTrackBehaviour::ChangePuddleDropsColor(SplashGameEntity& letter, const Ref<Transform>& puddle) {
    const Ref<Renderer> renderer = puddle->sceneObject->GetComponent<Renderer>();
    if (!renderer || !renderer->SharedMaterial() || letter.transform().value->ChildCount() == 0) return;
    const auto& literals = game->settingsEntity()->splashLiteralsSettings();
    // The drops hang below the letter's first child, on a path joined from two literals with a
    // slash.
    const Ref<Transform> control =
        letter.transform().value->GetChild(0)->Find(literals.objectsLiteral + "/" + literals.waterDropsControlLiteral);
    if (!control || control->ChildCount() == 0) return;
    const Ref<Transform> drops = control->GetChild(0);
    for (int i = 0; i < drops->ChildCount(); ++i) {
        U::ChangeMaterialColor(drops->GetChild(i), renderer->SharedMaterial()->GetColor());
    }
}

void EventOnEndOfTrackBehaviour::ContinueAnimation() {
    SplashGameEntity* letter = game ? game->usedInStartTimelineEntity() : nullptr;
    if (letter && letter->hasAnimator() && letter->animator().value) {
        letter->animator().value->Play(game->settingsEntity()->splashAnimationSettings().sittingWaterStateName, 0);
    }
}

void EventOnEndOfTrackBehaviour::UnbindLetter() {
    if (!timeline) return;
    const std::vector<TimelineOutput> outputs = timeline->Outputs();
    // Counting from 1 leaves output 0 bound; outputs 1 and 2 are cleared as far as they exist.
    for (std::size_t i = 1; i < outputs.size() && i <= 2; ++i) timeline->Bind(outputs[i], Handle());
    // The graph is rebuilt last, after the bindings have been cleared.
    timeline->RebuildGraph();
}

std::unique_ptr<ClipBehaviour> EventOnEndOfTrackAsset::CreateBehaviour(TimelinePlayer&, Ref<SceneObject>) {
    return std::make_unique<EventOnEndOfTrackBehaviour>();
}

}  // namespace Zelk::Quorvane::Games::Splash
