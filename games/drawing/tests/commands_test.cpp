/*
 * Plays short scripts and emulated presses against small hand-built scenes, and checks what the
 * drawing game's camera lines, voice lines and colour palette do over stepped time. A script
 * reports how far it has got by setting a variable to 1 after the line under test, and the tests
 * poll that variable to learn when the line let go. The palette tests press buttons and read the
 * outcome from the shared colouring settings and from the statically held chosen and previous
 * buttons. Script variables, the sound history and the button list are reached statically, so the
 * tests use fresh variable names and clear the records they count. Within a test the steps build
 * on each other, and reordering them changes the expected values.
 */
#include <gmock/gmock.h>

#include "app/core/tests/support/core_test.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "games/drawing/camera.h"
#include "games/drawing/data.h"
#include "games/drawing/module.h"
#include "games/drawing/tests/support/main_camera.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/scenario/older/scenario_utils.h"
#include "toolkit/scenario/tests/support/script_test.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Scenario = Zelk::Modules::ToolKit::Scenario;
using Scenario::Audio;
using Scenario::AudioController;
using Zelk::ToolKit::Coloring::ContourAnalyzisSettings;

/// The main camera with the director, a square to frame, and the drawing game's voices.
struct ScriptCommandsTest : Testing::CoreTest {
    Ref<Camera> camera;
    Ref<VuruzCam2> director;
    Ref<SceneObject> square;

    ScriptCommandsTest() {
        Zelk::ToolKit::Scenario::RegisterTypes();
        RegisterTypes();
        const MainCamera main = MainCamera::Make();
        camera = main.camera;
        director = main.director;
        square = SceneObject::Create("Square");
        // The square spans 100 units each way from its centre, so framing it at size 1 gives a
        // camera half-size of 100.
        square->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
        square->transform->SetPosition({500, 0, 0});
        AudioBundle::UpdateBundle();
        Step();
    }
    // Each call makes a player of its own and leaves the earlier ones in place, so a later script
    // runs alongside whatever the former ones still have going.
    void Play(const std::vector<std::string>& lines) {
        const Ref<Scenario::ScenarioPlayer> player =
            SceneObject::Create("Script")->AddComponent<Scenario::ScenarioPlayer>();
        // Start is held back so that the source and the object name are in place before Init is
        // called by hand.
        player->InitOnStart = false;
        player->SourceCode = Zelk::ToolKit::Scenario::Source(lines);
        player->LocalObjectValues["@Square"] = Scenario::Object(square.Get());
        player->Init();
    }
    // Variables are read without naming a player, so a flag set by one script is visible after it.
    // Give each script a new flag name, or an old 1 would satisfy the wait at once.
    static bool Set(const std::string& name) { return Scenario::ScenarioPlayer::GetVar(name) == "1"; }
};

TEST_F(ScriptCommandsTest, CameraLinesFlyAndWaitAsTheirFlagsSayAndTheOtherScreensLinesLeaveAllAlone) {
    // Differs from the 0.3 in the script, so an applied line would show up in the check.
    director->objectSpaceSmall = 0.4f;
    Play({"focuson_s @Square size=0.3 time=2", "[other] := 1"});
    EXPECT_TRUE(StepUntil([] { return Set("other"); }, 0.05f)) << "a small screen's line finishes at once";
    EXPECT_FLOAT_EQ(director->objectSpaceSmall, 0.4f);
    EXPECT_FALSE(director->flying());

    Play({"focuson @Square time=1 size=0.5 async", "[async] := 1"});
    EXPECT_TRUE(StepUntil([] { return Set("async"); }, 0.05f));
    EXPECT_TRUE(director->flying()) << "the camera flies on";
    // 100 divided by the size of 0.5 gives 200.
    EXPECT_FLOAT_EQ(director->newCamSize, 200) << "the square's half-size is half the view's";

    // Issued while the former flight is still under way. The two waits together demand that the
    // flag comes between 0.8 and 1.2 seconds, around the one second asked for.
    Play({"focuson @Square time=1 size=1", "[waited] := 1"});
    StepSeconds(0.8f);
    EXPECT_FALSE(Set("waited")) << "without async the line lasts the flight";
    EXPECT_TRUE(StepUntil([] { return Set("waited"); }, 0.4f));
    EXPECT_TRUE(StepUntil([&] { return !director->flying(); }, 0.1f));

    // Names only y, so the x of 500 and the half-size of 100 expected below are what the previous
    // flight left behind.
    Play({"absolutely y=300 time=0", "[moved] := 1"});
    EXPECT_TRUE(StepUntil([] { return Set("moved"); }, 0.1f));
    EXPECT_EQ(camera->transform->Position(), Vector3(500, 300, -1000)) << "only what the line names changes";
    EXPECT_FLOAT_EQ(camera->orthographicSize, 100);
}

TEST_F(ScriptCommandsTest, AVoiceWithSyncHoldsTheScriptUntilItHasPlayedAndOnlyTheOlderCopyHeedsAMutedChannel) {
    const auto clip = AudioBundle::GetAudioClip("INTRO_cat");
    ASSERT_TRUE(clip);
    const float length = clip->Length();
    // The free script below is given 0.1 seconds to finish; a clip well longer than that rules out
    // that it merely waited for the voice to end.
    ASSERT_GT(length, 0.5f);
    Play({"voiceB INTRO_cat sync=1", "[spoken] := 1"});
    // The flag has to come between 0.7 and 1.2 clip lengths after the start.
    StepSeconds(length * 0.7f);
    EXPECT_FALSE(Set("spoken"));
    EXPECT_TRUE(StepUntil([] { return Set("spoken"); }, length * 0.5f));
    Play({"voiceB INTRO_cat", "[free] := 1"});
    EXPECT_TRUE(StepUntil([] { return Set("free"); }, 0.1f)) << "without sync the voice does not hold the script";

    Play({"voiceB INTRO_cat From=soon"});
    Step();
    const auto sounds = AudioController::GetGroup(Audio::GroupName_Voice).Sounds();
    ASSERT_FALSE(sounds.empty());
    // The newest sound is the last in the group. The tolerance leaves room for the step that has
    // passed since it began.
    EXPECT_NEAR(sounds.back()->Time(), 1, 0.1f) << "a start that is no number starts at one second";

    // The speed: "S" times the script's speed, or with "T" that many clip lengths a second.
    const std::pair<std::vector<std::string>, float> speeds[] = {{{"[animspeed] := 1.5", "voiceB INTRO_cat S=2"}, 3},
                                                                 {{"voiceB INTRO_cat T=2 S=5"}, length * 2}};
    // The first case gives 1.5 times 2, so 3. In the second, S=5 has no say beside T: a clip of
    // 1.2 seconds plays at pitch 2.4 and lasts half a second.
    for (const auto& [lines, pitch] : speeds) {
        Play(lines);
        Step();
        EXPECT_NEAR(AudioController::GetGroup(Audio::GroupName_Voice).Sounds().back()->Pitch(), pitch, 1e-3f)
            << lines.back();
    }
    // Puts back the script speed of 1.5 that the first case set, so the voices below start from
    // the normal speed.
    Scenario::ScenarioUtils::SetAnimSpeed(1);

    AudioController::GetGroup(Audio::GroupName_Voice).SetVolume(0);
    // The same clip has been played several times above, so the count must start again from zero.
    SoundHistory::Clear();
    // Even with sync the script goes on at once, since no sound was started that it could wait
    // for.
    Play({"voiceBkelvo INTRO_cat sync=1", "[quiet] := 1"});
    EXPECT_TRUE(StepUntil([] { return Set("quiet"); }, 0.1f));
    EXPECT_EQ(SoundHistory::Count("INTRO_cat"), 0);
    Play({"voiceB INTRO_cat sync=1", "[played] := 1"});
    Step(2);
    EXPECT_EQ(SoundHistory::Count("INTRO_cat"), 1) << "the drawing game's own copy plays anyway";
}

/// A palette of two pencils, the rainbow and the eraser.
struct PaletteTest : Testing::CoreTest {
    Ref<ContourAnalyzisSettings> settings;
    Ref<DUIButtonColor> red, blue;
    Ref<DUIButtonRainbow> rainbow;
    Ref<DUIButtonEraser> eraser;
    Ref<DUIButtonArrow> next, prev;
    Ref<ClipPlayer> clips;
    Ref<DUIManager> manager;

    // Gives the clip a name and nothing more; the name is how the tests find its state on the
    // player. The waits in the tests rest on the default length of one second.
    static std::shared_ptr<AnimationClip> Clip(const char* name) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        return clip;
    }

    PaletteTest() {
        Zelk::ToolKit::Coloring::RegisterTypes();
        RegisterTypes();
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        // The list is static and outlives a test, so it is emptied before this scene's pencils are
        // made.
        DUIButtonColor::currColorButtons().clear();
        red = Pencil<DUIButtonColor>("RED", DUIButtonColor::Colors::RED, Color::Red());
        blue = Pencil<DUIButtonColor>("BLUE", DUIButtonColor::Colors::BLUE, Color::Blue());
        rainbow = Pencil<DUIButtonRainbow>("RAINBOW", DUIButtonColor::Colors::RAINBOW, Color::Green());
        eraser = SceneObject::Create("Eraser")->AddComponent<DUIButtonEraser>();
        next = SceneObject::Create("Next")->AddComponent<DUIButtonArrow>();
        prev = SceneObject::Create("Prev")->AddComponent<DUIButtonArrow>();
        prev->tpArrow = TypeArrow::prev;
        // The palette finds its buttons as it wakes.
        const Ref<SceneObject> palette = SceneObject::Create("Palette");
        // Stays inactive until the manager's fields below are filled in; switching it on earlier
        // would wake the manager without its buttons.
        palette->SetActive(false);
        // Its own clips, each a second long: the default one slides the whole interface, the others the palette.
        clips = palette->AddComponent<ClipPlayer>();
        // Otherwise the default clip would start by itself on activation and blur what the manager
        // starts.
        clips->playAutomatically = false;
        clips->clip = Clip("ShowUI");
        clips->AddClip(clips->clip);
        clips->AddClip(Clip("ShowPalete"));
        clips->AddClip(Clip("MovePencilByPencil"));
        manager = palette->AddComponent<DUIManager>();
        manager->cas = settings;
        manager->randomBtn = rainbow->sceneObject;
        manager->eraser = eraser->sceneObject;
        manager->nextBtn = next->sceneObject;
        manager->prevBtn = prev->sceneObject;
        palette->SetActive(true);
        AudioBundle::UpdateBundle();
        Step();
    }
    // T needs the nameOfColor and color members, which lets the rainbow be set up the same way as
    // a plain pencil.
    template <class T>
    static Ref<T> Pencil(const char* name, DUIButtonColor::Colors colour, Color paint) {
        const Ref<T> pencil = SceneObject::Create(name)->AddComponent<T>();
        pencil->nameOfColor = colour;
        pencil->color = paint;
        return pencil;
    }
    // The step after the touch lets the press take effect before the caller checks anything.
    static void Press(DUIButton& button) {
        button.EmulateTouch();
        Step();
    }
};

TEST_F(PaletteTest, OneToolIsInHandAndShownAtATime) {
    SoundHistory::Clear();
    Press(*red);
    EXPECT_EQ(DUIButtonColor::chosenButton().Get(), red.Get());
    EXPECT_TRUE(red->IsShown());
    EXPECT_EQ(settings->MarkerColor, Color32(Color::Red()));
    EXPECT_EQ(SoundHistory::Count("RED"), 1) << "the colour says its name";
    Press(*red);
    EXPECT_TRUE(red->IsShown()) << "a second press hides nothing";
    EXPECT_EQ(SoundHistory::Count("RED"), 2) << "and says the name again";

    Press(*eraser);
    EXPECT_TRUE(settings->MarkerIsEraser);
    EXPECT_TRUE(eraser->isSelected);
    EXPECT_TRUE(eraser->IsShown());
    EXPECT_FALSE(red->IsShown());
    // Taking the eraser empties both the chosen and the previous button, which is why blue,
    // pressed next, finds nothing before it.
    EXPECT_FALSE(DUIButtonColor::chosenButton());
    EXPECT_FALSE(DUIButtonColor::prevButton());

    Press(*blue);
    EXPECT_FALSE(settings->MarkerIsEraser);
    EXPECT_FALSE(eraser->isSelected);
    EXPECT_FALSE(eraser->IsShown());
    EXPECT_TRUE(blue->IsShown());
    EXPECT_FALSE(DUIButtonColor::prevButton()) << "nothing was in hand before it";

    Press(*rainbow);
    EXPECT_TRUE(rainbow->isSelected);
    EXPECT_TRUE(rainbow->IsShown());
    EXPECT_FALSE(blue->IsShown());
    EXPECT_EQ(DUIButtonColor::prevButton().Get(), blue.Get());

    Press(*red);
    EXPECT_FALSE(rainbow->isSelected);
    EXPECT_FALSE(rainbow->IsShown());
    EXPECT_TRUE(red->IsShown());
    // Taken after red is in hand. A rainbow still listening to the pencil would move its index on
    // the event raised below and could repaint the marker.
    const float index = rainbow->GradientIndex();
    Zelk::ToolKit::Coloring::ContourDrawable::OnPencilDrew().Raise();
    EXPECT_FLOAT_EQ(rainbow->GradientIndex(), index) << "the rainbow's pencil stopped with it";
    EXPECT_EQ(settings->MarkerColor, Color32(Color::Red()));
}

TEST_F(PaletteTest, TheInterfaceAndThePaletteTakeTheRainbowOnlyWhenNothingElseIsInHand) {
    manager->ShowUIElements(false);
    EXPECT_FLOAT_EQ(clips->State("ShowUI")->speed, 0.7f);
    // At speed 0.7 the one-second clip needs about 1.43 seconds, yet the rainbow is due after 1.3;
    // the checks at 1.2 and 1.4 seconds enclose that moment.
    StepSeconds(1.2f);
    EXPECT_FALSE(rainbow->isSelected) << "it waits 1.3 times the clip's own length";
    StepSeconds(0.2f);
    EXPECT_TRUE(rainbow->isSelected);
    EXPECT_EQ(DUIButtonColor::chosenButton().Get(), rainbow.Get());

    // Returns the clip's length of one second, while the negative speed runs the same clip
    // backwards.
    EXPECT_FLOAT_EQ(manager->HideUIElements(), 1);
    EXPECT_FLOAT_EQ(clips->State("ShowUI")->speed, -1);

    Press(*red);
    manager->ShowPalete(1);
    StepSeconds(1.1f);
    EXPECT_EQ(DUIButtonColor::chosenButton().Get(), red.Get()) << "a colour in hand stays in hand";

    // The eraser leaves no chosen colour, so for the palette it counts as nothing in hand: showing
    // the palette later swaps it for the rainbow.
    Press(*eraser);
    manager->ShowPalete(-1);
    EXPECT_FLOAT_EQ(clips->State("ShowPalete")->speed, -1);
    StepSeconds(1.1f);
    EXPECT_TRUE(eraser->isSelected) << "hiding the palette never takes the rainbow";
    manager->ShowPalete(1);
    StepSeconds(1.1f);
    EXPECT_TRUE(rainbow->isSelected) << "showing it with nothing in hand does";
    EXPECT_FALSE(eraser->isSelected);
}

TEST_F(PaletteTest, AColourKeepsItsNameToItselfWhileAVoiceSpeaks) {
    const auto voice = AudioBundle::GetAudioClip("INTRO_cat");
    ASSERT_TRUE(voice);
    Audio::PlaySound(voice, 1, 1, false, false, {}, Audio::GroupName_Voice);
    // Cleared once the voice has started, so that the count covers the press alone.
    SoundHistory::Clear();
    Press(*red);
    EXPECT_EQ(SoundHistory::Count("RED"), 0);
    EXPECT_EQ(settings->MarkerColor, Color32(Color::Red())) << "the colour is taken all the same";
}

TEST_F(PaletteTest, TheArrowsKeepTheSceneStateForASecondThenFollowTheDrawingAndPageOnlyWhereItCan) {
    // With no drawing under way there is nowhere to page to.
    next->ShowButton();
    StepSeconds(0.5f);
    EXPECT_TRUE(next->isActive) << "for the first second the arrow stays as the scene has it";
    // Brings the total to 1.1 seconds, just past the second in which the arrow is left alone.
    StepSeconds(0.6f);
    EXPECT_FALSE(next->isActive) << "then it follows the drawing";
    EXPECT_FALSE(next->sceneObject->ActiveSelf());
    // The two durations differ so that a press which put the arrow's 0.2 in place of the 3 would
    // be noticed.
    settings->ZoneFadeDuration = 3;
    settings->ZoneFadeDurationArrow = 0.2f;
    next->EmulateTouch();
    prev->EmulateTouch();
    EXPECT_FLOAT_EQ(settings->ZoneFadeDuration, 3) << "a press where paging is not possible changes nothing";
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::DudovovADU
