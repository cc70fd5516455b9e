/*
 * Supplies the behaviours that run while the clips of a cutscene's timeline play. A clip's
 * CreateBehaviour makes a fresh behaviour and hands it the clip's settings or the scene objects it
 * finds; the behaviour then works from its OnCreated, OnPlay or OnFrame. A camera, letter or
 * transform that was not found stays empty, and the frame code copes with that. The sweets'
 * spawner also keeps its turn in the preferences, so that it carries over from one cutscene to the
 * next.
 */
#include "games/platforms/timeline_tracks.h"

#include <cmath>

#include "app/core/letters/live_letter_ik_manager.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/components/shared.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/animation/timeline_player.h"
#include "engine/assets/preferences.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "games/platforms/behaviours.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::Platforms::TimelineExtensions {

// Goes from the active scene's bootstrap to its parameters and their executor. A gap anywhere on
// that path is logged and ends the call.
void FinishGamePlayable::FinishGame() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters =
        bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
    if (!parameters || !parameters->Executor) {
        Log::Error("The platforms game ended in a scene without a minigame's executor");
        return;
    }
    parameters->Executor->FinishGame(0);
}

void FinishGamePlayable::OnFrame() {
    if (done) return;
    FinishGame();
    // Set even when no executor was found, so the error is not logged again on the following
    // frames.
    done = true;
}

std::unique_ptr<ClipBehaviour> FinishGameClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject>) {
    return std::make_unique<FinishGamePlayable>();
}

void SpawnStreamerPlayable::OnCreated() {
    mainCamera = Engine::Camera::Main();
    // Starting from the full Timeout puts the first sweet one whole interval after the start.
    time = Timeout;
    fireworksData = {{"Lollipops/Lollipop", 7}, {"Candys/Candy", 7}, {"Clouds/Cloud", 2}};
    // The table must be filled first, since its size bounds the index.
    SetCurrentFireworkIndex();
}

void SpawnStreamerPlayable::SetCurrentFireworkIndex() {
    const int last = static_cast<int>(fireworksData.size()) - 1;
    // With three kinds, a stored 1 gives 2, and a stored 2 gives 3, which is past the end and
    // becomes 0. With nothing stored the first cutscene takes 1, the candies.
    int index = Preferences::GetInt(FireworksIndexPpKey, 0) + 1;
    // A stored value from outside the table, below it as well as above, starts the round again.
    if (index > last || index < 0) index = 0;
    Preferences::SetInt(FireworksIndexPpKey, index);
    currentFireworkIndex = index;
}

std::string SpawnStreamerPlayable::Path() const {
    const FireworkItemsData& kind = fireworksData[static_cast<std::size_t>(currentFireworkIndex)];
    // The upper bound is left out of the draw, so two clouds give "Platforms/Clouds/Cloud0" or
    // "Platforms/Clouds/Cloud1".
    return "Platforms/" + kind.Path() + std::to_string(Random::Range(0, kind.TemplatesCounts()));
}

void SpawnStreamerPlayable::OnFrame() {
    time -= Time::Delta();
    if (time > 0) return;
    InnerSpawnItem();
    // The overshoot is dropped, so a frame spawns at most one sweet. With a Timeout of 1 and
    // frames of 0.3 seconds, the sweet comes after 1.2 seconds.
    time = Timeout;
}

void SpawnStreamerPlayable::InnerSpawnItem() {
    const Ref<SceneObject> item = SceneObjectFactory().Instantiate(Path());
    if (!item) return;
    GameContext& game = Contexts::sharedInstance().game;
    // The screen's size serves as a size in world units; without a screen entity that has one, a
    // fixed size stands in.
    const Vector2 size = game.screenEntity() && game.screenEntity()->hasScreenSize()
                             ? game.screenEntity()->screenSize().value
                             : Vector2(2048, 1536);
    const Vector3 camera = mainCamera ? mainCamera->transform->Position() : Vector3::Zero();
    const float x = camera.x + Random::Range(-size.x / 2, size.x / 2) + Offset.x;
    // With the camera at 0 and a height of 1536, this is 200 + 768 = 968, above the upper edge at
    // 768.
    const float y = camera.y + 200 + size.y / 2 + Offset.y;
    // The integer draw gives 0 or 1, so about half the sweets go to each depth.
    const float z = (Random::Range(0, 2) == 1 ? -1000.f : 1000.f) + Offset.z;
    item->transform->SetPosition({x, y, z});
    item->transform->SetLocalScale({0.7f, 0.7f, 1});
    if (const Ref<Behaviours::PlatformsFireworkBehaviour> firework =
            item->GetComponent<Behaviours::PlatformsFireworkBehaviour>()) {
        firework->Speed = Speed;
    }
}

void SpawnStreamerClip::Describe(Type<SpawnStreamerClip>& type) {
    type.Field("Timeout", &SpawnStreamerClip::Timeout)
        .Field("Speed", &SpawnStreamerClip::Speed)
        .Field("Offset", &SpawnStreamerClip::Offset);
}

std::unique_ptr<ClipBehaviour> SpawnStreamerClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject>) {
    auto behaviour = std::make_unique<SpawnStreamerPlayable>();
    behaviour->Timeout = Timeout;
    behaviour->Speed = Speed;
    behaviour->Offset = Offset;
    return std::unique_ptr<ClipBehaviour>(std::move(behaviour));
}

void SetIKPlayable::OnPlay() {
    // Without a letter there is no hand to link, and the clip does nothing.
    if (!Letter) return;
    LiveLetterIKManager::EnableStretching(Letter, LiveLetterHand::Right, true, true, true, false);
    LiveLetterIKManager::SetIKWeight(Letter, LiveLetterHand::Right, 1.0f);
    LiveLetterIKManager::LinkHandToSceneObject(Letter, LiveLetterHand::Right, ObjectToIK, Vector3::Zero());
}

// The letter and the object are kept on the track, which a clip does not hold, so they are looked
// up through the timeline player on the owner or below it. They are copied here, so the track must
// be filled in before this runs. The first SetIKTrack found decides.
std::unique_ptr<ClipBehaviour> SetIKClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<SetIKPlayable>();
    Ref<TimelinePlayer> director = owner ? owner->GetComponent<TimelinePlayer>() : Ref<TimelinePlayer>();
    if (!director && owner) director = owner->GetComponentInChildren<TimelinePlayer>();
    if (!director) return behaviour;
    for (const TimelineOutput& output : director->Outputs()) {
        if (const SetIKTrack* track = output.TrackAs<SetIKTrack>()) {
            behaviour->Letter = track->Letter;
            behaviour->ObjectToIK = track->ObjectToIK;
            break;
        }
    }
    return behaviour;
}

void CameraFollowPlayable::OnFrame() {
    if (!Camera || !Letter) return;
    const Vector3 now = Letter->Position();
    // A zero lastPosition stands for no sample yet, so the first frame just records one; otherwise
    // the camera would jump by the letter's whole position. After that a letter going from 100 to
    // 103 moves the camera by 3, which keeps the distance between them.
    if (lastPosition != Vector3::Zero()) Camera->SetPosition(Camera->Position() + now - lastPosition);
    lastPosition = now;
}

std::unique_ptr<ClipBehaviour> CameraFollowClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<CameraFollowPlayable>();
    if (const Ref<Engine::Camera> camera = Engine::Camera::Main()) behaviour->Camera = camera->transform;
    if (const Ref<SceneObject> letter = owner ? SceneObjectExtensions::FindChild(owner, "LETTER_PERS") : nullptr) {
        behaviour->Letter = letter->transform;
    }
    return behaviour;
}

void ChangeCameraSizePlayable::OnFrame() {
    if (!mainCamera) return;
    const float size = mainCamera->orthographicSize;
    // A size of 767.5 with a target of 768 is left as it is.
    if (std::abs(TargetSize - size) < 1) return;
    const float step = Speed * Time::Delta();
    // The clamp keeps a long frame from overshooting. With a Speed of 100 and frames of 0.02
    // seconds the size goes 764, 766, 768.
    mainCamera->orthographicSize =
        size < TargetSize ? std::min(size + step, TargetSize) : std::max(size - step, TargetSize);
}

void ChangeCameraSizeClip::Describe(Type<ChangeCameraSizeClip>& type) {
    type.Field("TargetSize", &ChangeCameraSizeClip::TargetSize).Field("Speed", &ChangeCameraSizeClip::Speed);
}

std::unique_ptr<ClipBehaviour> ChangeCameraSizeClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject>) {
    auto behaviour = std::make_unique<ChangeCameraSizePlayable>();
    behaviour->Speed = Speed;
    behaviour->TargetSize = TargetSize;
    behaviour->mainCamera = Engine::Camera::Main();
    return std::unique_ptr<ClipBehaviour>(std::move(behaviour));
}

void MoveToDirectionPlayable::OnFrame() {
    // The 60 turns Speed into a distance for a sixtieth of a second: a Speed of 2 over 0.05
    // seconds moves 2 * 0.05 * 60 = 6. Direction is not normalised, so its length counts too.
    if (Transform) Transform->SetPosition(Transform->Position() + Direction * Speed * Time::Delta() * 60);
}

void MoveToDirectionClip::Describe(Type<MoveToDirectionClip>& type) {
    type.Field("Direction", &MoveToDirectionClip::Direction).Field("Speed", &MoveToDirectionClip::Speed);
}

std::unique_ptr<ClipBehaviour> MoveToDirectionClip::CreateBehaviour(TimelinePlayer&, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<MoveToDirectionPlayable>();
    if (owner) behaviour->Transform = owner->transform;
    behaviour->Direction = Direction;
    behaviour->Speed = Speed;
    return behaviour;
}

void RegisterTypes() {
    Types::Register<FinishGameTrack, SpawnStreamerTrack, SetIKTrack, CameraFollowTrack, ChangeCameraSizeTrack,
                    MoveToDirectionTrack>();
}

}  // namespace Zelk::Quorvane::Games::Platforms::TimelineExtensions
