/*
 * Turns finger touches into a traced stroke. InputManager refreshes a shared touch list, and
 * DrawingCurve's Update picks a finger that lands near the stroke's start, or near the end of a
 * line already begun, then follows it by its id. Positions are converted to local space and judged
 * by touchCounter before the drawer extends the line; a rejected move lets go of the finger.
 * touchIndex, progress_ and drawingEnded_ carry the state between frames. Init must finish before
 * the first Update, which uses the drawer, the judge and the sounds without null checks.
 */
#include "toolkit/visual/tracing/drawing_curve.h"

#include <algorithm>

#include "engine/base/text/format.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "toolkit/visual/tracing/background_generator.h"
#include "toolkit/visual/tracing/bezier_math.h"
#include "toolkit/visual/tracing/drawing_character.h"
#include "toolkit/visual/tracing/effects.h"
#include "toolkit/visual/tracing/hand_helper.h"
#include "toolkit/visual/tracing/sounds.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kGuideFade = 0.5f;   // seconds of the dotted guide's fade in and of the guide's fade out
constexpr float kHandFade = 0.4f;    // seconds of the hand's fades and of the waits after them
// Update subtracts this in moving frames too, so a moving finger gains 4 - 1 = 3 a second net.
constexpr float kDrawingFall = 1;    // drawing sound's volume a second, while the finger rests
constexpr float kDrawingRise = 4;    // while it moves
constexpr float kErasingChange = 3;  // erasing sound's volume a second

}  // namespace

// The touch list.

Ref<InputManager> InputManager::Instance() {
    static Ref<InputManager> instance;
    if (!instance) {
        const Ref<SceneObject> holder = SceneObject::Create("InputManager");
        KeepAcrossSceneLoads(holder);
        instance = holder->AddComponent<InputManager>();
        // Room for ten touches up front avoids regrowth, which would move the records and break
        // pointers handed out by GetTouchById.
        instance->Touches.reserve(10);
    }
    // A caller may run before this component's own Update, so whichever comes first in a frame
    // does the refresh.
    if (instance->lastFrameUpdated != Time::FrameCount()) instance->UpdateTouches();
    return instance;
}

InputManager::Touch* InputManager::GetTouchById(int id) {
    // The result points into the vector, so it holds only until a touch is added or erased.
    const auto found = std::ranges::find(Touches, id, &Touch::TouchId);
    return found == Touches.end() ? nullptr : &*found;
}

InputManager::Touch& InputManager::GetOrCreateTouch(int id) {
    Touch* touch = GetTouchById(id);
    return touch ? *touch : CreateTouch(id);
}

InputManager::Touch& InputManager::CreateTouch(int id) {
    // The record keeps its default state, Start, which is the state CheckStartTouches looks for.
    Touch& touch = Touches.emplace_back();
    touch.TouchId = id;
    return touch;
}

// Copies the platform's touches into the list. A touch that has just begun matches neither branch
// below, so its new record stays at Start. One first seen as Moved goes straight to Continue and
// cannot begin a stroke.
void InputManager::UpdateTouches() {
    const Ref<Camera> camera = Camera::Main();
    for (const ::Engine::Touch& platform : Input::Touches()) {
        Touch& touch = GetOrCreateTouch(platform.fingerId);
        if (platform.IsLifted()) {
            touch.TouchState = TouchState::End;
        } else if (platform.phase == TouchPhase::Moved || platform.phase == TouchPhase::Stationary) {
            touch.TouchState = TouchState::Continue;
        }
        // Has to run before TouchPosition is overwritten. A touch that has just begun has no
        // earlier position to keep.
        if (platform.phase != TouchPhase::Began) touch.PreviousTouchPosition = touch.TouchPosition;
        // Without a main camera the positions stay as they were, though the states still advance.
        if (camera) {
            const Vector3 world = camera->ScreenToWorldPoint({platform.position.x, platform.position.y, 0});
            touch.TouchPosition = {world.x, world.y};
        }
    }
    lastFrameUpdated = Time::FrameCount();
}

void InputManager::Update() {
    // Keeps the list current in frames where nobody calls Instance.
    if (lastFrameUpdated != Time::FrameCount()) UpdateTouches();
}

void InputManager::LateUpdate() {
    // Ended touches are removed here and not in UpdateTouches, so that CheckTouch can still see
    // End in the same frame. If the platform reuses the id later, the finger gets a fresh Start
    // record.
    std::erase_if(Touches, [](const Touch& touch) { return touch.TouchState == TouchState::End; });
}

// The pen.

std::unique_ptr<DrawingPen> DrawingPen::InitPen(Ref<Transform> parent, Ref<SceneObject> example) {
    auto pen = std::make_unique<DrawingPen>();
    // With no example the result is a pen with an empty Ref, not a null pointer; its methods then
    // do nothing.
    if (!example) return pen;
    pen->pen = Instantiate(example, parent);
    pen->pen->transform->SetLocalScale(example->transform->LocalScale());
    // Stays hidden until the first MovePen, which activates it.
    pen->pen->SetActive(false);
    return pen;
}

void DrawingPen::MovePen(Vector2 position, float z) {
    if (!pen) return;
    if (!pen->ActiveSelf()) pen->SetActive(true);
    pen->transform->SetLocalPosition({position.x, position.y, z});
}

void DrawingPen::HidePen() {
    if (pen) pen->SetActive(false);
}

void DrawingPen::DestroyPen() {
    if (pen) ::Engine::Destroy(pen);
    // Clearing the Ref makes later calls to MovePen, HidePen and DestroyPen do nothing.
    pen = {};
}

// The stroke.

Ref<SceneObject> DrawingCurve::CreateContainer(Ref<DrawingCharacter> owner) {
    const Ref<SceneObject> container = SceneObject::Create("DrawingCurve", owner->transform);
    container->transform->SetLocalScale(Vector3::One());
    container->transform->SetLocalPosition(Vector3::Zero());
    return container;
}

Ref<DrawingCurve> DrawingCurve::Init(Ref<DrawingCharacter> owner, const RenderedBackgroundSettings& renderedSettings,
                                     const CalligraphySettings& calligraphySettings, const Character& character,
                                     int curveIndex, Calligraphy::DrawingMethod drawingMethod,
                                     std::vector<int> additionalStopPoints,
                                     const Calligraphy::DrawingColors& drawingColors) {
    const Ref<SceneObject> container = CreateContainer(owner);
    const Ref<DrawingCurve> curve = container->AddComponent<DrawingCurve>();
    curve->drawingCharacterBehaviour = owner;
    curve->renderedSettings = renderedSettings;
    curve->calligraphySettings = calligraphySettings;
    curve->drawingCharacter = character;
    // Curve() reads drawingCharacter and this index, so both must be set before the length tables
    // are built below.
    curve->curveIndex_ = curveIndex;
    curve->drawingMethod = drawingMethod;
    curve->lengthProgress_ = LengthProgressCurveCounter::GetLengthToUnnormalizedCurve(curve->Curve());
    curve->progressToLength_ = LengthProgressCurveCounter::GetUnnormalizedToLengthCurve(curve->Curve());
    curve->additionalStopPoints = std::move(additionalStopPoints);
    // The drawer and the blink do not exist yet, so this just stores the colours. It must precede
    // DrawingStart, which reads them for the drawer.
    curve->SetDrawingColors(drawingColors);
    curve->DrawingStart();
    HandHelper::AddHandHelper(container, renderedSettings, curve, calligraphySettings.helpHandSpeed,
                              calligraphySettings.helpHandDelay, calligraphySettings.helpHandDelayToFirstShow,
                              calligraphySettings.hideHelpHandWhenDrawing);
    // The hand's material is looked up when an action runs, because the hand is passed in only
    // then.
    HandHelper::SetActions(
        [](HandHelper& helper, Ref<SceneObject> hand) { helper.Run(HandShow(GetMaterial(hand), kHandFade)); },
        [](HandHelper& helper, Ref<SceneObject> hand) { helper.Run(HandHide(GetMaterial(hand), kHandFade)); },
        kHandFade);
    if (calligraphySettings.enableBlink) {
        curve->blinkBehaviour = BlinkBehaviour::Init(curve, container, drawingColors.DrawingColor);
    }
    if (calligraphySettings.enablePen)
        curve->drawingPen = DrawingPen::InitPen(container->transform, renderedSettings.penGO);
    curve->badAudio = BaseAudio::GetAudio<BadAudio>(renderedSettings);
    curve->drawingAudio = BaseAudio::GetAudio<DrawingAudio>(renderedSettings);
    curve->erasingAudio = BaseAudio::GetAudio<EraseAudio>(renderedSettings);
    return curve;
}

// Builds the guide, then the judge, then the drawer. Guide objects go into drawingObjects so that
// EndDrawing can find them and fade them out. The length tables, stop points and colours must be
// set already.
void DrawingCurve::DrawingStart() {
    const float h = DrawingZoneHalfWidth();
    const Ref<SceneObject> dots =
        BackgroundGenerator::CreateDotsCurve(renderedSettings, transform, drawingCharacter, Curve());
    AddObjectToList(DrawingObjectType::DotsParent, dots);
    AppearBehaviour::AppearObject(dots, kGuideFade, 0);
    CurveDotsAnimatorBehaviour::AnimateDots(
        renderedSettings, this, dots, BackgroundGenerator::GetAlphaCurve(drawingCharacter, Curve()), lengthProgress_);
    for (DrawingObject& marker :
         BackgroundGenerator::InitStartAndEndObjects(renderedSettings, transform, drawingCharacter, Curve())) {
        AddObjectToList(std::move(marker));
    }
    touchCounter = std::make_unique<TouchCounter>(h, Curve(), BezierMath::CurveLength(Curve()), lengthProgress_);
    const CalligraphySettings& s = calligraphySettings;
    const Color colour = drawingColors_.DrawingColor;
    // A new drawing method needs its own case: without one the drawer stays null, and Update
    // dereferences it.
    switch (drawingMethod) {
        case DrawingMethod::Mesh:
            drawer = std::make_unique<MeshDrawer>(Curve(), transform, colour, s.meshWidth, s.minDistanceBetweenPoints,
                                                  additionalStopPoints);
            break;
        case DrawingMethod::PerfectMesh:
            drawer = std::make_unique<PerfectMeshDrawer>(Curve(), transform, colour, s.meshWidth,
                                                         s.minDistanceBetweenPoints, additionalStopPoints);
            break;
        case DrawingMethod::Spawn:
            drawer = std::make_unique<SpawnDrawer>(Curve(), transform, colour, s.spawnObject, s.meshWidth,
                                                   s.minDistanceBetweenPoints, additionalStopPoints);
            break;
        case DrawingMethod::PerfectSpawn:
            drawer = std::make_unique<PerfectSpawnDrawer>(Curve(), transform, colour, s.spawnObject, s.meshWidth,
                                                          s.minDistanceBetweenPoints, additionalStopPoints);
            break;
    }
}

void DrawingCurve::SetDrawingColors(const Calligraphy::DrawingColors& colors) {
    drawingColors_ = colors;
    // Recolours a line in progress as well: Color is the drawer's own setting, while the material
    // is what has been drawn with so far.
    if (drawer) {
        drawer->Color = colors.DrawingColor;
        if (drawer->Material) drawer->Material->SetColor(colors.DrawingColor);
    }
    if (blinkBehaviour) blinkBehaviour->SetStartColor(colors.DrawingColor);
}

void DrawingCurve::SetColor(Color color) {
    // Unlike SetDrawingColors, this leaves drawingColors_ and the drawer's Color unchanged.
    if (const auto material = DrawingMaterial(); material && material->HasProperty(PropertyId::MainColor())) {
        material->SetColor(color);
    }
    // The blink writes its start colour back to the material while idle, so without this the new
    // colour would be overwritten.
    if (calligraphySettings.enableBlink && blinkBehaviour) blinkBehaviour->SetStartColor(color);
}

// Follows the held finger if there is one; otherwise looks for a starting finger, and if none is
// accepted, cleans, waits or erases. A completed stroke sets stop and does nothing more.
void DrawingCurve::Update() {
    if (stop) return;
    drawingAudio->SubstractVolume(kDrawingFall * Time::Delta());
    if (touchIndex != -1) {
        CheckTouch(touchIndex);
    } else if (!drawingEnded_ && !CheckStartTouches()) {
        // Without pausing, a line is wiped as soon as no finger holds it.
        if (!calligraphySettings.enablePause) {
            drawer->Clean();
        } else if (calligraphySettings.enableErasing) {
            // The wait must exceed the setting. With a setting of 1 and frames of 0.25 s, five
            // frames bring the count to 1.25 and the sixth starts to erase.
            if (erasePause > calligraphySettings.erasePause) {
                Erase();
                // Erase has already rewound the judge and adjusted the erasing sound, so the two
                // steps below must be skipped.
                return;
            }
            erasePause += Time::Delta();
        }
        // Puts the judge back at the end of the line, where the finger has to resume. An empty
        // line has no last point to use.
        if (drawer->Count() >= 1) touchCounter->SetProgress(drawer->PositionLength(), drawer->LastPoint());
    }
    erasingAudio->SubstractVolume(kErasingChange * Time::Delta());
}

bool DrawingCurve::CheckStartTouches() {
    bool accepted = false;
    const Ref<InputManager> input = InputManager::Instance();
    for (const InputManager::Touch& touch : input->Touches) {
        // A finger sliding in from elsewhere is already at Continue and so cannot take the stroke.
        if (touch.TouchState != TouchState::Start) continue;
        const Vector2 position = LocalTouchPosition(touch.TouchPosition);
        // Two points make a line that can be resumed; with fewer the child has to begin at the
        // stroke's start.
        accepted |= drawer->Count() >= 2 ? CheckForUnPause(touch, position) : CheckForStart(touch, position);
    }
    return accepted;
}

bool DrawingCurve::CheckForStart(const InputManager::Touch& touch, Vector2 position) {
    const float h = DrawingZoneHalfWidth();
    // The touch must lie within h of both the start and a second point taken with h / 4. If h is 2
    // and that point lies 0.5 further along, a touch 1.9 straight behind the start passes the
    // first test but is 2.4 from the second, and is refused.
    if (Range(position, Curve().startPoint()) >= h) return false;
    if (Range(position, BezierMath::GetSecondStartCurvePoint(Curve(), h / 4)) >= h) return false;
    touchIndex = touch.TouchId;
    TouchStart(position);
    return true;
}

bool DrawingCurve::CheckForUnPause(const InputManager::Touch& touch, Vector2 position) {
    if (Range(position, drawer->LastPoint()) >= calligraphySettings.drawingUnpauseZoneWidth / 2) return false;
    // Set before TouchContinue, which may reject the move and reset touchIndex to -1. In the other
    // order the stroke would stay bound to a rejected finger.
    touchIndex = touch.TouchId;
    TouchContinue(position);
    return true;
}

void DrawingCurve::CheckTouch(int id) {
    const InputManager::Touch* touch = InputManager::Instance()->GetTouchById(id);
    if (!touch) {
        Log::Error(Text::Format("TouchFail id {0}", id));
        touchIndex = -1;
        return;
    }
    // A touch still at Start needs nothing here, since CheckStartTouches handled it when it was
    // accepted.
    if (touch->TouchState == TouchState::End) {
        TouchEnd();
    } else if (touch->TouchState == TouchState::Continue) {
        TouchContinue(LocalTouchPosition(touch->TouchPosition));
    }
}

Vector2 DrawingCurve::LocalTouchPosition(Vector2 world) const {
    const Vector3 local = transform->WorldToLocal().MultiplyPoint({world.x, world.y, 0});
    return {local.x, local.y};
}

void DrawingCurve::TouchStart(Vector2 position) {
    // The judge measures the touch first, because PositionOnCurve is read from it on the next
    // line.
    touchCounter->CountRange(position, true);
    progress_ = touchCounter->PositionOnCurve();
    AddObjectToList(DrawingObjectType::DrawingMesh, drawer->DrawStart(position));
    // Read after DrawStart, so that the blink colours the material of the line just begun.
    SetBlinkMaterial(drawer->Material);
}

// Judges the move, then updates progress, pen, line and warnings. Both a bad move and too long a
// move backwards end the touch.
void DrawingCurve::TouchContinue(Vector2 position) {
    bool moved = false;
    if (touchCounter->CountIsSwipeGood(position, moved)) {
        erasePause = 0;
        // Progress never falls here: after 0.4, a position of 0.35 leaves it at 0.4. DrawingBack
        // is given this furthest value to compare with.
        progress_ = std::max(progress_, touchCounter->PositionOnCurve());
        MovePen(position);
        if (touchCounter->DrawingBack(progress_, calligraphySettings.drawingBackDistance)) {
            TouchEnd();
            return;
        }
        drawer->TryDraw(position, touchCounter->PositionOnCurve());
        const float warning = touchCounter->HowCloseToFail(calligraphySettings.drawingCloseToFailZone);
        // One value drives both the blink's strength and the warning sound's volume.
        SetBlinkMaxValue(warning);
        badAudio->SetVolume(warning);
        // Once set, this stays set. The stroke is not closed until TouchEnd, so the finger may go
        // on drawing past the point of completion.
        drawingEnded_ = drawingEnded_ || touchCounter->CheckCloseDrawing(progress_, position);
    } else {
        TouchEnd();
    }
    if (moved) drawingAudio->AddVolume(kDrawingRise * Time::Delta());
}

void DrawingCurve::TouchEnd() {
    HidePen();
    touchIndex = -1;
    // Completion is acted on here, whether the finger was lifted or its move was rejected.
    if (drawingEnded_) EndDrawing();
    badAudio->Mute(*this, false);
    SetBlinkMaxValue(0);
}

void DrawingCurve::Erase() {
    // Taken before erasing, so the sound still rises in the frame that removes the last piece of
    // line.
    const int count = drawer->Count();
    if (count >= 2) drawer->Erase(calligraphySettings.EraseSpeed * Time::Delta());
    if (drawer->Count() >= 1) touchCounter->SetProgress(drawer->PositionLength(), drawer->LastPoint());
    if (count >= 2) {
        erasingAudio->AddVolume(kErasingChange * Time::Delta());
    } else {
        erasingAudio->SubstractVolume(kErasingChange * Time::Delta());
    }
    // Lets progress fall along with the shortened line; otherwise TouchContinue would go on
    // comparing with the old maximum.
    progress_ = drawer->MaxProgress();
}

// Keeps the drawn line, fades out and destroys the guide objects, stops Update, and last of all
// reports to the character, so that the stroke is already in its final state during that call.
void DrawingCurve::EndDrawing() {
    std::vector<DrawingObject> kept;
    for (DrawingObject& object : drawingObjects) {
        if (object.DrawingType == DrawingObjectType::DrawingMesh) {
            kept.push_back(object);
            continue;
        }
        if (!object.SceneObject) continue;
        if (object.DrawingType == DrawingObjectType::DotsParent) {
            // The animator sets the dots' alpha in its own Update and would overwrite the fade if
            // left running.
            if (const auto animator = object.SceneObject->GetComponent<CurveDotsAnimatorBehaviour>()) {
                ::Engine::Destroy(animator.Get());
            }
        }
        HideBehaviour::HideObject(object.SceneObject, kGuideFade, 0, true);
    }
    drawingObjects = std::move(kept);
    DestroyPen();
    stop = true;
    MuteAudio();
    drawingCharacterBehaviour->PreviousCurveDrawFinished(
        DrawingObject(DrawingObjectType::DrawingMesh, drawer->DrawedSceneObject()));
}

void DrawingCurve::MuteAudio() {
    for (BaseAudio* audio : {drawingAudio, erasingAudio, badAudio}) audio->Mute(*drawingCharacterBehaviour, false);
}

void DrawingCurve::SetBlinkMaterial(const std::shared_ptr<Material>& material) {
    if (calligraphySettings.enableBlink && blinkBehaviour) blinkBehaviour->Material = material;
}

void DrawingCurve::SetBlinkMaxValue(float value) {
    if (calligraphySettings.enableBlink && blinkBehaviour) blinkBehaviour->BlinkMaxValue = value;
}

void DrawingCurve::MovePen(Vector2 position) {
    if (!calligraphySettings.enablePen || !drawingPen) return;
    // The pen sits one unit of z below the line's container: -2 gives -3. Before a container
    // exists, DrawingPart is the base.
    const float z =
        drawer->DrawingContainer ? drawer->DrawingContainer->LocalPosition().z - 1 : DrawingOrder::DrawingPart - 1;
    drawingPen->MovePen(position, z);
}

void DrawingCurve::HidePen() {
    if (calligraphySettings.enablePen && drawingPen) drawingPen->HidePen();
}

void DrawingCurve::DestroyPen() {
    if (calligraphySettings.enablePen && drawingPen) drawingPen->DestroyPen();
}

float DrawingCurve::Range(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }

std::shared_ptr<Material> DrawingCurve::GetMaterial(const Ref<SceneObject>& sceneObject) {
    if (!sceneObject) return nullptr;
    Ref<Renderer> renderer = sceneObject->GetComponent<Renderer>();
    if (!renderer) renderer = sceneObject->GetComponentInChildren<Renderer>(true);
    return renderer ? renderer->OwnMaterial() : nullptr;
}

void DrawingCurve::SetAlpha(const std::shared_ptr<Material>& material, float alpha) {
    if (material) material->SetColor(material->GetColor().WithAlpha(alpha));
}

// The material is taken by value, so the routine shares its ownership while suspended.
Task DrawingCurve::HandShow(std::shared_ptr<Material> material, float time) {
    for (float t = 0; t < time;) {
        co_await EndOfFrame();
        t += Time::Delta();
        // The last step can overshoot: with 0.4 s and frames of 0.15 s the values are 0.375, 0.75
        // and 1.125, so the line after the loop sets exactly 1. A time of 0 skips the loop and its
        // division.
        SetAlpha(material, t / time);
    }
    SetAlpha(material, 1);
}

Task DrawingCurve::HandHide(std::shared_ptr<Material> material, float time) {
    for (float t = 0; t < time;) {
        co_await EndOfFrame();
        t += Time::Delta();
        SetAlpha(material, 1 - t / time);
    }
    // Replaces the last step's value, which may have gone below 0.
    SetAlpha(material, 0);
}

}  // namespace Zelk::ToolKit::Calligraphy
