/*
 * Finds the partner of a coupled letter, makes temporary way points, sorts depths into walking
 * rows and looks up parts of a letter's transform tree. The functions keep no state of their own.
 * Those that get no context as an argument reach the shared contexts themselves, so these must
 * exist before the first call. Splash and eggs letters follow the same couple rule.
 */
#include "games/splash/extensions.h"

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "app/world/letters/way_points.h"
#include "engine/animation/animator.h"
#include "engine/base/error.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash::SplashGameExtensions {

using M = SplashGameMatcher;

namespace {

SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }

// Both bounds belong to the row below them: -15 itself is no longer top, and -17 itself is already
// down.
constexpr float kTopRowDepth = -15;
constexpr float kMiddleRowDepth = -17;

}  // namespace

SplashGameEntity* Couple(SplashGameEntity& entity) {
    if (!entity.hasCoupleFor()) throw InvalidOperationError(Name(entity) + " doesn't have a couple");
    SplashGameContext& game = Game();
    // Everything not flagged as the left item is answered with the left one, and the result is
    // null when the context holds no such entity.
    return entity.isLeftCoupleItem() ? game.rightCoupleItemEntity() : game.leftCoupleItemEntity();
}

bool IsCleaned(SplashGameEntity& entity) {
    if (!entity.hasCoupleFor()) return entity.isCleaned();
    // The partner is found by the identity stored in CoupleFor; a partner that can't be found
    // counts as not washed.
    const SplashGameEntity* partner = Game().GetEntityWithIdentity(entity.coupleFor().id);
    return entity.isCleaned() && partner && partner->isCleaned();
}

std::string Name(const SplashGameEntity& entity) { return Zelk::Utils::Utils::EntityName(entity.ToString()); }

EggsGameEntity* Couple(EggsGameEntity& entity) {
    if (!entity.hasCoupleFor())
        throw InvalidOperationError(Zelk::Utils::Utils::EntityName(entity.ToString()) + " doesn't have a couple");
    EggsGameContext& game = Contexts::sharedInstance().eggsGame;
    return entity.isLeftCoupleItem() ? game.rightCoupleItemEntity() : game.leftCoupleItemEntity();
}

SplashGameEntity* NewTempWayPoint(SplashGameContext& game, int id, Vector3 position) {
    return &WithPosition(*NewWayPoint(game, id, id), position);
}

LiveLettersEntity* NewTempWayPoint(LiveLettersContext& game, int id, Vector3 position) {
    return WayPoints::NewTempWayPoint(game, id, position);
}

LiveLettersEntity* NewTempWayPoint(LiveLettersContext& game, Vector3 position) {
    return NewTempWayPoint(game, WayPoints::kTempPath, position);
}

SplashGameEntity* NewTempWayPoint(SplashGameContext& game, Vector3 position) {
    // Needs the settings entity to be there already, as it is dereferenced unchecked.
    return NewTempWayPoint(game, game.settingsEntity()->splashLevelSettings().tempWayPointId, position);
}

int Next(SplashGameContext& game, const Matcher<SplashGameEntity>& matcher,
         const std::function<bool(SplashGameEntity*)>& predicate,
         const std::function<int(SplashGameEntity*)>& idSelector) {
    return WayPoints::Next(game, matcher, predicate, idSelector);
}

void TurnShining(SplashGameEntity& letter, bool on, const Vantorin::Components::SplashLiteralsSettings& literals) {
    letter.isShining(on);
    if (letter.hasTransform()) {
        Zelk::Utils::Utils::SetLiveLetterMask(Game(), letter.transform().value->sceneObject, literals.defaultMaskName,
                                              literals);
    }
}

void PlayState(Animator& animator, const std::string& state) {
    for (int layer = 0; layer < animator.LayerCount(); ++layer) animator.Play(state, layer);
}

Vantorin::MoveRow RowOf(float z) {
    // For example -10 gives Top, -16 gives Middle and -20 gives Down.
    if (z > kTopRowDepth) return Vantorin::MoveRow::Top;
    if (z > kMiddleRowDepth) return Vantorin::MoveRow::Middle;
    return Vantorin::MoveRow::Down;
}

SplashGameEntity& WithMovingRowComponent(SplashGameEntity& entity) {
    // An entity without a position is taken to stand at depth 0, which is the top row.
    const float z = entity.hasPosition() ? entity.position().value.z : 0;
    // Depth alone never sends a character to the lower row: a single letter at -20 walks in the
    // middle, while other entities at -20 go down.
    if (entity.hasLiveLetterCharacter()) {
        const Vantorin::MoveRow row = entity.hasCoupleFor() ? Vantorin::MoveRow::Down
                                      : z > kTopRowDepth    ? Vantorin::MoveRow::Top
                                                            : Vantorin::MoveRow::Middle;
        entity.ReplaceMovingRow(row);
    } else {
        entity.ReplaceMovingRow(RowOf(z));
    }
    return entity;
}

Ref<Transform> CharacterRoot(const SplashGameEntity& letter) {
    if (!letter.hasTransform() || !letter.transform().value) return {};
    const Ref<Transform> root = letter.transform().value;
    const Ref<Transform> offset = root->Find("OffsetParent");
    // Falls back to the root, so the result is empty just when the letter has no transform.
    return offset ? offset : root;
}

Ref<Transform> LetterChild(const SplashGameEntity& letter, std::string_view name) {
    if (!letter.hasTransform() || !letter.transform().value) return {};
    const Ref<Transform> root = letter.transform().value;
    // A direct child wins over one of the same name under the offset parent.
    if (Ref<Transform> direct = root->Find(name)) return direct;
    const Ref<Transform> offset = root->Find("OffsetParent");
    return offset ? offset->Find(name) : Ref<Transform>();
}

}  // namespace Zelk::Quorvane::Games::Splash::SplashGameExtensions
