/*
 * Plays the scene in which the letters of a syllable family meet, with its real assets, sounds and
 * navigation. The fixture prepares language, settings, letters and audio. Each test then loads the
 * scene, gives its bootstrap the parameters, calls InitSystems and lets time pass in steps. One
 * test follows the letters and the move to the next game, the other reads from the sound history
 * what the film played under each combination of settings.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/flow/learning_flow.h"
#include "app/core/letters/letters_merging.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "app/world/module.h"
#include "engine/audio/audio_output.h"
#include "engine/render/camera.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

class MergingTest : public NavigationTest {
protected:
    MergingTest() {
        // The order matters. The language is chosen before the localized caches are built for it,
        // and the letters are in the cache before a scene asks for them.
        World::RegisterTypes();
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        QrvSettings::SetSoundStatus(true);
        QrvSettings::SetMusicStatus(true);
        App::Assets().BuildLocalizedCaches<BundleName>();
        // Caching runs as a task and moves on only while frames are stepped, so the wait has a
        // limit and fails if the task never finishes.
        Tasks::Start(Owner::RunLong(),
                     App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, {"A", "T"})}));
        EXPECT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
        Sounds::Initialize();
        Music::Initialize();
        // The path's map and the hub are other modules' scenes.
        ProvideProbeScene("QuorvaneMap");
        ProvideProbeScene("SelectionScene");
    }
    ~MergingTest() override {
        // Cleaned up in the reverse order of Initialize, so that nothing of the music or sounds
        // carries over into the next test.
        Music::CleanUp();
        Sounds::CleanUp();
    }
};

TEST_F(MergingTest, TheLettersOfTheFamilyMeetAndThePathsNextGameOpensAfterAPass) {
    // The path's next game, which the end of a pass opens: whichever game follows the first on the path.
    std::string next;
    if (const auto flow = LearningFlowContainer::Load(LearningFlowPaths::MainPath())) {
        for (const LearningElement& element : flow->Elements()) {
            for (const LearningMinigame& game : element.ElementMinigames) {
                // Indexes start at 0, so 1 is the game after the first.
                if (game.MinigameIndex == 1) next = game.MinigameName;
            }
        }
    }
    ASSERT_FALSE(next.empty());
    // The game's name leads to its scene's name and that to the asset. A probe scene takes the
    // place of the real game, so the test checks the move without starting that game.
    const std::string nextScene =
        QuorvaneSceneUtilities::QuorvaneScenes().at(QuorvaneSceneUtilities::GetSceneName(next)).SceneAssetName;
    ProvideProbeScene(nextScene);
    Scenes::Load("LettersMerging");
    Step(2);
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    ASSERT_TRUE(bootstrap);
    // The parameters have to be set before InitSystems, which builds the film for the family named
    // here, AT, from the letters A and T.
    bootstrap->SetSceneParameters(std::make_shared<GameFlowMinigameSceneParameters>(
        SceneName::LettersMerging, "LettersMerging", "AT", "", QuorvaneSceneLaunchSource::LineMenu, 0, 0, false));
    const Ref<Camera> camera = Camera::Main();
    ASSERT_TRUE(camera);
    // The size is noted before InitSystems can change it, and the narrow 4:3 shape is set before
    // it too, because the view is fitted during that call.
    const float size = camera->orthographicSize;
    camera->SetAspect(4.f / 3);
    bootstrap->InitSystems();
    EXPECT_EQ(camera->orthographicSize, LettersMerge::sceneTimelineName() == "TIMELINE_JUGGLERS" ? 900 : size)
        << "the jugglers need more room on a narrow screen";

    const Ref<SceneObject> first = SceneObject::Find("Live_A");
    const Ref<SceneObject> second = SceneObject::Find("Live_T");
    ASSERT_TRUE(first && second);
    // The letters start far out on opposite sides, at -3000 and 3000. After three seconds the
    // first must have passed -1000.
    EXPECT_EQ(first->transform->Position(), Vector3(-3000, 0, 0));
    EXPECT_EQ(second->transform->Position(), Vector3(3000, 0, 0));
    // There are two films and the scene may use either, so the checks here and above accept both.
    const std::string timeline = LettersMerge::sceneTimelineName();
    EXPECT_TRUE(timeline == "TIMELINE_JUGGLERS" || timeline == "TIMELINE_STEP") << timeline;

    StepSeconds(3);
    EXPECT_GT(first->transform->Position().x, -1000) << "the film brings the letters in";
    EXPECT_LT(Music::AudioSource()->Volume(), 0.01f) << "the film's own music plays instead";
    // Checked before the film ends as well as after: no press at three seconds, exactly one at
    // seven.
    EXPECT_EQ(winMenu.nextPresses, 0);
    StepSeconds(4);
    EXPECT_EQ(winMenu.nextPresses, 1) << "the end of a pass moves on once";
    // Lets the change of scene finish before the active one is read.
    SettleNavigation();
    EXPECT_EQ(Scenes::Active().name, nextScene) << "to the path's next game, " << next;
}

// The film names its letters and their syllable on a track that code fills, and plays its music on a track of its own:
// the voices sound whatever the settings say, and the music follows the music setting.
TEST_F(MergingTest, TheFilmsVoicesAreHeardWhateverTheSettingsSayAndItsMusicFollowsTheMusicSetting) {
    struct Case {
        bool sound;
        bool music;
    };
    for (const Case& each : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(fmt::format("sound {}, music {}", each.sound, each.music));
        QrvSettings::SetSoundStatus(each.sound);
        QrvSettings::SetMusicStatus(each.music);
        // The stored setting and the running sound system are switched separately, so both are set
        // to the same state.
        if (each.sound)
            Sounds::TurnOn();
        else
            Sounds::TurnOff();
        // The scene is loaded anew for each case, so the film starts from its beginning.
        Scenes::Load("LettersMerging");
        Step(2);
        const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
        ASSERT_TRUE(bootstrap);
        const auto parameters = std::make_shared<GameFlowMinigameSceneParameters>(
            SceneName::LettersMerging, "LettersMerging", "AT", "", QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
        bootstrap->SetSceneParameters(parameters);
        // The name of the syllable's clip depends on the parameters, so it is worked out first and
        // then cached with the letter names, before InitSystems needs them.
        const std::string phonics = Sounds::Phonics(*parameters);
        ASSERT_FALSE(phonics.empty());
        Tasks::Start(Owner::RunLong(), App::Assets().Cache({AssetRequest(BundleName::SoundLetterNames, {"A", "T"}),
                                                            AssetRequest(BundleName::SoundCutePhonics, {phonics})}));
        ASSERT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
        // Cleared right before the start, so sounds of the previous case or of loading do not
        // count.
        SoundHistory::Clear();
        bootstrap->InitSystems();
        StepSeconds(5);
        std::map<std::string, float> film;
        for (const PlayedSound& sound : SoundHistory::Played()) {
            // Sounds from other sources are left out. If a clip is played more than once, emplace
            // keeps the volume of the first time.
            if (sound.source == "Timeline audio") film.emplace(sound.clip, sound.volume);
        }
        for (const std::string& voice : {std::string("A"), std::string("T"), phonics}) {
            // Indexing the map adds a missing clip with volume 0, so a voice that was never played
            // fails here like a silent one. Erasing the voices leaves the music.
            EXPECT_GT(film[voice], 0) << voice << " is not heard";
            film.erase(voice);
        }
        // The music is in the history even when it is turned off, only with volume 0, so there is
        // one entry in all four cases. The assertion also guards the access to the first entry
        // below.
        ASSERT_EQ(film.size(), 1u) << "the film plays its music, and nothing else";
        EXPECT_EQ(film.begin()->second > 0, each.music) << film.begin()->first;
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
