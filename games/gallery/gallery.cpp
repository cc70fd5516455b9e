/*
 * Runs the letter gallery: a board of silhouettes and one large live letter, swapped when another
 * is tapped. A tap reaches SelectNewActiveLetter, which locks input, sends the live letter off by
 * one of the exits and, after the exit's time, has CreateLetter bring the next in by one of the
 * entrances; input opens again once its time has passed. Exits and entrances report their length
 * through a time passed by reference, which schedules the next step. CleverRandom picks among them
 * and among the animations, while the layout classes turn screen shape and banner into positions.
 */
#include "games/gallery/gallery.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/palette.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/services/analytics_events.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/ui/app_ui.h"
#include "app/maps/shared/analytics.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters {
namespace {

constexpr Vector3 kLetterScale{1.3f, 1.3f, 1};
constexpr Vector3 kShadowScale{2.2f, 2.2f, 1};
// The two sliding entrances start here. They use only its x and y: the letter takes its target's
// depth and the shadow -3.
constexpr Vector3 kOffStage{-700, -300, 0};
/// The live letters are drawn for the games' stages; on the gallery's, at its resting scale, the widest of them reached
/// with a hand or its body under the buttons beside it, which stand 480 units to its right. The figure inside the
/// letter, the first child that carries its animator, is drawn this much smaller, so that every letter, its hands
/// held out, keeps clear of them.
constexpr float kFigureSize = 0.75f;

// Asks the first child before searching deeper, so the figure's own animator wins. The result is
// empty for a letter without one, so the callbacks below test it before each trigger.
Ref<Animator> AnimatorOf(const Ref<SceneObject>& letter) {
    if (!letter) return {};
    if (letter->transform->ChildCount() > 0) {
        if (const Ref<Animator> first = letter->transform->GetChild(0)->GetComponent<Animator>()) return first;
    }
    return letter->GetComponentInChildren<Animator>(true);
}

std::string Language() { return ToolKit::AppState::instance()->currentLangStr(); }

}  // namespace

// Both flags are static and outlive a board. A board destroyed in mid-change kills the delayed
// call that would have unlocked input, so without this the next one would ignore taps.
void GalleryLetterController::Clear() {
    blockInput = false;
    ListAnimations::SetAnimationPlaying(false);
}

// The picker.

CleverRandom::CleverRandom(int amountValue) : maxValue(amountValue) {
    for (int i = 0; i < amountValue; ++i) dictionaryValue[i] = true;
}

// Deals 0 to maxValue - 1 in random order, redrawing a number already used in this round or given
// last. With three, a round may be 2, 0, 1; all are then free again, but 1 is still refused for
// the next draw, because lastValue outlives the round.
int CleverRandom::GetPositionMass() {
    if (maxValue <= 0) return 0;
    int k = Random::Range(0, maxValue);
    // The limit on tries matters when the amount is 1: after the first draw, 0 is always the last
    // value, and the loop would not end without it. The repeated 0 is then returned.
    for (int tries = 0; (!dictionaryValue[k] || k == lastValue) && tries < 10000; ++tries)
        k = Random::Range(0, maxValue);
    dictionaryValue[k] = false;
    lastValue = k;
    if (std::ranges::none_of(dictionaryValue, [](const auto& entry) { return entry.second; })) {
        for (auto& [value, free] : dictionaryValue) free = true;
    }
    return k;
}

// Taps.

void ClickHandler::Describe(Type<ClickHandler>& type) { type.Method("OnMouseDownMT", &ClickHandler::OnMouseDownMT); }

void ClickHandler::OnMouseDownMT() {
    // A second finger on the screen makes the tap void. A count of 0 passes as well as 1.
    if (Input::TouchCount() > 1) return;
    Raise();
}

// Colours and paths.

Color InterpolationClass::InterpolationHSV(Color colorStart, float stepValue) {
    // Only the saturation moves, held within 0 to 1, and the alpha becomes 1. For (1, 0.9725,
    // 0.856) the saturation is 0.144, so a step of 0.12 gives 0.264 with the same hue and
    // brightness.
    const Vector3 hsv = colorStart.ToHsv();
    return Color::FromHsv(hsv.x, ::Engine::Math::Clamp01(hsv.y + stepValue), hsv.z, 1);
}

std::vector<Vector3> BeziePaths::StartCalculationFunction(const std::vector<Vector3>& points,
                                                          const std::vector<float>& pointsDirection) const {
    // Each pair of neighbouring points gives one arc of three entries, so n points need n - 1
    // directions; the shorter list decides where it stops. The very first point is not in the
    // path, which starts from wherever the object stands.
    std::vector<Vector3> path;
    for (std::size_t i = 0; i + 1 < points.size() && i < pointsDirection.size(); ++i) {
        for (const Vector3& point : PointAndArm(points[i], points[i + 1], pointsDirection[i])) path.push_back(point);
    }
    return path;
}

// The end point comes first, then the two arms, each halfway from its own end to the shared peak.
std::array<Vector3, 3> BeziePaths::PointAndArm(Vector3 start, Vector3 finish, float direction) const {
    const Vector3 normal = CalculationNormal(start, finish, direction);
    return {finish, start + (normal - start) * 0.5f, finish + (normal - finish) * 0.5f};
}

// Finds the peak that bends an arc, at right angles to its line. From (0, 0, 0) to (1800, 0, 0)
// with direction 1, the middle is (900, 0, 0), u points along +z and v along +x, so their cross
// product points up. The distance is 1800 / √2, about 1273, and the peak is (900, 1273, 0). A
// direction of -1 puts it below the line.
Vector3 BeziePaths::CalculationNormal(Vector3 pointStart, Vector3 pointFinish, float direction) const {
    const Vector3 middle = pointStart + (pointFinish - pointStart) * 0.5f;
    const Vector3 u{0, 0, (middle.z + 50 * direction) - middle.z};
    const Vector3 v = pointFinish - middle;
    const float d =
        static_cast<float>(static_cast<double>(Vector3::Distance(pointStart, pointFinish)) / std::sqrt(2.0));
    return middle + Vector3::Cross(u, v).Normalized() * d;
}

// Entrances and exits.

namespace {

void Place(const Ref<SceneObject>& object, Vector3 position, Vector3 scale) {
    object->transform->SetPosition(position);
    object->transform->SetLocalScale(scale);
}

// The shadow is shared by successive letters, so tweens left from the last exit must be killed
// before it is placed. The salto's shadow moves until 1.3 s while the next letter comes at 1 s,
// and would otherwise be pulled away for another 0.3 s.
Ref<SceneObject> Arrive(const std::string& name, const Ref<SceneObject>& shadown, const CreateLetterFromList& create) {
    if (shadown) Tweens::Kill(shadown->transform);
    return create(name);
}

}  // namespace

// The one entrance that leaves the time as given, 0.5 s from CreateLetter. Letter and shadow slide
// together with the same easing, so the shadow stays in step.
Ref<SceneObject> CreateLetterRollingOut::CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,
                                                      Vector3 shadowTargetPosition, Vector3 letterTargetPosition,
                                                      const CreateLetterFromList& create, float& timeCreateLetter) {
    const Ref<SceneObject> letter = Arrive(selectLetter, shadown, create);
    if (!letter) return letter;
    Place(letter, {kOffStage.x, kOffStage.y, letterTargetPosition.z}, kLetterScale);
    shadown->transform->SetPosition({kOffStage.x, kOffStage.y, -3});
    Tweens::NewSequence()
        .Insert(0, Tweens::Move(letter->transform, letterTargetPosition, timeCreateLetter).SetEase(Ease::OutQuad))
        .Insert(0, Tweens::Move(shadown->transform, shadowTargetPosition, timeCreateLetter).SetEase(Ease::OutQuad))
        .SetTarget(letter->transform);
    if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetTrigger("SLIDE_RIGHT");
    shadown->transform->SetLocalScale(kShadowScale);
    return letter;
}

Ref<SceneObject> CreateLetterMove::CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,
                                                Vector3 shadowTargetPosition, Vector3 letterTargetPosition,
                                                const CreateLetterFromList& create, float& timeCreateLetter) {
    // Replaces the caller's time, so that input stays locked for the whole walk. The walking state
    // is switched off at 0.6 s, a tenth of a second before the letter arrives.
    timeCreateLetter = 0.7f;
    const Ref<SceneObject> letter = Arrive(selectLetter, shadown, create);
    if (!letter) return letter;
    Place(letter, {kOffStage.x, kOffStage.y, letterTargetPosition.z}, kLetterScale);
    shadown->transform->SetPosition({kOffStage.x, kOffStage.y, -3});
    const Ref<Animator> animator = AnimatorOf(letter);
    Tweens::NewSequence()
        .Insert(0, Tweens::Move(letter->transform, letterTargetPosition, 0.7f))
        .Insert(0, Tweens::Move(shadown->transform, shadowTargetPosition, 0.7f))
        .CallAt(0,
                [animator] {
                    if (animator) animator->SetInteger("MOVING", 3);
                })
        .CallAt(0.6f,
                [animator] {
                    if (animator) animator->SetInteger("MOVING", 0);
                })
        .SetTarget(letter->transform);
    shadown->transform->SetLocalScale(kShadowScale);
    return letter;
}

Ref<SceneObject> CreateLetterJumpDown::CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,
                                                    Vector3 shadowTargetPosition, Vector3 letterTargetPosition,
                                                    const CreateLetterFromList& create, float& timeCreateLetter) {
    timeCreateLetter = 0.5f;
    const Ref<SceneObject> letter = Arrive(selectLetter, shadown, create);
    if (!letter) return letter;
    // The letter waits above the stage for a quarter of a second, then drops in the next quarter,
    // while its shadow grows from nothing and is full as it lands at 0.5 s. Where the target's x
    // is not 580, the fall slants.
    Place(letter, {580, 900, letterTargetPosition.z}, kLetterScale);
    Place(shadown, shadowTargetPosition, Vector3::Zero());
    const Ref<Animator> animator = AnimatorOf(letter);
    Tweens::NewSequence()
        .CallAt(0,
                [animator] {
                    if (animator) animator->SetTrigger("JUMP_RUN_MIDDLE");
                })
        .Insert(0.25f, Tweens::Move(letter->transform, letterTargetPosition, 0.25f))
        .Insert(0.25f, Tweens::Scale(shadown->transform, kShadowScale, 0.25f))
        .CallAt(0.25f,
                [animator] {
                    if (animator) animator->SetTrigger("JUMP_RUN_END");
                })
        .SetTarget(letter->transform);
    return letter;
}

Ref<SceneObject> CreateLetterScale::CreateLetter(const std::string& selectLetter, const Ref<SceneObject>& shadown,
                                                 Vector3 shadowTargetPosition, Vector3 letterTargetPosition,
                                                 const CreateLetterFromList& create, float& timeCreateLetter) {
    timeCreateLetter = 0.52f;
    const Ref<SceneObject> letter = Arrive(selectLetter, shadown, create);
    if (!letter) return letter;
    // The letter stands on its target from the start and grows there, from a hundredth of its
    // size. Its joyful trigger goes first, and the growth of letter and shadow follows 0.3 s
    // later.
    Place(letter, letterTargetPosition, {0.01f, 0.01f, 1});
    Place(shadown, shadowTargetPosition, Vector3::Zero());
    const Ref<Animator> animator = AnimatorOf(letter);
    Tweens::NewSequence()
        .CallAt(0,
                [animator] {
                    if (animator) animator->SetTrigger("JOYFULL_T");
                })
        .Insert(0.3f, Tweens::Scale(letter->transform, kLetterScale, 0.52f))
        .Insert(0.3f, Tweens::Scale(shadown->transform, kShadowScale, 0.52f))
        .SetTarget(letter->transform);
    return letter;
}

void DeleteLetterJump::DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                                    float& timeDeleteLetter) {
    const Ref<Animator> animator = AnimatorOf(selectLetter);
    const Ref<Transform> letter = selectLetter->transform;
    // The time is used as given and must be longer than the 0.4 s wind-up. With 0.95 from
    // SelectNewActiveLetter, the rise of 1200 and the shrinking shadow take the remaining 0.55 s,
    // and the letter is destroyed at 0.95.
    const float duration = timeDeleteLetter;
    const Ref<Transform> shadow = shadown->transform;
    Tweens::NewSequence()
        .CallAt(0,
                [animator] {
                    if (animator) animator->SetBool("JUMP_START", true);
                })
        .CallAt(0.4f,
                [animator, letter, shadow, duration] {
                    if (animator) {
                        animator->SetBool("JUMP_START", false);
                        animator->SetBool("JUMP_MIDDLE", true);
                    }
                    if (letter) Tweens::Move(letter, letter->Position() + Vector3(0, 1200, 0), duration - 0.4f);
                    if (shadow) Tweens::Scale(shadow, Vector3(0.1f, 0.1f, 0.1f), duration - 0.4f).SetEase(Ease::InSine);
                })
        .CallAt(duration, [letter] {
            if (letter) Destroy(letter->sceneObject);
        });
}

void DeleteLetterMove::DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                                    float& timeDeleteLetter) {
    // The next letter is due at 1 s, when this one has just reached the far right; it is destroyed
    // 0.1 s later. The captured Ref is tested because the letter may have gone by then.
    timeDeleteLetter = 1;
    const Ref<Animator> animator = AnimatorOf(selectLetter);
    const Ref<Transform> letter = selectLetter->transform;
    Tweens::Move(letter, {2300, -315, -3}, 1).SetEase(Ease::InCirc);
    Tweens::Move(shadown->transform, {2300, -315, letter->Position().z}, 1).SetEase(Ease::InCirc);
    Tweens::NewSequence()
        .CallAt(0.1f,
                [animator] {
                    if (animator) animator->SetInteger("MOVING", 3);
                })
        .CallAt(1.1f, [letter] {
            if (letter) Destroy(letter->sceneObject);
        });
}

void DeleteLetterSalto::DeleteLetter(const Ref<SceneObject>& selectLetter, const Ref<SceneObject>& shadown,
                                     float& timeDeleteLetter) {
    timeDeleteLetter = 1;
    const Ref<Animator> animator = AnimatorOf(selectLetter);
    const Ref<Transform> letter = selectLetter->transform;
    const Ref<Transform> shadow = shadown->transform;
    const Vector3 start = letter->Position();
    // Two points and one direction give a single arc, bending upwards over 1800 units. It is
    // worked out before the run-up, from where the letter stands now. The letter follows it from
    // 0.3 s and is destroyed at 1 s, so it covers only the first 0.7 s of the 1.95 s path, just as
    // long as its shrinking takes.
    const std::vector<Vector3> path = traectory.StartCalculationFunction(
        CalculationStartEndPointsTraectory(start, start + Vector3(1800, 0, 0), 1), CalculationDirectionTraectory(1, 2));
    Tweens::NewSequence()
        .CallAt(0,
                [animator] {
                    if (animator) animator->SetTrigger("JUMP_RUN_START");
                })
        .CallAt(0.3f,
                [animator, letter, shadow, path] {
                    if (animator) animator->SetTrigger("JUMP_RUN_SALTO");
                    if (!letter) return;
                    Tweens::Path(letter, path, 1.95f);
                    Tweens::Scale(letter, Vector3(0.4f, 0.4f, 1), 0.7f);
                    if (shadow) {
                        Tweens::Scale(shadow, Vector3(0.4f, 0.4f, 1), 0.7f);
                        Tweens::Move(shadow, letter->Position() + Vector3(1200, 0, 0), 1);
                    }
                })
        .CallAt(1, [letter] {
            if (letter) Destroy(letter->sceneObject);
        });
}

std::vector<Vector3> DeleteLetterSalto::CalculationStartEndPointsTraectory(Vector3 start, Vector3 finish, float) {
    return {start, finish};
}

// One direction for each gap between points: 2 points give 1. Without the lower bound, an amount
// of 0 would become -1 and turn into a huge size when made unsigned.
std::vector<float> DeleteLetterSalto::CalculationDirectionTraectory(float direction, int amountValue) {
    return std::vector<float>(static_cast<std::size_t>(std::max(amountValue - 1, 0)), direction);
}

// The layout by the shape of the screen.

SettingsGalleryAspect::SettingsGalleryAspect(const Ref<Camera>& camera) {
    // Letter and shadow share one position, depth included. The alphabet and the buttons stay at
    // depth 0.
    const auto with = [](float size, Vector2 alphabet, Vector2 letter, Vector2 buttons) {
        return SettingsGallery{size,
                               {alphabet.x, alphabet.y, 0},
                               {letter.x, letter.y, letterPositionZ},
                               {letter.x, letter.y, letterPositionZ},
                               {buttons.x, buttons.y, 0}};
    };
    androidSettingsWithAds = {
        {TypeAspect::Default, with(850, {0, 0}, {580, -215}, {0, 0})},
        {TypeAspect::Middle, with(800, {0, 153}, {580, -215}, {0, 153})},
        {TypeAspect::SemiLong, with(920, {0, 153}, {580, -215}, {0, 153})},
        {TypeAspect::Long, with(850, {-100, 200}, {830, -165}, {250, 150})},
        {TypeAspect::VeryLong, with(850, {-50, 150}, {880, -165}, {300, 150})},
        {TypeAspect::Small, with(970, {0, 123}, {630, -121}, {50, 164})},
        {TypeAspect::ExtraSmall, with(970, {0, 68}, {630, -121}, {50, 218})},
    };
    settingsWithoutAds = {
        {TypeAspect::Default, with(751, {0, 0}, {580, -315}, {0, 0})},
        {TypeAspect::Middle, with(850, {0, 0}, {630, -315}, {50, 0})},
        {TypeAspect::SemiLong, with(850, {0, 0}, {630, -315}, {50, 0})},
        {TypeAspect::Long, with(751, {0, 0}, {730, -315}, {150, 0})},
        {TypeAspect::VeryLong, with(751, {0, 0}, {780, -315}, {200, 0})},
        {TypeAspect::Small, with(970, {0, 0}, {630, -315}, {50, 0})},
        {TypeAspect::ExtraSmall, with(970, {0, 0}, {630, -315}, {50, 0})},
    };
    // Read once, here: a banner that appears or goes later does not change the settings of this
    // object.
    isBannerShowing = App::AdService().AdEngine().BannerIsShowing();
    typeAspect = GetTypeAspect(camera ? camera->Aspect() : 16.f / 9);
}

TypeAspect SettingsGalleryAspect::GetTypeAspect(float aspect) {
    // Every comparison with NaN is false, so without this line it would fall through to VeryLong.
    // Of common shapes, 4:3 (1.33) is ExtraSmall, 3:2 Small, 16:10 SemiLong, 16:9 (1.78) Middle
    // and 2:1 Long.
    if (std::isnan(aspect)) return TypeAspect::Default;
    if (aspect < 1.4f) return TypeAspect::ExtraSmall;
    if (static_cast<double>(aspect) < 1.55) return TypeAspect::Small;
    if (aspect < 1.75f) return TypeAspect::SemiLong;
    if (aspect <= 1.9f) return TypeAspect::Middle;
    if (aspect <= 2.1f) return TypeAspect::Long;
    return TypeAspect::VeryLong;
}

// Both tables have an entry for each type that GetTypeAspect can return, and at() throws for any
// other, so a new type must be added to both.
SettingsGallery SettingsGalleryAspect::GetSettings() const {
    return (isBannerShowing ? androidSettingsWithAds : settingsWithoutAds).at(typeAspect);
}

ConstructorGallery::ConstructorGallery(Ref<Camera> camera, const SettingsGalleryAspect& settings,
                                       Ref<Transform> currentLetter, Ref<Transform> shadowLetter,
                                       Ref<Transform> mainButtons, Ref<Transform> alphabet)
    : currentLetter(std::move(currentLetter)),
      shadowLetter(std::move(shadowLetter)),
      mainButtons(std::move(mainButtons)),
      alphabet(std::move(alphabet)),
      camera(std::move(camera)),
      settingsGalleryAspect(settings) {}

void ConstructorGallery::SetupPositionsWithAspect() {
    const SettingsGallery settings = settingsGalleryAspect.GetSettings();
    if (camera) camera->orthographicSize = settings.CameraSize;
    if (currentLetter) currentLetter->SetPosition(settings.LetterPosition);
    if (alphabet) alphabet->SetPosition(settings.AlphabetPosition);
    if (mainButtons) mainButtons->SetPosition(settings.ButtonsActionPosition);
    if (shadowLetter) shadowLetter->SetPosition(settings.ShadowLetterPosition);
}

// The board's layout.

ParametersSpacing::ParametersSpacing(int rows, Vector2 sizeSquare, Vector2 startPosition) : amountLine(rows) {
    for (int c = 0; c < 5; ++c)
        x[static_cast<std::size_t>(c)] = startPosition.x + sizeSquare.x / 6 * static_cast<float>(c);
    // The rows fill the whole height from the first to the last, so 5 rows are a quarter of it
    // apart. There must be at least two, or this divides by zero; LetterSpacing passes 5 or more.
    for (int r = 0; r < rows; ++r)
        y.push_back(startPosition.y - sizeSquare.y / static_cast<float>(rows - 1) * static_cast<float>(r));
    const float scale = rows == 5 ? 0.3f : rows == 6 ? 0.29f : 0.26f;
    scaleLetter = {scale, scale, 1};
}

LetterSpacing::LetterSpacing(int rows, float aspect) : amountLine(rows) {
    // Boards of 4 rows, and of more than 7, have no layout of their own: they take the nearest larger one, so that
    // every letter of any alphabet stands on the board.
    int layout = 5;
    if (rows <= 3 || rows == 5) {
        sizeSquare.y += 70;
        startPosition.y -= 50;
    } else if (rows == 4) {
        sizeSquare.y += 70;
        startPosition.y -= 50;
    } else if (rows == 6) {
        sizeSquare.y += 50;
        layout = 6;
    } else {
        layout = 7;
    }
    // These shapes get at least seven lines, even for fewer rows: 26 letters make 6 rows, but at
    // 16:9 they stand on the seven-line layout with its last line empty. The ranges leave out
    // their ends, and shapes between them keep the layout chosen by rows.
    if (aspect > 1.3f && aspect < 1.4f) {
        startPosition.y += 200;
        sizeSquare.y *= 1.15f;
        layout = std::max(layout, 7);
    } else if (aspect > 1.7f && aspect < 1.8f) {
        startPosition.y -= 100;
        layout = std::max(layout, 7);
    } else if (aspect > 2) {
        startPosition.x -= 100;
        sizeSquare.x += 180;
        layout = std::max(layout, 7);
    }
    const int lines = std::max(layout, rows);
    // Keeps the step between rows as it is for seven lines: with 8 lines the height grows by 7/6
    // and is then divided by 7, which is again a sixth of the old height. The scale set below
    // shrinks the letters, here to about 0.223.
    if (lines > 7) sizeSquare.y *= static_cast<float>(lines - 1) / 6;
    switch (lines) {
        case 5: parametersSpacing = std::make_unique<ParametersSpacing_5>(sizeSquare, startPosition); break;
        case 6: parametersSpacing = std::make_unique<ParametersSpacing_6>(sizeSquare, startPosition); break;
        case 7: parametersSpacing = std::make_unique<ParametersSpacing_7>(sizeSquare, startPosition); break;
        default: parametersSpacing = std::make_unique<ParametersSpacing>(lines, sizeSquare, startPosition); break;
    }
    if (lines > 7) {
        const float scale = 0.26f * 6 / static_cast<float>(lines - 1);
        parametersSpacing->scaleLetter = {scale, scale, 1};
    }
}

Vector2 LetterSpacing::operator[](int i) const {
    const ParametersSpacing& p = *parametersSpacing;
    // Fills the board row by row, five to a row: letter 12 stands in column 2 of row 2, both
    // counted from 0. A number past the end is held on the last row, and a negative one is not
    // allowed.
    return {p.x[static_cast<std::size_t>(i % 5)], p.y[static_cast<std::size_t>(std::min(i / 5, p.amountLine - 1))]};
}

// The board.

GalleryLetters::GalleryLetters(std::shared_ptr<SilhouettesDatabase> database, Ref<SceneObject> plate,
                               Ref<SceneObject> shadow, std::shared_ptr<MinigameDesigner> design,
                               SettingsGallery settings)
    : silhouettesDatabase(std::move(database)),
      backGroundLetter(std::move(plate)),
      shadown(std::move(shadow)),
      designer(std::move(design)),
      settingsGallery(settings) {
    massCreateLetter.push_back(std::make_unique<CreateLetterRollingOut>());
    massCreateLetter.push_back(std::make_unique<CreateLetterMove>());
    massCreateLetter.push_back(std::make_unique<CreateLetterJumpDown>());
    massCreateLetter.push_back(std::make_unique<CreateLetterScale>());
    massDeleteLetter.push_back(std::make_unique<DeleteLetterJump>());
    massDeleteLetter.push_back(std::make_unique<DeleteLetterMove>());
    massDeleteLetter.push_back(std::make_unique<DeleteLetterSalto>());
    // Two lists in the same order. The first keeps the templates of the live letters, which
    // CreateLetterFromList copies; the second gets silhouettes and becomes the board. BuildBoard
    // compares them by index, so their order must stay equal.
    galleryLifeLetterst = LettersGalleryManager::GetGalleryLetters(*designer);
    galleryABCLetters = LettersGalleryManager::GetGalleryLetters(*designer);
    for (GalleryLetter& letter : galleryABCLetters) letter.InstantiateSilhouette(*silhouettesDatabase);
    BuildBoard();
}

GalleryLetters::~GalleryLetters() {
    *alive_ = false;
    // Pending calls capture this object, so they are killed with it. Those that use it also hold
    // their own copy of the alive flag, which outlives the board and tells them to do nothing.
    for (Tween& sequence : sequences_) sequence.Kill();
}

void GalleryLetters::BuildBoard() {
    const int n = static_cast<int>(galleryABCLetters.size());
    parentLetter = SceneObject::Create("Letters");
    const int rows = n / 5 + (n % 5 != 0 ? 1 : 0);
    const Ref<Camera> camera = Camera::Main();
    const LetterSpacing spacing(std::max(rows, 1), camera ? camera->Aspect() : 16.f / 9);
    Vector2 tapSize{120, 120};
    if (const Ref<Renderer> renderer =
            backGroundLetter ? backGroundLetter->GetComponent<Renderer>() : Ref<Renderer>()) {
        const Vector3 size = renderer->WorldBounds().extents * 2;
        // The factor is the scale that ShowPlate opens the plate to, and the two must change
        // together.
        tapSize = {size.x * 3.5f, size.y * 3.5f};
    }
    for (int i = 0; i < n; ++i) {
        GalleryLetter& entry = galleryABCLetters[static_cast<std::size_t>(i)];
        const Ref<SceneObject> letter = entry.LetterSceneObject;
        // A letter without a silhouette keeps its live character's template, which is no board letter.
        if (!letter || letter == galleryLifeLetterst[static_cast<std::size_t>(i)].LetterSceneObject) continue;
        const Vector2 at = spacing[i];
        letter->SetActive(true);
        letter->transform->SetPosition({at.x, at.y, -6.25f});
        letter->transform->SetLocalScale(spacing.ScaleLetter());
        letter->name = entry.LetterName;
        // In the letter's own units: as large as the plate that it shows when it is chosen.
        letter->AddComponent<BoxCollider2D>()->size = tapSize;
        const Ref<ClickOnLearningLetter> click = letter->AddComponent<ClickOnLearningLetter>();
        // A pointer into the list, kept for as long as the letter can be tapped: the entries must
        // not move once the board is built.
        click->letterOriginal = &entry;
        click->eventClick.Add(click.Get(), [this](GalleryLetter& tapped) { SelectNewActiveLetter(tapped); });
        // The letter takes its colour a second after the board appears.
        if (letter->transform->ChildCount() > 0) {
            if (const Ref<Renderer> renderer = letter->transform->GetChild(0)->GetComponent<Renderer>()) {
                const std::shared_ptr<Material> material = renderer->OwnMaterial();
                sequences_.push_back(
                    Tweens::Tint(material, App::Palette()[entry.LetterName], 3.2f).SetDelay(1).SetTarget(letter));
            }
        }
        if (backGroundLetter) {
            const Ref<SceneObject> plate = Instantiate(backGroundLetter);
            plate->transform->SetPosition({at.x, at.y, -5.5f});
            plate->transform->SetParent(letter->transform, true);
            // Set after the plate gets its parent, since keeping its place in the world would
            // rewrite the local scale. Width and height start at 0, for ShowPlate to grow.
            plate->transform->SetLocalScale({0, 0, 4.5f});
            plate->SetActive(false);
            plate->name = "backGroundLetter";
        }
        // This parent is also the mark of a board letter: GetLearningLetters and
        // SetFirstLearningLetter pass over entries that were skipped above and have another
        // parent.
        letter->transform->SetParent(parentLetter->transform, true);
    }
}

std::vector<Ref<SceneObject>> GalleryLetters::GetLearningLetters() const {
    std::vector<Ref<SceneObject>> letters;
    for (const GalleryLetter& letter : galleryABCLetters) {
        if (letter.LetterSceneObject && letter.LetterSceneObject->transform->Parent() == parentLetter->transform) {
            letters.push_back(letter.LetterSceneObject);
        }
    }
    return letters;
}

void GalleryLetters::SetFirstLearningLetter() {
    for (GalleryLetter& letter : galleryABCLetters) {
        if (letter.LetterSceneObject && letter.LetterSceneObject->transform->Parent() == parentLetter->transform) {
            return SelectNewActiveLetter(letter);
        }
    }
}

std::string GalleryLetters::NamePrefabLetter(std::string text) {
    // Takes both parts out wherever they occur, so "LETTER_A_CONTROL(Clone)" becomes "A". Each
    // search starts again from the front, as an erasure may join a new match.
    for (std::string_view part : {"LETTER_", "_CONTROL(Clone)"}) {
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part))
            text.erase(at, part.size());
    }
    return text;
}

std::string GalleryLetters::RenameLetterDeleteTextClone(std::string text) {
    constexpr std::string_view kClone = "(Clone)";
    for (std::size_t at = text.find(kClone); at != std::string::npos; at = text.find(kClone))
        text.erase(at, kClone.size());
    return text;
}

// Copies the live letter's template, so an exit can destroy the copy and the letter can be shown
// again. The result is empty when no entry of that name has a template, and the entrances then
// return before touching the shadow.
Ref<SceneObject> GalleryLetters::CreateLetterFromList(const std::string& name) const {
    for (const GalleryLetter& letter : galleryLifeLetterst) {
        if (letter.LetterName != name || !letter.LetterSceneObject) continue;
        const Ref<SceneObject> instance = Instantiate(letter.LetterSceneObject);
        if (instance->transform->ChildCount() > 0) {
            const Ref<Transform> figure = instance->transform->GetChild(0);
            figure->SetLocalScale(figure->LocalScale() * kFigureSize);
        }
        // A tap finds the letter where it is drawn.
        if (const Ref<BoxCollider> box = instance->GetComponent<BoxCollider>()) {
            box->center *= kFigureSize;
            box->size = {box->size.x * kFigureSize, box->size.y * kFigureSize, box->size.z};
        }
        return instance;
    }
    return {};
}

// Finds the plate by the name that BuildBoard gives it. Opening takes half the time given, 0.225 s
// of 0.45, and closing all of it; the plate is switched off only after it has shrunk, so that the
// shrinking can be seen.
void GalleryLetters::ShowPlate(const Ref<SceneObject>& letter, bool active, float time) {
    if (!letter) return;
    for (const Ref<Transform>& child : letter->transform->Children()) {
        if (child->sceneObject->name != "backGroundLetter") continue;
        if (active) {
            child->sceneObject->SetActive(true);
            Tweens::Scale(child, Vector3(3.5f, 3.5f, 4.5f), time * 0.5f);
        } else {
            const Ref<SceneObject> plate = child->sceneObject;
            Tweens::Scale(child, Vector3(0, 0, 4.5f), time).OnComplete([plate] {
                if (plate) plate->SetActive(false);
            });
        }
    }
}

void GalleryLetters::SelectNewActiveLetter(GalleryLetter& letter) {
    // A tap is dropped when it is on the letter already shown, while another is on its way, or
    // while an animation plays. Both locks are closed just below, before anything starts, and
    // CreateLetter opens them again, so a second tap cannot start two changes at once.
    if (letter.LetterSceneObject == previusLetterOriginal || !stayNewLetterOnPosition ||
        GalleryLetterController::blockInput || GalleryLetterController::PlayAnimation()) {
        return;
    }
    stayNewLetterOnPosition = false;
    GalleryLetterController::blockInput = true;
    if (const Ref<SceneObject> tapped = letter.LetterSceneObject) {
        Sounds::PlayClick();
        // Read before the swelling, so the second tween returns to the true size. The two take 0.4
        // s, less than the shortest entrance of 0.5, so an arriving letter cannot reopen input
        // while this one is still swollen.
        const Vector3 scale = tapped->transform->LocalScale();
        Tweens::Scale(tapped->transform, scale * 1.15f, 0.2f);
        Tweens::Scale(tapped->transform, scale, 0.2f).SetDelay(0.2f);
    }
    if (activeLetter) {
        // The jump uses this time as it is; the other two exits raise it to 1. Whatever is left in
        // it decides when the next letter comes.
        float time = 0.95f;
        eventDeleteActiveLetter.Raise(activeLetter);
        massDeleteLetter[static_cast<std::size_t>(cleverRandomDeleteLetter.GetPositionMass())]->DeleteLetter(
            activeLetter, shadown, time);
        ShowPlate(previusLetterOriginal, false, 0.45f);
        // The exit now owns the old letter and destroys it; forgetting it here means that nothing
        // uses it while the stage is empty.
        activeLetter = nullptr;
        GalleryLetter* next = &letter;
        const std::shared_ptr<bool> alive = alive_;
        sequences_.push_back(Tweens::DelayedCall(
            time,
            [this, next, alive] {
                if (*alive) CreateLetter(*next);
            },
            false));
    } else {
        if (shadown) shadown->transform->SetLocalScale(Vector3::Zero());
        eventchangeFirstLetter.Raise();
        CreateLetter(letter);
    }
}

void GalleryLetters::CreateLetter(GalleryLetter& letter) {
    float time = 0.5f;
    const GalleryOfLetters::CreateLetterFromList create = [this](const std::string& name) {
        return CreateLetterFromList(name);
    };
    // The picker's number is an index into the list, so its amount must not exceed the number of
    // entrances. The time is filled in by the entrance and read further down.
    activeLetter = massCreateLetter[static_cast<std::size_t>(cleverRandomCreateLetter.GetPositionMass())]->CreateLetter(
        letter.LetterName, shadown, settingsGallery.ShadowLetterPosition, settingsGallery.LetterPosition, create, time);
    if (!activeLetter) {
        // With no live letter to wait for, the locks must be opened here, since the delayed call
        // that does so otherwise is not made.
        stayNewLetterOnPosition = true;
        GalleryLetterController::blockInput = false;
        return;
    }
    activeLetter->AddComponent<ClickMainLetter>();
    activeLetter->name = letter.LetterName;
    if (activeLetter->transform->ChildCount() > 0) {
        if (const Ref<BoxCollider> box = activeLetter->GetComponentInChildren<BoxCollider>(true)) box->SetEnabled(true);
    }
    const std::string name = letter.LetterName;
    const std::shared_ptr<bool> alive = alive_;
    // Captures only a copy of the name, so unlike the next call it needs no alive flag.
    sequences_.push_back(Tweens::DelayedCall(0.35f, [name] { Sounds::VoiceLetter(name); }, false));
    sequences_.push_back(Tweens::DelayedCall(
        time,
        [this, alive] {
            if (!*alive) return;
            // Listeners hear of the new letter before blockInput is cleared, so what they start
            // comes ahead of any further tap.
            stayNewLetterOnPosition = true;
            eventNewActiveLetter.Raise(activeLetter);
            GalleryLetterController::blockInput = false;
        },
        false));
    // Remembers the board letter, not the live copy: it is what a repeated tap is compared with
    // and whose plate closes at the next change.
    previusLetterOriginal = letter.LetterSceneObject;
    ShowPlate(previusLetterOriginal, true, 0.45f);
    QuorvaneAnalyticsManager::GalleryLetterAnaliticsEvent().SendEvent(letter.LetterName, Language(), "click");
}

// The act database.

ColorsBackGround::ColorsBackGround(Color colour, float shift)
    : MainColor(colour), SecondColor(InterpolationClass::InterpolationHSV(colour, shift)) {}

DataBaseActLetter::DataBaseActLetter(const std::shared_ptr<Material>& materialOriginal)
    : dance(ListAnimations::Dances()),
      emotions(ListAnimations::Emotions()),
      actionLetterClick(ListAnimations::ClickReactions()),
      move(ListAnimations::Moves()) {
    for (const auto& entry : ListAnimations::IdleAnimations()) idle.push_back(entry);
    // Each material is a copy of its own, so colouring one changes neither the original nor the
    // other two. One of the four pairs is drawn for the background when the database is made.
    const auto copy = [&materialOriginal] {
        return materialOriginal ? std::make_shared<Material>(*materialOriginal) : Material::Create("SVG/Color");
    };
    waterDropMaterial = copy();
    waterDropMaterial->name = "Material Water Drop";
    const std::array<ColorsBackGround, 4> pairs{
        ColorsBackGround({1, 0.9725f, 0.856f, 1}, 0.12f), ColorsBackGround({1, 0.9137f, 0.9764f, 1}, 0.3f),
        ColorsBackGround({0.9098f, 0.988f, 0.87f, 1}, 0.3f), ColorsBackGround({0.851f, 1, 0.9882f, 1}, 0.23f)};
    const ColorsBackGround& pair = pairs[static_cast<std::size_t>(Random::Range(0, 4))];
    mainMaterial = copy();
    mainMaterial->SetColor(pair.MainColor);
    secondMaterial = copy();
    secondMaterial->SetColor(pair.SecondColor);
}

// The remainder keeps the index inside the list when the picker's amount is larger: 9 in a list of
// 8 gives 1. The list must not be empty. The choice is remembered for ResetAnimation.
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::Pick(ListAnimations::Entries& list, CleverRandom& picker) {
    lastAnimation = list[static_cast<std::size_t>(picker.GetPositionMass()) % list.size()];
    return lastAnimation;
}

// This and the four below only choose an entry; they start nothing and do not look at the
// animator. Each list has its own picker, but they share lastAnimation, so the latest choice of
// any kind replaces the one before.
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::GetDance(Animator*) {
    return Pick(dance, cleverRandomDance);
}
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::GetEmotion(Animator*) {
    return Pick(emotions, cleverRandomEmotion);
}
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::GetIdle(Animator*) { return Pick(idle, cleverRandomIdle); }
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::GetMove(Animator*) { return Pick(move, cleverRandomMove); }
std::shared_ptr<AnimationGalleryLetter> DataBaseActLetter::GetActionWhenClickLetter(Animator*) {
    return Pick(actionLetterClick, cleverRandomActiveLetter);
}

void DataBaseActLetter::ResetAnimation(Animator* animator) {
    // A choice stays in lastAnimation after it has ended, so the playing flag decides whether
    // there is anything to stop.
    if (!lastAnimation || !GalleryLetterController::PlayAnimation()) return;
    if (animator) {
        lastAnimation->EndAnimation(*animator);
    } else {
        // The letter has gone: only the flag and the callback are left to undo.
        ListAnimations::SetAnimationPlaying(false);
        if (lastAnimation->StopAnimation) lastAnimation->StopAnimation();
    }
}

void DataBaseActLetter::SetColorWaterDropMaterial(Color colour) {
    // A negative step makes the drop paler than the colour given: pure red goes from saturation 1
    // to 0.75, which is (1, 0.25, 0.25). Below 0.25 the saturation stops at 0.
    waterDropMaterial->SetColor(InterpolationClass::InterpolationHSV(colour, -0.25f));
}

Color DataBaseActLetter::GetMaterialColorLetter() { return App::Palette().RandomStandardColor(); }

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
