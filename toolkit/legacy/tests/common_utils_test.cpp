/*
 * Checks the shell's helpers for version texts, preference names, templates and object ids, with
 * tables of input and expected output for the versions and the engine fixture where resources and
 * frames are needed.
 */
#include "toolkit/legacy/shell/common_utils.h"

#include "engine/base/text/guid.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit {
namespace {

TEST(CommonUtilsTest, AppVersionsAreNormalisedWithOneCarryEach) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3.1000", "1.2.4.0"}, {"1.9.99.1000", "2.0.0.0"}, {"0.0", "1.0.0.1"},           {"1.2a", "1.0.0.1"},
        {"1.2", "1.2.0.1"},        {"7", "1.0.0.1"},           {"1..2", "1.0.0.1"},          {"1.2.3.99999", "1.2.4.0"},
        {"1.25.0.5", "2.0.0.5"},   {"3.4.5.6", "3.4.5.6"},     {"99999999999.1", "1.0.0.1"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(TolvCommonUtils::GetAppVersion(text).ToString(), expected) << text;
    }
    // 2 * 1000000 + 3 * 100000 + 45 * 1000 + 678.
    EXPECT_EQ(TolvCommonUtils::GetAppBundleCode("2.3.45.678"), 2345678);
}

TEST(CommonUtilsTest, AssetBundleCodesReadThreeOrFourNumbers) {
    // 1.2.3 gives 1 * 1000 + 2 * 100 + 3 = 1203. A fourth number is ignored, signs are dropped and
    // unusable text gives 1000.
    const std::pair<const char*, int> cases[] = {
        {"1.2.3", 1203}, {"1.9.100", 2000}, {"1.2", 1000}, {"1.2.3.4", 1203}, {"1..3", 1000}, {"-1.2.-3", 1203},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TolvCommonUtils::GetAssetBundleCode(text), expected) << text;
    EXPECT_EQ(TolvCommonUtils::GetAssetBundleCode(Version{2, 3, 4, 5}), 2304);
}

class Gadget final : public Tracked {};

TEST(CommonUtilsTest, EnginePreferenceNamesUseTheShortTypeName) {
    EXPECT_EQ(TolvCommonUtils::GetTypeForEnginePrefs<Gadget>(), "vexa_Gadget");
    EXPECT_EQ(TolvCommonUtils::GetObjectTypeForEnginePrefs(Gadget()), "vexa_Gadget");
    EXPECT_FALSE(TolvCommonUtils::IsAppInstalled(""));
}

using CommonUtilsSceneTest = EngineTest;

TEST_F(CommonUtilsSceneTest, ACustomTemplateWinsOverTheDefault) {
    Resources::Provide("default/Panel.template", R"({"name": "Default"})");
    EXPECT_EQ(TolvCommonUtils::LoadCustomizeTemplate("Panel")->name, "Default");
    // Provided after the first load, so the second call must look again and not answer from the
    // first.
    Resources::Provide("custom/Panel.template", R"({"name": "Custom"})");
    EXPECT_EQ(TolvCommonUtils::LoadCustomizeTemplate("Panel")->name, "Custom");
    EXPECT_FALSE(TolvCommonUtils::LoadCustomizeTemplate("Missing"));
}

TEST_F(CommonUtilsSceneTest, AnObjectKeepsOneUid) {
    const Ref<SceneObject> object = SceneObject::Create("Thing");
    const Ref<TolvSceneObjectUid> first = object->AddComponent<TolvSceneObjectUid>();
    EXPECT_TRUE(Guid::Parse(first->uid));
    EXPECT_EQ(first->uid.size(), 36u);
    // After a step the newcomer is gone and the first component, with its uid, remains.
    object->AddComponent<TolvSceneObjectUid>();
    Step();
    EXPECT_EQ(object->GetComponents<TolvSceneObjectUid>().size(), 1u);
    EXPECT_TRUE(first);
}

}  // namespace
}  // namespace Zelk::ToolKit
