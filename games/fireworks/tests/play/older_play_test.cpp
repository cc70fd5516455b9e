/*
 * Plays the older fireworks scene by dragging letters from the parade to their silhouettes and
 * watches the process and the show director for what follows. The helpers build on each other: a
 * walker of the wanted index is found, its silhouette is reached through the place's shadow
 * object, and a drag joins the two points. A place counts as free while its entry in
 * shadowsLettersNow is set and as filled once that entry is empty. The parade must be moving
 * before letters are sought, so the tests wait for a direction other than 0.
 */
#include <gmock/gmock.h>

#include "engine/audio/audio_output.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "games/fireworks/older/characters_control.h"
#include "games/fireworks/older/director.h"
#include "games/fireworks/older/effects.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/process.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

/// The older fireworks game's scene, played by touch: each level's letters are taken out of the parade and dropped on
/// their silhouettes, and the show that follows leads to the next level.
class OlderFireworksPlayTest : public PlayTest {
protected:
    // Gives an empty Ref while the scene is not there yet, which is why the waits after opening
    // test it before calling anything on it.
    static Ref<GameProcess> Process() { return FindObjectOfType<GameProcess>(); }

    // Follows the shadow object to its alpha controller and on to that one's target. If any link
    // is missing the result is an empty Ref, which the caller has to test before asking for a
    // position.
    static Ref<Transform> SilhouetteOf(const Ref<SceneObject>& shadow) {
        const auto alpha = shadow ? shadow->GetComponent<myAlphaController>() : Ref<myAlphaController>();
        return alpha && alpha->targetObject ? alpha->targetObject->transform : Ref<Transform>();
    }

    /// A walking letter of that alphabet index that a finger can take, well inside the screen.
    static Ref<LetterCenter> Walker(int letterID) {
        for (const Ref<LetterCenter>& letter : Process()->Parade()) {
            // The parade can hold empty entries, and the body to grab is taken from downComponent,
            // so a letter without one cannot be used.
            if (!letter || letter->letterID != letterID || !letter->downComponent) continue;
            const Ref<SceneObject> body = letter->downComponent->sceneObject;
            const float x = Fingers::ScreenPoint(body).x;
            // The outer 15% on each side are left out: on a screen 1000 wide, x must lie between
            // 150 and 850. The first match in parade order is returned.
            if (Fingers::CanReach(body) && x > Screen::Width() * 0.15f && x < Screen::Width() * 0.85f) return letter;
        }
        // Empty means that none can be taken right now, so callers ask again after each step.
        return {};
    }

    /// Drops the letters of the level onto their places, one after another.
    static void FillTheLevel() {
        const Ref<GameProcess> process = Process();
        ASSERT_TRUE(StepUntil([&] { return process->Direction() != 0; }, 12)) << "the parade starts";
        // The place number is used for both lists: shadowsLettersNow[p] is the place and
        // indexesOfLetters[p] the letter that belongs there.
        for (std::size_t p = 0; p < process->shadowsLettersNow.size(); ++p) {
            // A drag at a walking letter may miss, so a place gets up to six tries. If the second
            // one fills it, its entry is empty and the loop goes on to the next place.
            for (int attempt = 0; process->shadowsLettersNow[p] && attempt < 6; ++attempt) {
                Ref<LetterCenter> letter;
                ASSERT_TRUE(StepUntil([&] { return (letter = Walker(process->indexesOfLetters[p])) != nullptr; }, 30))
                    << "a letter of place " << p << " walks by";
                const Ref<Transform> silhouette = SilhouetteOf(process->shadowsLettersNow[p]);
                ASSERT_TRUE(silhouette);
                Fingers::Drag(Fingers::ScreenPoint(letter->downComponent->sceneObject),
                              Fingers::ScreenPoint(silhouette->Position()), 0.6f);
                // Gives the drop time to take effect before the place is looked at again.
                // Otherwise a second letter might be sent to a place that is just being filled.
                StepSeconds(1.5f);
            }
            EXPECT_FALSE(process->shadowsLettersNow[p]) << "place " << p << " is filled";
        }
    }
};

TEST_F(OlderFireworksPlayTest, EachLevelsLettersAreDroppedOnTheirPlacesAndTheShowLeadsToTheNextLevel) {
    Drive::Start();
    Drive::Open("FireworksOlder");
    ASSERT_TRUE(StepUntil([] { return Process() && Process()->returnParameters()->IsSetUp(); }, 20));
    const Ref<GameParameters> parameters = Process()->returnParameters();
    EXPECT_EQ(parameters->generalLetterParams.size(), 4u) << "a platform for each length";
    EXPECT_EQ(parameters->syllableList.size(), 2u);
    FillTheLevel();
    EXPECT_LE(Process()->finish, 0);
    // The same director is asked after both levels, so its count runs on from 1 to 2.
    const Ref<ShowDirector> director = FindObjectOfType<ShowDirector>();
    ASSERT_TRUE(StepUntil([&] { return director->ShowsStarted() == 1; }, 20)) << "the camera came to the rockets";
    ASSERT_TRUE(StepUntil([] { return Process()->Level() == 1; }, 30)) << "the next level";
    FillTheLevel();
    ASSERT_TRUE(StepUntil([&] { return director->ShowsStarted() == 2; }, 20));
    StepSeconds(15);
    // Level() is 1 after the first show and 2 after the second. That equals the number of
    // syllables, so none is left to play.
    EXPECT_EQ(Process()->Level(), 2) << "after the last level the scene stays as it is";
}

TEST_F(OlderFireworksPlayTest, ALetterLetGoFarFromItsPlaceComplainsRunsOffAndWalksAgainLater) {
    Drive::Start();
    Drive::Open("FireworksOlder");
    ASSERT_TRUE(StepUntil([] { return Process() && Process()->Direction() != 0; }, 20));
    const Ref<GameProcess> process = Process();
    Ref<LetterCenter> letter;
    ASSERT_TRUE(StepUntil([&] { return (letter = Walker(process->indexesOfLetters.front())) != nullptr; }, 30));
    // Leaves only the sounds of this drag in the history, so that the complaint found below
    // belongs to it.
    SoundHistory::Clear();
    const Vector2 from = Fingers::ScreenPoint(letter->downComponent->sceneObject);
    // Drags level towards the farther side: on a screen 1000 wide a letter at x = 300 goes to 950
    // and one at 700 goes to 50. The way is thus at least 45% of the width.
    Fingers::Drag(from, {from.x < Screen::Width() / 2.f ? Screen::Width() * 0.95f : Screen::Width() * 0.05f, from.y},
                  0.5f);
    EXPECT_EQ(letter->downComponent->accesToActions, 2) << "it is not to be taken while it runs";
    ASSERT_TRUE(StepUntil([&] { return std::ranges::find(process->Reserve(), letter) != process->Reserve().end(); }, 3))
        << "back in the reserve";
    // Compares only the beginning of the clip name, so it does not matter which ending was played.
    EXPECT_TRUE(std::ranges::any_of(SoundHistory::Played(), [](const PlayedSound& sound) {
        return sound.clip.starts_with("HEAD_NEDOVOLEN");
    })) << "it complained in its own voice";
    EXPECT_TRUE(process->shadowsLettersNow.front()) << "its place is still free";
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
