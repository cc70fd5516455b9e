/*
 * Drives the fader through its static controller, steps the engine by frames or seconds, and reads
 * back the cover's alpha and the app state's fading flag. The helpers find the fader by its
 * object's name, since a run brings it into the scene and a scene change takes it away. Duration
 * and colour outlast a single run, so later runs in a test depend on the earlier ones.
 */
#include <gtest/gtest.h>

#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/module.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/screen/screen_fader.h"
#include "toolkit/storage/module.h"

namespace Zelk::ToolKit {
namespace {

class ScreenFaderTest : public EngineTest {
protected:
    ScreenFaderTest() {
        Core::RegisterTypes();
        Storage::RegisterTypes();
        Extensions::RegisterTypes();
    }

    static Ref<TolvScreenFader> Fader() {
        const Ref<SceneObject> object = SceneObject::Find("_fvtAuto_TolvScreenFader");
        return object ? object->GetComponent<TolvScreenFader>() : Ref<TolvScreenFader>();
    }
    // A missing fader also reads as 0, so a zero here does not prove that one exists.
    static float Shown() { return Fader() ? Fader()->ShownAlpha() : 0; }
    static bool Fading() { return AppState::instance()->isShowFadingView(); }
};

TEST_F(ScreenFaderTest, ACoverThatHoldsOutlastsTheFlag) {
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, 0);
    EXPECT_TRUE(Fading());
    Step();
    ASSERT_TRUE(Fader());
    EXPECT_LT(Shown(), 0.1f);
    StepSeconds(0.25f);
    // With no duration given yet the fade takes half a second, so 0.25 s is half cover and 0.55 s
    // is past the end.
    EXPECT_NEAR(Shown(), 0.5f, 0.05f);
    EXPECT_TRUE(Fading());
    StepSeconds(0.3f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(Fading());
    StepSeconds(2);
    EXPECT_EQ(Shown(), 1) << "it holds";
    EXPECT_EQ(Fader()->Fading.color, Color::White());
}

TEST_F(ScreenFaderTest, AFadeThatHaltsDrawsNothingOnceItEnds) {
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, 0);
    StepSeconds(1);
    TolvScreenFaderController::Run(TolvaneAppFadingMode::In, 1.8f);
    Step();
    EXPECT_GT(Shown(), 0.95f) << "an uncovering starts from full cover";
    StepSeconds(1.9f);
    EXPECT_EQ(Shown(), 0);

    TolvScreenFaderController::Run(TolvaneAppFadingMode::Out, 0);
    // The 0 keeps the 1.8 s of the run before: 1.79 / 1.8 is about 0.99 cover, and the next 0.1 s
    // passes the end.
    StepSeconds(1.79f);
    EXPECT_GT(Shown(), 0.95f) << "the duration of 1.8 s has lasted";
    StepSeconds(0.1f);
    Step();
    EXPECT_EQ(Shown(), 0) << "a covering that halts is gone the frame after its end";
}

TEST_F(ScreenFaderTest, GivenParametersLastAndTheCallersCopyStaysAsItWas) {
    FadingParams params{.duration = 1,
                        .mode = TolvaneAppFadingMode::OutContinued,
                        .color = Color{1, 0, 0, 0.5f},
                        .isAutoSetUIViewMode = false};
    const FadingParams before = params;
    TolvScreenFaderController::Run(params);
    EXPECT_FALSE(Fading());
    StepSeconds(1.1f);
    EXPECT_NEAR(Shown(), 0.5f, 1e-4f) << "full cover is the colour's alpha";
    EXPECT_EQ(params.mode, before.mode);

    // The run before kept the flag down through its own isAutoSetUIViewMode, which does not carry
    // over, while its colour and its one second do.
    TolvScreenFaderController::Run(TolvaneAppFadingMode::In, 0);
    EXPECT_TRUE(Fading()) << "the settings still ask for the flag";
    StepSeconds(1.1f);
    EXPECT_FALSE(Fading()) << "and the fade that it was set for clears it at its end";
    EXPECT_EQ(Fader()->Fading.color, params.color);
}

TEST_F(ScreenFaderTest, AFadeThatCannotRunLeavesNoFlag) {
    // This template has a name and no component, so there is no fader to run, and both forms of
    // Run must leave the flag down.
    Resources::Provide("UI/TolvScreenFader.template", R"({"name": "TolvScreenFader"})");
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, 0);
    EXPECT_FALSE(Fading());
    TolvScreenFaderController::Run(FadingParams{});
    EXPECT_FALSE(Fading());
    EXPECT_FALSE(Fader());
}

TEST_F(ScreenFaderTest, AFadeOfNoDurationEndsAtOnce) {
    // Zero inside FadingParams is a real duration, unlike the zero passed beside a mode, which
    // keeps the current one.
    TolvScreenFaderController::Run(FadingParams{.duration = 0, .mode = TolvaneAppFadingMode::OutContinued});
    Step();
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(Fading());
}

TEST_F(ScreenFaderTest, ASceneChangeTakesTheFaderAndItsFlag) {
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, 5);
    Step();
    const Ref<TolvScreenFader> first = Fader();
    ASSERT_TRUE(first);
    LoadScene("Next");
    // The reference tests false once the scene change has destroyed its object.
    EXPECT_FALSE(first);
    EXPECT_FALSE(Fading());
    TolvScreenFaderController::Run(TolvaneAppFadingMode::OutContinued, 0);
    Step();
    ASSERT_TRUE(Fader());
    EXPECT_NE(Fader(), first);
    StepSeconds(1);
    EXPECT_NEAR(Shown(), 0.2f, 0.03f) << "five seconds stayed the duration";
}

}  // namespace
}  // namespace Zelk::ToolKit
