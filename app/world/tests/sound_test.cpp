/*
 * Covers the way from a sound request or a broadcast message to a playing clip, an animator
 * parameter or a mixer level. The fixture provides the mixer and two clips as resources, and the
 * tests then flip the sound switch and compare what plays and how loud each group is. The switch
 * is global state, so each test that relies on it sets it first.
 */
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/animators/basic_animator_listener.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/tests/world_test.h"
#include "engine/audio/audio_source.h"
#include "engine/base/messages/message_bus.h"
#include "toolkit/engine/audio/mixer.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane {
namespace {

class SoundTest : public WorldTest {
protected:
    SoundTest() {
        Testing::RegisterCoreTypes();
        Resources::Provide("AudioMixers/TolvaneAudioMixer.asset", R"({"type": "AudioMixer", "groups": [
            {"name": "sfx", "exposedAs": "sfx"}, {"name": "voice_back", "exposedAs": "voice_back"},
            {"name": "music", "exposedAs": "music"}]})");
        ProvideSound("Sounds/Hop");
        ProvideSound("Sounds/Pop");
    }

    static float Level(std::string_view group) {
        // Starts from 1, a level no test expects, so a group that cannot be read is not mistaken
        // for one at 0 or -80.
        float decibels = 1;
        ToolKit::TolvaneAudioMixer::GetFloat(group, decibels);
        return decibels;
    }
    static bool Sounding(std::string_view clip) { return Older::Audio::FindSound(clip) != nullptr; }

    GameEntity* AddPlayer() {
        GameEntity* entity = game.CreateEntity();
        entity->AddPlaySound(SceneObject::Create("Player")->AddComponent<PlaySoundBehaviour>());
        return entity;
    }
};

TEST_F(SoundTest, ARequestPlaysOnceWhileSoundIsOnAndIsDroppedWhileItIsOff) {
    systems.Add<PlaySoundFeature>(game);
    QrvSettings::SetSoundStatus(true);
    Sounds::TurnOn();
    GameEntity* first = AddPlayer();
    GameEntity* second = AddPlayer();
    // A replaced request counts only in its last form, so this entity asks for Hop alone. Pop is
    // heard because of the second entity.
    first->AddPlaySoundOneShot("Sounds/Pop");
    first->ReplacePlaySoundOneShot("Sounds/Hop");
    second->AddPlaySoundOneShot("Sounds/Pop");
    Step();
    EXPECT_TRUE(Sounding("Hop") && Sounding("Pop"));
    EXPECT_FALSE(first->hasPlaySoundOneShot() || second->hasPlaySoundOneShot());
    // Hop has to be silenced here, or the check at the end could find this playback and take it
    // for a late one.
    Older::Audio::AbortAllSounds();

    QrvSettings::SetSoundStatus(false);
    Sounds::TurnOff();
    // A request made while sound is off is used up without playing. Nothing is saved for later, so
    // switching sound on again stays silent.
    first->AddPlaySoundOneShot("Sounds/Hop");
    Step();
    EXPECT_FALSE(first->hasPlaySoundOneShot());
    QrvSettings::SetSoundStatus(true);
    Sounds::TurnOn();
    Step(2);
    EXPECT_FALSE(Sounding("Hop"));

    // What is not a clip plays nothing.
    first->AddPlaySoundOneShot("Sounds/Nothing");
    Step();
    EXPECT_FALSE(first->hasPlaySoundOneShot());
}

TEST_F(SoundTest, TheSecondaryGroupsFollowTheSoundSwitch) {
    Sounds::TurnOff();
    // The controller is first asked for while sound is off, and the groups are already at -80
    // without a further switch.
    const Ref<SoundController> controller = SoundController::Instance();
    EXPECT_EQ(Level("sfx"), -80);
    EXPECT_EQ(Level("voice_back"), -80);
    Sounds::TurnOn();
    EXPECT_EQ(Level("sfx"), 0);
    EXPECT_EQ(Level("voice_back"), 0);
    // Only the sfx and voice groups obey this switch; music keeps whatever level it was given.
    ToolKit::TolvaneAudioMixer::SetFloat("music", -10);
    Sounds::TurnOff();
    EXPECT_EQ(Level("music"), -10);

    // After the clean-up the controller no longer hears the switch, so the groups stay at the -80
    // they had.
    controller->CleanUp();
    Sounds::TurnOn();
    EXPECT_EQ(Level("sfx"), -80);

    // Taken up again, it sets the groups as the sound is and follows the switch once, however often it is asked.
    controller->Follow();
    controller->Follow();
    EXPECT_EQ(Level("sfx"), 0);
    // One clean-up has to undo both calls above. A second subscription would survive it and pull
    // the level down to -80.
    controller->CleanUp();
    Sounds::TurnOff();
    EXPECT_EQ(Level("sfx"), 0);
}

/// Jumps on "Jump", and says so only when the message names it.
struct Frog final : BasicAnimatorListener {
    // Each message name maps to a list of reactions, and one message can trigger several. Values
    // are stored as numbers and converted by type: 1 sets a bool to true, and 3.7 becomes 3 for an
    // integer.
    Frog() {
        eventsReactionsData["Jump"] = {{{.paramName = "JOY", .paramType = ParamTypes::Bool, .value = 1},
                                        {.paramName = "MOVING",
                                         .paramType = ParamTypes::Int,
                                         .value = 3.7f,
                                         .audioPath = "Sounds/Hop",
                                         .compareObjectID = true}}};
        eventsReactionsData["Look"] = {{{.paramName = "GAZE", .paramType = ParamTypes::Float, .value = 0.25f}}};
    }
};

TEST_F(SoundTest, AListenerSetsItsAnimatorOnItsMessages) {
    Sounds::TurnOn();
    QrvSettings::SetSoundStatus(true);
    const Ref<Animator> animator = SpawnCharacter();
    const Ref<SceneObject> holder = SceneObject::Create("Frog");
    // The animator sits on a child, and it is attached before the listener is added so that the
    // listener can find it beneath its own object.
    animator->transform->SetParent(holder->transform);
    holder->AddComponent<Frog>();
    Step();

    // The id -5 is not the holder's. The reaction without an id check still sets JOY, while the
    // one that compares ids is skipped together with its sound.
    MessageBus::Broadcast("Jump", -5);
    EXPECT_TRUE(animator->GetBool("JOY"));
    EXPECT_EQ(animator->GetInteger("MOVING"), 0);
    EXPECT_FALSE(Sounding("Hop"));
    MessageBus::Broadcast("Jump", holder->InstanceId());
    EXPECT_EQ(animator->GetInteger("MOVING"), 3);
    EXPECT_TRUE(Sounding("Hop"));
    MessageBus::Broadcast("Look", 0);
    EXPECT_EQ(animator->GetFloat("GAZE"), 0.25f);

    // Destruction takes effect during the next step, and the listener must have left the bus by
    // then, or a later broadcast would reach a dead object.
    Destroy(holder);
    Step();
    EXPECT_FALSE(MessageBus::HasListener("Jump"));
}

TEST_F(SoundTest, AListenerWithoutAnAnimatorNeverListens) {
    SceneObject::Create("Stone")->AddComponent<Frog>();
    Step();
    EXPECT_FALSE(MessageBus::HasListener("Jump"));
}

}  // namespace
}  // namespace Zelk::Quorvane
