/*
 * Checks the components that change a texture, mesh, object, position or renderer with the
 * application language, and the button that picks one. A test first provides its pictures, meshes
 * or entries, then wakes a switcher that was built on an inactive object, and reads what the
 * object shows. It then changes the language on the shared AppState, whose message reaches the
 * switchers that are awake, and reads again. Pictures are told apart by a number kept in their one
 * pixel.
 */
#include "toolkit/legacy/shell/language_switchers.h"

#include <cstring>

#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

/// A picture of one pixel whose red tells which file it came from.
void ProvideTexture(const std::string& path, int mark) {
    // The mark goes through an 8-bit colour channel and must be a whole number from 0 to 255 to
    // come back from MarkOf unchanged. Mark 5 becomes 5/255 here and reads as 5 again after the
    // PNG is decoded.
    Texture texture(1, 1);
    texture.SetPixel(0, 0, Color(static_cast<float>(mark) / 255, 0, 0, 1));
    const Bytes png = texture.EncodePng();
    Resources::Provide(path + ".png", std::string(png.begin(), png.end()));
}

// Writes a mesh of three corners and one triangle by hand. The order of the appends is the layout
// of the resource: 4 bytes of tag, six words, nine floats and four words, so 4 + 24 + 36 + 16 = 80
// bytes.
void ProvideMesh(const std::string& path) {
    std::string bytes = "QMSH";
    // Copies the raw bytes of the value, so the type of each loop variable sets its width. A
    // 64-bit type in one of the lists would shift everything after it.
    const auto append = [&](const auto& value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    for (const std::uint32_t word : {1u, 3u, 3u, 1u, 0u, 0u}) append(word);
    for (const float coordinate : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) append(coordinate);
    for (const std::uint32_t word : {3u, 0u, 1u, 2u}) append(word);
    Resources::Provide(path + ".mesh", bytes);
}

// Gives -1 for no texture, which no provided mark can equal. Rounding matters because a mark
// divided by 255 and multiplied back may land just under the whole number.
int MarkOf(const std::shared_ptr<Texture>& texture) {
    return texture ? Math::RoundToInt(texture->GetPixel(0, 0).r * 255) : -1;
}

class LanguageSwitchersTest : public EngineTest {
protected:
    // The language is put to English for every test, since the expectations after the first Wake
    // count on it.
    LanguageSwitchersTest() {
        Storage::RegisterTypes();
        Types::Register<TextureLangSwitcher, MeshLangSwitcher, ObjectLangSwitcher, SelectLangButton>();
        state_ = AppState::instance();
        state_->SetCurrentLang(TolvaneAppUILang::en);
    }

    // Returns a switcher that is still asleep. The object goes inactive before the switcher is
    // added, so the test can fill its tables first; a switcher that woke inside AddComponent would
    // find them empty. The material is there beforehand because the marks are read from its
    // texture slots.
    template <class Switcher>
    Ref<Switcher> Add(std::string name) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->SetActive(false);
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMaterial(Material::Create("ZelkUber/RGB+A/T/Blend: Alpha"));
        const Ref<Switcher> switcher = object->AddComponent<Switcher>();
        return switcher;
    }
    static void Wake(const Ref<Component>& switcher) { switcher->sceneObject->SetActive(true); }

    static int MainMark(const Ref<Component>& switcher) {
        return MarkOf(switcher->GetComponent<Renderer>()->OwnMaterial()->MainTexture());
    }
    static int AlphaMark(const Ref<Component>& switcher) {
        return MarkOf(switcher->GetComponent<Renderer>()->OwnMaterial()->GetTexture("_MainTex_Alpha"));
    }

    Ref<AppState> state_;
};

TEST_F(LanguageSwitchersTest, TextureSwitchersFallBackToUniAndThenToTheDefaultLanguage) {
    // Only the _uni picture exists, so neither English nor Russian finds one of its own and both
    // must show mark 1.
    ProvideTexture("UI/Textures/Logo_uni", 1);
    const Ref<TextureLangSwitcher> logo = Add<TextureLangSwitcher>("Logo");
    Wake(logo);
    EXPECT_EQ(MainMark(logo), 1);
    state_->SetCurrentLang(TolvaneAppUILang::ru);
    EXPECT_EQ(MainMark(logo), 1);

    // The pictures below are named for English as the default, so a different default in the
    // settings stops the test here instead of giving misleading marks.
    ASSERT_EQ(AppSettings::instance().ui.defaultLang(), TolvaneAppUILang::en);
    ProvideTexture("UI/Textures/Title_en", 2);
    ProvideTexture("UI/Textures/Title_en_Alpha", 3);
    ProvideTexture("UI/Textures/Title_de", 4);
    const Ref<TextureLangSwitcher> title = Add<TextureLangSwitcher>("Title");
    Wake(title);
    EXPECT_EQ(MainMark(title), 2);
    EXPECT_EQ(AlphaMark(title), 3) << "the alpha under the default language's name too";
    // German has a main picture but no alpha. The English alpha, mark 3, must not stay behind
    // under the German picture.
    state_->SetCurrentLang(TolvaneAppUILang::de);
    EXPECT_EQ(MainMark(title), 4);
    EXPECT_EQ(AlphaMark(title), -1) << "a missing alpha texture clears the slot";
}

TEST_F(LanguageSwitchersTest, AMeshOnlyForEveryLanguageTakesItsTexturesUnderThatNameToo) {
    ProvideMesh("UI/Meshes/Sign_uni_mesh");
    ProvideTexture("UI/Textures/Sign_uni", 5);
    // A decoy: English is current and has a texture, but the mesh was found under the _uni name,
    // so mark 5 has to win over mark 6.
    ProvideTexture("UI/Textures/Sign_en", 6);
    const Ref<MeshLangSwitcher> sign = Add<MeshLangSwitcher>("Sign");
    Wake(sign);
    EXPECT_TRUE(sign->GetComponent<MeshRenderer>()->mesh);
    EXPECT_EQ(MainMark(sign), 5);
}

TEST_F(LanguageSwitchersTest, ObjectSwitchersShowTheEntryOfTheLanguageOrTheirFallback) {
    const Ref<ObjectLangSwitcher> flags = Add<ObjectLangSwitcher>("Flags");
    const Ref<SceneObject> english = SceneObject::Create("English");
    const Ref<SceneObject> russian = SceneObject::Create("Russian");
    // The entries are set before Wake, because waking already applies the current language.
    flags->langObjects[TolvaneAppUILang::en] = english;
    flags->langObjects[TolvaneAppUILang::ru] = russian;
    Wake(flags);
    EXPECT_TRUE(english->ActiveSelf());
    EXPECT_FALSE(russian->ActiveSelf());
    state_->SetCurrentLang(TolvaneAppUILang::fr);
    EXPECT_TRUE(english->ActiveSelf()) << "French has none, so the default language's shows";

    const Ref<ObjectLangSwitcher> signs = Add<ObjectLangSwitcher>("Signs");
    const Ref<SceneObject> common = SceneObject::Create("Common");
    const Ref<SceneObject> cyrillic = SceneObject::Create("Cyrillic");
    // In this mode the fallback is the entry under none instead of the default language's. The
    // language is still French here, which has no entry, so Common shows.
    signs->uniMode = true;
    signs->langObjects[TolvaneAppUILang::none] = common;
    signs->langObjects[TolvaneAppUILang::ru] = cyrillic;
    Wake(signs);
    EXPECT_TRUE(common->ActiveSelf());
    state_->SetCurrentLang(TolvaneAppUILang::ru);
    EXPECT_TRUE(cyrillic->ActiveSelf());
    EXPECT_FALSE(common->ActiveSelf());

    // The same language again leaves it alone.
    cyrillic->SetActive(false);
    // Sent by hand so that the switcher surely hears the message although the language has not
    // changed. Applying the entry again would turn Cyrillic back on and undo what the test just
    // did.
    MessageBus::Broadcast(AppState::kLanguageMessage, TolvaneAppUILang::ru);
    EXPECT_FALSE(cyrillic->ActiveSelf());
}

TEST_F(LanguageSwitchersTest, PositionsAndRenderersFollowTheLanguage) {
    const Ref<PositionLangSwitcher> placed = Add<PositionLangSwitcher>("Placed");
    // English has no entry of its own, so the position under none is the one taken on waking.
    placed->localPositions[TolvaneAppUILang::none] = {1, 1, 0};
    placed->localPositions[TolvaneAppUILang::ru] = {2, 2, 0};
    Wake(placed);
    EXPECT_EQ(placed->transform->LocalPosition(), Vector3(1, 1, 0));
    state_->SetCurrentLang(TolvaneAppUILang::ru);
    EXPECT_EQ(placed->transform->LocalPosition(), Vector3(2, 2, 0));

    const Ref<RendererLangSwitcher> shown = Add<RendererLangSwitcher>("Shown");
    const auto rendered = [](const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->AddComponent<MeshRenderer>();
        return object;
    };
    const Ref<SceneObject> on = rendered("On");
    const Ref<SceneObject> off = rendered("Off");
    // The language is Russian when this one wakes, and neither table names it. Entries of other
    // languages then get the opposite of what their table says: On is hidden and Off is shown,
    // until German swaps them.
    shown->activateRendererCurrLang[TolvaneAppUILang::de] = on;
    shown->deactivateRendererCurrLang[TolvaneAppUILang::de] = off;
    Wake(shown);
    EXPECT_FALSE(on->GetComponent<Renderer>()->Enabled());
    EXPECT_TRUE(off->GetComponent<Renderer>()->Enabled());
    state_->SetCurrentLang(TolvaneAppUILang::de);
    EXPECT_TRUE(on->GetComponent<Renderer>()->Enabled());
    EXPECT_FALSE(off->GetComponent<Renderer>()->Enabled());
}

TEST_F(LanguageSwitchersTest, ALanguageButtonPicksItsLanguageUnlessItIsTheCurrentOne) {
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform->SetPosition({0, 0, -10});
    // Called for its effect: the input has to exist for taps to reach the buttons.
    InputMT::Instance();
    const auto button = [](const char* name, TolvaneAppUILang lang, float x) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->SetActive(false);
        object->transform->SetPosition({x, 0, 0});
        object->AddComponent<BoxCollider>();
        // The object is inactive meanwhile, so the button wakes with its language already set.
        object->AddComponent<SelectLangButton>()->lang = lang;
        object->SetActive(true);
        return object;
    };
    const Ref<SceneObject> english = button("English", TolvaneAppUILang::en, -2);
    const Ref<SceneObject> russian = button("Russian", TolvaneAppUILang::ru, 2);
    int announced = 0;
    // Counts the announcements, since announcing English again would leave currentLang unchanged
    // and go unnoticed.
    MessageBus::AddListener<TolvaneAppUILang>(AppState::kLanguageMessage, Owner::RunLong(),
                                              [&](TolvaneAppUILang) { ++announced; });
    Step(2);
    Fingers::Tap(english);
    // A full second gives the button time to act, so a count of zero is not just a check made too
    // early.
    StepSeconds(1);
    EXPECT_EQ(announced, 0) << "English is the language already";
    Fingers::Tap(russian);
    StepSeconds(1);
    EXPECT_EQ(state_->currentLang(), TolvaneAppUILang::ru);
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace Zelk::ToolKit
