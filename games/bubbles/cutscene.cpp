/*
 * Runs the tracing of the active letter and then the closing scene with its character.
 * StartDrawing creates the tracing and hands it a callback to StartCutscene, which places the
 * character out of the way and starts PlayCutscene as a task. That task centres the character,
 * plays the timeline, shrinks the picture, slides it off to the right and reports the end to the
 * executor, while SayLetter speaks alongside it. The steps share `drawingParent`, `letter` and the
 * progress flags, and the letter's name is read afresh from the active scene's parameters at each
 * use.
 */
#include "games/bubbles/cutscene.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline.h"
#include "engine/animation/timeline_player.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/settings.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

using namespace ToolKit::Calligraphy;

// Null when the active scene has no bootstrap or its parameters are not those of a minigame;
// callers have to check.
std::shared_ptr<MinigameSceneParameters> ActiveParameters() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    return bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
}

std::string ActiveLetter() {
    const auto parameters = ActiveParameters();
    return parameters ? parameters->Letter : std::string();
}

}  // namespace

void DrawableCharacterCutsceneBehaviour::Describe(Type<DrawableCharacterCutsceneBehaviour>& type) {
    type.Field("calligraphySettings", &DrawableCharacterCutsceneBehaviour::calligraphySettings)
        .Field("backgroundSettings", &DrawableCharacterCutsceneBehaviour::backgroundSettings)
        .Field("drawingParent", &DrawableCharacterCutsceneBehaviour::drawingParent);
}

float DrawableCharacterCutsceneBehaviour::DrawingProgress() const {
    // Also 1 before a tracing exists, so a value of 1 alone does not prove that the letter has
    // been traced.
    if (!drawingCharacter || isCutsceneStarted) return 1;
    return drawingCharacter->DrawedProgress();
}

void DrawableCharacterCutsceneBehaviour::StartDrawing(Ref<SceneObject> parent) {
    drawingParent = parent ? parent : sceneObject;
    const std::string name = ActiveLetter();
    const auto shape = App::Assets().Get<ScriptableCharacter>(BundleName::LetterCalligraphyPreset, name);
    // Without a shape the parent is already replaced, but no tracing is made and
    // `isDrawingStarted` is left as it was, so the cutscene callback is never registered.
    if (!shape) {
        Log::Error("The bubbles game has no tracing of \"" + name + "\"");
        return;
    }
    drawingCharacter =
        DrawingCharacter::CreateDrawingCharacter(drawingParent, backgroundSettings, calligraphySettings, shape,
                                                 DrawingMethod::Mesh, [this] { StartCutscene(); });
    drawingCharacter->curveDrawedCallback = [this] { isCurveFinished = true; };
    isDrawingStarted = true;
}

void DrawableCharacterCutsceneBehaviour::SetPositionDrawingParent(Vector3 position) {
    if (drawingParent) drawingParent->transform->SetLocalPosition(position);
}

void DrawableCharacterCutsceneBehaviour::StartCutscene() {
    // The flags change before any waiting starts, so DrawingProgress reads 1 from here on.
    // InitializeCutscene comes before the task because PlayCutscene uses the `letter` that it
    // sets.
    isCurveFinished = true;
    isCutsceneStarted = true;
    InitializeCutscene();
    Run(PlayCutscene(), "PlayCutscene");
}

void DrawableCharacterCutsceneBehaviour::InitializeCutscene() {
    const auto character = App::Assets().Get<SceneObject>(BundleName::PrefabLetterCharacters, ActiveLetter());
    if (!character) return;
    letter = SceneObjectExtensions::Instantiate(character);
    // Parked far from the origin until PlayCutscene has waited 0.35 seconds and moves it into
    // place.
    letter->transform->SetPosition({-5000, -5000, 0});
    letter->transform->SetParent(drawingParent->transform, true);
}

Bounds DrawableCharacterCutsceneBehaviour::add(const Bounds& box1, const Bounds& box2) {
    Bounds sum = box1;
    sum.Encapsulate(box2);
    return sum;
}

Bounds DrawableCharacterCutsceneBehaviour::GetBounds(Ref<Transform> transform) {
    // Starts empty so that the first renderer's box begins the union; a default box would wrongly
    // count as part of the shape. Boxes spanning x 2 to 4 and 6 to 8 give 2 to 8. With no
    // renderers the result is a box of no size at the transform's position.
    std::optional<Bounds> box;
    for (const Ref<Renderer>& renderer : transform->GetComponentsInChildren<Renderer>()) {
        const Bounds b = renderer->WorldBounds();
        box = box ? add(*box, b) : b;
    }
    return box ? *box : Bounds(transform->Position(), Vector3());
}

// The waits and loops add up to about 11.55 seconds: 0.35 before the letter is placed, 0.5 of
// shrinking, 9.2 of holding and 1.5 of sliding.
Task DrawableCharacterCutsceneBehaviour::PlayCutscene() {
    co_await Seconds(0.35);
    if (letter) {
        // The scale is set before measuring, because the world bounds depend on it.
        letter->transform->SetLocalScale(Vector3::One());
        Ref<Transform> body = letter->transform->Find("LETTER_PERS");
        if (body) body = body->Find("MESHES_FINAL");
        if (body) body = body->Find("BODY");
        // If any step of the path to the body is missing, the whole letter is measured instead.
        const Ref<Transform> measured = body ? body : letter->transform;
        const Vector3 centre = GetBounds(measured).center;
        const Vector3 container = drawingParent->transform->Position();
        // Puts the measured centre, not the pivot, on the container. With the container at x 0,
        // the pivot at 10 and the centre at 30, the new x is 0 - (30 - 10) = -20, which brings the
        // centre to 0. The z ends 100 below the container's.
        letter->transform->SetPosition(container - (centre - letter->transform->Position()) - Vector3(0, 0, 100));
    }

    const Ref<TimelinePlayer> player = sceneObject->AddComponent<TimelinePlayer>();
    player->playOnAwake = false;
    player->timeline = Resources::Load<Timeline>("LETTER_FOR_PAINT");
    if (drawingParent && drawingParent->transform->ChildCount() > 0) {
        // Only the first child goes; the letter hangs under the same parent, so the order of the
        // children matters here.
        Destroy(drawingParent->transform->GetChild(0)->sceneObject);
    }
    const std::vector<TimelineOutput> outputs = player->Outputs();
    if (!outputs.empty()) {
        if (const Ref<Animator> animator = sceneObject->GetComponentInChildren<Animator>()) {
            player->Bind(outputs.front(), animator);
        }
    }
    player->Play();
    Run(SayLetter(), "SayLetter");

    const float t0 = Time::Now();
    const Vector3 s0 = transform->LocalScale();
    const Vector3 p0 = transform->Position();
    constexpr float kShrunk = 0.7f;
    while (Time::Now() < t0 + 0.5f) {
        // The factor 2 maps the half second onto 0 to 1: after 0.25 seconds k is 0.85. Scaling the
        // position by the same k draws the object towards the world origin as it shrinks, so x 100
        // passes 85 on its way to 70.
        const float k = Math::Lerp(1, kShrunk, (Time::Now() - t0) * 2);
        transform->SetLocalScale(s0 * k);
        transform->SetPosition(p0 * k);
        co_await EndOfFrame();
    }
    // The loop's last frame usually falls short of the full half second, so the final values are
    // set exactly.
    transform->SetLocalScale(s0 * kShrunk);
    transform->SetPosition(p0 * kShrunk);
    co_await Seconds(9.2);

    const float t1 = Time::Now();
    while (Time::Now() < t1 + 1.5f) {
        // Scaled by the frame's time, so the slide covers about 3000 units at any frame rate.
        transform->SetPosition(transform->Position() + Vector3(2000 * Time::Delta(), 0, 0));
        co_await EndOfFrame();
    }
    isFinished = true;
    // Without parameters or an executor the end shows only in `isFinished`.
    if (const auto parameters = ActiveParameters(); parameters && parameters->Executor) {
        parameters->Executor->FinishGame(0);
    }
}

Task DrawableCharacterCutsceneBehaviour::SayLetter() {
    co_await Seconds(1.6);
    Sounds::PlaySound(MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterIntroduce, ActiveLetter()));
}

}  // namespace Zelk::Quorvane::Games::Bubbles
