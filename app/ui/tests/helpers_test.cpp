/*
 * Checks scene helpers in two ways. The first two tests call static functions directly, one
 * telling comment lines from others and one picking a camera size from an aspect ratio. The other
 * two build small scene objects, and the outline test also steps frames, because its component
 * restores the outline on a later frame and not inside the language change.
 */
#include <gtest/gtest.h>
#include "app/ui/tests/ui_test.h"

#include "app/ui/helpers/scene_helpers.h"
#include "engine/render/material.h"
#include "engine/text/text_label.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

TEST(SceneHelpers, CommentsBeginWithAMarkAfterBlanks) {
    for (const char* comment : {"// note", "  ~ aside", "\t@label", "; old"}) {
        EXPECT_TRUE(StringExtensions::IsScenarioComment(comment)) << comment;
    }
    for (const char* line : {"", "   ", "# heading", "say hello"}) {
        EXPECT_FALSE(StringExtensions::IsScenarioComment(line)) << line;
    }
}

TEST(SceneHelpers, TheCameraSizeFollowsTheScreensShape) {
    EXPECT_FLOAT_EQ(CameraSizeController::SizeFor(1.5f), 1024 / 1.5f);
    // Just above 1.5 the size no longer follows 1024 / ratio: 1.5 still gives about 682.67, while
    // 1.51 gives a fixed 682 and not about 678.15.
    EXPECT_FLOAT_EQ(CameraSizeController::SizeFor(1.51f), 682);
    EXPECT_FLOAT_EQ(CameraSizeController::SizeFor(0.75f), 1024 / 0.75f);
}

using SceneHelpersTest = UITest;

TEST_F(SceneHelpersTest, AnOutlineComesBackTheFrameAfterALanguageChange) {
    const Ref<SceneObject> object = SceneObject::Create("Label");
    const Ref<TextLabel> text = object->AddComponent<TextLabel>();
    const Ref<TextSetOutline> outline = object->AddComponent<TextSetOutline>();
    outline->_size = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(text->OwnMaterial()->GetFloat("_OutlineWidth"), 0.3f);
    // Zeroing the width by hand means that a later 0.3 must have been written again, not left over
    // from the first step.
    text->OwnMaterial()->SetFloat("_OutlineWidth", 0);
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    EXPECT_EQ(text->OwnMaterial()->GetFloat("_OutlineWidth"), 0) << "not at once";
    Step();
    EXPECT_FLOAT_EQ(text->OwnMaterial()->GetFloat("_OutlineWidth"), 0.3f);
}

TEST_F(SceneHelpersTest, ARandomBackgroundShowsExactlyOneChild) {
    const Ref<SceneObject> backdrop = SceneObject::Create("Backdrops");
    for (int index = 0; index < 4; ++index) SceneObject::Create("Backdrop", backdrop->transform);
    const Ref<RandomBackground> random = backdrop->AddComponent<RandomBackground>();
    for (int round = 0; round < 5; ++round) {
        random->RandomBack();
        int shown = 0;
        for (const Ref<Transform>& child : backdrop->transform->Children()) shown += child->sceneObject->ActiveSelf();
        EXPECT_EQ(shown, 1);
    }
    // With no children there is nothing to pick, and the call only has to return.
    SceneObject::Create("Empty")->AddComponent<RandomBackground>()->RandomBack();
}

}  // namespace
}  // namespace Zelk::Quorvane
