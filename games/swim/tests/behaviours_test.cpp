/*
 * Checks the behaviours that are attached to scene objects: the trigger set up on a letter, the
 * gradient offset of a tile, and the mixing of a character's clips with their sounds. Each test
 * builds its own objects in the world fixture, adds the behaviour and reads back the components it
 * changed. The animation test also steps time, so the order of its calls matters.
 */
#include <gmock/gmock.h>

#include "app/world/tests/world_test.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "games/swim/behaviours.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {
namespace {

using SwimBehavioursTest = WorldTest;

// The bare object is given a box because it has no collider; the round one must keep its sphere
// and gain no box beside it.
TEST_F(SwimBehavioursTest, ALettersColliderBecomesATriggerAndABoxIsAddedWhereThereIsNone) {
    const Ref<SceneObject> bare = SceneObject::Create("Letter");
    bare->AddComponent<TriggerBehaviour>();
    const Ref<BoxCollider> added = bare->GetComponent<BoxCollider>();
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isTrigger);

    const Ref<SceneObject> round = SceneObject::Create("Letter");
    const Ref<SphereCollider> own = round->AddComponent<SphereCollider>();
    round->AddComponent<TriggerBehaviour>();
    EXPECT_TRUE(own->isTrigger) << "its own collider, now a trigger";
    EXPECT_FALSE(round->GetComponent<BoxCollider>());
}

// The arguments are ignored: (5, -7) and (0, 0) each move the offset by 0.003 on both axes, so two
// calls give 0.006.
TEST_F(SwimBehavioursTest, ATilesGradientDriftsByAFixedStepWhateverItIsAsked) {
    const Ref<SceneObject> tile = AddShape({100, 100});
    const auto replacer = tile->AddComponent<RendererReplacer>();
    ASSERT_TRUE(replacer->GetRenderer());
    replacer->AddOffset({5, -7});
    replacer->AddOffset({0, 0});
    const PropertyId gradient(RendererReplacer::kGradient);
    const Vector2 offset = replacer->GetRenderer()->OwnMaterial()->GetTextureOffset(gradient);
    EXPECT_NEAR(offset.x, 0.006f, 1e-6f);
    EXPECT_NEAR(offset.y, 0.006f, 1e-6f);
    EXPECT_EQ(replacer->Offset(), offset);
}

TEST_F(SwimBehavioursTest, TheCharactersClipsMixAndAOneShotSilencesTheSoundsFirst) {
    ProvideSound("Sounds/Swim");
    // The two clips sit on different children, so the mixer on the parent has to find the player
    // that owns each name. Automatic play is off, so only the mixer can start them.
    const auto fish = Spawn(R"({"name": "Fish", "children": [
        {"name": "Body", "components": [{"type": "ClipPlayer", "playAutomatically": false,
            "clips": [{"name": "Swim", "tracks": {".": {"position.y": [[0, 0], [1, 60, "Linear"]]}}}]}]},
        {"name": "Fins", "components": [{"type": "ClipPlayer", "playAutomatically": false,
            "clips": [{"name": "Yes", "length": 0.5}]}]}]})");
    const auto mixer = fish->AddComponent<MixingAnimationsBehaviour>();
    const Ref<ClipPlayer> body = fish->transform->GetChild(0)->sceneObject->GetComponent<ClipPlayer>();

    mixer->StartAnimation("Nowhere", WrapMode::Once, 1.f);
    EXPECT_FALSE(mixer->IsAnimationPlay()) << "a clip that no player has starts nothing";
    EXPECT_FALSE(mixer->Last());

    mixer->StartAnimation("Swim", WrapMode::Loop, 1.f);
    StepSeconds(0.5f);
    EXPECT_TRUE(mixer->IsAnimationPlay());
    const float swum = fish->transform->GetChild(0)->LocalPosition().y;
    // The track rises linearly from 0 to 60 in one second, so half a second gives 30. The
    // tolerance allows for the size of the steps.
    EXPECT_NEAR(swum, 30, 3);
    // The handle is taken while the swim sounds, so that the same sound can be checked again after
    // the one-shot.
    const auto swimSound = Older::Audio::FindSound("Swim");
    ASSERT_TRUE(swimSound && swimSound->Source()) << "the swim's own sound";

    mixer->StartAnimation("Yes", WrapMode::Once, 7, 1.f);
    Step();
    ASSERT_TRUE(mixer->Last());
    EXPECT_EQ(mixer->Last()->AnimationName, "Yes");
    EXPECT_TRUE(body->IsPlaying("Swim")) << "the swim goes on under the one-shot";
    EXPECT_GT(fish->transform->GetChild(0)->LocalPosition().y, swum) << "and is not rewound";
    EXPECT_FALSE(swimSound->Source()) << "a one-shot silences every sound first";
    // The clip lasts 0.5 seconds, so this carries it past its end while the looping swim
    // continues.
    StepSeconds(0.6f);
    EXPECT_FALSE(mixer->IsAnimationPlay()) << "only the clip started last counts";
    EXPECT_TRUE(body->IsPlaying("Swim"));
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::SwimAndCatch
