/*
 * Checks how the look of things is chosen: a scale by screen shape, a material by language, a
 * replacement by identifier and a button's material by edition. The lookups are asked directly on
 * tables filled in the test. The components are attached to scene objects instead, get their
 * fields set and then do their work when the scene steps, so the fields must be complete before
 * the first step.
 */
#include <gtest/gtest.h>

#include "app/core/assets/reskin.h"
#include "app/core/language/presentation/font_presets.h"
#include "app/core/language/presentation/renderer_localization.h"
#include "app/core/settings/scale_by_ratio.h"
#include "app/core/tests/support/core_test.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

class PresentationTest : public CoreTest {};

TEST_F(PresentationTest, AScreenShapeTakesTheFirstRowWithinTolerance) {
    const ScaleDependingOnRatio table;
    // Turns a missing row into 0, so that a refused shape can be compared like a found one.
    const auto row = [&](float aspect) { return table.RowFor(aspect) ? table.RowFor(aspect)->Ratio : 0.f; };
    EXPECT_EQ(row(1.6f), 0.f);
    // 1.75 is about 0.028 from 1.7778 and 2.2 is 0.035 from 2.165, and both are accepted. 2.22 is
    // 0.055 away and finds no row.
    EXPECT_FLOAT_EQ(row(1.75f), 1.7778f);
    EXPECT_FLOAT_EQ(row(2.2f), 2.165f);
    EXPECT_EQ(row(2.22f), 0.f);
    ScaleDependingOnRatio close;
    close.RatioDevices = {{{}, 1.5f, {2, 2, 2}}, {{}, 1.52f, {3, 3, 3}}};
    // 1.51 lies within tolerance of both rows, so their order in the table decides and the first
    // scale is taken.
    EXPECT_EQ(close.RowFor(1.51f)->Scale, (Vector3{2, 2, 2}));
}

TEST_F(PresentationTest, AFontMaterialFallsBackToEnglishOnly) {
    const auto english = std::make_shared<Material>();
    const auto german = std::make_shared<Material>();
    const auto other = std::make_shared<Material>();
    FontPresetsLocalizationDatabase database;
    database.FontPresetLocalizations = {
        {"title", {{TolvaneAppUILang::de, german}}},
        {"title", {{TolvaneAppUILang::en, english}, {TolvaneAppUILang::ru, other}}},
        {"caption", {{TolvaneAppUILang::de, german}}},
    };
    EXPECT_EQ(database.GetTargetMaterial("title", TolvaneAppUILang::de), german);
    // Two entries share the name "title", and Russian stands in the second, so the search must not
    // stop at the first entry with the right name.
    EXPECT_EQ(database.GetTargetMaterial("title", TolvaneAppUILang::ru), other);
    EXPECT_EQ(database.GetTargetMaterial("title", TolvaneAppUILang::fr), english);
    // This caption has German alone. Without an English material the answer is null, and no other
    // language steps in.
    EXPECT_EQ(database.GetTargetMaterial("caption", TolvaneAppUILang::fr), nullptr);
    EXPECT_EQ(database.GetTargetMaterial("missing", TolvaneAppUILang::en), nullptr);
    // The manager does not know the database built in this test, so it finds nothing under the
    // same name.
    EXPECT_EQ(QuorvaneLocalizationManager::GetTargetMaterial("title", TolvaneAppUILang::en), nullptr);
}

TEST_F(PresentationTest, ARendererTakesItsLanguagesLookAndLeaves) {
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::uk);
    const auto englishLook = std::make_shared<Material>();
    const Ref<SceneObject> caption = SceneObject::Create("Caption");
    caption->AddComponent<MeshRenderer>();
    const Ref<RendererLocalization> localization = caption->AddComponent<RendererLocalization>();
    // Ukrainian has no option of its own and takes the English one. Russian is listed first, so
    // simply taking the first option would fail the test.
    localization->rendererLocalizationOptions = {{TolvaneAppUILang::ru, {nullptr, std::make_shared<Material>()}},
                                                 {TolvaneAppUILang::en, {nullptr, englishLook}}};
    Step(2);
    EXPECT_EQ(caption->GetComponent<MeshRenderer>()->SharedMaterial(), englishLook);
    // Once the look is applied the component removes itself, while the renderer keeps the
    // material.
    EXPECT_FALSE(caption->GetComponent<RendererLocalization>());
}

TEST_F(PresentationTest, TheFirstRuleForAnIdentifierWins) {
    const ReplacementMap map{.rules = {{"first", {"a", "b"}}, {"second", {"b"}}}};
    // "b" appears in both rules, and the earlier one gives the replacement. An identifier in no
    // rule gives null, so callers must check before using the result.
    EXPECT_EQ(map.GetRuleFor("b")->replacement, "first");
    EXPECT_EQ(map.GetRuleFor("c"), nullptr);
}

TEST_F(PresentationTest, AButtonPartTakesTheLookOfTheEdition) {
    const auto look = std::make_shared<Material>();
    auto settings = std::make_shared<RenderSettings>();
    settings->collection[TypeObjectRender::BackBody] = {nullptr, look};
    const Ref<SceneObject> button = SceneObject::Create("Back");
    const auto before = std::make_shared<Material>();
    button->AddComponent<MeshRenderer>()->SetMaterial(before);
    const Ref<ReskinMeshRender> body = button->AddComponent<ReskinMeshRender>();
    body->typeObjectRender = TypeObjectRender::BackBody;
    // This part has no renderer, and no look is added for it in the settings; the service has to
    // get past it without failing.
    const Ref<ReskinMeshRender> shadow = SceneObject::Create("Shadow")->AddComponent<ReskinMeshRender>();
    shadow->typeObjectRender = TypeObjectRender::BackShadow;

    const Ref<ReskinService> service = SceneObject::Create("Reskin")->AddComponent<ReskinService>();
    // Settings are kept by edition, and these are entered for Standalone, the edition whose look
    // the button is expected to take.
    service->renderSettings[QuorvaneProjectStatus::Standalone] = settings;
    service->rendererObjects = {body, shadow};
    Step();
    EXPECT_EQ(button->GetComponent<MeshRenderer>()->SharedMaterial(), look);
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
