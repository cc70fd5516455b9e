/*
 * Runs the puzzle that hides a letter or number, from choosing the level to the dance at the end.
 * UIController finds the level from the element's place in its list, and GameInitializer hands the
 * scene to a letter or number variant. That variant places the figures and the background before
 * it asks for a puzzle, because PuzzleBuilder draws the finished scene into a texture and makes
 * the pieces from it. A routine then watches the pieces, and once they are gone it clears up,
 * restores the camera, runs the variant's dance and raises the event that finishes the minigame.
 */
#include "games/puzzles/letters.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/rendering.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

using namespace ToolKit::Puzzles;

constexpr float kAppearTime = 0.7f;
constexpr float kDelay = 1.5f;
constexpr float kPresentWait = 0.44466665f;
// Both Dance methods draw an index with Random::Range(0, 7), so a change in the length of this
// list needs the same change there.
constexpr std::string_view kDances[] = {"DANCE_SIMPLE_1", "DANCE_SIMPLE_2", "DANCE_SIMPLE_3", "DANCE_10_LEFT",
                                        "DANCE_10_RIGHT", "IDLE_DANCE",     "DANCE_11"};

bool Heads() { return Random::Range(0.f, 1.f) > 0.5f; }

// Gives an empty reference for a missing or childless parent, which the callers test for.
Ref<SceneObject> FirstChild(const Ref<SceneObject>& parent) {
    return parent && parent->transform->ChildCount() > 0 ? parent->transform->GetChild(0)->sceneObject
                                                         : Ref<SceneObject>();
}

Ref<Animator> AnimatorOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponentInChildren<Animator>(true) : Ref<Animator>();
}

// Does not limit t itself; StartScene clamps it to 0 to 1 beforehand.
Vector2 Blend(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }

/// The bounds of a letter as a tap finds it, or as it is drawn.
Bounds BoundsOf(const Ref<SceneObject>& object) {
    if (const Ref<BoxCollider> box = object->GetComponentInChildren<BoxCollider>(true)) return box->WorldBounds();
    if (const Ref<Renderer> renderer = object->GetComponentInChildren<Renderer>(true)) return renderer->WorldBounds();
    // With neither a collider nor a renderer, the object counts as a point at its position.
    return Bounds(object->transform->Position(), Vector3::Zero());
}

}  // namespace

RotatedPieceType ShapeOf(char type) {
    switch (type) {
        case 't': return RotatedPieceType::Polygon;
        case 's': return RotatedPieceType::Star;
        // The level table writes 'r' for this shape, and any other character ends up here too.
        default: return RotatedPieceType::RoundOrFlower;
    }
}

void PlacementSettings::Describe(Type<PlacementSettings>& type) {
    type.Field("characterPosition", &PlacementSettings::characterPosition)
        .Field("letterPosition", &PlacementSettings::letterPosition)
        .Field("characterSize", &PlacementSettings::characterSize);
}

void PuzzleCharacterSettings::Describe(Type<PuzzleCharacterSettings>& type) {
    type.Field("ipad", &PuzzleCharacterSettings::ipad)
        .Field("longScreen", &PuzzleCharacterSettings::longScreen)
        .Field("backgroundIndexes", &PuzzleCharacterSettings::backgroundIndexes);
}

// The bootstrap.

void UIController::Describe(Type<UIController>& type) { type.Field("game", &UIController::game); }

// Gives an empty name without a minigame's parameters; without a designer the element is taken for
// a letter.
std::string UIController::NameElement() const {
    const std::shared_ptr<MinigameSceneParameters> parameters =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!parameters) return {};
    const bool numbers = parameters->Designer && parameters->Designer->LearningType == SceneLearningType::Numbers;
    return numbers ? parameters->Number : parameters->Letter;
}

// The name, level and parameters must be set before InitGameByLevel, which reads them while it
// builds the scene.
void UIController::StartLevel() {
    if (!game) throw InvalidOperationError("The puzzles scene has no game object");
    game->SetActive(true);
    const Ref<GameInitializer> initializer = game->GetComponent<GameInitializer>();
    if (!initializer) throw InvalidOperationError("The puzzles game object has no game initializer");
    initializer->LetterName = NameElement();
    // An element outside the alphabet, such as a number, takes its place among the numbers, or else the first.
    const auto indexIn = [&](const std::vector<std::string>& list) {
        const auto found = std::ranges::find(list, initializer->LetterName);
        return found == list.end() ? -1 : static_cast<int>(found - list.begin());
    };
    // The level is the place in the list counted from 0, so the tenth letter is level 9.
    int level = indexIn(App::StringData().LettersLanguage.Current());
    if (level < 0) level = indexIn(App::StringData().Numbers.Current());
    // An element found in neither list has -1 here and plays as level 0.
    initializer->DifficultLevel = std::max(level, 0);
    initializer->SceneParameters = SceneParameters();
    initializer->InitGameByLevel();
    initializer->endGameCallbackEvent.Add(this, &UIController::ExampleGameInitializerOnEndGameCallbackEvent);
}

void UIController::ExampleGameInitializerOnEndGameCallbackEvent() {
    if (const std::shared_ptr<MinigameSceneParameters> parameters =
            QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters())) {
        parameters->Executor->FinishGame(0);
    }
}

// Cuts the game short without reporting a finish: ForceEndGame stops the routines, so the ending
// does not get as far as EventEndGame.
void UIController::EndLevel() {
    if (const Ref<GameInitializer> initializer =
            game ? game->GetComponent<GameInitializer>() : Ref<GameInitializer>()) {
        initializer->ForceEndGame();
    }
}

// The game.

void PuzzleBuilder::Describe(Type<PuzzleBuilder>& type) {
    type.Field("mainCamera", &PuzzleBuilder::mainCamera)
        .Field("renderPos", &PuzzleBuilder::renderPos)
        .Field("texturedGOPositions", &PuzzleBuilder::texturedGOPositions)
        .Field("backgroundTexture", &PuzzleBuilder::backgroundTexture)
        .Field("centerSizeMultiplier", &PuzzleBuilder::centerSizeMultiplier);
}

void GameInitializer::Describe(Type<GameInitializer>& type) {
    type.Base<PuzzleBuilder>()
        .Field("backgroundParent", &GameInitializer::backgroundParent)
        .Field("characterParent", &GameInitializer::characterParent)
        .Field("letterParent", &GameInitializer::letterParent)
        .Field("defaultOffset", &GameInitializer::defaultOffset)
        .Field("characterTimeline", &GameInitializer::characterTimeline);
}

std::shared_ptr<MinigameSceneParameters> GameInitializer::Parameters() const {
    return QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters);
}

void GameInitializer::InitGameByLevel() {
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    if (!parameters) throw InvalidOperationError("The puzzles game needs a game's parameters");
    // A default designer is put in place because the choice below and CreateLetter use it without
    // a test.
    designer = parameters->Designer ? parameters->Designer : std::make_shared<LettersMinigameDesigner>();
    // Must exist before StartScene, which gets a reference to it; the methods that make turned and
    // concentric pieces use it as well.
    adaptationPuzzlesForAdBanner = std::make_unique<AdaptationPuzzlesForAdBanner>(parameters->Character);
    if (designer->LearningType == SceneLearningType::Numbers) {
        initializePuzzles = std::make_unique<GameInitializerNumbers>(*this);
    } else {
        initializePuzzles = std::make_unique<GameInitializerLetter>(*this);
    }
    initializePuzzles->StartScene(*adaptationPuzzlesForAdBanner);
}

void GameInitializer::EventEndGame() {
    if (endGameCallbackEvent.HasHandlers()) endGameCallbackEvent.Raise();
}

void GameInitializer::ForceEndGame() {
    StopAllRoutines();
    // Dance turns the music off for the character's tune and on again at its end. Stopping the
    // routine in between skips that last step, so it is made up for here if the setting allows
    // music.
    if (QrvSettings::GetMusicStatus()) Music::TurnOn();
    HandEvents::Stop();
}

void GameInitializer::OnDestroyed() {
    // A dance cut short never leaves the music off.
    if (QrvSettings::GetMusicStatus()) Music::TurnOn();
}

// Dance takes the first child as its figure, so an old child left in the scene would be picked
// instead of the new one. It is destroyed at once, before the new one is added.
void GameInitializer::CleanTransform(const Ref<SceneObject>& parent) {
    if (const Ref<SceneObject> child = FirstChild(parent)) DestroyImmediate(child);
}

// The letter sits at its parent's origin at scale 1, so its place and size come from letterParent,
// which the variants set up. A missing original is an error, as there is no puzzle without the
// letter.
Ref<SceneObject> GameInitializer::CreateLetter() {
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    const Ref<SceneObject> original =
        App::Assets().Get<SceneObject>(designer->LiveCharacterBundle, PreloadAssetsUtil::GetLetterName(*parameters));
    if (!original) throw InvalidOperationError(fmt::format("The puzzles have no character of \"{}\"", LetterName));
    const Ref<SceneObject> letter = Instantiate(original, letterParent->transform);
    letter->name = LetterName;
    letter->transform->SetLocalScale(Vector3::One());
    letter->transform->SetLocalPosition(Vector3::Zero());
    letter->SetActive(true);
    return letter;
}

void GameInitializer::ChooseBackground(const std::vector<int>& backgroundIndexes) {
    const int count = backgroundParent->transform->ChildCount();
    // The settings count backgrounds from 1 and the children from 0: if 3 is drawn from {1, 2, 3},
    // the index is 2. An empty list gives 0.
    backgroundIndex = backgroundIndexes.empty() ? 0
                                                : backgroundIndexes[static_cast<std::size_t>(
                                                      Random::Range(0, static_cast<int>(backgroundIndexes.size())))] -
                                                      1;
    // A character whose settings name no background of this scene stands on the first.
    if (backgroundIndex < 0 || backgroundIndex >= count) backgroundIndex = 0;
    for (int i = 0; i < count; ++i)
        backgroundParent->transform->GetChild(i)->sceneObject->SetActive(i == backgroundIndex);
    // These indexes count from 0, so the two backgrounds that pass false are numbers 6 and 8 in
    // the settings.
    StarsObjectPool::RestartPool(backgroundIndex != 5 && backgroundIndex != 7);
}

// The first eight levels, 0 to 7, share difficulty 0, the next three groups of four go up by one,
// and everything from level 20 on stays at 4.
int PuzzleBuilder::DifficultyOf(int level) {
    if (level <= 7) return 0;
    if (level <= 11) return 1;
    if (level <= 15) return 2;
    if (level <= 19) return 3;
    return 4;
}

// Neighbouring levels get different puzzles. Level 9 gives kind 0 at difficulty 1, which is strips
// with a shaped edge.
int PuzzleBuilder::KindOf(int level) { return level % 3; }

// The ranges passed on leave out their upper bound, so 5, 8 draws 5, 6 or 7 strips. A difficulty
// or kind outside the table starts no puzzle.
void GameInitializer::GetGameByDifficulty(int difficult, int typeGame) {
    switch (typeGame) {
        case 0:
            switch (difficult) {
                case 0: return StrokeNoMaskEvent(10, 5, 8, 1);
                case 1: return StrokeMaskEvent(10, 5, 8, 1, 1, 3);
                case 2: {
                    // Of seven equal draws, one gives plain strips, two give mask 1 or 2, and four
                    // give masks 3 to 6 with the narrower spread of angles.
                    const int n = Random::Range(0, 7);
                    if (n == 0) return StrokeNoMaskEvent(40, 7, 10, 2);
                    if (n <= 2) return StrokeMaskEvent(40, 7, 10, 2, 1, 3);
                    return StrokeMaskEvent(10, 5, 8, 1, 3, 7);
                }
                case 3: return StrokeMaskEvent(40, 8, 11, 2, 1, 7);
                case 4: return StrokeMaskEvent(40, 9, 12, 2, 1, 7);
                default: return;
            }
        case 1:
            switch (difficult) {
                // The rays come first and the pieces second: 4, 5 fixes the rays at 4, and 2, 5
                // gives two to four pieces.
                case 0: return RotatableEvent(4, 5, "r", 2, 5);
                case 1: return RotatableEvent(5, 9, "t", 2, 6);
                case 2: return RotatableEvent(5, 9, "r", 2, 6);
                case 3: return RotatableEvent(5, 10, "s", 3, 7);
                case 4: return RotatableEvent(6, 11, "rst", 4, 7);
                default: return;
            }
        case 2:
            switch (difficult) {
                // Here the pieces come first and the rays second, the other way round from
                // RotatableEvent: three or four pieces with 4 rays.
                case 0: return ConcentricEvent(3, 5, 4, 5, "r");
                case 1: return ConcentricEvent(3, 6, 5, 9, "t");
                case 2: return ConcentricEvent(4, 7, 5, 9, "r");
                case 3: return ConcentricEvent(4, 7, 5, 10, "s");
                case 4: return ConcentricEvent(5, 7, 6, 10, "rst");
                default: return;
            }
        default: return;
    }
}

// Draws an angle close to 90 or close to 0 and then a random sign. With a dAngle of 10 the size is
// from 80 to 90 or from 0 to 10. In the second case deltaLandscape is set to 0 for the caller, so
// fewer strips are taken off only for the steep angles.
float PuzzleBuilder::StrokeAngle(float dAngle, int& deltaLandscape) {
    float size = 0;
    if (Heads()) {
        size = Random::Range(90 - dAngle, 90.f);
    } else {
        size = Random::Range(0.f, dAngle);
        deltaLandscape = 0;
    }
    return Heads() ? -size : size;
}

void PuzzleBuilder::StrokeNoMaskEvent(float dAngle, int min, int max, int deltaLandscape) {
    // Must come before the count, since it may set deltaLandscape to 0. With 5, 8 and 1 the count
    // is 4 to 6 for a steep angle and 5 to 7 for a flat one.
    const float angle = StrokeAngle(dAngle, deltaLandscape);
    const int count = Random::Range(min, max) - deltaLandscape;
    constexpr float kScreenStretch = 1.2846154f;
    const Vector2 screen{static_cast<float>(Screen::Width()) * kScreenStretch,
                         static_cast<float>(Screen::Height()) * kScreenStretch};
    // The plain strip has its tiles counted from the length it needs across the enlarged screen at
    // this angle, where StrokeMaskEvent uses a fixed 15.
    const int tiles = static_cast<int>(MeshMath::CalculateStrokeLength(screen, angle));
    CreateStroke(0, angle, tiles, count, 10);
}

void PuzzleBuilder::StrokeMaskEvent(float dAngle, int min, int max, int deltaLandscape, int minTexNum, int maxTexNum) {
    const float angle = StrokeAngle(dAngle, deltaLandscape);
    const int count = Random::Range(min, max) - deltaLandscape;
    // The upper bound is left out, so 1, 3 picks mask 1 or 2. Mask 0 is the one StrokeNoMaskEvent
    // uses.
    CreateStroke(Random::Range(minTexNum, maxTexNum), angle, 15, count, 1);
}

void PuzzleBuilder::RotatableEvent(int numMin, int numMax, std::string_view texTypes, int countMin, int countMax) {
    const int rays = Random::Range(numMin, numMax);
    // Picks one character of texTypes, which must not be empty; "rst" gives the three shapes equal
    // chances.
    const RotatedPieceType shape =
        ShapeOf(texTypes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(texTypes.size())))]);
    const int pieces = Random::Range(countMin, countMax);
    CreateRotatable(rays, GetUVForRotatable(pieces, mainCamera->Aspect()), shape);
}

void PuzzleBuilder::ConcentricEvent(int countMin, int countMax, int angleMin, int angleMax, std::string_view texTypes) {
    const int pieces = Random::Range(countMin, countMax);
    const int rays = Random::Range(angleMin, angleMax);
    const RotatedPieceType shape =
        ShapeOf(texTypes[static_cast<std::size_t>(Random::Range(0, static_cast<int>(texTypes.size())))]);
    CreateConcentric(rays, pieces, shape);
}

// The offsets are measured from the middle. The level table asks for 2 to 6 pieces; any other
// count gives an empty list, and so no centres for CreateRotatable to place.
std::vector<Vector2> PuzzleBuilder::GetUVForRotatable(int count, float aspect) {
    switch (count) {
        case 2: return {{-0.25f, 0}, {0.25f, 0}};
        case 3: return {{-0.3f, -0.2f}, {0.3f, -0.2f}, {0, 0.2f}};
        case 4:
            // On a wide view the four pieces stand closer together sideways, at 0.16 from the
            // middle instead of 0.2.
            if (aspect > 1.59f) return {{-0.16f, -0.25f}, {-0.16f, 0.25f}, {0.16f, 0.25f}, {0.16f, -0.25f}};
            return {{-0.2f, -0.25f}, {-0.2f, 0.25f}, {0.2f, 0.25f}, {0.2f, -0.25f}};
        case 5: return {{-0.25f, -0.25f}, {0.25f, -0.25f}, {-0.25f, 0.25f}, {0, 0}, {0.25f, 0.25f}};
        case 6: return {{-0.3f, -0.25f}, {0, -0.25f}, {0.3f, -0.25f}, {-0.3f, 0.25f}, {0, 0.25f}, {0.3f, 0.25f}};
        default: return {};
    }
}

void PuzzleBuilder::StoreCameraParameters() {
    if (!mainCamera) mainCamera = Camera::Main();
    startCameraPosition = mainCamera->transform->Position();
    startCameraSize = mainCamera->orthographicSize;
}

// Needs an earlier StoreCameraParameters. It runs before Ending, so the zoom and the dance both
// measure from the stored view.
void PuzzleBuilder::LoadCameraParameters() {
    mainCamera->transform->SetPosition(startCameraPosition);
    mainCamera->orthographicSize = startCameraSize;
}

// Leaves its results in the fields: the render camera, the textured object, its texture and the
// data that the methods making pieces pass on. ChooseBackground must have run, because the
// background's index goes into that data.
void PuzzleBuilder::Render(bool strokeGame) {
    StoreCameraParameters();
    const float aspect = mainCamera->Aspect();
    // A texture that is already set, for instance from the scene, is kept and not drawn again.
    if (!backgroundTexture && !strokeGame) {
        // The scene without its characters, as the pieces' copies show it under a piece that is turned. Strips
        // show no copies.
        const std::vector<Ref<SceneObject>> foreground = Foreground();
        // The figures are hidden just for this one picture. The same list, taken before the
        // hiding, brings them back below, so they are in the picture drawn for the pieces.
        for (const Ref<SceneObject>& object : foreground) {
            if (object) object->SetActive(false);
        }
        const RenderTools::CameraParameters camera =
            RenderTools::CalculateCameraParameters(mainCamera->orthographicSize, aspect, strokeGame);
        const Ref<Camera> plain = RenderTools::CreateRenderCamera(camera.cameraSize, camera.cameraAspect, renderPos);
        backgroundTexture = RenderTools::CreateRenderTexture(
            RenderTools::TextureSizeFor(static_cast<float>(Screen::Height()), aspect, strokeGame), plain);
        // This camera served the background's texture alone; the one for the pieces comes from the
        // call below and stays until the puzzle is solved.
        Destroy(plain->sceneObject);
        for (const Ref<SceneObject>& object : foreground) {
            if (object) object->SetActive(true);
        }
    }
    const RenderTools::Rendered rendered = RenderTools::Render(
        renderPos, mainCamera->orthographicSize, texturedGOPositions, strokeGame, mainCamera, !strokeGame);
    outRenderCamera = rendered.renderCamera;
    outTexturedSceneObject = rendered.texturedObject;
    const Ref<Renderer> renderer = outTexturedSceneObject->GetComponent<Renderer>();
    texture = renderer->SharedMaterial()->MainTexture();
    texturedObjectData =
        std::make_shared<TexturedObjectData>(outTexturedSceneObject->transform, texture, backgroundIndex);
}

void PuzzleBuilder::CreateStroke(int textureIndex, float angle, int tileCount, int strokeCount,
                                 float strokeMaskSizeMultiplier) {
    StoreCameraParameters();
    // Must come before the descriptor, which takes its size from the texture drawn here.
    Render(true);
    puzzleKind_ = "stroke";
    const std::shared_ptr<Texture> mask = Resources::Load<Texture>(fmt::format("StokeMask/{}", textureIndex));
    if (!mask) throw InvalidOperationError(fmt::format("The strips have no mask {}", textureIndex));
    const ProceduralTextureFactory::Masks masks = ProceduralTextureFactory::CreateForStrokes(mask, 0.25f, 0.75f);
    const Curve curve = TestTextureAnalizer::AnalizeTexture(mask, 3);
    // One mask supplies the left and right edges of the strips, and the same mask gives the curve
    // handed to StrokePieces.
    auto stroke = std::make_shared<StrokeDescriptor>(texture->Size(), angle, tileCount, masks.left, masks.right,
                                                     RandomTools::GetRandomColor(), strokeMaskSizeMultiplier);
    const StripTimes times = StripTiming();
    StrokePieces::Create(stroke, texturedObjectData, times.appear, times.delay, times.move, strokeCount, 1,
                         textureIndex == 0, mainCamera, curve);
    AfterStrips();
    // The strips are done when one child is left below the textured object; the other two kinds
    // wait for none.
    Run(CheckGameIsEnded(outTexturedSceneObject->transform, 1), "CheckGameIsEnded");
}

void PuzzleBuilder::CreateRotatable(int raysCount, const std::vector<Vector2>& uvCoords, RotatedPieceType pieceType) {
    Render(false);
    puzzleKind_ = "rotatable";
    // A star is fixed at 0.5. Other shapes go by their rays: 4 or 5 give 0, 6 gives 0.25, and 7 or
    // more stop at 0.5.
    const float lerp =
        pieceType == RotatedPieceType::Star ? 0.5f : std::clamp(static_cast<float>(raysCount - 5) * 0.25f, 0.f, 0.5f);
    auto piece = std::make_shared<RotatedPieceDescriptor>(raysCount, RandomTools::GetRandomColor(), outlineSize,
                                                          pieceType, lerp);
    auto settings = std::make_shared<RotatedPieceBehaviourSettings>(raysCount, 0.8f, 150.f, 0.15f, 0.1f);
    std::vector<Vector3> centres;
    for (const Vector2& uv : uvCoords) centres.push_back({uv.x, uv.y, -1});
    RotatedPieces::Create(piece, settings, texturedObjectData, kAppearTime, kDelay, centres, backgroundTexture,
                          mainCamera, *adaptationPuzzlesForAdBanner);
    Run(CheckGameIsEnded(outTexturedSceneObject->transform, 0), "CheckGameIsEnded");
}

void PuzzleBuilder::CreateConcentric(int raysCount, int piecesCount, RotatedPieceType pieceType) {
    Render(false);
    puzzleKind_ = "concentric";
    const float lerp =
        pieceType == RotatedPieceType::Star ? 0.5f : std::clamp(static_cast<float>(raysCount - 5) * 0.25f, 0.f, 0.5f);
    auto piece = std::make_shared<RotatedPieceDescriptor>(raysCount, RandomTools::GetRandomColor(), outlineSize,
                                                          pieceType, lerp);
    auto settings = std::make_shared<RotatedPieceBehaviourSettings>(raysCount, 0.8f, 150.f, 0.15f, 0.1f);
    const AdaptationPuzzlesForAdBanner& adaptation = *adaptationPuzzlesForAdBanner;
    // A banner lowers the scale and so makes the usable area count as wider: an aspect of 1.5 at a
    // scale of 0.8 gives 1.875, which is past the limit and takes the branch for two sets.
    if (mainCamera->Aspect() / adaptation.MiniGameContentScale() < 1.66f) {
        ConcentricPieces::Create(piece, settings, texturedObjectData, kAppearTime, kDelay, piecesCount,
                                 backgroundTexture, mainCamera, adaptation, centerSizeMultiplier, 0);
    } else {
        // Half the pieces, rounded up: 4 becomes 2 and 5 becomes 3.
        ConcentricPieces::CreateDuo(piece, settings, texturedObjectData, kAppearTime, kDelay, (piecesCount + 1) / 2,
                                    backgroundTexture, mainCamera, centerSizeMultiplier, adaptation, 0);
    }
    Run(CheckGameIsEnded(outTexturedSceneObject->transform, 0), "CheckGameIsEnded");
}

float GameInitializer::GetDownOffset() const {
    // With a banner the camera moves the opposite way by the same amount.
    return App::AdService().AdEngine().BannerIsShowing() ? -defaultOffset : defaultOffset;
}

Task PuzzleBuilder::CheckGameIsEnded(Ref<Transform> parent, int targetChildCount) {
    while (parent && parent->ChildCount() > targetChildCount) co_await Seconds(0.2);
    // From here the order matters. The hint hand stops first, then the textured copy and its
    // camera go, so that the dance is seen on the real letter, and the camera is restored before
    // Ending reads its size and position. A parent that was destroyed also ends the wait above.
    HandEvents::Stop();
    if (const float pause = SolvedPause(targetChildCount); pause > 0) co_await Seconds(pause);
    solved_ = true;
    if (outTexturedSceneObject) Destroy(outTexturedSceneObject);
    if (outRenderCamera) Destroy(outRenderCamera->sceneObject);
    LoadCameraParameters();
    co_await Ending();
}

Task GameInitializer::Ending() {
    Run(CameraGoBack(2, 0.7f, GetDownOffset()), "CameraGoBack");
    co_await initializePuzzles->Dance();
    EventEndGame();
}

// Changes the size and the position evenly over the given time. With a size of 100 and a
// multiplier of 2, the size is 150 halfway. A time of 0 leaves the loop before any division and
// goes straight to the end values.
Task GameInitializer::CameraGoBack(float sizeMultiplier, float time, float addHeight) {
    const float size = mainCamera->orthographicSize;
    const Vector3 from = mainCamera->transform->Position();
    const Vector3 target = from + Vector3(0, addHeight, 0);
    const float start = Time::SinceSceneLoad();
    for (;;) {
        const float elapsed = Time::SinceSceneLoad() - start;
        if (elapsed >= time) break;
        mainCamera->orthographicSize = size * (1 + (sizeMultiplier - 1) * elapsed / time);
        mainCamera->transform->SetPosition(from + (target - from) * std::min(elapsed / time, 1.f));
        co_await EndOfFrame();
    }
    // The loop stops before it has drawn the full time, so the exact end values are set here.
    mainCamera->orthographicSize = sizeMultiplier * size;
    mainCamera->transform->SetPosition(target);
}

// The letter.

void GameInitializerLetter::StartScene(const AdaptationPuzzlesForAdBanner& adaptation) {
    GameInitializer& game = gameInitializer;
    const std::shared_ptr<MinigameSceneParameters> parameters = game.Parameters();
    std::shared_ptr<PuzzleCharacterSettings> settings =
        App::Assets().Get<PuzzleCharacterSettings>(BundleName::SettingsPuzzleCharacters, parameters->Character);
    // A character without settings of its own stands where most do, on any background.
    if (!settings) settings = std::make_shared<PuzzleCharacterSettings>();
    if (settings->backgroundIndexes.empty()) {
        // Counts from 1, as ChooseBackground takes 1 off the number it draws.
        for (int i = 1; i <= game.backgroundParent->transform->ChildCount(); ++i)
            settings->backgroundIndexes.push_back(i);
    }
    GameInitializer::CleanTransform(game.characterParent);
    GameInitializer::CleanTransform(game.letterParent);
    const float aspect = game.mainCamera->Aspect();
    const float s = adaptation.MiniGameContentScale();
    // An aspect of 1.33 gives 0, 2.166 gives 1, and 1.748, halfway between, gives 0.5. The clamp
    // below holds screens beyond either end at that end's settings.
    const float t = (aspect - 1.33f) / (2.166f - 1.33f);
    const float tc = ::Engine::Math::Clamp01(t);
    const Vector2 character = Blend(settings->ipad.characterPosition, settings->longScreen.characterPosition, tc);
    game.characterParent->transform->SetLocalPosition(adaptation.AdaptPositionVector({character.x, character.y, -100}));
    const float size =
        settings->ipad.characterSize + (settings->longScreen.characterSize - settings->ipad.characterSize) * tc;
    // A negative size mirrors the character without turning it upside down: -1.2 at a scale of 0.8
    // gives -0.96 across and 0.96 up.
    game.characterParent->transform->SetLocalScale({s * size, s * std::abs(size), s});
    game.letterParent->transform->SetLocalScale({s, s, s});
    const Vector2 letter = Blend(settings->ipad.letterPosition, settings->longScreen.letterPosition, tc);
    game.letterParent->transform->SetLocalPosition(adaptation.AdaptPositionVector({letter.x, letter.y, -100}));
    // The figures and the background must be in place before GetGameByDifficulty, which draws the
    // scene into the pieces.
    SpawnCharacter();
    game.CreateLetter();
    game.ChooseBackground(settings->backgroundIndexes);
    game.GetGameByDifficulty(PuzzleBuilder::DifficultyOf(game.DifficultLevel),
                             PuzzleBuilder::KindOf(game.DifficultLevel));
}

void GameInitializerLetter::SpawnCharacter() {
    GameInitializer& game = gameInitializer;
    const std::string& name = game.Parameters()->Character;
    const Ref<SceneObject> original = App::Assets().Get<SceneObject>(BundleName::PrefabPuzzleCharacter, name);
    // Unlike the letter, the character may be missing. Dance then finds no timeline and ends after
    // the letter's part.
    if (!original) return;
    const Ref<SceneObject> character = Instantiate(original, game.characterParent->transform);
    character->SetActive(true);
    character->transform->SetLocalScale(Vector3::One());
    character->transform->SetLocalPosition(Vector3::Zero());
    // A character without a timeline player of its own gets the scene's timeline. It is kept from
    // playing on awake because Dance starts it after the puzzle.
    if (!character->GetComponentInChildren<TimelinePlayer>(true) && game.characterTimeline) {
        const Ref<TimelinePlayer> player = character->AddComponent<TimelinePlayer>();
        player->playOnAwake = false;
        player->timeline = game.characterTimeline;
    }
}

// The letter slides aside and tilts for a second, presents, and starts a random dance; then the
// character's timeline plays to its end. Ending waits for all of this before it reports the
// finish.
Task GameInitializerLetter::Dance() {
    GameInitializer& game = gameInitializer;
    const Ref<SceneObject> letter = FirstChild(game.letterParent);
    const Ref<Animator> animator = AnimatorOf(letter);
    const Ref<Transform> parent = game.letterParent->transform;
    const Vector3 start = parent->Position();
    const float size = game.mainCamera->orthographicSize, aspect = game.mainCamera->Aspect();
    const Bounds bounds = letter ? BoundsOf(letter) : Bounds(start, Vector3::Zero());
    // Places the letter's right edge at 2 * size * aspect - 300 and its lower edge at 380 - 2 *
    // size. With a size of 768 and an aspect of 1.5 that is 2004 and -1156. The factor 2 is the
    // zoom that Ending gives CameraGoBack, so the two must change together.
    const Vector3 target{start.x + 2 * size * aspect - bounds.Max().x - 300,
                         start.y + 300 - 2 * size - bounds.Min().y + 80, start.z};
    if (animator) animator->SetTrigger("SLIDE_RIGHT");
    for (float u = Time::Delta(); u < 1; u += Time::Delta()) {
        parent->SetPosition(start + (target - start) * u);
        // The tilt is 0 at both ends and reaches -17 degrees halfway, at u = 0.5.
        parent->SetLocalEulerAngles({0, 0, -17 * std::sin(::Engine::Math::kPi * u)});
        co_await NextFrame();
    }
    // The last step of the loop falls short of 1, so the upright angle and the exact target are
    // set here.
    parent->SetLocalEulerAngles(Vector3::Zero());
    parent->SetPosition(target);
    co_await Seconds(kPresentWait);
    if (animator) animator->SetBool("PRESENT_RIGHT", true);
    co_await Seconds(1.5);
    if (animator) {
        // The presenting pose is switched off before a dance is switched on, so the two are not
        // set together.
        animator->SetBool("PRESENT_RIGHT", false);
        animator->SetBool(std::string(kDances[Random::Range(0, 7)]), true);
    }
    const Ref<SceneObject> character = FirstChild(game.characterParent);
    const Ref<TimelinePlayer> player =
        character ? character->GetComponentInChildren<TimelinePlayer>(true) : Ref<TimelinePlayer>();
    if (!player || !player->timeline) co_return;
    // Read once, so the end turns the music on again exactly when this method has turned it off,
    // even if the setting changes during the tune.
    const bool music = QrvSettings::GetMusicStatus();
    if (!music) {
        // The character's own tune stays silent while the music is off.
        const Ref<AudioSource> silent = character->AddComponent<AudioSource>();
        silent->mute = true;
        for (const TimelineOutput& output : player->Outputs()) {
            // Sending the audio tracks to a muted source keeps the timeline's other tracks playing
            // as usual.
            if (std::dynamic_pointer_cast<AudioTrack>(output.track)) player->Bind(output, silent);
        }
    } else {
        Music::TurnOff();
    }
    player->Play();
    // Waits half a second beyond the timeline before the music comes back.
    co_await Seconds(player->Duration() + 0.5);
    if (music) Music::TurnOn();
}

// The number.

void GameInitializerNumbers::SetDefaultSettings() {
    settings = std::make_shared<PuzzleCharacterSettings>();
    // Numbers counted from 1, as in a character's settings, so they stand for the first three
    // children.
    settings->backgroundIndexes = {1, 2, 3};
}

// A number has no character beside it, and its place comes from the screen and not from the
// banner's adaptation, which is why the parameter has no name.
void GameInitializerNumbers::StartScene(const AdaptationPuzzlesForAdBanner&) {
    GameInitializer& game = gameInitializer;
    SetDefaultSettings();
    GameInitializer::CleanTransform(game.letterParent);
    const Vector3 world = game.mainCamera->ScreenToWorldPoint(
        {static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.25f, 0});
    // The point on the screen gives a place in the world, so it is set in world space with the
    // depth kept. The depth of -100 is local, like the letter's, and needs a second step.
    game.letterParent->transform->SetPosition({world.x, world.y, game.letterParent->transform->Position().z});
    const Vector3 local = game.letterParent->transform->LocalPosition();
    game.letterParent->transform->SetLocalPosition({local.x, local.y, -100});
    game.CreateLetter();
    game.ChooseBackground(settings->backgroundIndexes);
    game.GetGameByDifficulty(PuzzleBuilder::DifficultyOf(game.DifficultLevel),
                             PuzzleBuilder::KindOf(game.DifficultLevel));
}

// The number dances where it stands, with no slide and no tune, so the music is left alone.
Task GameInitializerNumbers::Dance() {
    const Ref<Animator> animator = AnimatorOf(FirstChild(gameInitializer.letterParent));
    co_await Seconds(kPresentWait);
    if (animator) animator->SetBool("PRESENT_RIGHT", true);
    co_await Seconds(1.5);
    if (animator) {
        animator->SetBool("PRESENT_RIGHT", false);
        animator->SetBool(std::string(kDances[Random::Range(0, 7)]), true);
    }
    // Gives the dance three seconds before Ending reports the finish, about 4.9 seconds after this
    // method began.
    co_await Seconds(3);
}

}  // namespace Zelk::Quorvane::Games::Puzzles
