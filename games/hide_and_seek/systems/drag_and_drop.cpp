// What a held character does: it tidies its body, lights its shadow, and slides away when let go elsewhere.

#include <cmath>
#include <limits>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/transform_feature.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/scene/transform.h"
#include "games/hide_and_seek/components.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

// Follows a character from touch to seat or back to hiding, by flags on its entity. A touch sets
// TappedRecently; when Tapped goes without an attachment, the character slides off with dragging
// switched off. Once MoveToPosition is gone, it is parked at kHidingPoint and marked Chilling.
// Meanwhile the body of a held or attached character is eased upright and flat, and the shadow
// with the same id is lit during the hold. Attachment makes that shadow inactive, and it is then
// shrunk, moved away and marked Destroyed.
Vector3 SlideAwayPoint(const Vector3& position, const Vector3& showUpPosition);

namespace {

using M = GameMatcher;
using C = StringConstantsRiravav;

constexpr float kSlideSpeed = 600;
constexpr float kHoldTimeAfterSlide = 0.1f;

struct NormalizeTappedCharacterChildTransform final : GroupSystem<GameEntity> {
    explicit NormalizeTappedCharacterChildTransform(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::HideAndSeekCharacter, M::TransformReplacer).AnyOf(M::DragAndDropAttached, M::Tapped)) {}

    void Process(GameEntity* character) override {
        const Ref<Transform> root = character->transformReplacer().value->GetTransform();
        if (!root || root->ChildCount() == 0) return;
        const Ref<Transform> body = root->GetChild(0);
        const float dt = Time::Delta();
        const Vector3 scaleTarget = Vector3::One() - Vector3::Forward() * 0.9f;
        const Vector3 scale = body->LocalScale();
        // Closes a share of the remaining gap: a fifth of it at a dt of 0.02. The clamp stops a
        // long frame from overshooting, so from 0.1 seconds on the body lands exactly on the
        // target.
        body->SetLocalScale(scale + (scaleTarget - scale) * Math::Clamp01(dt * 10));
        const Vector3 angles = body->LocalEulerAngles();
        // A lean past 180 degrees is unwound upwards to 360, the short way: from 350 the body
        // turns 10 degrees on, not 350 back.
        const Vector3 upright{0, 0, angles.z > 180 ? 360.f : 0.f};
        body->SetLocalEulerAngles(angles + (upright - angles) * Math::Clamp01(dt * 15));
        // At 60 frames per second the factor is 0.15, so an offset of 100 shrinks to 15 and then
        // to 2.25.
        body->SetLocalPosition(body->LocalPosition() * (0.15f * 60 * dt));
    }
};

struct HighlightSilhouetteByTappedCharacterSystem final : IExecuteSystem {
    explicit HighlightSilhouetteByTappedCharacterSystem(GameContext& game)
        : shadows(game.GetGroup(AllOf(M::ShadowBaked, M::ColorHighlighterID))),
          members(game.GetGroup(M::DragAndDropMember)) {}

    void Execute() override {
        for (GameEntity* shadow : shadows.GetEntities()) {
            if (!shadow->hasColorHighlighter()) continue;
            for (GameEntity* member : members.GetEntities()) {
                if (member->dragAndDropMember().value != shadow->colorHighlighterID().value) continue;
                const bool held = member->hasInputTapHandler() && member->isTapped();
                if (const Ref<IToggleable>& highlight = shadow->colorHighlighter().value; highlight) {
                    if (highlight->enabled() != held) highlight->enabled(held);
                }
            }
        }
    }

    Group<GameEntity> shadows;
    Group<GameEntity> members;
};

// TappedRecently outlives Tapped, which is how the release can be noticed afterwards. Its arrival
// on a right character is also what SendCorrectTappedSystem reacts to.
struct MarkTappedRecentlyCharacterSystem final : GroupSystem<GameEntity> {
    explicit MarkTappedRecentlyCharacterSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::HideAndSeekCharacter, M::Tapped).NoneOf(M::DragAndDropAttached, M::TappedRecently)) {}

    void Process(GameEntity* character) override { character->isTappedRecently(true); }
};

// Catches the release: TappedRecently is still there, Tapped is gone and nothing was attached.
// Setting HidingUntapped takes the character out of this group, so the destination is not worked
// out again during the slide.
struct HideStartTappedRecentlySystem final : IExecuteSystem {
    explicit HideStartTappedRecentlySystem(GameContext& game)
        : characters(game.GetGroup(AllOf(M::HideAndSeekCharacter, M::TappedRecently)
                                       .NoneOf(M::Tapped, M::DragAndDropAttached, M::Chilling, M::HidingUntapped))),
          sound(game.GetGroup(AllOf(M::MainSound, M::PlaySound))) {}

    void Execute() override {
        for (GameEntity* character : characters.GetEntities()) {
            character->isShowingUp(false);
            character->isActing(false);
            character->isHidingUntapped(true);
            character->ReplaceMoveToPosition(GetDestinationPoint(character));
            character->ReplaceSpeed(kSlideSpeed);
            character->isTowardsMove(true);
            if (GameEntity* player = sound.First()) player->ReplacePlaySoundOneShot(C::soundSlidePath);
            character->ReplaceDragAndDropTime(kHoldTimeAfterSlide);
            character->isDragAndDrop(false);
            character->isHandHelperElementActive(false);
        }
    }

    // Without a show-up position the character's own position stands in, which leaves no direction
    // and brings in the fallback of SlideAwayPoint. The component must last until here;
    // HideFinishTappedRecentlySystem removes it after the slide.
    static Vector3 GetDestinationPoint(const GameEntity* character) {
        const Vector3 position = character->hasPosition() ? character->position().value : Vector3::Zero();
        const Vector3 showUp = character->hasToShowUpPosition() ? character->toShowUpPosition().value : position;
        return SlideAwayPoint(position, showUp);
    }

    Group<GameEntity> characters;
    Group<GameEntity> sound;
};

// The absence of MoveToPosition stands for the end of the slide. HideStartTappedRecentlySystem
// sets it together with HidingUntapped, so a slide just begun is not taken for a finished one.
struct HideFinishTappedRecentlySystem final : GroupSystem<GameEntity> {
    explicit HideFinishTappedRecentlySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::HideAndSeekCharacter, M::TappedRecently, M::HidingUntapped)
                                .NoneOf(M::Tapped, M::DragAndDropAttached, M::MoveToPosition)) {}

    void Process(GameEntity* character) override {
        character->ReplacePosition(kHidingPoint);
        character->ReplaceDragAndDropTime(kHoldTimeAfterSlide);
        character->isDragAndDrop(true);
        if (character->hasToShowUpPosition()) character->RemoveToShowUpPosition();
        if (character->hasToShowUpSide()) character->RemoveToShowUpSide();
        character->isHiding(false);
        character->isTappedRecently(false);
        character->isTowardsMove(false);
        character->isHidingUntapped(false);
        character->isHandHelperElementActive(false);
        character->isChilling(true);
    }
};

// The flag is written both ways from the matching member's attachment. A shadow that matches no
// member keeps the flag it has.
struct MarkShadowInactiveOnAttachmentSystem final : IExecuteSystem {
    explicit MarkShadowInactiveOnAttachmentSystem(GameContext& game)
        : shadows(game.GetGroup(AllOf(M::ShadowBaked, M::ColorHighlighterID))),
          members(game.GetGroup(M::DragAndDropMember)) {}

    void Execute() override {
        for (GameEntity* shadow : shadows.GetEntities()) {
            for (GameEntity* member : members.GetEntities()) {
                if (member->dragAndDropMember().value == shadow->colorHighlighterID().value) {
                    shadow->isShadowInactive(member->hasDragAndDropAttached());
                }
            }
        }
    }

    Group<GameEntity> shadows;
    Group<GameEntity> members;
};

// Zero scale hides the shadow even while its entity still exists. Destroyed then keeps it out of
// this group, so the work is not repeated.
struct DestroyShadowInactiveSystem final : GroupSystem<GameEntity> {
    explicit DestroyShadowInactiveSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::ShadowInactive, M::Destroyer).NoneOf(M::Destroyed)) {}

    void Process(GameEntity* shadow) override {
        shadow->ReplaceScale(Vector3::Zero());
        shadow->ReplacePosition(Vector3::Forward() * 10000);
        shadow->isDestroyed(true);
    }
};

}  // namespace

/// 22500 units from where the character was let go, towards the edge it came from.
Vector3 SlideAwayPoint(const Vector3& position, const Vector3& showUpPosition) {
    constexpr float kReach = 1.5f * 15000;
    Vector3 direction = showUpPosition - position;
    // A usable direction has length 1 once normalized; this catches a character let go right at
    // its show-up point.
    if (direction.Normalized().Magnitude() < std::numeric_limits<float>::min()) {
        // With both points at the origin, the slide ends near (-15531, -13805, -8628).
        direction = showUpPosition + Vector3(-1800, -1600, -1000);
    }
    // Normalizing keeps the reach the same however far the drag went: let go at (100, 0, 0) with a
    // show-up point of (-900, 0, 0), the character heads for (-22400, 0, 0).
    return position + direction.Normalized() * kReach;
}

DragAndDropRelatedFeature::DragAndDropRelatedFeature(GameContext& game) {
    Add<NormalizeTappedCharacterChildTransform>(game);
    Add<HighlightSilhouetteByTappedCharacterSystem>(game);
    Add<MarkTappedRecentlyCharacterSystem>(game);
    Add<HideStartTappedRecentlySystem>(game);
    Add<HideFinishTappedRecentlySystem>(game);
    Add<MarkShadowInactiveOnAttachmentSystem>(game);
    Add<DestroyShadowInactiveSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
