/*
 * Checks the controllers around start-up: a logo that plays a clip and opens the main scene, an
 * animated logo that shows itself late, a component that holds objects back for a frame, and music
 * tied to one scene. The fixture provides empty scenes, so that loading by name and reaching the
 * main index work without real content. The tests then step time or load scenes and look at which
 * scene is active and what is shown or heard.
 */
#include "toolkit/legacy/shell/logo_controllers.h"

#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/testing/engine_test.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit {
namespace {

class LogoControllersTest : public EngineTest {
protected:
    LogoControllersTest() {
        Storage::RegisterTypes();
        // Named to come before every baked scene, whose list grows with the app, so that the main index is one of
        // these.
        for (const char* name : {"0Alpha", "0Beta", "0Gamma"}) Resources::Provide(Scene(name), R"({"objects": []})");
    }

    static std::string Scene(const char* name) { return std::string("Scenes/") + name + ".scene"; }
    static int MainIndex() { return AppSettings::instance().scene.mainIndex; }
    static bool OnMain() { return Scenes::Active().index == MainIndex(); }
};

TEST_F(LogoControllersTest, TheLogoPlaysOnceAProcessThenOpensTheMainScene) {
    // Opening the main scene needs an index that exists, so the test stops here if the settings
    // point past the list.
    ASSERT_LT(MainIndex(), static_cast<int>(Scenes::Names().size()));
    const auto spawnLogo = [] {
        return Spawn(R"({"name": "Logo", "components": [
            {"type": "ClipPlayer", "clip": {"length": 0.5, "tracks": {}}},
            {"type": "TolvaneLogoController"}]})");
    };
    // The lambda above names this type as text in its JSON, so it must be registered before the
    // first call.
    Types::Register<TolvaneLogoController>();
    const Ref<SceneObject> logo = spawnLogo();
    EXPECT_TRUE(logo->GetComponent<ClipPlayer>()->IsPlaying());
    // The wait adds up to 0.5 + 1/60 + 1, about 1.52 seconds. The first check is made at 1.4 and
    // the second at 1.6, one on each side of it.
    StepSeconds(1.4f);
    EXPECT_FALSE(OnMain()) << "the clip's half second, a frame and a second";
    StepSeconds(0.2f);
    EXPECT_TRUE(OnMain());

    // Leaves the main scene, so that the second OnMain can only come true through the new logo.
    LoadScene("Logo2");
    const Ref<SceneObject> again = spawnLogo();
    EXPECT_FALSE(again->GetComponent<ClipPlayer>()->IsPlaying()) << "stopped at once on a later visit";
    StepSeconds(1.1f);
    EXPECT_TRUE(OnMain());
}

TEST_F(LogoControllersTest, TheAnimatedLogoShowsItselfAfterASecond) {
    Types::Register<PlixLogoController>();
    const Ref<SceneObject> logo = Spawn(R"({"name": "Plix", "components": [
        {"type": "MeshRenderer"}, {"type": "BoxCollider"}, {"type": "AudioSource"}, {"type": "PlixLogoController"}],
        "children": [{"name": "Shine", "components": [{"type": "MeshRenderer"}]}]})");
    // The child has a renderer of its own, which must be hidden and shown together with its
    // parent's.
    const Ref<Renderer> shine = logo->transform->GetChild(0)->GetComponent<Renderer>();
    EXPECT_FALSE(logo->GetComponent<Renderer>()->Enabled());
    EXPECT_FALSE(shine->Enabled());
    EXPECT_FALSE(logo->GetComponent<Collider>()->Enabled());
    // The press arrives while everything is still hidden, and the logo must come up afterwards all
    // the same.
    logo->SendMessage("OnMouseDownMT");
    StepSeconds(1.1f);
    EXPECT_TRUE(logo->GetComponent<Renderer>()->Enabled());
    EXPECT_TRUE(shine->Enabled());
    EXPECT_TRUE(logo->GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(OnMain()) << "without an animator it never reaches its end";
}

TEST_F(LogoControllersTest, WaitingForTheSplashScreenRestoresOnlyWhatWasActive) {
    const Ref<SceneObject> shown = SceneObject::Create("Shown");
    const Ref<SceneObject> hidden = SceneObject::Create("Hidden");
    hidden->SetActive(false);
    const Ref<SceneObject> holder = SceneObject::Create("Holder");
    // Kept inactive until the list is filled, because the component hides its objects as it wakes.
    // The null entry has to be skipped, and Hidden must be remembered as already inactive.
    holder->SetActive(false);
    const Ref<WaitForSplashScreen> wait = holder->AddComponent<WaitForSplashScreen>();
    wait->objects = {shown, nullptr, hidden};
    holder->SetActive(true);
    EXPECT_FALSE(shown->ActiveSelf());
    EXPECT_EQ(Time::Scale(), 0);
    // One frame is enough to bring back the objects and the time scale, after which the component
    // turns itself off.
    Step();
    EXPECT_TRUE(shown->ActiveSelf());
    EXPECT_FALSE(hidden->ActiveSelf());
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(wait->Enabled());
}

TEST_F(LogoControllersTest, BackgroundAudioPausesAwayFromItsSceneAndPlaysOnReturnIfItPlayedBefore) {
    LoadScene("Alpha");
    const Ref<SceneObject> music = SceneObject::Create("Music");
    // The music has to outlive the scene it was made in, or there would be nothing left to pause
    // and resume.
    KeepAcrossSceneLoads(music);
    const Ref<AudioSource> source = music->AddComponent<AudioSource>();
    // A minute long, so the clip cannot run out during the test and look as if it had been paused.
    source->clip = AudioClip::Silence("tune", 60);
    source->Play();
    // The home scene is given by its index, taken here while Alpha is active.
    music->AddComponent<RestartFonAudio>()->foneAudioLevel = Scenes::Active().index;
    Step();
    LoadScene("Beta");
    EXPECT_FALSE(source->IsPlaying());
    LoadScene("Alpha");
    EXPECT_TRUE(source->IsPlaying());

    // What counts is whether it played when it left, not what happened to it while away.
    LoadScene("Beta");
    LoadScene("Gamma");
    source->Stop();
    LoadScene("Alpha");
    EXPECT_TRUE(source->IsPlaying());
    LoadScene("Beta");
    LoadScene("Alpha");
    // Stopped at home this time, so it leaves silent and must come back silent.
    source->Stop();
    LoadScene("Beta");
    LoadScene("Alpha");
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
}  // namespace Zelk::ToolKit
