/*
 * Sorts a screen's or camera's aspect into a class and turns that class into an orthographic size,
 * a point scale or a position, measured against a base layout. The base aspect and base size are
 * read from the screen at first use and kept in two shared optionals, so they survive a resize
 * until they are reset. Resolution, Android metrics and pixels per centimetre are held in
 * function-local statics instead, and nothing here can renew those.
 */
#include "toolkit/engine/screen/screen_utilities.h"

#include "engine/base/text/format.h"
#include "engine/render/screen.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/logging/debug_log.h"

namespace Zelk::ToolKit {
namespace {

using enum TolvaneAppAspectRatio;

/// A class holds from its least aspect up to that of the row above.
struct AspectClass {
    float least;
    TolvaneAppAspectRatio ratio;
};
// Rows must run from the highest bound down, because the search stops at the first one reached:
// 1.78 stops at 1.7, while 1.6 passes that row and stops at 1.59.
constexpr AspectClass kLandscapeClasses[] = {
    {1.7f, Aspect16by9}, {1.59f, Aspect16by10}, {1.49f, Aspect3by2}, {1.28f, Aspect4by3}, {1.2f, Aspect5by4}};
// The same descending order holds here, with the tallest class last: 0.75 passes 0.79 and stops at
// 0.74, and anything under 0.545 matches no row.
constexpr AspectClass kPortraitClasses[] = {
    {0.79f, Aspect5by4}, {0.74f, Aspect4by3}, {0.65f, Aspect3by2}, {0.61f, Aspect16by10}, {0.545f, Aspect16by9}};
constexpr float kWidest16by9 = 1.9f;

constexpr float kLandscapeBaseSize = 768;
constexpr float kPortraitBaseSize = 1024;
constexpr float kWideLandscapeSize = 682;
constexpr float kTallPortraitSize = 1152;
constexpr float kUltraWideSize = 900;
constexpr float kFourByThree = 1.33333f;
constexpr float kThreeByFour = 0.75f;
constexpr float kNineBySixteen = 0.5625f;
constexpr float kWideScreenPointScale = 1.125f;
/// Outside the classes: what counts as very tall, and what as nearly square.
constexpr float kTallBelow = 0.55f;
constexpr float kSquareBelow = 1.25f;

constexpr float kCentimetresPerInch = 2.54f;
constexpr float kMediumDpi = 160;

std::optional<float> baseAspect;
std::optional<float> baseOrthographicSizeToUI;

Ref<Camera> OrMain(Ref<Camera> camera) { return camera ? camera : Camera::Main(); }

Vector2Int Resolution() {
    // Fixed at the first call, so a later rotation or resize does not show in anything built on
    // it.
    static const Vector2Int resolution(Screen::Width(), Screen::Height());
    return resolution;
}

float EstimateAndroidDpi() {
    if (const int reported = DisplayMetricsAndroid::Get().DensityDPI; reported >= 1)
        return static_cast<float>(reported);
    struct Bucket {
        int shortSide;
        int longSide;
        float dpi;
    };
    // The braces matter: given a list, std::minmax returns values, whereas two temporaries passed
    // directly would leave references to dead objects.
    const auto [shortSide, longSide] = std::minmax({Resolution().x, Resolution().y});
    // Tried from the largest down, and both sides must fit: 480 by 800 fails 720 and takes 240,
    // and a screen smaller than all three gets 120.
    for (const Bucket bucket : {Bucket{720, 960, 320}, Bucket{480, 640, 240}, Bucket{320, 470, kMediumDpi}}) {
        if (shortSide >= bucket.shortSide && longSide >= bucket.longSide) return bucket.dpi;
    }
    return 120;
}

float EstimateDpi() {
    if (EnumExtensions::Platform() == TolvaneAppPlatform::android) return EstimateAndroidDpi();
    if (EnumExtensions::Platform() == TolvaneAppPlatform::ios) {
        const int width = Resolution().x;
        return width == 640 ? 326 : width == 1024 ? 132 : width == 2048 ? 264 : 163;
    }
    return Services::Device().App().platform == "macos" ? 72 : 96;
}

}  // namespace

namespace ScreenUtilities {

float BaseAspect() {
    if (!baseAspect) baseAspect = Screen::Aspect() > 1 ? 4.f / 3 : kThreeByFour;
    return *baseAspect;
}

float BaseOrthographicSizeToUI() {
    if (!baseOrthographicSizeToUI)
        baseOrthographicSizeToUI = Screen::Aspect() > 1 ? kLandscapeBaseSize : kPortraitBaseSize;
    return *baseOrthographicSizeToUI;
}

void ResetAspect() {
    baseAspect.reset();
    baseOrthographicSizeToUI.reset();
}

TolvaneAppAspectRatio GetAspectRatio(Ref<Camera> camera) {
    const float aspect = camera ? camera->Aspect() : Screen::Aspect();
    // Must come before the table search, whose 1.7 row would otherwise take this too: 2340 by 1080
    // is about 2.17.
    if (aspect > kWidest16by9) return Aspect195by90;
    // Both tables need the same number of rows, or the conditional has no common array type to
    // loop over. An aspect of exactly 1 searches the portrait rows and comes out as 5:4.
    for (const AspectClass& candidate : aspect > 1 ? kLandscapeClasses : kPortraitClasses) {
        if (aspect >= candidate.least) return candidate.ratio;
    }
    return AspectOthers;
}

int GetAspectRatioToIndex(Ref<Camera> camera) {
    const TolvaneAppAspectRatio ratio = GetAspectRatio(camera);
    const int index = static_cast<int>(ratio);
    // The enum value itself serves as the index, so reordering the enum changes what callers look
    // up.
    if (index >= 0 && index < CountTypeAspect) return index;
    LogDebugError(Text::Format("This aspect ratio is not supported: {0} (index = {1}).", EnumName(ratio), index));
    return 0;
}

// With an orthographic size of 384 and a base of 768, one point is half a unit.
float ScaleUnitToPoint(Ref<Camera> camera) { return OrMain(camera)->orthographicSize / BaseOrthographicSizeToUI(); }

float ScaleUnitToPointForLandscapeLargerThan4By3(Ref<Camera> camera) {
    camera = OrMain(camera);
    // The comparison relies on the enum's order, in which 3:2, 16:10 and 16:9 come after 4:3.
    const bool wide = camera->Aspect() > 1 && GetAspectRatio(camera) >= Aspect3by2;
    return ScaleUnitToPoint(camera) * (wide ? kWideScreenPointScale : 1);
}

float CalculateCameraSizeToUIView(Ref<Camera> camera) {
    camera = OrMain(camera);
    const float aspect = camera->Aspect();
    const float base = BaseOrthographicSizeToUI();
    switch (GetAspectRatio(camera)) {
        case Aspect3by2:
        case Aspect16by10:
        case Aspect16by9: return aspect >= 1 ? kWideLandscapeSize : kTallPortraitSize;
        case Aspect195by90: return kUltraWideSize;
        case Aspect4by3: return base;
        // Half the visible width is size times aspect, so dividing by the aspect keeps the width
        // of the 4:3 layout: 768 * 1.33333 / 1.25 is about 819.
        case Aspect5by4: return base * ((aspect < 1 ? kThreeByFour : kFourByThree) / aspect);
        case AspectOthers: break;
    }
    if (aspect >= kSquareBelow) return base;
    // A very tall view keeps the width of a 9:16 one: 1024 * 0.5625 / 0.45 is 1280, and 1280 *
    // 0.45 is again 576.
    return base * ((aspect < kTallBelow ? kNineBySixteen : kFourByThree) / aspect);
}

Vector3 CalculatePositionToUIView(Ref<Camera> camera, float planeZ) {
    return CalculatePositionToUIView(OrMain(camera)->transform->Position(), camera, planeZ);
}

Vector3 CalculatePositionToUIView(Vector3 basePosition, Ref<Camera> camera, float planeZ) {
    // Shifts by the difference in half-height, so that the layout's top edge stays level with the
    // view's: a size of 682 against 768 moves the point down by 86.
    return basePosition + Vector3(0, OrMain(camera)->orthographicSize - BaseOrthographicSizeToUI(), planeZ);
}

void SetObjectPlane(Ref<SceneObject> sceneObject, bool beforeCamera, Ref<Camera> camera, float planeZ) {
    camera = OrMain(camera);
    const Vector3 position = sceneObject->transform->Position();
    // The near position is measured from the camera and can be set repeatedly, but the far one is
    // added to the object's own z, so each further call pushes it on again.
    const float z = beforeCamera ? camera->transform->Position().z + planeZ : position.z + 2 * camera->farClipPlane;
    sceneObject->transform->SetPosition(position.WithZ(z));
}

}  // namespace ScreenUtilities

const DisplayMetricsAndroid& DisplayMetricsAndroid::Get() {
    static const DisplayMetricsAndroid metrics = []() -> DisplayMetricsAndroid {
        if (EnumExtensions::Platform() != TolvaneAppPlatform::android) return {};
        const float dpi = Services::Device().Dpi();
        // Filled by position, with height before width. At 320 dots per inch the density is 320 /
        // 160 = 2.
        return {dpi / kMediumDpi, Math::RoundToInt(dpi), Screen::Height(), Screen::Width(), dpi / kMediumDpi, dpi, dpi};
    }();
    return metrics;
}

int PlatformUtils::ScreenResolutionX() { return Resolution().x; }

int PlatformUtils::ScreenResolutionY() { return Resolution().y; }

float PlatformUtils::PixelsPerCm() {
    // A reported 254 dots per inch gives 100 pixels per centimetre; zero or less falls back to the
    // estimate.
    static const float pixelsPerCm =
        (Services::Device().Dpi() > 0 ? Services::Device().Dpi() : EstimateDpi()) / kCentimetresPerInch;
    return pixelsPerCm;
}

}  // namespace Zelk::ToolKit
