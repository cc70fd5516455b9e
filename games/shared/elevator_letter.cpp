/*
 * Runs one letter of the elevator game: its place in the scene, its clips and voice, and what a
 * press and a release do to it. CreateEntity must come first, since the touch handlers do nothing
 * without the entity. A press marks the letter and its elevator with flags; the release clears the
 * letter's marks and picks its next state from where it is and which silhouettes are still empty.
 * Clips play on the first child, while voices go through a short list that fades its oldest entry.
 */
#include "games/shared/elevator_letter.h"

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/letters_tones.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/scenario/older/scenario_utils.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr const char* kBodyPath = "LETTER_PERS/MESHES_FINAL/BODY";
constexpr const char* kRest = "LETTER_0";
constexpr const char* kCheer = "Letter_URA_1";
constexpr float kTouchDelay = 0.6f;
constexpr float kTouchDepth = 1000;
constexpr float kSwell = 1.2f;
constexpr float kSwellSpeed = 0.1f;
constexpr float kShrinkSpeed = 0.2f;
constexpr float kNearCabin = 300;
constexpr float kCutSound = 0.001f;
constexpr float kOldestFade = 0.1f;
constexpr std::size_t kSoundsAtOnce = 3;

// Null when there is no settings entity or it carries no elevator settings; the touch handlers
// then leave the target scale as it is.
ElevatorSettings* Settings(GameContext& game) {
    GameEntity* holder = game.settingsEntity();
    return holder && holder->hasElevatorSettings() ? holder->elevatorSettings().value.Get() : nullptr;
}

}  // namespace

GameEntity* ElevatorLetterBehaviour::Entity() const { return _letter ? _letter.Get() : nullptr; }

void ElevatorLetterBehaviour::CreateEntity(GameEntity* value) {
    _letter = value;
    _game = &Contexts::sharedInstance().game;
}

void ElevatorLetterBehaviour::ReplacePositionToEntity(GameEntity* thisEntity) {
    thisEntity->ReplacePosition(transform->Position());
}

// An empty parent detaches the letter. With the flag set, it lands on the new parent's origin at
// scale one; its rotation is not reset.
void ElevatorLetterBehaviour::ChangeParent(Ref<SceneObject> newParent, bool setDefaultTransformParams) {
    transform->SetParent(newParent ? newParent->transform : Ref<Transform>(), true);
    if (!setDefaultTransformParams) return;
    transform->SetLocalPosition({});
    transform->SetLocalScale(Vector3::One());
}

// The first child is the visible letter that carries the clips. Without one the result is empty,
// and the animation methods skip their clips silently.
Ref<SceneObject> ElevatorLetterBehaviour::GetClearLetterObject() const {
    return transform->ChildCount() > 0 ? transform->GetChild(0)->sceneObject : Ref<SceneObject>();
}

void ElevatorLetterBehaviour::PlayOnClearLetter(const std::string& name, float speed, WrapMode mode, bool sample) {
    const Ref<SceneObject> clear = GetClearLetterObject();
    if (!clear) return;
    const auto played = Older::Anim::PlayWithSound(clear, name, speed, false, mode, 1, {}, true);
    // Updating at once lets this clip act before PlayAnim starts the next one on the same object
    // within the same call.
    if (played && sample) played->Update();
}

void ElevatorLetterBehaviour::PlayAnim(const std::string& animName, WrapMode mode, float speed, bool isMuted) {
    // The order matters: rest and cheer are started and updated once, and the requested clip comes
    // last, so it is the one left running.
    PlayOnClearLetter(kRest, 1, WrapMode::Default, true);
    PlayOnClearLetter(kCheer, 1, WrapMode::Default, true);
    PlayOnClearLetter(animName, speed, mode, false);
    if (!isMuted) PlaySoundByAnimation(animName, mode);
}

void ElevatorLetterBehaviour::StopAnim() {
    PlayOnClearLetter(kRest, 1, WrapMode::Default, true);
    // Asking for the rest pose's sound is what silences the letter, because the current voice is
    // cut before the new one is looked up.
    PlaySoundByAnimation(kRest, WrapMode::Once);
}

// The head is the first child of the first child of the visible letter. A missing link or clip
// player ends the call quietly. The letter's stored voice is not touched.
void ElevatorLetterBehaviour::PlayAnimForHead(const std::string& animName, WrapMode mode, float speed) {
    const Ref<SceneObject> clear = GetClearLetterObject();
    if (!clear || clear->transform->ChildCount() == 0) return;
    const Ref<Transform> middle = clear->transform->GetChild(0);
    if (middle->ChildCount() == 0) return;
    const Ref<SceneObject> head = middle->GetChild(0)->sceneObject;
    if (!head->GetComponent<ClipPlayer>()) return;
    Older::Anim::PlayWithSound(head, animName, speed, false, mode, 1, {}, true);
}

void ElevatorLetterBehaviour::PlaySoundByAnimation(const std::string& name, WrapMode mode) {
    if (ToolKit::IsLive(_sound)) _sound->Fade(kCutSound, -1);
    // The scene object's name takes part in choosing the sound, so renaming the object can change
    // its voice. The path lacks the sounds folder, which is added for the lookup below but not for
    // PlaySound.
    const std::string path = LettersTones::GetPathToSoundByAnimation(sceneObject->name, name);
    // Most animations, the rest pose among them, have no voice of their own: they leave the sound empty.
    if (!Resources::Find<AudioClip>(Older::Audio::kSoundsFolder + path)) {
        _sound = nullptr;
        // Passing the empty sound on is still useful: the call drops ended sounds from the list
        // before it returns.
        AddSoundToCollectionAndFadeFirstIfOversized(_sound);
        return;
    }
    _sound = Older::ScenarioUtils::PlaySound(path, ElevatorSounds::GetRightVolumeByAnimation(name), 1, false,
                                             mode == WrapMode::Loop);
    AddSoundToCollectionAndFadeFirstIfOversized(_sound);
}

void ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(std::shared_ptr<ToolKit::Sound> sound) {
    // A sound that has ended, or that never started, holds no voice: kept, it would stop the list from ever fading
    // its oldest again, and the list would grow for the whole run.
    std::erase_if(_soundsCollection, [](const auto& kept) { return !ToolKit::IsLive(kept); });
    if (!ToolKit::IsLive(sound)) return;
    _soundsCollection.push_back(std::move(sound));
    // Three is the count that triggers a fade, not the count kept: with two live sounds, a third
    // makes the size 3, the oldest is faded and removed, and two remain.
    if (_soundsCollection.size() >= kSoundsAtOnce) {
        _soundsCollection.front()->Fade(kOldestFade, -1);
        _soundsCollection.erase(_soundsCollection.begin());
    }
}

void ElevatorLetterBehaviour::SoundStop() {
    if (ToolKit::IsLive(_sound)) _sound->Fade(kCutSound, -1);
    // A cut sound leaves the list at once, so it no longer counts towards the limit. An empty
    // voice removes nothing.
    if (const auto found = std::ranges::find(_soundsCollection, _sound); _sound && found != _soundsCollection.end())
        _soundsCollection.erase(found);
}

// Offset from the centre of the body's bounds to its pivot: a pivot at (5, 2) and a centre at (4,
// 2) give (1, 0). The first result longer than about 0.00001 is kept for good, so later changes of
// pose or scale do not alter it; a shorter one is measured again on the next call.
Vector2 ElevatorLetterBehaviour::GetDeltaBodyByLetterPos() {
    if (_cashOfBodyShift.SqrMagnitude() >= 1e-10f) return _cashOfBodyShift;
    const Ref<Transform> body = transform->Find(kBodyPath);
    if (!body) return _cashOfBodyShift;
    const Bounds bounds = BoundsTool::instance().GetBoundsAll(body);
    const Vector3 position = body->Position();
    _cashOfBodyShift = {position.x - bounds.center.x, position.y - bounds.center.y};
    return _cashOfBodyShift;
}

void ElevatorLetterBehaviour::RotateAround(Vector3 center, Vector3 axis, float angle) {
    // The angle is a rate, scaled by the frame time: 90 with a frame of 0.02 turns the letter by
    // 1.8. Call it once a frame.
    transform->RotateAround(center, axis, angle * Time::Delta());
}

// This and the methods below it that throw have no meaning for an elevator letter. They fail
// loudly instead of returning an empty value, so code that handles several kinds of letter must
// not call them on this one.
Vector3 ElevatorLetterBehaviour::GetChildObjectPosition() {
    throw NotSupportedError("An elevator letter has no place for objects");
}
Ref<Transform> ElevatorLetterBehaviour::GetRightHand() { throw NotSupportedError("An elevator letter holds nothing"); }
Ref<Transform> ElevatorLetterBehaviour::GetLeftHand() { throw NotSupportedError("An elevator letter holds nothing"); }
Ref<Transform> ElevatorLetterBehaviour::GetHand() { throw NotSupportedError("An elevator letter holds nothing"); }
std::shared_ptr<Material> ElevatorLetterBehaviour::GetMaterial() {
    throw NotSupportedError("An elevator letter has no material of its own");
}
void ElevatorLetterBehaviour::RecalculateDistToFoot() {
    throw NotSupportedError("An elevator letter keeps no distance to its foot");
}
void ElevatorLetterBehaviour::SetWeightOfLayerToAnimator(int, float) {
    throw NotSupportedError("An elevator letter has no animator layers to weigh");
}

Vector3 ElevatorLetterBehaviour::PointerInWorld() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->ScreenToWorldPoint(ToolKit::InputMT::mousePosition()) : Vector3();
}

// Null before CreateEntity or when the letter has no cabin link; callers must check.
GameEntity* ElevatorLetterBehaviour::CabinOf() const {
    if (!_game || !_letter || !_letter->hasCabinLink()) return nullptr;
    return _game->GetEntityWithCabinId(_letter->cabinLink().id);
}

bool ElevatorLetterBehaviour::LetterNearCabin() const {
    const GameEntity* cabin = CabinOf();
    if (!cabin || !cabin->hasPosition()) return false;
    // Measures from the pointer, not from the letter, and sideways only: with the cabin at x 1000,
    // a pointer at 1250 is near at any height, and one at 1300 is not.
    return std::abs(cabin->position().value.x - PointerInWorld().x) < kNearCabin;
}

// True when an empty silhouette bears this letter's name; disabled and shadow-selected ones do not
// count. The game context and the letter's Name must already be there.
bool ElevatorLetterBehaviour::HasSilhouetteInFloor() const {
    for (const GameEntity* silhouette :
         _game->GetEntities(AllOf(M::EmptySilhouette, M::Name).NoneOf(M::Disabled, M::ShadowSelected))) {
        if (silhouette->name().value == _letter->name().value) return true;
    }
    return false;
}

void ElevatorLetterBehaviour::DoMouseDown() {
    GameEntity* letter = Entity();
    if (!letter || !_game) return;
    GameEntity* cabin = CabinOf();
    GameEntity* elevator =
        cabin && cabin->hasElevatorLink() ? _game->GetEntityWithElevatorId(cabin->elevatorLink().id) : nullptr;
    // A press is refused when the letter has no cabin or elevator, when the elevator is not
    // interactable, or while an earlier press's delay remains. It leaves just this mark, which
    // DoMouseUp clears.
    if (!elevator || !elevator->isInteractable() || letter->hasTouchDelay()) {
        letter->isUnderTapNonInteractive(true);
        return;
    }
    Log::Info("touched down " + letter->name().value + " " + std::to_string(letter->creationIndex()));
    // Kept for the release, which acts on the elevator that was pressed even if the letter's cabin
    // link has changed by then.
    _letterElevator = elevator;
    elevator->isElevatorUnderTap(true);
    elevator->isElevatorFirstTouch(true);
    elevator->isElevatorLetterStartsLookAtFloor(false);
    letter->isElevatorUnderTap(true);
    letter->isUnderTap(true);
    const Vector3 at = letter->position().value;
    // Pulls the letter forward in depth and sets it to the cabin's letter height: z 50 becomes
    // -950, and the release adds the 1000 back in all but one case.
    letter->ReplacePosition({at.x, ElevatorsStatics::letterPosInCabin.y, at.z - kTouchDepth});
    letter->AddTouchDelay(kTouchDelay);
    if (const ElevatorSettings* settings = Settings(*_game)) {
        // The letter swells to 1.2 times its settled size, so 2 becomes 2.4. The release in the
        // cabin sends it back to 2 with twice the progress a frame.
        letter->ReplaceInterpolationScale(settings->GetLetterSizeByCurrentSyllable() * kSwell, kSwellSpeed);
        letter->isStartInterpolationScale(true);
    }
}

void ElevatorLetterBehaviour::DoMouseUp() {
    GameEntity* letter = Entity();
    if (!letter || !_game) return;
    if (letter->hasCabinLink() && letter->isUnderTap()) {
        // The end of touch goes to all elevators that do not have it yet, not just to the one
        // pressed.
        for (GameEntity* elevator : _game->GetEntities(AllOf(M::Elevator).NoneOf(M::ElevatorEndOfTouch)))
            elevator->isElevatorEndOfTouch(true);
        letter->isElevatorUnderTap(false);
        letter->isUnderTap(false);
        // A letter already back in the pool loses its touch marks but gets no new destination, and
        // its depth is left alone.
        if (!letter->isLetterInPool()) {
            bool restoreDepth = true;
            GameEntity* elevator = _letterElevator ? _letterElevator.Get() : nullptr;
            if (letter->isLetterInCabin()) {
                if (const ElevatorSettings* settings = Settings(*_game))
                    letter->ReplaceInterpolationScale(settings->GetLetterSizeByCurrentSyllable(), kShrinkSpeed);
                letter->isStartInterpolationScale(true);
                letter->ReplaceSaveInterpolationHeight(transform->LocalPosition().y);
            } else if (LetterNearCabin()) {
                // Released close to its cabin, the letter goes back there. This is tested before
                // the silhouettes, so nearness wins even when a matching one is empty.
                letter->isElevatorLetterMoveToCabin(true);
                letter->isOutOfScreen(true);
                if (elevator) elevator->isElevatorOwnMover(false);
            } else if (!HasSilhouetteInFloor()) {
                // No empty silhouette bears this name, so the letter moves by itself and its
                // elevator is told to follow. Its depth stays pulled forward.
                letter->isLetterMove(true);
                if (elevator) {
                    elevator->isElevatorFollowToLetter(true);
                    elevator->isElevatorOwnMover(false);
                }
                restoreDepth = false;
            } else if (elevator) {
                // A matching silhouette is still empty, so the elevator stops following and is
                // made usable again: speed zeroed, collider on and the old direction dropped. The
                // letter itself just gets its depth back.
                elevator->isElevatorFollowToLetter(false);
                elevator->isElevatorOwnMover(false);
                elevator->isInteractable(true);
                elevator->isElevatorUnderTap(true);
                elevator->isElevatorMoveToFloor(false);
                if (elevator->hasElevatorSpeed()) elevator->elevatorSpeed().value = 0;
                if (elevator->hasElevatorBehaviour()) elevator->elevatorBehaviour().value->TurnCollider(true);
                elevator->isElevatorMoveToWithoutDeceleration(true);
                if (elevator->hasElevatorDirectionInfo()) elevator->RemoveElevatorDirectionInfo();
            }
            if (restoreDepth) {
                const Vector3 at = letter->position().value;
                letter->ReplacePosition({at.x, at.y, at.z + kTouchDepth});
            }
        }
    }
    // Stands outside the block above because a refused press never sets the under-tap flag that
    // the block requires.
    if (letter->isUnderTapNonInteractive()) letter->isUnderTapNonInteractive(false);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
