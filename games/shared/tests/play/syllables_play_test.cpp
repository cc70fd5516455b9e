/*
 * Plays the shared syllables scene from outside, with simulated fingers and engine time, and
 * checks what a child would see and hear. The fixture opens the scene, waits until the silhouettes
 * can be played and finds letters and silhouettes by name among the game's entities. The tests
 * then cover a full round, one held letter, the hint for an idle player and leaving in the middle
 * of play. Results are read from entity flags, object transforms and the sound history.
 */
#include <gmock/gmock.h>

#include "app/world/contexts/contexts.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/audio/audio_output.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/frame.h"
#include "engine/scene/scenes.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/silhouettes.h"
#include "games/shared/test_scene.h"
#include "games/shared/tests/support/syllables_player.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

class SyllablesPlayTest : public PlayTest {
protected:
    // A failed ASSERT here returns from Open only, not from the test that called it, so the test
    // goes on after the failure is recorded.
    static void Open() {
        Drive::Start();
        Drive::Open("SyllablesShared");
        ASSERT_TRUE(StepUntil(&SyllablesPlayer::CanPlay, 20)) << "the silhouettes never showed";
    }
    static GameContext& Game() { return Contexts::sharedInstance().game; }
    // Letters already seated in a button are passed over, so this finds only those still to be
    // placed. It gives null when there is none, which a test has to check before using the result.
    static GameEntity* LetterNamed(const std::string& name) {
        for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterBehaviour)))
            if (letter->name().value == name && !letter->isLetterInButton()) return letter;
        return nullptr;
    }
    // Gives null once the silhouette has been filled, as its entity is then gone.
    static GameEntity* SilhouetteNamed(const std::string& name) {
        for (GameEntity* silhouette : Game().GetEntities(AllOf(M::Silhouette, M::SilhouetteBehaviour)))
            if (silhouette->name().value == name) return silhouette;
        return nullptr;
    }
    static Ref<SceneObject> ObjectOf(const GameEntity* letter) {
        return letter->letterBehaviour().value->GetSceneObject();
    }
    // An empty result means that no bootstrap is in the scene.
    static std::string Syllable() {
        const auto bootstrap = FindObjectOfType<SyllablesSharedBootstrap>();
        return bootstrap ? bootstrap->Syllable() : "";
    }
};

TEST_F(SyllablesPlayTest, TheFamilysSyllableIsSeatedByTouchAndDanced) {
    Open();
    EXPECT_EQ(Syllable(), "CAT") << "the family's word comes first";
    SyllablesPlayer().PlayToTheEnd();

    EXPECT_EQ(SyllablesPlayer::Seated(), 3);
    EXPECT_TRUE(Game().GetEntities(M::Silhouette).empty()) << "each silhouette goes once it is filled";
    std::vector<int> places;
    // Seated letters carry the LetterInButton mark, so they are looked up by it; LetterNamed would
    // skip them.
    for (GameEntity* letter : Game().GetEntities(AllOf(M::Letter, M::LetterInButton))) {
        places.push_back(letter->indexNumber().value);
        EXPECT_TRUE(letter->isIdleAnimation());
    }
    EXPECT_THAT(places, testing::UnorderedElementsAre(0, 1, 2)) << "each takes its silhouette's place";
    for (const char* name : {"C", "A", "T"}) EXPECT_GE(SoundHistory::Count(name), 1) << name << " was heard";
    EXPECT_GE(SoundHistory::Count("CAT"), 1) << "and the syllable after the dance";
}

TEST_F(SyllablesPlayTest, AHeldLetterGrowsGigglesRepeatsItsNameAndLightsItsSilhouette) {
    Open();
    const Ref<GameEntity> letter = LetterNamed("A");
    ASSERT_TRUE(letter);
    // Size and colour at rest are read before the touch, since the later checks compare against
    // them.
    const float rest = ObjectOf(letter.Get())->transform->LocalScale().x;
    const Ref<GameEntity> silhouette = SilhouetteNamed("A");
    const Color resting = silhouette->silhouetteBehaviour().value->GetMaterial()->GetColor();
    // Sounds from the scene's opening are dropped, so the exact counts below start at the touch.
    SoundHistory::Clear();

    Fingers::Down(Fingers::ScreenPoint(ObjectOf(letter.Get())));
    StepSeconds(0.5f);
    EXPECT_GT(ObjectOf(letter.Get())->transform->LocalScale().x, rest * 1.3f) << "it grows";
    EXPECT_TRUE(silhouette->isHighlighting());
    EXPECT_NE(silhouette->silhouetteBehaviour().value->GetMaterial()->GetColor(), resting) << "its silhouette pulses";
    EXPECT_GE(SoundHistory::Count("GIGGLES"), 1);
    StepSeconds(3);
    // The letter has been held for 0.5 + 3 = 3.5 s. Its name sounds at 0, 1.2 and 2.4 s, and the
    // next would come at 3.6 s.
    EXPECT_EQ(SoundHistory::Count("A"), 3) << "its name as it is touched, and every 1.2 s while it is held";

    Fingers::Up();
    // This wait runs past 3.6 s, so a repeat that was not stopped by lifting the finger would
    // raise the count to 4.
    StepSeconds(1.5f);
    EXPECT_FALSE(silhouette->isHighlighting());
    EXPECT_EQ(silhouette->silhouetteBehaviour().value->GetMaterial()->GetColor(), resting);
    EXPECT_NEAR(ObjectOf(letter.Get())->transform->LocalScale().x, rest, 0.01f) << "let go at home, it shrinks back";
    EXPECT_EQ(SoundHistory::Count("A"), 3) << "and says nothing more";
}

// Nothing is touched after opening. The wait ends when a hint hand has both its copy of the letter
// and a target, for 15 s at most.
TEST_F(SyllablesPlayTest, LeftAloneTheHintHandCarriesAPictureOfALetterToItsSilhouette) {
    Open();
    ASSERT_TRUE(StepUntil(
        [] {
            const auto hands = Game().GetEntities(AllOf(M::HandHalper, M::CloneCreated, M::CurrentMemberTarget));
            return !hands.empty();
        },
        15))
        << "no hint came";
    const Ref<SceneObject> copy = SceneObject::Find("ClonedCharacter");
    ASSERT_TRUE(copy) << "the letter is baked into one flat picture";
    // The size check makes sure that the baked mesh covers a real area and is not an empty one
    // under the right name.
    const Vector3 size = copy->GetComponent<MeshRenderer>()->mesh->GetBounds().Size();
    EXPECT_GT(size.x, 100);
    EXPECT_GT(size.y, 100);
}

// Does not use Open, which would wait until the scene can be played; leaving early is the point
// here. The delays of 0, 1.5 and 3 s catch the scene at different stages.
TEST_F(SyllablesPlayTest, LeavingTheSceneAtAnyMomentIsClean) {
    Drive::Start();
    for (const float after : {0.f, 1.5f, 3.f}) {
        Drive::Open("SyllablesShared");
        StepSeconds(after);
        // Right after opening there may be no letter yet; the drag is then skipped and the scene
        // is simply left.
        if (const Ref<GameEntity> letter = LetterNamed("C")) {
            Fingers::Down(Fingers::ScreenPoint(ObjectOf(letter.Get())));
            Fingers::Slide(Fingers::ScreenPoint(SilhouetteNamed("C")->silhouetteBehaviour().value->GetPosition()),
                           0.3f);
        }
        // The scene changes while the finger is still down. It is lifted half a second later, so
        // the release arrives when the dragged letter no longer exists.
        Scenes::Load("Example");
        StepSeconds(0.5f);
        Fingers::Up();
        StepSeconds(0.5f);
        EXPECT_TRUE(Game().GetEntities(M::Letter).empty()) << "after " << after << " s";
        EXPECT_EQ(Contexts::sharedInstance().levels.GetEntities().size(), 0u);
    }
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
