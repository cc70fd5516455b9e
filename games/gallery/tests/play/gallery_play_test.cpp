/*
 * Plays the letters gallery by simulated touch and checks what appears on the screen and which
 * taps are accepted. A test starts the drive, opens the gallery, lets the letter settle, then taps
 * and reads the state back through the bootstrap, which leads to the letters, the buttons, the
 * music and the hinting hand. Whether a tap counts depends on the static flags of
 * GalleryLetterController, so tests wait for them to clear before the next step. The parameterised
 * fixtures repeat some checks over screen sizes and alphabets, and two of them compare rendered
 * pixels.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/startup/fading.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "games/gallery/gallery.h"
#include "tools/drive/monkey.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters {
namespace {

/// The letters gallery, opened from the hub as its card opens it.
class GalleryPlayTest : public PlayTest {
protected:
    // Looked up afresh on each call, so a test that leaves the gallery and opens it again gets the
    // bootstrap of the new visit.
    static Ref<BootStrap> Gallery() { return FindObjectOfType<BootStrap>(); }

    // ASSERT_EQ needs a function that returns void, and when it fails it leaves this helper only,
    // not the test that called it.
    static void OpenGallery() {
        Drive::Open(std::make_shared<LettersGallerySceneParameters>(SceneName::SelectionScene));
        ASSERT_EQ(Scenes::Active().name, "GalleryOfLetters");
        Drive::Await("the first letter to arrive", [] {
            // The order matters: the bootstrap may not exist yet, and the letters are asked for
            // only once it reports itself initialized.
            const Ref<BootStrap> gallery = Gallery();
            return gallery && gallery->Initialized() && gallery->Letters()->ActiveLetter() &&
                   gallery->Letters()->Settled();
        });
    }

    // Matches the whole object name and gives an empty reference when no board letter has it. The
    // gallery must already be open, since the bootstrap is used unchecked.
    static Ref<SceneObject> BoardLetter(std::string_view name) {
        for (const Ref<SceneObject>& letter : Gallery()->Letters()->GetLearningLetters()) {
            if (letter->name == name) return letter;
        }
        return {};
    }

    // With no active letter this gives an empty name, so a comparison fails with a readable
    // message instead of using a null letter.
    static std::string Active() {
        const Ref<SceneObject> letter = Gallery()->Letters()->ActiveLetter();
        return letter ? letter->name : "";
    }

    // Waits for two things, as either can outlast the other: the letters must have settled and no
    // animation may be playing. After it, taps are accepted again.
    static void AwaitSettled() {
        Drive::Await(
            "the letter to settle",
            [] { return Gallery()->Letters()->Settled() && !GalleryLetterController::PlayAnimation(); }, 20);
    }
};

TEST_F(GalleryPlayTest, TheFirstLetterComesInAndATapOnTheBoardChangesItOnce) {
    Drive::Start();
    OpenGallery();
    const std::vector<Ref<SceneObject>> board = Gallery()->Letters()->GetLearningLetters();
    ASSERT_EQ(board.size(), 26u);
    EXPECT_EQ(Active(), "A");
    // The buttons have grown to their size.
    Drive::Wait(1.2f);
    EXPECT_GT(Gallery()->buttonDance->transform->LocalScale().x, 0.5f);

    // No time is waited between this tap and the next, so the second one falls inside the change
    // that this one starts.
    Fingers::Tap(BoardLetter("M"));
    // A second tap during the change is refused.
    Fingers::Tap(BoardLetter("Q"));
    AwaitSettled();
    EXPECT_EQ(Active(), "M");
    // The change must neither take a letter off the board nor add one.
    EXPECT_EQ(Gallery()->Letters()->GetLearningLetters().size(), 26u);
    // Tapping the active letter's own board letter changes nothing.
    Fingers::Tap(BoardLetter("M"));
    // A plain wait, because AwaitSettled could return at once when nothing has started and so miss
    // a change that began late.
    Drive::Wait(1.5f);
    EXPECT_EQ(Active(), "M");
}

// The last animation serves as the witness here: a refused button leaves it the same object, an
// accepted one replaces it.
TEST_F(GalleryPlayTest, TheButtonsMakeTheLetterActAndRefuseWhileItIsBusyButTheColour) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    Drive::Wait(1.2f);
    const Ref<BootStrap> gallery = Gallery();
    Fingers::Tap(gallery->buttonDance);
    EXPECT_TRUE(GalleryLetterController::blockInput);
    EXPECT_TRUE(GalleryLetterController::PlayAnimation());
    EXPECT_TRUE(gallery->musicGalleryLetters->musicOn);
    // Holding the shared pointer keeps the dance alive, so the later comparisons by address cannot
    // be fooled by a new animation in the same place.
    const std::shared_ptr<AnimationGalleryLetter> dance = gallery->Database()->LastAnimation();
    // A walk is refused while the dance runs; a new colour is not.
    Fingers::Tap(gallery->buttonMove);
    EXPECT_EQ(gallery->Database()->LastAnimation(), dance);
    const Ref<SceneObject> letter = gallery->Letters()->ActiveLetter();
    // Tapped with the dance still running, before any wait, since the colour button is the one
    // that has to work then.
    Fingers::Tap(gallery->buttonColor);
    bool recoloured = false;
    for (const Ref<Renderer>& renderer : letter->GetComponentsInChildren<Renderer>(true)) {
        // Shaders are compared by address with the one found by name. One renderer using it is
        // enough, and renderers without a material are passed over.
        recoloured |=
            renderer->SharedMaterial() && &renderer->SharedMaterial()->GetShader() == Shader::Find("SVG/Color");
    }
    EXPECT_TRUE(recoloured);
    // A tap on a board letter is refused while the dance plays.
    Fingers::Tap(BoardLetter("B"));
    EXPECT_EQ(Active(), "A");
    // Once the dance has ended, the music flag and the input block must both be cleared without
    // any further touch.
    AwaitSettled();
    EXPECT_FALSE(gallery->musicGalleryLetters->musicOn);
    EXPECT_FALSE(GalleryLetterController::blockInput);
    Fingers::Tap(gallery->buttonEmotion);
    EXPECT_NE(gallery->Database()->LastAnimation(), dance);
    AwaitSettled();
    // A tap on the letter itself: a reaction.
    Fingers::Tap(letter);
    // The block on input is the sign that the tap on the letter started something.
    EXPECT_TRUE(GalleryLetterController::blockInput);
    AwaitSettled();
}

// The widest letters reach over to the buttons with a hand: the buttons stay in front of it, drawn over it and
// within reach of a tap.
TEST_F(GalleryPlayTest, TheButtonsStandInFrontOfAWideLetter) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    // Gives the smallest z of all the object's renderers, the point closest to the camera in the
    // sense the check below uses. An object with no renderer leaves it at the largest float.
    const auto nearest = [](const Ref<SceneObject>& object) {
        float z = std::numeric_limits<float>::max();
        for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
            z = std::min(z, renderer->WorldBounds().Min().z);
        }
        return z;
    };
    for (const char* wide : {"W", "M"}) {
        Fingers::Tap(BoardLetter(wide));
        AwaitSettled();
        Drive::Wait(1.2f);
        const Ref<SceneObject> letter = Gallery()->Letters()->ActiveLetter();
        ASSERT_TRUE(letter && letter->name == wide);
        for (const Ref<SceneObject>& button :
             {Gallery()->buttonColor, Gallery()->buttonDance, Gallery()->buttonMove, Gallery()->buttonEmotion}) {
            // lowest() is the most negative float; min() would be the smallest positive one and
            // would hide any button that lies wholly at negative z.
            float farthest = std::numeric_limits<float>::lowest();
            for (const Ref<Renderer>& renderer : button->GetComponentsInChildren<Renderer>()) {
                farthest = std::max(farthest, renderer->WorldBounds().Max().z);
            }
            // The whole button must lie before the whole letter, not just its middle. A button
            // from z -3 to -2 and a letter from -1 to 1 pass, since -2 is less than -1.
            EXPECT_LT(farthest, nearest(letter)) << button->name << " behind " << wide;
            EXPECT_TRUE(Fingers::CanReach(button)) << button->name << " with " << wide;
        }
    }
}

// The setting may silence the tune but must not stop the dance, so the animation is expected in
// both rounds and the sound only in the second.
TEST_F(GalleryPlayTest, WithTheMusicSwitchedOffTheLetterDancesInSilence) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    Drive::Wait(1.2f);
    const Ref<BootStrap> gallery = Gallery();
    const Ref<AudioSource> tune = gallery->musicGalleryLetters->Source();
    ASSERT_TRUE(tune);
    // Off comes first and on last, so the test ends with the music setting switched on.
    for (const bool music : {false, true}) {
        QrvSettings::SetMusicStatus(music);
        Fingers::Tap(gallery->buttonDance);
        EXPECT_TRUE(GalleryLetterController::PlayAnimation()) << music;
        // Half a second into the dance, so that the tune is looked at while the letter is still
        // moving.
        Drive::Wait(0.5f);
        EXPECT_EQ(tune->IsPlaying(), music) << music;
        AwaitSettled();
        Drive::Wait(1);
    }
}

TEST_F(GalleryPlayTest, AHintAtAButtonTapsItsMiddle) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    Drive::Wait(1.2f);
    const Ref<BootStrap> gallery = Gallery();
    const std::vector<Ref<SceneObject>> buttons{gallery->buttonColor, gallery->buttonDance, gallery->buttonMove,
                                                gallery->buttonEmotion};
    int atButtons = 0;
    for (int hint = 0; hint < 40; ++hint) {
        // Setting the idle time directly asks for a hint at once, which makes forty of them
        // affordable in one test.
        gallery->Hand()->SetTimeIdle(8);
        Drive::Wait(0.1f);
        // The hand's fingertip is its origin.
        const Vector3 tip = gallery->Hand()->transform->Position();
        for (const Ref<SceneObject>& button : buttons) {
            const Vector3 middle = button->transform->Position();
            // The two loose filters pick out hints meant for this button, and the strict check
            // then judges them. With a radius of 0.8, a tip 0.5 straight above the middle passes
            // the filters (0.5 is under 1.6) but fails the check, which allows less than 0.4.
            if (std::abs(tip.x - middle.x) > 1) continue;
            // Extents are half the size of the box, so this is the radius of a round button.
            const float radius = button->GetComponentInChildren<Renderer>()->WorldBounds().extents.x;
            if (std::abs(tip.y - middle.y) > 2 * radius) continue;
            ++atButtons;
            EXPECT_LT(Vector2::Distance({tip.x, tip.y}, {middle.x, middle.y}), radius * 0.5f) << button->name;
        }
    }
    // Hints fall by chance on different targets. Without this count the test would also pass if no
    // hint had ever come near a button.
    EXPECT_GT(atButtons, 5);
}

/// A hint at the chosen letter taps the letter itself at every shape of screen: the letter stands further right on
/// wider screens, and a fixed point was seen beside a narrow one there. What the point covers is told by drawing the
/// scene with the letter and without it.
class GalleryHintTest : public GalleryPlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(GalleryHintTest, AHintAtTheChosenLetterTapsTheLetter) {
    const Vector2Int size = GetParam();
    Drive::Start({.size = size});
    OpenGallery();
    const Ref<BootStrap> gallery = Gallery();
    const Ref<Camera> camera = Camera::Main();
    auto frame = std::make_shared<RenderTexture>(size.x, size.y);
    // Both pictures go through the same frame, so the pixels are read back before the next drawing
    // replaces them. The camera's target is cleared again so that play goes on drawing where it
    // did.
    const auto drawn = [&] {
        camera->targetTexture = frame;
        camera->Render();
        camera->targetTexture = nullptr;
        return frame->ReadBack();
    };
    for (const char* name : {"I", "L", "A", "W"}) {
        if (Active() != name) Fingers::Tap(BoardLetter(name));
        AwaitSettled();
        Drive::Wait(1.2f);
        const Ref<SceneObject> letter = gallery->Letters()->ActiveLetter();
        ASSERT_TRUE(letter && letter->name == name);
        // Nine hints in a hundred point at the chosen letter; the rest point at the board and the buttons.
        std::optional<Vector3> tip;
        // At nine in a hundred, 200 independent draws would all miss the letter with a chance of
        // 0.91 to the power 200, about six in a billion.
        for (int hint = 0; hint < 200 && !tip; ++hint) {
            gallery->Hand()->SetTimeIdle(8);
            const Vector3 at = gallery->Hand()->transform->Position();
            // The target of a hint is found by elimination: a tip within one unit of a board
            // letter or a button belongs to that, and what remains must be aimed at the chosen
            // letter.
            const bool atBoard = std::ranges::any_of(gallery->Letters()->GetLearningLetters(), [&](const auto& board) {
                return Vector2::Distance(board->transform->Position().XY(), at.XY()) < 1;
            });
            const bool atButton = std::ranges::any_of(
                std::vector{gallery->buttonColor, gallery->buttonDance, gallery->buttonMove, gallery->buttonEmotion},
                [&](const auto& button) { return Vector2::Distance(button->transform->Position().XY(), at.XY()) < 1; });
            if (!atBoard && !atButton) tip = at;
        }
        ASSERT_TRUE(tip) << name;
        const Vector3 screen = camera->WorldToScreenPoint(*tip);
        const int x = static_cast<int>(screen.x), y = static_cast<int>(screen.y);
        // Checked before the pixel is read, as a tip off the screen has no pixel to compare.
        ASSERT_TRUE(x >= 0 && y >= 0 && x < size.x && y < size.y) << name;
        const std::shared_ptr<Texture> with = drawn();
        // Nothing steps the game between the two drawings, so the letter is the only thing that
        // differs. It is switched on again below, because the next round plays on with it.
        letter->SetActive(false);
        const std::shared_ptr<Texture> without = drawn();
        letter->SetActive(true);
        const Color a = with->GetPixel(x, y), b = without->GetPixel(x, y);
        // The largest change in any one channel decides. If only green moves, from 0.2 to 0.8, the
        // difference is 0.6 and the tip is on the letter.
        EXPECT_GT(std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}), 0.1f)
            << name << " at " << tip->x << ", " << tip->y;
    }
}

// The shapes are 4:3, 16:9, about 2.17:1 and 5:4.
INSTANTIATE_TEST_SUITE_P(Screens, GalleryHintTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 864}));

/// Every letter of each alphabet, once it has come in: no part of it is drawn where a button stands, and the buttons
/// stand whole on the screen. (A portrait display shows the scenes at its width and 5:4, 1080 x 864.)
class GalleryButtonsTest : public GalleryPlayTest,
                           public testing::WithParamInterface<std::tuple<const char*, Vector2Int>> {};

TEST_P(GalleryButtonsTest, NoLetterReachesUnderAButton) {
    const auto& [language, size] = GetParam();
    Drive::Start({.language = language, .size = size});
    OpenGallery();
    const Ref<BootStrap> gallery = Gallery();
    const std::vector<Ref<SceneObject>> buttons{gallery->buttonColor, gallery->buttonDance, gallery->buttonMove,
                                                gallery->buttonEmotion};
    const Ref<Camera> camera = Camera::Main();
    const Vector3 centre = camera->transform->Position();
    // The orthographic size is half the visible height. A size of 5 at 1280 x 720 would give a
    // half width of about 8.9.
    const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->Aspect();
    // Drawn without the buttons and the pictures about the edges, what a button covers is the background's plain
    // colour unless the letter reaches there.
    std::vector<Ref<SceneObject>> hidden = buttons;
    for (const Ref<SceneObject>& picture : gallery->backGroundTexture) hidden.push_back(picture);
    auto frame = std::make_shared<RenderTexture>(size.x, size.y);
    // Maps a world point linearly to a pixel: the left edge of the view becomes 0 and the camera's
    // centre half the width, 512 of 1024. It takes the camera to look straight along z.
    const auto texel = [&](Vector3 world) {
        return Vector2Int{static_cast<int>((world.x - centre.x + halfWidth) / (2 * halfWidth) * size.x),
                          static_cast<int>((world.y - centre.y + halfHeight) / (2 * halfHeight) * size.y)};
    };
    for (const Ref<SceneObject>& board : gallery->Letters()->GetLearningLetters()) {
        // The letter already chosen is not tapped, as such a tap changes nothing.
        if (board->name != Active()) Fingers::Tap(board);
        AwaitSettled();
        Drive::Wait(1.2f);
        ASSERT_EQ(Active(), board->name);
        std::vector<Bounds> faces;
        for (const Ref<SceneObject>& button : buttons) {
            // The box starts from a real renderer and grows over the others, so it holds nothing
            // but the button's own parts.
            Bounds face = button->GetComponentInChildren<Renderer>()->WorldBounds();
            for (const Ref<Renderer>& part : button->GetComponentsInChildren<Renderer>()) {
                face.Encapsulate(part->WorldBounds());
            }
            EXPECT_GE(face.Min().x, centre.x - halfWidth) << button->name;
            EXPECT_LE(face.Max().x, centre.x + halfWidth) << button->name;
            EXPECT_GE(face.Min().y, centre.y - halfHeight) << button->name;
            EXPECT_LE(face.Max().y, centre.y + halfHeight) << button->name;
            faces.push_back(face);
        }
        // The former states are kept in the order of the hidden list, so that an object that was
        // off before the drawing is not switched on after it.
        std::vector<bool> active;
        for (const Ref<SceneObject>& object : hidden) {
            active.push_back(object->ActiveSelf());
            object->SetActive(false);
        }
        camera->targetTexture = frame;
        camera->Render();
        camera->targetTexture = nullptr;
        for (std::size_t i = 0; i < hidden.size(); ++i) hidden[i]->SetActive(active[i]);
        // This pixel by the edge is the reference for the bare background, so the pictures must be
        // hidden and the letter must not reach it.
        const Color plain = frame->GetPixel(size.x - 2, 2);
        for (std::size_t b = 0; b < buttons.size(); ++b) {
            const Vector2Int low = texel(faces[b].Min()), high = texel(faces[b].Max());
            const Vector2 middle{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
            const float radius = (high.x - low.x) * 0.5f;
            int covered = 0;
            for (int y = low.y; y <= high.y; ++y) {
                for (int x = low.x; x <= high.x; ++x) {
                    // Only the disc inside the square box counts, measured at pixel centres. For a
                    // box from 100 to 200 each way, the middle is 150 and the radius 50; the
                    // corner pixel lies about 70 away and is skipped.
                    if (Vector2::Distance({x + 0.5f, y + 0.5f}, middle) > radius) continue;
                    const Color c = frame->GetPixel(x, y);
                    // The comparison adds one for each pixel that differs. Up to 0.08 in a channel
                    // still passes as background.
                    covered +=
                        std::max({std::abs(c.r - plain.r), std::abs(c.g - plain.g), std::abs(c.b - plain.b)}) > 0.08f;
                }
            }
            EXPECT_EQ(covered, 0) << board->name << " under " << buttons[b]->name;
        }
    }
}

// The "en" alphabet runs at all four shapes, "es" at the widest only, and "ru" at the widest and
// the narrowest.
INSTANTIATE_TEST_SUITE_P(
    Screens, GalleryButtonsTest,
    testing::Values(std::tuple("en", Vector2Int{1024, 768}), std::tuple("en", Vector2Int{1280, 720}),
                    std::tuple("en", Vector2Int{2340, 1080}), std::tuple("en", Vector2Int{1080, 864}),
                    std::tuple("es", Vector2Int{2340, 1080}), std::tuple("ru", Vector2Int{2340, 1080}),
                    std::tuple("ru", Vector2Int{1080, 864})));

TEST_F(GalleryPlayTest, AFingerOnTheBackgroundTurnsTheEyesAndIdlenessBringsTheHint) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    const Ref<BootStrap> gallery = Gallery();
    // Counted beforehand, so that only a hint given from now on ends the wait.
    const int hints = gallery->Hand()->Hints();
    Drive::Await("a hint", [&] { return gallery->Hand()->Hints() > hints; }, 10);
    const Ref<Animator> animator = gallery->Letters()->ActiveLetter()->GetComponentInChildren<Animator>(true);
    ASSERT_TRUE(animator);
    // Down at the screen's left edge, far left of the letter's head.
    Fingers::Down({20, 360});
    // The finger stays down during the wait, which gives the gaze time to turn.
    Drive::Wait(1);
    EXPECT_LT(animator->GetFloat("EYES_DIRECTOIN_X"), -0.5f);
    // The parameter moves the eyes only as far as its layer has weight, so the layer must have
    // come up fully too.
    EXPECT_NEAR(animator->LayerWeight(animator->LayerIndex("EYES_DIRECTION")), 1, 1e-3);
    Fingers::Up();
    // After the finger is lifted the gaze has to return to the centre by itself.
    Drive::Wait(2.5f);
    EXPECT_NEAR(animator->GetFloat("EYES_DIRECTOIN_X"), 0, 1e-3);
}

TEST_F(GalleryPlayTest, BackDuringAChangeLeavesNoFlagAndTheNextVisitWorks) {
    Drive::Start();
    OpenGallery();
    AwaitSettled();
    Fingers::Tap(BoardLetter("D"));
    // Shows that the change is under way; otherwise going back would not interrupt anything.
    EXPECT_TRUE(GalleryLetterController::blockInput);
    Fingers::Back();
    Drive::AwaitScene("SelectionScene");
    // The flags are static and outlive the scene. If one stayed set, the next visit would open
    // with its taps refused.
    EXPECT_FALSE(GalleryLetterController::blockInput);
    EXPECT_FALSE(GalleryLetterController::PlayAnimation());
    OpenGallery();
    EXPECT_EQ(Active(), "A");
    Fingers::Tap(BoardLetter("D"));
    AwaitSettled();
    EXPECT_EQ(Active(), "D");
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
}

TEST_F(GalleryPlayTest, TheGalleryStopsACoverLeftOverTheScreenAndKeepsOnlyTheDropsThatStillFall) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Fading::BeginFade(1, 0.2f);
    // One step lets the cover appear. The assertion after it makes sure there is a cover to stop,
    // or the later check would prove nothing.
    Drive::Step();
    ASSERT_TRUE(Fading::Instance()->sceneObject->ActiveSelf());
    OpenGallery();
    EXPECT_FALSE(Fading::Instance()->sceneObject->ActiveSelf()) << "the cover is stopped as the gallery starts";

    AwaitSettled();
    Drive::Wait(1.2f);
    // Each round waits long enough for its drops to finish, so the number held must not grow with
    // the number of taps.
    for (int tap = 0; tap < 4; ++tap) {
        Fingers::Tap(Gallery()->buttonColor);
        Drive::Wait(3.5f);
    }
    EXPECT_LE(Gallery()->Buttons()->HeldDropSequences(), 1u) << "the drops of earlier colours have stopped falling";
}

TEST_F(GalleryPlayTest, AChildsRandomTouchesInTheGalleryBreakNothing) {
    // Fixed seeds for both the game and the touches let a failing run be repeated. Each run is
    // finished before the next one starts.
    for (const int seed : {3, 8}) {
        Drive::Start({.seed = seed});
        OpenGallery();
        const Drive::MonkeyReport report = Drive::Monkey(1, seed);
        // A run with hardly any touches would prove nothing, so a minimum is asked for.
        EXPECT_GT(report.touches, 30);
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

/// In each shipped language, at each shape of screen: the whole alphabet on the board, and a change of letter.
class GalleryEverywhereTest
    : public GalleryPlayTest,
      public testing::WithParamInterface<std::tuple<std::tuple<const char*, std::size_t>, Vector2Int>> {};

TEST_P(GalleryEverywhereTest, TheWholeAlphabetStandsOnTheBoardAndALetterIsChosen) {
    const auto& [alphabet, size] = GetParam();
    const auto& [language, letters] = alphabet;
    Drive::Start({.language = language, .size = size});
    OpenGallery();
    const std::vector<Ref<SceneObject>> board = Gallery()->Letters()->GetLearningLetters();
    ASSERT_EQ(board.size(), letters) << language;
    // Each letter's tap box is its plate's size: it covers the letter and keeps clear of its neighbours on the row.
    for (std::size_t i = 1; i < board.size(); ++i) {
        const Vector3 a = board[i - 1]->transform->Position(), b = board[i]->transform->Position();
        // A step from the end of one row to the start of the next is no pair of neighbours, so a
        // clear difference in height skips it.
        if (std::abs(a.y - b.y) > 1) continue;
        const float width = board[i]->GetComponent<BoxCollider2D>()->size.x * board[i]->transform->WorldScale().x;
        // For neighbours 2 units apart, the box may be at most 2.5 wide and must be wider than
        // 1.2.
        EXPECT_LE(width, std::abs(b.x - a.x) + 0.5f) << board[i]->name;
        EXPECT_GT(width, std::abs(b.x - a.x) * 0.6f) << board[i]->name;
    }
    // The last letter is not the one chosen at the opening, so the tap has to bring a real change.
    Fingers::Tap(board.back());
    AwaitSettled();
    EXPECT_EQ(Active(), board.back()->name);
    const Json summary = Drive::Finish();
    EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
}

// Three alphabets at three shapes make nine cases. The number beside each language is the count of
// letters expected on its board.
INSTANTIATE_TEST_SUITE_P(
    Languages, GalleryEverywhereTest,
    testing::Combine(testing::Values(std::tuple("en", std::size_t{26}), std::tuple("es", std::size_t{33}),
                                     std::tuple("ru", std::size_t{33})),
                     testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080})));

}  // namespace
}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
