/*
 * Checks the sound effects, the voices of words and letters, and the animator states that play
 * clips. Silent clips with a name stand in for real sounds, and the tests count how often each
 * name has started. These counts add up through a test, so an expected number includes the earlier
 * starts. The last part places game parameters in a scene, runs the preload and reads which voices
 * the resources reported missing.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sound_engine.h"
#include "app/core/sound/sounds.h"
#include "app/core/sound/state_with_sound.h"
#include "app/core/tests/support/voices_fixture.h"
#include "engine/audio/audio_output.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane {
namespace {

using Testing::VoicesTest;

TEST_F(VoicesTest, TheSoundSettingSilencesEffectsButNoVoice) {
    const Sounds::Clip beep = AudioClip::Silence("beep", 0.2f);
    Sounds::TurnOff();
    Sounds::PlaySound(beep);
    // With the sound off, both the plain call and the one with a source of its own must stay
    // silent, which is why the count below is still 0.
    Sounds::PlaySound(beep, Sounds::AudioSourceStateAnimator());
    EXPECT_EQ(Started("beep"), 0);
    Sounds::PlaySoundWithoutMute(beep);
    EXPECT_EQ(Started("beep", "Sounds.AudioSource"), 1);

    Sounds::TurnOn();
    Sounds::PlaySound(beep);
    // One start came from the call without mute and one from this call after switching on.
    EXPECT_EQ(Started("beep"), 2);
    Sounds::PlaySound(Sounds::Clip());  // a missing clip plays nothing

    // The source is already there, so initializing again must find it; the loop counts the root
    // objects that bear its name.
    Sounds::Initialize();
    int sources = 0;
    for (const Ref<SceneObject>& root : Scenes::AllRoots()) sources += root->name.ends_with("Sounds.AudioSource");
    EXPECT_EQ(sources, 1) << "a second start makes no second source";
}

TEST(Sounds, TheFamilyClipOfAWord) {
    // Each row pairs a word's description with its expected clip. A piece marked with # is
    // returned without the mark, so "C_#AT" gives "AT"; "CH_I_P" has no mark and gives its first
    // piece "CH", while "C_A_T" and an empty description give an empty name.
    for (const auto& [description, clip] :
         {std::pair{"C_A_T", ""}, {"C_#AT", "AT"}, {"CH_I_P", "CH"}, {"SH_#IP", "IP"}, {"", ""}, {"Ш_#АР", "АР"}}) {
        EXPECT_EQ(Sounds::PhonicsClipName(description), clip) << description;
    }
}

TEST_F(VoicesTest, AGamesWordGivesItsFamilyClip) {
    GameFlowMinigameSceneParameters game(SceneName::Splash, "Splash", "AT", "", QuorvaneSceneLaunchSource::LineMenu, 0,
                                         0, false);
    // The syllable is in small letters and is still expected to be found.
    game.Syllable = "cat";
    EXPECT_EQ(Sounds::Phonics(game), "AT") << "from the baked words' phonics";
    // The game was made with "AT" and keeps it, yet the result is empty: an unknown syllable does
    // not fall back to that value.
    game.Syllable = "ZZZ";
    EXPECT_EQ(Sounds::Phonics(game), "");
    EXPECT_EQ(Sounds::Phonics(nullptr), "");
}

TEST_F(VoicesTest, WordsAreVoicedLetterByLetter) {
    PhonicsVoiceSystem::Initialize();
    // Positions count from zero, so 1 in "cat" is the A that the log line names.
    EXPECT_TRUE(PhonicsVoiceSystem::PlayOrderedLetterVoice("cat", 1));
    EXPECT_TRUE(Logged("PLAYED LETTER NAME - A in word: CAT cache: A"));
    // Position 3 is one past the end of CAT. Like a negative position or an unknown word, it is
    // answered with false.
    EXPECT_FALSE(PhonicsVoiceSystem::PlayOrderedLetterVoice("CAT", 3));
    EXPECT_FALSE(PhonicsVoiceSystem::PlayOrderedLetterVoice("CAT", -1));
    EXPECT_FALSE(PhonicsVoiceSystem::PlayOrderedLetterVoice("UNKNOWN", 0));
    EXPECT_TRUE(PhonicsVoiceSystem::ContainsWordVoice("CAT"));
    EXPECT_FALSE(PhonicsVoiceSystem::ContainsWordVoice("cat")) << "the table is asked in capitals";
}

TEST_F(VoicesTest, TheLettersOfTheLanguageFollowItsChange) {
    PhonicsVoiceSystemVantorin::Initialize();
    EXPECT_TRUE(PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice("HAT", 2));
    // The table holds the words of the current language only, so a Russian word is refused here
    // and accepted after the change below.
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice("КОШКА", 0));
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::LastLetterMuted("NOTHING"));
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::CoupleVoicesTogether("NOTHING"));

    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    // The table is initialized again after the language changes, and from then on the English word
    // is refused.
    PhonicsVoiceSystemVantorin::Initialize();
    // Position 4 is the last of the word's five letters.
    EXPECT_TRUE(PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice("кошка", 4));
    EXPECT_FALSE(PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice("HAT", 0));
}

TEST_F(VoicesTest, StatesPlayTheirClipUnlessMutedOrSilenced) {
    LoadScene("Game");
    const Ref<Animator> animator = SceneObject::Create("Letter")->AddComponent<Animator>();
    const AnimatorStateInfo state{.name = "IDLE", .length = 0.5f};
    const auto giggle = AudioClip::Silence("giggle", 0.1f);
    const auto joy = AudioClip::Silence("joy", 0.1f);

    MuteSoundsWithAnimations::Instance().SetMuteSoundsInScene({"joy"});
    StateWithSound muted;
    muted.audioClip = joy;
    // Each entry pairs a clip with the animator condition that selects it; without the condition
    // the state turns to its default clip, joy.
    muted.AudioCondition = {{giggle, "Bathyscaphe_giggles_1"}};
    muted.OnCreated();
    muted.OnStateEnter(*animator, state, 0);
    EXPECT_EQ(Started("joy") + Started("giggle"), 0) << "the default clip is muted in this scene";

    AnimatorUtils::SetCondition(animator, "Bathyscaphe_giggles_1");
    // Setting the same condition twice must leave a single entry.
    AnimatorUtils::SetCondition(animator, "Bathyscaphe_giggles_1");
    EXPECT_EQ(AnimatorUtils::GetConditions(*animator)->size(), 1U);
    muted.OnStateEnter(*animator, state, 0);
    EXPECT_EQ(Started("giggle", "AudioSource State Animator"), 1) << "a condition plays even a muted state";

    Sounds::TurnOff();
    muted.OnStateEnter(*animator, state, 0);
    // The count stays at the one start from before, so a met condition overrides the scene's mute
    // list but not the sound setting.
    EXPECT_EQ(Started("giggle"), 1);
    Sounds::TurnOn();

    LoadScene("Next");
    // The new scene gets an animator of its own, and joy, which has not started so far, must now
    // be heard once.
    const Ref<Animator> next = SceneObject::Create("Letter")->AddComponent<Animator>();
    StateWithSound later;
    later.audioClip = joy;
    later.OnCreated();
    later.OnStateEnter(*next, state, 0);
    EXPECT_EQ(Started("joy"), 1) << "the scene's mute list ends with its scene";
}

TEST_F(VoicesTest, ARepeatingStateRepeatsUntilItIsLeft) {
    const Ref<Animator> animator = SceneObject::Create("Letter")->AddComponent<Animator>();
    const AnimatorStateInfo state{.name = "RUN", .length = 0.5f};
    StateWithSound running;
    running.audioClip = AudioClip::Silence("step", 0.1f);
    running.loopAudioClip = true;
    // Two repeats in a state of 0.5 seconds make one about every 0.25 seconds, so 1.1 seconds
    // leave room for at least four starts.
    running.coefRepeat = 2;
    running.OnCreated();
    running.OnStateEnter(*animator, state, 0);
    running.OnStateUpdate(*animator, state, 0);
    StepSeconds(1.1f);
    const int steps = Started("step");
    EXPECT_GE(steps, 4) << "two a pass of the state";
    running.OnStateExit(*animator, state, 0);
    StepSeconds(1);
    // One start beyond the count is tolerated after the exit; a repeat that went on for the whole
    // second would add about four.
    EXPECT_LE(Started("step"), steps + 1);
}

}  // namespace
}  // namespace Zelk::Quorvane

namespace Zelk::Quorvane {
namespace {

/// Holds the parameters of a scene that a test makes.
class HeldParameters final : public Behaviour, public ISceneBootstrap {
public:
    // Neither step does anything, because the object is only there to carry the parameters.
    void InitSystems() override {}
    void StartSystems() override {}
};

/// The voices that loading a game's scene asks the catalogue for, in the gameplay language.
std::vector<std::string> Preloaded(TolvaneAppUILang language, const std::string& scene) {
    // The type is registered before the component is added to an object further down.
    Types::Register<HeldParameters>();
    ToolKit::AppState::instance()->SetCurrentLang(language);
    EngineTest::LoadScene(scene);
    const Ref<HeldParameters> holder = SceneObject::Create("Game")->AddComponent<HeldParameters>();
    auto game = std::make_shared<GameFlowMinigameSceneParameters>(SceneName::Splash, "Splash", "AT", "",
                                                                  QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
    game->Syllable = "CAT";
    holder->SetSceneParameters(game);
    // The list of missing resources keeps growing, so its size is noted first and only the entries
    // added by this preload are returned.
    const std::size_t before = Resources::Missing().size();
    Sounds::PreloadLevelSounds(Scenes::Active(), LoadMode::Single);
    EngineTest::Step(10);  // the catalogue reads a voice a step, and there are five
    return {Resources::Missing().begin() + static_cast<std::ptrdiff_t>(before), Resources::Missing().end()};
}

TEST_F(VoicesTest, AGamesVoicesAreAskedForInTheFolderOfItsLanguage) {
    EXPECT_EQ(Preloaded(TolvaneAppUILang::en, "Splash"), std::vector<std::string>()) << "the English voices are there";
    // C is a letter of CAT, whose English voices the call above has just preloaded.
    EXPECT_TRUE(Sounds::GetLetterClipOutOfSystem("C"));
    EXPECT_EQ(Preloaded(TolvaneAppUILang::es, "Splash").front(), "SoundCutePhonics/ru/CAT");
    EXPECT_TRUE(Preloaded(TolvaneAppUILang::en, "Puzzles").empty());
    EXPECT_TRUE(Preloaded(TolvaneAppUILang::en, "LettersGallery").empty());
}

}  // namespace
}  // namespace Zelk::Quorvane
