/*
 * Checks the elevator game's parts: camera sizes, animation names and lengths, sound volumes, the
 * shared list of playing sounds and the rotation helper. The settings and sounds are plain lookups
 * and need no engine, so their tests use no fixture. The sound list and the rotation depend on
 * time and scene objects, so they run on an engine stepped by hand.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/tests/support/core_test.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/scene_object.h"
#include "games/shared/elevator_letter.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/module.h"
#include "games/shared/rotation_helper.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

// Up to an aspect of 2.16 the expected sizes fit 1168 divided by the aspect: 1168 / 1.8 = 648.9,
// 1168 / 2 = 584 and 1168 / 2.16 = 540.7. Just above it the size is 588 and no longer follows the
// division.
TEST(ElevatorSettingsTest, FramesAFloorSmallerOnWiderScreensUpToTheWidestFramedShape) {
    EXPECT_NEAR(ElevatorSettings::CameraSizeOnFloorForAspect(1.8f), 648.9f, 0.05f);
    EXPECT_FLOAT_EQ(ElevatorSettings::CameraSizeOnFloorForAspect(2), 584);
    EXPECT_NEAR(ElevatorSettings::CameraSizeOnFloorForAspect(2.16f), 540.7f, 0.05f);
    EXPECT_FLOAT_EQ(ElevatorSettings::CameraSizeOnFloorForAspect(2.1601f), 588);
}

TEST(ElevatorSettingsTest, NamesItsAnimationsAndKnowsEachDancesLength) {
    std::set<std::string> cheers, dances, looks;
    // The names are drawn at random, so the test collects many and compares the sets. If ten
    // dances are equally likely, the chance that 200 draws miss one is below one in ten million.
    for (int i = 0; i < 200; ++i) {
        cheers.insert(ElevatorSettings::ReturnAnimationURA());
        dances.insert(ElevatorSettings::ReturnAnimationDance());
        // The argument alternates, so both sides get 100 draws and the set must hold the left and
        // the right looks.
        looks.insert(ElevatorSettings::ReturnAnimationLetterLookAtFloor(i % 2 == 0));
    }
    EXPECT_EQ(cheers, (std::set<std::string>{"Letter_URA_1", "Letter_URA_2"}));
    EXPECT_EQ(dances.size(), 10u);
    for (const std::string& dance : dances) EXPECT_THAT(dance, testing::MatchesRegex("LETTER_dance_([1-9]|10)"));
    EXPECT_EQ(looks, (std::set<std::string>{"Letter_look1_L", "Letter_look2_L", "Letter_look1_R", "Letter_look2_R"}));
    EXPECT_THAT(ElevatorSettings::ReturnAnimationRightLetterLookAtFloor(false), testing::EndsWith("_R_YES"));
    EXPECT_FLOAT_EQ(ElevatorSettings::ReturnLengthOfAnimationDance("LETTER_dance_3"), 2.5f);
    EXPECT_FLOAT_EQ(ElevatorSettings::ReturnLengthOfAnimationDance("LETTER_dance_10"), 1.3f);
    // There are ten dances, so an eleventh and an empty name show the length used for unknown
    // ones, 2.
    EXPECT_FLOAT_EQ(ElevatorSettings::ReturnLengthOfAnimationDance("LETTER_dance_11"), 2);
    EXPECT_FLOAT_EQ(ElevatorSettings::ReturnLengthOfAnimationDance(""), 2);

    const ElevatorSettings settings;
    EXPECT_EQ(settings.countOfAnimationRunInDoor(), 5);
    // Five animations have the indices 0 to 4, so 4 is the last valid one and 5 throws.
    EXPECT_EQ(settings.ReturnAnimationRunInBuilding(4), "Door1_vbeg_R3");
    EXPECT_THROW(settings.ReturnAnimationRunInBuilding(5), std::out_of_range);
    EXPECT_THROW(settings.GetLetterSizeByCurrentSyllable(), std::out_of_range) << "no layout for a syllable of one";
}

TEST(ElevatorSoundsTest, PlaysEachSoundAtItsVolumeAndALettersAnimationSoundByItsKind) {
    EXPECT_EQ(ElevatorSounds::GetAudioClipName(ElevatorSounds::elevatorSound::cutsceneStart), "LIFT_VXOD");
    EXPECT_FLOAT_EQ(ElevatorSounds::GetAudioClipVolume(ElevatorSounds::elevatorSound::cutsceneStart), 0.5f);
    // Values outside the enumeration are cast in on purpose: they give volume 0 or an empty name
    // and do not throw.
    EXPECT_FLOAT_EQ(ElevatorSounds::GetAudioClipVolume(static_cast<ElevatorSounds::elevatorSound>(6)), 0);
    EXPECT_EQ(ElevatorSounds::GetAudioClipName(static_cast<ElevatorSounds::elevatorSound>(-1)), "");
    // The number counts and not just the beginning of the name: waiting 3 is quiet, while waiting
    // 5 has the full volume.
    EXPECT_FLOAT_EQ(ElevatorSounds::GetRightVolumeByAnimation("Letter_waiting_3"), 0.1f);
    EXPECT_FLOAT_EQ(ElevatorSounds::GetRightVolumeByAnimation("Letter_waiting_5"), 1);
    EXPECT_FLOAT_EQ(ElevatorSounds::GetRightVolumeByAnimation("Letter_URA_2"), 0.4f);
    EXPECT_FLOAT_EQ(ElevatorSounds::GetRightVolumeByAnimation("Letter_NO"), 0.5f);
    EXPECT_FLOAT_EQ(ElevatorSounds::GetRightVolumeByAnimation("Letter_YES"), 1);
}

class ElevatorScenePartsTest : public Testing::CoreTest {
protected:
    ElevatorScenePartsTest() { RegisterTypes(); }

    // The clip is silent, since only its length matters: it decides how long the sound counts as
    // live.
    static std::shared_ptr<ToolKit::Sound> Beep(float seconds) {
        return Older::Audio::PlaySound(AudioClip::Silence("beep", seconds));
    }
};

TEST_F(ElevatorScenePartsTest, TheSharedSoundListKeepsTwoLiveSoundsAndForgetsEndedOnes) {
    const auto first = Beep(0.2f);
    ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(first);
    ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(nullptr);
    EXPECT_EQ(ElevatorLetterBehaviour::SoundsCollection().size(), 1u) << "a missing clip takes no place";
    const auto second = Beep(5);
    ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(second);
    // Half a second outlasts the first beep of 0.2 seconds but not the second one of 5.
    StepSeconds(0.5f);
    ASSERT_FALSE(ToolKit::IsLive(first));
    // The first has ended: without forgetting it the list would not shrink, and the voices would pile up.
    const auto third = Beep(5);
    ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(third);
    // The ended first sound was dropped when the third came, which leaves the second and the
    // third.
    EXPECT_EQ(ElevatorLetterBehaviour::SoundsCollection().size(), 2u);
    const auto fourth = Beep(5);
    // Now both sounds in the list are live, so the fourth pushes out the oldest, the second.
    ElevatorLetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(fourth);
    EXPECT_EQ(ElevatorLetterBehaviour::SoundsCollection().size(), 2u);
    // The second has played for about 0.8 of its 5 seconds, so if it is over now, it was faded and
    // did not run out.
    StepSeconds(0.3f);
    EXPECT_FALSE(ToolKit::IsLive(second)) << "the oldest live one faded out";
    EXPECT_TRUE(ToolKit::IsLive(third) && ToolKit::IsLive(fourth));
}

TEST_F(ElevatorScenePartsTest, ARotationHelpersCopyRocksItsOwnWayAndComesBackUpright) {
    // RotationToZero turns the letter to the main camera's rotation, so a camera with that tag has
    // to be in the scene.
    const Ref<SceneObject> camera =
        Spawn(R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    const RotationHelper level(0.05f, 4, 90);
    for (int i = 0; i < 50; ++i) {
        const auto copy = level.Clone();
        // A copy draws its own speed and border between 30 and 100 percent of the original's: 0.05
        // * 0.3 = 0.015 and 4 * 0.3 = 1.2. The direction may have either sign, hence the absolute
        // value.
        EXPECT_GE(std::abs(copy->direction()), 0.015f - 1e-6f);
        EXPECT_LE(std::abs(copy->direction()), 0.05f + 1e-6f);
        EXPECT_GE(copy->rotationBorder(), 1.2f - 1e-5f);
        EXPECT_LE(copy->rotationBorder(), 4 + 1e-5f);
    }
    const Ref<SceneObject> letter = SceneObject::Create("Letter");
    RotationHelper rocking(2, 1, 90);
    rocking.SetTransform(letter->transform);
    for (int i = 0; i < 20; ++i) rocking.Rotation(true);
    EXPECT_LT(std::abs(letter->transform->Rotation().z) * 100, 2.5f) << "it turns back at its border";
    // The second helper has the same settings and turns the same letter, so the flag passed to
    // Rotation makes the difference.
    RotationHelper spinning(2, 1, 90);
    spinning.SetTransform(letter->transform);
    for (int i = 0; i < 20; ++i) spinning.Rotation(false);
    EXPECT_GT(std::abs(letter->transform->Rotation().z) * 100, 10) << "without the check it keeps turning";

    EXPECT_TRUE(spinning.RotationToZero()) << "the first call only finds the camera";
    // The count bounds the wait. If the letter never arrives, the loop ends at 600 and the check
    // after it fails instead of the test hanging.
    int steps = 0;
    while (spinning.RotationToZero() && ++steps < 600) Step();
    EXPECT_LT(steps, 600);
    // Upright means the same rotation as the camera, which is why the angle is measured between
    // the two.
    EXPECT_FLOAT_EQ(RotationHelper::AngleBetween(letter->transform->Rotation(), camera->transform->Rotation()), 0);
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
