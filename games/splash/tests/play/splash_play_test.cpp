#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/components/hint_hand.h"
#include "app/world/components/splash.h"
#include "app/world/contexts/contexts.h"
#include "contexts/splash_game.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_output.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/gpu/device.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rendering.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "games/splash/tests/support/splash_player.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using M = SplashGameMatcher;

/// The splash game, opened through the navigator as the learning path opens it.
class SplashPlayTest : public PlayTest {
protected:
    static void Open(std::string_view family = "AT", Drive::Options options = {}) {
        Drive::Start(options);
        Drive::Open("Splash", family);
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20)) << "the game did not open";
    }

    static SplashGameContext& Game() { return Contexts::sharedInstance().splashGame; }
    static std::vector<SplashGameEntity*> Letters() { return Game().GetEntities(AllOf(M::LiveLetterCharacter)); }
    static SplashGameEntity* LetterOf(const std::string& symbol) {
        for (SplashGameEntity* letter : Letters()) {
            if (letter->liveLetterCharacter().letterChar == symbol) return letter;
        }
        return nullptr;
    }
    static int Patches(const SplashGameEntity* letter) {
        return static_cast<int>(
            Game().GetEntitiesWithDirtyPartTarget(letter->transform().value->sceneObject).GetEntities().size());
    }
    static Vector2 OnLetter(const SplashGameEntity* letter) {
        const Vector3 centre =
            letter->transform().value->sceneObject->GetComponent<BoxCollider>()->WorldBounds().center;
        return Fingers::ScreenPoint(centre);
    }
    static void AwaitPlay() { ASSERT_TRUE(StepUntil(&SplashPlayer::CanPlay, 20)) << "the letters never walked in"; }
    /// The picture once the letters are washed and the finale has begun: after the zoom, the beam's flight to its
    /// resting place over the word, and a little more. None if the finale does not begin.
    static std::shared_ptr<Texture> PictureOfTheFinale() {
        AwaitPlay();
        SplashPlayer().WashTheLetters();
        if (!StepUntil([] { return Game().settingsEntity()->isBlockInput(); }, 1)) return nullptr;
        StepSeconds(4);
        Rendering::SetDrawing(true);
        Step();
        std::shared_ptr<Texture> picture = Rendering::CaptureScreen();
        Rendering::SetDrawing(false);
        return picture;
    }
};

TEST_F(SplashPlayTest, TheLettersWalkInMuddyAndTheCoupleHandInHandUnderTheirSilhouettes) {
    Open("AT");
    ASSERT_EQ(Letters().size(), 3u);
    const SplashGameEntity* a = LetterOf("A");
    const SplashGameEntity* t = LetterOf("T");
    const SplashGameEntity* c = LetterOf("C");
    ASSERT_TRUE(a && t && c);
    EXPECT_TRUE(a->isLeftCoupleItem());
    EXPECT_TRUE(t->isRightCoupleItem());
    EXPECT_EQ(a->coupleFor().id, t->identity().value);
    EXPECT_FALSE(c->hasCoupleFor());
    // The couple comes in from the right, the other letter from the left; every letter with three patches.
    EXPECT_GT(a->transform().value->Position().x, 1000);
    EXPECT_LT(c->transform().value->Position().x, -1000);
    for (const SplashGameEntity* letter : Letters()) EXPECT_EQ(Patches(letter), 3);
    // The halves of the couple stand apart, as their colliders do.
    const float aSeen = a->transform().value->Find("OffsetParent")->GetChild(0)->Position().x;
    const float tSeen = t->transform().value->Find("OffsetParent")->GetChild(0)->Position().x;
    EXPECT_GT(tSeen - aSeen, 250);
    // The silhouettes spell the word from left to right.
    std::vector<std::pair<float, std::string>> shapes;
    for (const SplashGameEntity* shape : Game().GetEntities(AllOf(M::Silhouette, M::Transform))) {
        shapes.emplace_back(shape->transform().value->Position().x, shape->transform().value->sceneObject->name);
    }
    std::ranges::sort(shapes);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].second, "SILHOUETTE_C");
    EXPECT_EQ(shapes[2].second, "SILHOUETTE_T");
    // The stage: a barrel a letter and the scene's two, a shine a letter and the final one, the hose's 10 tail
    // points, the jet's 20 and its end's 3 drops; each puddle with its drops.
    const auto count = [](const Matcher<SplashGameEntity>& matcher) { return Game().GetEntities(matcher).size(); };
    EXPECT_EQ(count(AllOf(M::Barrel)), 5u);
    EXPECT_EQ(count(AllOf(M::Shine)), 3u);
    EXPECT_TRUE(Game().finalShineEntity());
    EXPECT_EQ(count(AllOf(M::HoseTailPoint)), 10u);
    EXPECT_EQ(count(AllOf(M::SprayPoint)), 20u);
    EXPECT_EQ(count(AllOf(M::WaterSprayEndParticles)), 3u);
    EXPECT_GT(count(AllOf(M::Puddle)), 0u);
    EXPECT_EQ(count(AllOf(M::PuddleDropsFor)), count(AllOf(M::Puddle)));
    for (const SplashGameEntity* letter : Letters()) {
        EXPECT_EQ(letter->handHelperPairIndex().value, letter->splashLetterPositionInWord().value);
        EXPECT_EQ(letter->dirtyPartsLimit().value, 18);
    }
    EXPECT_EQ(count(AllOf(M::DropsTrigger)), 2 * Letters().size()) << "a spot at each heel";
    AwaitPlay();
    for (const SplashGameEntity* letter : Letters()) EXPECT_FALSE(letter->isNeedRunJumpPath());
}

TEST_F(SplashPlayTest, EachDrawnPictureMasksTheMudWithTheLettersOfItsOwnStep) {
    Open("AT");
    const SplashGameEntity* c = LetterOf("C");
    ASSERT_TRUE(c && c->hasRenderTexture());
    const std::shared_ptr<RenderTexture> mask = c->renderTexture().value;
    // All letters lie on one mask layer, so they share the one picture of it.
    ASSERT_GT(Letters().size(), 1u);
    for (const SplashGameEntity* letter : Letters()) EXPECT_EQ(letter->renderTexture().value, mask);
    const auto drawnStep = [&mask] {
        Rendering::SetDrawing(true);
        Step();
        Rendering::SetDrawing(false);
        return mask->ReadBack()->Pixels();
    };
    // The letters walk in, also in the steps between two drawn pictures, which are not drawn.
    Step(70);
    const std::vector<Color32> first = drawnStep();
    // One picture of the shared mask is drawn in a step, not one for each letter.
    const auto drawing = [&mask] {
        return std::ranges::count_if(Camera::All(),
                                     [&](const Ref<Camera>& each) { return each->targetTexture == mask; });
    };
    EXPECT_EQ(drawing(), 1);
    Step(20);
    const std::vector<Color32> second = drawnStep();
    ASSERT_FALSE(first == second) << "the mask was not drawn again, or the letters stood still";
    // Drawn once more now, the mask is as the picture had it.
    const std::vector<Ref<Camera>> cameras = Camera::All();
    const auto camera =
        std::ranges::find_if(cameras, [&](const Ref<Camera>& each) { return each->targetTexture == mask; });
    ASSERT_NE(camera, cameras.end());
    (*camera)->Render();
    EXPECT_TRUE(mask->ReadBack()->Pixels() == second) << "the picture had the mask of an earlier step";
}

// A letter's mud is drawn only where the mask picture holds a letter, so the picture must reach as far as the screen
// shows, on every shape of screen: from where the letters walk in muddy to where they play.
TEST_F(SplashPlayTest, TheMudShowsOnEveryLetterWhereverItStandsInView) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        Open("AT", {.size = size});
        const std::shared_ptr<RenderTexture> mask = Letters().front()->renderTexture().value;
        // The part of the world that the picture holds, as the mud reads it.
        Rendering::SetDrawing(true);
        Step();
        Rendering::SetDrawing(false);
        const Rect masked = mask->worldView;
        const Bounds view = Camera::Main()->ViewBounds();
        std::set<std::string> cut;
        for (float time = 0; time < 10; time += 0.25f) {
            StepSeconds(0.25f);
            for (const SplashGameEntity* letter : Letters()) {
                const std::string symbol = letter->liveLetterCharacter().letterChar;
                if (Patches(letter) == 0 || cut.contains(symbol)) continue;
                const auto glyph = letter->transform().value->FindDeep("GLYPH")->GetComponent<SkinnedMeshRenderer>();
                const Bounds body = glyph->WorldBounds();
                // The part of the letter on the screen.
                const Vector3 low = Vector3::Max(body.Min(), view.Min());
                const Vector3 high = Vector3::Min(body.Max(), view.Max());
                if (low.x >= high.x || low.y >= high.y) continue;
                if (low.x < masked.XMin() || high.x > masked.XMax() || low.y < masked.YMin() ||
                    high.y > masked.YMax()) {
                    cut.insert(symbol);
                    ADD_FAILURE() << size.x << "x" << size.y << ": " << symbol << " shows from x " << low.x << " to "
                                  << high.x << " after " << time << " s, and its mud only from " << masked.XMin()
                                  << " to " << masked.XMax();
                }
            }
        }
    }
}

// The reel that the hose comes from stands whole on the screen, however narrow: the child sees where the hose
// begins.
TEST_F(SplashPlayTest, TheHoseReelStandsWholeOnEveryShapeOfScreen) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        Open("AT", {.size = size});
        AwaitPlay();
        const Bounds view = Camera::Main()->ViewBounds();
        const Bounds reel = SceneObject::Find("HOSE_BASE")->GetComponent<MeshRenderer>()->WorldBounds();
        EXPECT_GE(reel.Min().x, view.Min().x) << size.x << "x" << size.y;
        EXPECT_LE(reel.Max().x, view.Max().x) << size.x << "x" << size.y;
        EXPECT_GE(reel.Min().y, view.Min().y) << size.x << "x" << size.y;
    }
}

// The word's shapes over the barrels show where each clean letter will stand. They must show over whatever lies
// behind them, the white clouds as much as the blue sky.
TEST_F(SplashPlayTest, TheWordsShapesShowOverTheSkyAndTheClouds) {
    for (const char* family : {"AT", "OP"}) {
        Open(family);
        AwaitPlay();
        std::vector<Ref<MeshRenderer>> shapes;
        for (const SplashGameEntity* shape : Game().GetEntities(AllOf(M::Silhouette, M::Transform))) {
            shapes.push_back(shape->transform().value->GetChild(0)->GetComponent<MeshRenderer>());
        }
        ASSERT_FALSE(shapes.empty());
        Rendering::SetDrawing(true);
        Step();
        const std::shared_ptr<Texture> with = Rendering::CaptureScreen();
        for (const auto& shape : shapes) shape->SetEnabled(false);
        Camera::Main()->Render();
        const std::shared_ptr<Texture> without = Rendering::CaptureScreen();
        for (const auto& shape : shapes) shape->SetEnabled(true);
        Rendering::SetDrawing(false);
        for (const auto& shape : shapes) {
            // At the middle of each of its triangles, whether the shape changes the picture there; a thin triangle
            // along the edge may miss its pixel, so a few may be faint.
            const Matrix4x4 toWorld = shape->transform->LocalToWorld();
            const auto& corners = shape->mesh->Vertices();
            const auto& indices = shape->mesh->Triangles();
            int samples = 0, faint = 0;
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3, ++samples) {
                const Vector3 middle = (corners[indices[i]] + corners[indices[i + 1]] + corners[indices[i + 2]]) / 3.f;
                const Vector2 at = Fingers::ScreenPoint(toWorld.MultiplyPoint(middle));
                const Color a = with->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
                const Color b = without->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
                faint += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.06f;
            }
            EXPECT_LT(faint * 20, samples) << shape->transform->Parent()->sceneObject->name << ": " << faint << " of "
                                           << samples << " places vanish into what lies behind";
        }
    }
}

TEST_F(SplashPlayTest, AnEarlyPressIsIgnoredAndLaterTheJetFollowsTheFinger) {
    Open("AT");
    Fingers::Down(Fingers::ScreenPoint(Vector3(0, 500, 0)));
    Step(5);
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr) << "a press in the opening";
    Fingers::Up();
    AwaitPlay();
    const Vector3 aim{-300, 550, 0};
    Fingers::Down(Fingers::ScreenPoint(aim));
    Step(20);
    const SplashGameEntity* touch = Game().mouseTouchEntity();
    ASSERT_TRUE(touch);
    EXPECT_NEAR(touch->position().value.x, aim.x, 2);
    const Ref<SceneObject> spray = Game().sprayEntity()->transform().value->sceneObject;
    EXPECT_TRUE(spray->ActiveSelf());
    EXPECT_EQ(Game().sprayEntity()->lineRenderer().value->PositionCount(), 20) << "the jet has grown to its length";
    // The hose leans towards the finger, which is to the left of its circle.
    const float turn = std::fmod(Game().hoseEntity()->transform().value->EulerAngles().z - 342 + 360, 360);
    EXPECT_GT(turn, 1);
    EXPECT_LT(turn, 90);
    Fingers::Up();
    Step(3);
    EXPECT_FALSE(spray->ActiveSelf());
    EXPECT_EQ(Game().mouseTouchEntity(), nullptr);
}

TEST_F(SplashPlayTest, AHeldLetterTakesTheHoseFreezesTheOthersAndKeepsWhatWasWashedWhenLetGo) {
    Open("AT");
    AwaitPlay();
    SplashGameEntity* c = LetterOf("C");
    Fingers::Down(OnLetter(c));
    ASSERT_TRUE(StepUntil([&] { return c->isHoseOwner(); }, 1)) << "the letter under the finger";
    EXPECT_TRUE(c->animator().value->GetBool("GIGGLES"));
    for (const SplashGameEntity* other : Letters()) {
        EXPECT_EQ(other->moveDelay().value, std::numeric_limits<float>::infinity());
    }
    const int before = Patches(c);
    for (int i = 0; i < 30; ++i) Fingers::Move(OnLetter(c));
    Fingers::Up();
    Step(2);
    EXPECT_FALSE(c->isHoseOwner());
    EXPECT_LT(Patches(c), before) << "patches washed off stay off";
    EXPECT_FALSE(c->isCleaned());
    EXPECT_FALSE(c->animator().value->GetBool("GIGGLES"));
    StepSeconds(3);
    // The letters walk on: a delay that has run out is gone.
    EXPECT_TRUE(!c->hasMoveDelay() || c->moveDelay().value < 5) << "the letters walk on";
}

TEST_F(SplashPlayTest, TheCoupleJumpsOnlyOnceBothAreWashedAndTheWinComesAfterTheWord) {
    Open("AT");
    AwaitPlay();
    SplashPlayer player;
    SoundHistory::Clear();
    ASSERT_TRUE(player.Wash(LetterOf("A")->identity().value));
    StepSeconds(1);
    EXPECT_FALSE(LetterOf("A")->isJumpToSilhouette() || LetterOf("A")->hasJumpToSilhouetteDelay());
    EXPECT_NEAR(LetterOf("A")->transform().value->Position().y, LetterOf("T")->transform().value->Position().y, 60)
        << "the washed half waits for the other";
    player.WashTheLetters();
    ASSERT_TRUE(StepUntil([] { return Game().settingsEntity()->isBlockInput(); }, 1)) << "the finale";
    Drive::AwaitWinMenu(40);
    EXPECT_EQ(SoundHistory::Count("CAT"), 1);
}

// The stroke that joins H's two stems, and N's, lies at the letter's middle, where the mud patches are put. Buried
// whole, it leaves two sticks that sway apart; the mud must leave most of it showing.
TEST_F(SplashPlayTest, TheMudLeavesTheStrokeThatJoinsALettersStemsShowing) {
    const auto buried = [](const SplashGameEntity* letter, Vector2 across) {
        const Ref<Transform> middle = letter->dirtyPartsContainer().value;
        std::vector<Ref<Transform>> patches;
        for (const auto& patch : middle->Children()) {
            if (patch->sceneObject->ActiveSelf() && patch->GetComponent<MeshRenderer>()) patches.push_back(patch);
        }
        int under = 0, points = 0;
        for (float t = -1; t <= 1.001f; t += 0.1f, ++points) {
            const Vector3 point = middle->TransformPoint({across.x * t, across.y * t, 0});
            under += std::ranges::any_of(patches, [&](const Ref<Transform>& patch) {
                const Vector3 at = patch->WorldToLocal().MultiplyPoint(point);
                const auto mesh = patch->GetComponent<MeshRenderer>()->mesh;
                const auto& corners = mesh->Vertices();
                const auto& indices = mesh->Triangles();
                for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                    const Vector3 &a = corners[indices[i]], &b = corners[indices[i + 1]], &c = corners[indices[i + 2]];
                    const auto side = [&](const Vector3& from, const Vector3& to) {
                        return (to.x - from.x) * (at.y - from.y) - (to.y - from.y) * (at.x - from.x);
                    };
                    const float ab = side(a, b), bc = side(b, c), ca = side(c, a);
                    if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) return true;
                }
                return false;
            });
        }
        return static_cast<float>(under) / static_cast<float>(points);
    };
    for (const int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        Open("EN", {.seed = seed});
        AwaitPlay();
        StepSeconds(1);
        // Half the crossbar's width either way from the middle, and along the diagonal.
        EXPECT_LT(buried(LetterOf("H"), {110, 0}), 0.5f) << "H";
        EXPECT_LT(buried(LetterOf("N"), {50, -110}), 0.5f) << "N";
    }
}

/// The pixels at or below that row, counted from the bottom, that show the colour the screen is cleared to: those
/// that change when the main camera draws the same frame again over another colour.
int ShowingTheClear(int highestRow) {
    const Ref<Camera> camera = Camera::Main();
    const Color own = camera->backgroundColor;
    Rendering::SetDrawing(true);
    std::array<std::shared_ptr<Texture>, 2> pictures;
    for (int i = 0; i < 2; ++i) {
        camera->backgroundColor = i == 0 ? Color(1, 0, 1) : Color(0, 1, 0);
        camera->Render();
        pictures[i] = Rendering::CaptureScreen();
    }
    camera->backgroundColor = own;
    Rendering::SetDrawing(false);
    const std::vector<Color32>& a = pictures[0]->Pixels();
    const std::vector<Color32>& b = pictures[1]->Pixels();
    const int width = pictures[0]->Width();
    const int rows = std::min(highestRow + 1, pictures[0]->Height());
    int showing = 0;
    for (int i = 0; i < rows * width; ++i) showing += a[i] != b[i];
    return showing;
}

// The sky, and the ground before it, hide the screen everywhere at every shape of screen, in play as after the final
// zoom, which rises above the sky: the colour that the screen is cleared to never shows, and so its clear is left out.
// The hills, the fence and the yard are drawn as one sheet without what they hide of one another: with the sky gone,
// they must still hide the screen wherever they stand, with no crack where they meet.
TEST_F(SplashPlayTest, TheBackdropHidesTheScreenEverywhereAndTheGroundHasNoCrack) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        Open("AT", {.size = size});
        AwaitPlay();
        EXPECT_EQ(ShowingTheClear(size.y), 0) << size.x << "x" << size.y << ", in play";

        // Below the lowest of the hills' tops.
        const int groundTop = static_cast<int>(Fingers::ScreenPoint(Vector3(0, 100, 0)).y);
        ASSERT_GT(groundTop, size.y / 4);
        const Ref<SceneObject> sky = SceneObject::Find("Backdrop")->transform->GetChild(0)->sceneObject;
        sky->SetActive(false);
        EXPECT_EQ(ShowingTheClear(groundTop), 0) << size.x << "x" << size.y << ", the ground without the sky";
        sky->SetActive(true);

        SplashPlayer().WashTheLetters();
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity()->isBlockInput(); }, 1)) << "the finale";
        StepSeconds(4);
        const std::int64_t clears = Gpu::Totals().clears;
        EXPECT_EQ(ShowingTheClear(size.y), 0) << size.x << "x" << size.y << ", after the zoom";
        EXPECT_EQ(Gpu::Totals().clears, clears) << size.x << "x" << size.y << ", after the zoom";
    }
}

/// The most common colour of each of the picture's top rows, from the top down.
std::vector<Color32> TopRowsColours(const Texture& picture, int rows) {
    const std::vector<Color32>& pixels = picture.Pixels();
    const int width = picture.Width();
    std::vector<Color32> colours;
    for (int row = picture.Height() - 1; row >= picture.Height() - rows; --row) {
        std::map<std::uint32_t, int> counts;
        for (int x = 0; x < width; ++x) {
            const Color32 pixel = pixels[static_cast<std::size_t>(row) * width + x];
            ++counts[std::uint32_t{pixel.r} << 16 | std::uint32_t{pixel.g} << 8 | pixel.b];
        }
        const std::uint32_t most =
            std::ranges::max_element(counts, {}, [](const auto& count) { return count.second; })->first;
        colours.emplace_back(most >> 16 & 0xff, most >> 8 & 0xff, most & 0xff);
    }
    return colours;
}

// The final zoom rises above the top of the sky's gradient; the sky must go on up to the screen's top from there with
// no seam where its gradient ends, at every shape of screen.
TEST_F(SplashPlayTest, TheSkyGoesOnToTheScreensTopWithoutASeamAfterTheZoom) {
    for (const Vector2Int size : {Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080}}) {
        Open("AT", {.size = size});
        const std::shared_ptr<Texture> picture = PictureOfTheFinale();
        ASSERT_TRUE(picture) << size.x << "x" << size.y;
        // The sky's top rows hold only its own colours, but for the buttons in the corners and a cloud here and there.
        const std::vector<Color32> colours = TopRowsColours(*picture, size.y / 8);
        int largestStep = 0;
        for (std::size_t row = 1; row < colours.size(); ++row) {
            const Color32 above = colours[row - 1];
            const Color32 below = colours[row];
            largestStep = std::max(
                {largestStep, std::abs(above.r - below.r), std::abs(above.g - below.g), std::abs(above.b - below.b)});
        }
        EXPECT_LE(largestStep, 2) << size.x << "x" << size.y;
    }
}

// The final beam of light comes to rest over the word for as long as the finale lasts; each letter must still show
// its own colour under it, not a washed-out pale one.
TEST_F(SplashPlayTest, TheFinalBeamLeavesEveryLetterItsColour) {
    Open("AT");
    const std::shared_ptr<Texture> picture = PictureOfTheFinale();
    ASSERT_TRUE(picture);
    for (const SplashGameEntity* letter : Letters()) {
        const std::string symbol = letter->liveLetterCharacter().letterChar;
        const auto glyph = letter->transform().value->FindDeep("GLYPH")->GetComponent<SkinnedMeshRenderer>();
        const Color own = glyph->SharedMaterial()->GetColor();
        std::vector<float> paleness;
        const auto& vertices = glyph->WorldVertices();
        for (std::size_t i = 0; i < vertices.size(); i += 7) {
            const Vector2 at = Fingers::ScreenPoint(vertices[i]);
            const Color seen = picture->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
            // How far the smallest channel has been lifted towards white.
            const float low = std::min({own.r, own.g, own.b});
            paleness.push_back((std::min({seen.r, seen.g, seen.b}) - low) / (1 - low));
        }
        std::ranges::nth_element(paleness, paleness.begin() + paleness.size() / 2);
        EXPECT_LT(paleness[paleness.size() / 2], 0.15f) << symbol;
    }
}

TEST_F(SplashPlayTest, LeavingAtAnyMomentLeavesNothingBehindAndTheGameCanBePlayedAgain) {
    Open("AT");
    for (const float leaveAfter : {0.2f, 4.f, 9.f, -1.f}) {
        if (leaveAfter < 0) {
            SplashPlayer().PlayToTheEnd();
            StepSeconds(3);
        } else {
            StepSeconds(leaveAfter);
        }
        const SplashGameEntity* letter = Letters().empty() ? nullptr : Letters().front();
        const std::weak_ptr<RenderTexture> mask = letter ? letter->renderTexture().value : nullptr;
        Drive::Open("LettersMerging", "AT");
        StepSeconds(12);
        EXPECT_EQ(Game().Count(), 0) << "after " << leaveAfter << " s";
        EXPECT_TRUE(mask.expired()) << "the mask outlived its game, left after " << leaveAfter << " s";
        EXPECT_TRUE(Input::MultiTouchEnabled());
        Drive::Open("Splash", "AN");
        ASSERT_TRUE(StepUntil([] { return Game().settingsEntity() != nullptr; }, 20));
    }
    SplashPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
}

/// Through the driver, at each shape of screen and on several seeds.
class SplashEverywhereTest : public PlayTest, public testing::WithParamInterface<std::tuple<Vector2Int, int>> {};

TEST_P(SplashEverywhereTest, ThePlayerWinsByTouch) {
    const auto [size, seed] = GetParam();
    Drive::Start({.seed = seed, .size = size});
    Drive::PlayEntry("Splash");
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42)));
// Seeds on which washing one letter of the couple washes the other as well.
INSTANTIATE_TEST_SUITE_P(CoupleWashedAtOnce, SplashEverywhereTest,
                         testing::Values(std::tuple{Vector2Int{1280, 720}, 2}, std::tuple{Vector2Int{1280, 720}, 4}));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Splash
