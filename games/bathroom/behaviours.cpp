/*
 * Turns pointer, trigger and switch-on moments of scene objects into flags and delays on the
 * game's entities, for the game's systems to act on. A letter first asks for the hose with a
 * delay, becomes its owner while the pointer stays over it, and gives everything up through one
 * shared path. The sponge counts the jets that end in it and reshapes their lines, while each jet
 * scrolls its own texture. The behaviours share the game context, fetched in Start or OnCreated,
 * and handlers that use it test it for null first.
 */
#include "games/bathroom/behaviours.h"

#include "app/world/components/bathroom.h"
#include "app/world/contexts/contexts.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/hand_helper.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

constexpr float kCentreHeight = 150;
constexpr std::string_view kOffsetParent = "OffsetParent";
constexpr std::string_view kJetEnds = "BezierLastPoint";
constexpr std::string_view kCleaningCollider = "ShowerCollider";
constexpr int kFullJet = 20;
constexpr int kJetInSponge = 17;
constexpr int kTextureSteps = 9;

BathroomGameContext& Game() { return Contexts::sharedInstance().bathroomGame; }

}  // namespace

// The hint's anchors

Vector3 LetterCentre(const Ref<Transform>& letter) {
    // The offset's local position is halved and added as it stands, without the letter's rotation
    // or scale. A letter at (100, 0, 0) with an offset of (40, 20, 0) has its centre at (120, 160,
    // 0); with no offset child it is (100, 150, 0).
    const Vector3 p = letter->Position();
    const Ref<Transform> offset = letter->Find(kOffsetParent);
    if (!offset) return {p.x, p.y + kCentreHeight, p.z};
    const Vector3 o = offset->LocalPosition();
    return {p.x + 0.5f * o.x, p.y + kCentreHeight + 0.5f * o.y, p.z + 0.5f * o.z};
}

bool HandHelperMemberBathroom::Exists() { throw NotSupportedError("A bathroom letter does not say if it exists"); }

Vector3 HandHelperMemberBathroom::GetShiftToCenter() {
    throw NotSupportedError("A bathroom letter has no shift to its centre");
}

bool HandHelperTargetBathroom::Exists() { throw NotSupportedError("A bathroom letter does not say if it exists"); }

// The letters

void BathroomLetterBehaviour::Start() { game = &Game(); }

// Looked up afresh on every call; null before Start has run or while no entity holds this
// transform, so callers test the result.
BathroomGameEntity* BathroomLetterBehaviour::Letter() const {
    return game ? game->GetEntityWithTransform(transform) : nullptr;
}

void BathroomLetterBehaviour::Update() {
    if (hoseTaken && Input::GetMouseButtonUp(0)) {
        hoseTaken = false;
        LeaveLetter();
    }
}

void BathroomLetterBehaviour::OnPointerEnter() {
    if (game && game->isMouseTouch()) TryTakeHose();
}

void BathroomLetterBehaviour::OnPointerOver() {
    if (!game || !game->isMouseTouch()) return;
    BathroomGameEntity* letter = Letter();
    if (!letter) return;
    // TryTakeHose restarts the delay, so it is called only when no request is under way; otherwise
    // a held finger would push the delay back every frame. Until the spray is within reach
    // hoseTaken stays false and the letter asks again.
    if (!hoseTaken && !letter->hasHoseDelay() && !letter->isGoingToBeHoseOwner() && !letter->isHoseOwner() &&
        !letter->isCleaned() && !letter->isTimeLineLetter() && Input::GetMouseButton(0)) {
        TryTakeHose();
    }
    // The second stage: a letter marked as the coming owner swaps that mark for ownership here, so
    // it takes the hose only if the pointer is still over it.
    if (letter->isGoingToBeHoseOwner() && !letter->isHoseOwner() && !letter->isCleaned()) {
        letter->isGoingToBeHoseOwner(false);
        letter->isHoseOwner(true);
    }
}

void BathroomLetterBehaviour::OnPointerExit() {
    hoseTaken = false;
    LeaveLetter();
}

void BathroomLetterBehaviour::OnPointerUpAsButton() { LeaveLetter(); }

// The callers have already tested game for null. Both bounds are exclusive: a letter at x 1000
// accepts a spray from just above 700 to just below 1300.
void BathroomLetterBehaviour::TryTakeHose() {
    BathroomGameEntity* letter = Letter();
    const BathroomGameEntity* spray = game->showerSpreyEntity();
    if (!letter || !spray || !spray->hasPosition() || letter->isCleaned() || letter->isTimeLineLetter()) return;
    const float sprayX = spray->position().value.x;
    const float letterX = transform->Position().x;
    if (letterX - kReach < sprayX && sprayX < letterX + kReach) {
        hoseTaken = true;
        letter->ReplaceHoseDelay(kHoseDelay);
    }
}

// Each part is tested before it is taken away, so pointer exit, button up and Update may all call
// this for the same release.
void BathroomLetterBehaviour::LeaveLetter() {
    BathroomGameEntity* letter = Letter();
    if (!letter) return;
    if (letter->hasHoseDelay()) letter->RemoveHoseDelay();
    if (letter->isGoingToBeHoseOwner()) letter->isGoingToBeHoseOwner(false);
    if (letter->isHoseOwner()) letter->isHoseOwner(false);
}

void BathroomLetterBehaviour::OnTriggerEnter(Collider& other) {
    if (Engine::Text::Contains(other.sceneObject->name, kJetEnds)) return;
    if (BathroomGameEntity* letter = Letter()) letter->isLetterInCleaningCollider(true);
}

void BathroomLetterBehaviour::OnTriggerExit(Collider& other) {
    if (Engine::Text::Contains(other.sceneObject->name, kJetEnds)) return;
    if (BathroomGameEntity* letter = Letter()) letter->isLetterInCleaningCollider(false);
}

// The sponge

void SpongeBehaviour::Start() {
    game = &Game();
    if (const Ref<SceneObject> source = SceneObject::Find("SpongeAudioSource")) {
        audioSource = source->GetComponent<AudioSource>();
    }
}

// Gives null for the shower's own collider, for a transform no jet end holds and for a jet without
// an id, so callers may read jetId() unchecked.
BathroomGameEntity* SpongeBehaviour::JetOf(Collider& other) const {
    if (!game || Engine::Text::Contains(other.sceneObject->name, kCleaningCollider)) return nullptr;
    BathroomGameEntity* jet = game->GetEntityWithJetEndObjectTransform(other.transform);
    return jet && jet->hasJetId() ? jet : nullptr;
}

void SpongeBehaviour::StopSound() {
    if (audioSource && audioSource->IsPlaying()) audioSource->Stop();
}

void SpongeBehaviour::OnTriggerEnter(Collider& other) {
    // Only the jets' ends count: anything else that passes through the sponge is neither counted nor soaks it.
    BathroomGameEntity* jet = JetOf(other);
    if (!jet) return;
    ++entredSpraysCount;
    if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
    jet->isEndInSpongeCollider(true);
    const BathroomGameEntity* line = game->GetEntityWithLineRenderBathroom(jet->jetId().value);
    const Ref<LineRenderer> renderer = line ? line->lineRenderBathroom().lineRenderer : Ref<LineRenderer>();
    // Only if this jet's line is already short are all nine set back to 20 points, before this one
    // is cut to 17. A line that arrives with 20 leaves the others as they are.
    if (renderer && renderer->PositionCount() <= kFullJet - 1) {
        for (int id = 1; id <= kJetCount; ++id) {
            const BathroomGameEntity* each = game->GetEntityWithLineRenderBathroom(id);
            if (each && each->lineRenderBathroom().lineRenderer) {
                each->lineRenderBathroom().lineRenderer->SetPositionCount(kFullJet);
            }
        }
    }
    if (game->hasVizualizeLineRendererPointCount()) game->vizualizeLineRendererPointCount().value = kJetInSponge;
    if (renderer) renderer->SetPositionCount(kJetInSponge);
    if (jet->hasJetSprayControlTransform() && jet->jetSprayControlTransform().value) {
        jet->jetSprayControlTransform().value->sceneObject->SetActive(false);
    }
}

void SpongeBehaviour::OnTriggerStay(Collider& other) {
    BathroomGameEntity* jet = JetOf(other);
    if (!jet) return;
    if (game->isMouseTouch()) {
        // One delay at a time for each jet: when it is removed a piece of foam may spawn, and the
        // next random wait begins here.
        if (!jet->hasSpongeFoamDelay()) jet->AddSpongeFoamDelay(Random::Range(0.f, 1.5f));
    } else {
        // The count goes to zero although jets may still be inside; their later exits would take
        // it below zero if OnTriggerExit did not stop there.
        entredSpraysCount = 0;
        StopSound();
    }
}

void SpongeBehaviour::OnTriggerExit(Collider& other) {
    BathroomGameEntity* jet = JetOf(other);
    if (!jet) return;
    entredSpraysCount = std::max(0, entredSpraysCount - 1);
    if (entredSpraysCount == 0) StopSound();
    jet->isEndInSpongeCollider(false);
    const BathroomGameEntity* line = game->GetEntityWithLineRenderBathroom(jet->jetId().value);
    if (line && line->lineRenderBathroom().lineRenderer) {
        line->lineRenderBathroom().lineRenderer->SetPositionCount(kFullJet);
    }
    if (game->isMouseTouch() && jet->hasJetSprayControlTransform() && jet->jetSprayControlTransform().value) {
        jet->jetSprayControlTransform().value->sceneObject->SetActive(true);
    }
}

// The jets

void JetBehaviour::Start() {
    game = &Game();
    line = GetComponent<LineRenderer>();
    material = line ? line->OwnMaterial() : nullptr;
    if (material) {
        const Vector2 offset = material->GetTextureOffset();
        material->SetTextureOffset(PropertyId::MainTexture(),
                                   {offset.x - static_cast<float>(Random::Range(0, kTextureSteps + 1)), offset.y});
    }
    speed = Random::Range(2.f, 2.5f);
}

void JetBehaviour::Update() {
    if (!game || !game->isMouseTouch() || !line) return;
    line->widthMultiplier = std::clamp(line->widthMultiplier, minWidth, maxWidth);
    if (!material) return;
    // With normalModeSmooth 4 and speed 2.5, a frame of 0.02 s moves the texture by 0.2; the time
    // factor keeps the flow the same at any frame rate.
    const Vector2 offset = material->GetTextureOffset();
    material->SetTextureOffset(PropertyId::MainTexture(),
                               {offset.x - normalModeSmooth * Time::Delta() * speed, offset.y});
}

// The opening film

void BathroomFoamInTimeLineSpawnBehaviour::OnCreated() { game = &Game(); }

void BathroomFoamInTimeLineSpawnBehaviour::OnEnabled() {
    // i advances only when a request goes out, so the first request carries 0 and the second 1.
    if (!game) return;
    game->SetNeedSpawnFoamOnTimeLineLetter(i);
    ++i;
}

void BathroomFoamInTimeLineSpawnBehaviour::OnDisabled() {
    if (game && game->hasNeedSpawnFoamOnTimeLineLetter()) game->RemoveNeedSpawnFoamOnTimeLineLetter();
}

void BathroomTimeLineEndDetectBehaviour::OnCreated() { game = &Game(); }

void BathroomTimeLineEndDetectBehaviour::OnDisabled() {
    if (game && game->settingsEntity()) game->settingsEntity()->isCutSceneStopped(true);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
