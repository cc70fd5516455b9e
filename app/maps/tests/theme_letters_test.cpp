/*
 * Checks how the letters on a theme's map speak, wave and fidget. The fixture puts a source and a
 * controller on one object, and a letter reaches the controller through the event that the source
 * raises for it. The tests then shift the letter's wrapper in and out of the camera's sight, step
 * frames, and read the animator, the sound history, the log or the controller's lists. The clock's
 * own test at the end needs none of this and runs without the fixture.
 */
#include <gmock/gmock.h>

#include <map>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/maps/tests/support/maps_test.h"
#include "app/maps/theme/live_letters.h"
#include "engine/audio/audio_output.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

using ::testing::ElementsAre;

constexpr Vector3 kInView{0, -300, 0};
// The height is the same as in view, so the sideways shift alone decides whether a letter is seen.
constexpr Vector3 kOutOfView{6000, -300, 0};

/// A constructor that announces the characters a test makes.
class LetterSource final : public Behaviour, public IHasLiveLetter {};

class ThemeLettersTest : public Testing::MapsTest {
protected:
    Ref<ControllerLiveLetters> controller;
    Ref<LetterSource> source;

    // The order counts: the assets must be set before their caches are built, and the language
    // before the localized ones. The controller gets its source last, yet before any letter
    // exists, because a letter is announced just once.
    ThemeLettersTest() {
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        QrvSettings::SetSoundStatus(true);
        Sounds::Initialize();
        Instantiate(Resources::LoadTemplate("Common/Camera"));
        const Ref<SceneObject> map = SceneObject::Create("Map");
        source = map->AddComponent<LetterSource>();
        controller = map->AddComponent<ControllerLiveLetters>();
        controller->Initialize(*source);
    }
    ~ThemeLettersTest() override { Sounds::CleanUp(); }

    /// A character as the themes make one, announced to the controller.
    Ref<ReactionLetter> Letter(const std::string& name, Vector3 at) {
        // The character hangs under a wrapper, and the wrapper is what the event hands over. Tests
        // therefore move a letter through its parent. The position is set before the event, so the
        // letter is announced where it is meant to stand.
        const Ref<SceneObject> wrapper = SceneObject::Create("Letter " + name);
        const Ref<SceneObject> character = Instantiate(Resources::LoadTemplate("Letters/Live/Live_" + name));
        character->transform->SetParent(wrapper->transform, false);
        const Ref<ReactionLetter> reaction = character->AddComponent<ReactionLetter>();
        reaction->Initialize(name);
        wrapper->transform->SetPosition(at);
        source->eventNewLetter.Raise(wrapper->transform);
        return reaction;
    }

    // A blend into the wave counts as waving, so a time taken with this marks the start of the
    // movement and not the end of the blend.
    static bool Waving(const Ref<ReactionLetter>& letter) {
        const Animator& animator = *letter->animator;
        return animator.CurrentState().IsName("WAVE_HAND_LEFT") ||
               (animator.IsInTransition() && animator.NextState().IsName("WAVE_HAND_LEFT"));
    }

    /// When each letter began to wave, in seconds from now, over so many seconds.
    static std::map<std::string, float> WaveTimes(const std::vector<Ref<ReactionLetter>>& letters, float seconds) {
        // Keeps the first wave of a letter and ignores later ones. A letter that never waves gets
        // no entry, and a reference that has become empty is passed over.
        std::map<std::string, float> times;
        const float start = Time::Now();
        while (Time::Now() - start < seconds) {
            Step();
            for (const Ref<ReactionLetter>& letter : letters) {
                if (letter && !times.contains(letter->name) && Waving(letter))
                    times[letter->name] = Time::Now() - start;
            }
        }
        return times;
    }

    static int Voiced() { return static_cast<int>(SoundHistory::Played().size()); }
};

TEST_F(ThemeLettersTest, ATapSaysTheNameAtMostOnceInThreeSeconds) {
    // The recording must be cached before the first tap, or the count of played sounds would
    // depend on loading time.
    Tasks::Start(Owner::RunLong(), App::Assets().Cache({AssetRequest(BundleName::SoundLetterNames, {"A"})}));
    ASSERT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
    const Ref<ReactionLetter> letter = Letter("A", kOutOfView);
    Step();
    // Emptied after the letter has had a frame, so that the counts below hold just what the taps
    // cause.
    SoundHistory::Clear();
    letter->sceneObject->SendMessage("OnMouseDownMT");
    Step();
    EXPECT_EQ(Voiced(), 1);
    StepSeconds(2);
    letter->sceneObject->SendMessage("OnMouseDownMT");
    Step();
    EXPECT_EQ(Voiced(), 1);
    // This tap comes about 3.2 s after the first but 1.2 s after the second. It is voiced, so the
    // refused tap in between did not start the three seconds anew.
    StepSeconds(1.2f);
    letter->sceneObject->SendMessage("OnMouseDownMT");
    Step();
    EXPECT_EQ(Voiced(), 2);
}

TEST_F(ThemeLettersTest, LettersThatComeIntoViewWaveInTurnAndOnlyWhileSeen) {
    const Ref<ReactionLetter> a = Letter("A", kOutOfView);
    const Ref<ReactionLetter> b = Letter("B", kOutOfView);
    const Ref<ReactionLetter> c = Letter("C", kOutOfView);
    const Ref<ReactionLetter> d = Letter("D", kOutOfView);
    StepSeconds(2);
    // All four enter in the same frame and so queue together; two frames later none may have left
    // the queue yet.
    for (const auto& letter : {a, b, c, d}) letter->transform->Parent()->SetPosition(kInView);
    Step(2);
    EXPECT_EQ(controller->lettersHello.size(), 4u);
    // D leaves before its turn, and C is destroyed while it waits.
    d->transform->Parent()->SetPosition(kOutOfView);
    // Destroying the wrapper takes the character with it, which is why C is not among the letters
    // watched below.
    Destroy(c->transform->Parent()->sceneObject);
    const std::map<std::string, float> times = WaveTimes({a, b, d}, 8);
    ASSERT_TRUE(times.contains("A"));
    ASSERT_TRUE(times.contains("B"));
    EXPECT_FALSE(times.contains("D"));
    // The first turn comes within half a second, and each wave 0.75 s after its turn.
    EXPECT_LT(times.at("A"), 0.5f + ReactionLetter::kHelloDelay + 0.1f);
    EXPECT_GT(times.at("B") - times.at("A"), 1.5f);
    EXPECT_LT(times.at("B") - times.at("A"), 2.1f);
    EXPECT_TRUE(controller->lettersHello.empty());
    // C is dropped from the list because it no longer exists, while D stays in it, being merely
    // out of sight.
    EXPECT_EQ(controller->listLetters.size(), 3u);
}

TEST_F(ThemeLettersTest, AnIdleFidgetPlaysOnlyOnAVisibleLetter) {
    const Ref<ReactionLetter> hidden = Letter("A", kOutOfView);
    StepSeconds(12);
    for (const char* idle : {"IDLE_1", "IDLE_2", "IDLE_3", "IDLE_STEP", "IDLE_DANCE"}) {
        EXPECT_FALSE(hidden->animator->GetBool(idle));
    }
    // With nobody in view for twelve seconds, the clock must still not have run past the two
    // intervals added together.
    EXPECT_LE(controller->timer.TimeLastAnim, controller->timeBetweenAnimation + controller->timeCoolDown);

    const Ref<ReactionLetter> seen = Letter("O", kInView);
    bool fidgeted = false;
    // Looks after each frame, since a flag raised and lowered between two looks would be missed.
    // It gives up after 480 frames.
    for (int frame = 0; frame < 60 * 8 && !fidgeted; ++frame) {
        Step();
        for (const char* idle : {"IDLE_1", "IDLE_2", "IDLE_3", "IDLE_STEP", "IDLE_DANCE"}) {
            fidgeted |= seen->animator->GetBool(idle);
        }
    }
    EXPECT_TRUE(fidgeted);
}

TEST_F(ThemeLettersTest, ALetterComingIntoViewOrLeavingItIsLoggedBelowWarnings) {
    std::vector<std::pair<LogType, std::string>> lines;
    const SubscriptionId subscription =
        Log::MessageReceived().Add(Owner::RunLong(), [&](const std::string& message, const std::string&, LogType type) {
            if (message.ends_with("letter: A")) lines.emplace_back(type, message);
        });
    const Ref<ReactionLetter> a = Letter("A", kOutOfView);
    Step(2);
    a->transform->Parent()->SetPosition(kInView);
    Step(2);
    a->transform->Parent()->SetPosition(kOutOfView);
    Step(2);
    // The handler writes to a local list and is registered under the run-long owner, so it has to
    // be removed before the list goes out of scope.
    Log::MessageReceived().Remove(subscription);
    EXPECT_THAT(lines, ElementsAre(std::pair{LogType::Log, std::string("Show letter: A")},
                                   std::pair{LogType::Log, std::string("Hide letter: A")}));
}

TEST(TimerControllerLiveLetterTest, AClockStopsJustAboveAMinute) {
    TimerControllerLiveLetter timer;
    timer.TimeLastAnim = 59.99f;
    // Starts just under the ceiling and keeps adding long after crossing it. The step that crosses
    // may overshoot a little, but the later ones must add nothing.
    for (int frame = 0; frame < 600; ++frame) timer.AddTimeLastAnim();
    EXPECT_GT(timer.TimeLastAnim, TimerControllerLiveLetter::kCeiling);
    EXPECT_LT(timer.TimeLastAnim, TimerControllerLiveLetter::kCeiling + 0.1f);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::MapMain
