#include <gtest/gtest.h>

#include "app/core/settings/globals_manager.h"
#include "app/maps/island/map_manager.h"
#include "app/ui/menus/menu_manager.h"
#include "app/ui/onboarding/onboarding.h"
#include "app/ui/survey/survey_flow.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane {
namespace {

using OpenedByCallerPlay = PlayTest;

// Nothing in the app opens the survey yet; a caller opens it over the hub, and the parent answers it by touch to the
// thanks, which close it by themselves and leave it completed.
TEST_F(OpenedByCallerPlay, AParentAnswersTheSurveyToItsThanks) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Wait(1);
    const Ref<QuestionnaireMenuManager> menu = QuorvaneMenuManager::Questionaire();
    ASSERT_TRUE(menu->NeedToShowWindow());
    menu->ShowMenu();
    for (const char* answer : {"Slides/WELCOME/CONTINUE", "Slides/GENDER/Answers/A0", "Slides/AGE/Answers/A3",
                               "Slides/LETTERS/Answers/A1", "Slides/VOWELS/Answers/A0", "Slides/COMBS/Answers/A1",
                               "Slides/WORDS/Answers/A1", "Slides/ASK_LANGS/Answers/S0", "Slides/LIKES/Answers/A0"}) {
        Drive::Tap(answer);
        Drive::Wait(1.3f);
    }
    Drive::Tap("Slides/LIKES/Submit");
    Drive::Await("the thanks to close the survey", [&] { return !menu->IsActive(); }, 8);
    EXPECT_TRUE(QuorvaneGlobalsManager::SurveyCompleteResult());
    EXPECT_FALSE(menu->NeedToShowWindow()) << "it does not ask again";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

// A map whose camera carries the tips' fader shows the first tip when asked; the skip link ends it and gives the map
// back.
TEST_F(OpenedByCallerPlay, SkippingTheMapTipGivesTheMapBack) {
    Drive::Start();
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("PathButton");
    Drive::AwaitScene("QuorvaneMap");
    Drive::Wait(1);
    const Ref<OnboardBehaviour> fader = Camera::Main()->sceneObject->AddComponent<OnboardBehaviour>();
    fader->onboardTexture = Resources::Load<Texture>("UI/Onboarding/Hole");
    const Ref<OnboardMenuManager> tips = QuorvaneMenuManager::Onboarding();
    ASSERT_TRUE(tips);
    tips->ShowMenu(OnboardType::FlowMinigameTip);
    EXPECT_TRUE(Games::MapMain::MainMapManager::LockManager().IsLock());
    Drive::Wait(0.6f);
    Drive::Tap("SkipButton");
    Drive::Await("the tip to go", [] { return !SceneObject::Find("OnboardFader"); }, 2);
    EXPECT_FALSE(Games::MapMain::MainMapManager::LockManager().IsLock());
    Drive::Tap("SettingsButton");
    EXPECT_TRUE(Drive::AwaitObject("questionBanner")) << "the map answers taps again";
    EXPECT_EQ(Drive::Finish()["ok"].AsBool(), true);
}

}  // namespace
}  // namespace Zelk::Quorvane
