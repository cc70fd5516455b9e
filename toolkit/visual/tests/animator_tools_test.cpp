/*
 * Exercises the visual helper components on small spawned hierarchies: fading, texture frames,
 * controller resets, timed clips, renaming, copying into other hierarchies and mesh colouring. The
 * shared fixture registers the toolkit's types first, and derived fixtures add a frame object or a
 * clip manager with its player. Some components react on the next `Step` while others act within
 * the call, and the tests step only where the former are meant.
 */
#include <gmock/gmock.h>

#include "engine/base/messages/message_bus.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/animators/anim_clips_play_manager.h"
#include "toolkit/visual/animators/animator_tools.h"
#include "toolkit/visual/animators/hierarchy_tools.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

class AnimatorToolsTest : public EngineTest {
protected:
    AnimatorToolsTest() { Visual::RegisterTypes(); }

    static Ref<SceneObject> Tinted(const std::string& name) {
        return Spawn(R"({"name": ")" + name + R"(", "components": [{"type": "MeshRenderer",
            "material": {"shader": "SVG/Color", "properties": {"_Color": "#ff0000"}}}]})");
    }
};

// The fade goes into the renderer's own property block. A second renderer with the same material
// therefore keeps an empty block, and the material keeps its alpha of 1.
TEST_F(AnimatorToolsTest, AlphaControllerFadesOneRendererOfASharedMaterial) {
    const Ref<SceneObject> faded = Tinted("Faded");
    const Ref<SceneObject> other = SceneObject::Create("Other");
    other->AddComponent<MeshRenderer>()->SetMaterial(faded->GetComponent<MeshRenderer>()->SharedMaterial());
    const Ref<AlphaController> alpha = faded->AddComponent<AlphaController>();
    alpha->alpha = 0.25f;
    Step();
    const Ref<MeshRenderer> renderer = faded->GetComponent<MeshRenderer>();
    const Vector4* written = renderer->propertyBlock.FindValue(PropertyId::MainColor());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, Color(1, 0, 0, 0.25f).ToVector4());
    EXPECT_EQ(renderer->SharedMaterial()->GetColor().a, 1) << "the shared material stays";
    EXPECT_TRUE(other->GetComponent<MeshRenderer>()->propertyBlock.IsEmpty());

    // Emptying the block by hand exposes any further write: it would be filled again if the
    // controller wrote on each step and not just on a change of alpha.
    renderer->propertyBlock.Clear();
    Step();
    EXPECT_TRUE(renderer->propertyBlock.IsEmpty()) << "nothing is written while alpha stays";
    alpha->alpha = 0.5f;
    Step();
    EXPECT_FALSE(renderer->propertyBlock.IsEmpty());
}

class ReplaceTexturesTest : public AnimatorToolsTest {
protected:
    ReplaceTexturesTest() {
        frames_ = {std::make_shared<Texture>(1, 1), std::make_shared<Texture>(1, 1), std::make_shared<Texture>(1, 1)};
        original_ = std::make_shared<Texture>(2, 2);
        object_ = SceneObject::Create("Frame");
        renderer_ = object_->AddComponent<MeshRenderer>();
        renderer_->SetMaterial(Material::Create("Sprites/Default"));
        renderer_->SharedMaterial()->SetMainTexture(original_);
        // Switched off before the component is added, so the tests can tell a renderer turned on
        // for a frame from one put back as it was.
        renderer_->SetEnabled(false);
        replace_ = object_->AddComponent<ZkAnimReplaceTextures>();
        replace_->textures = frames_;
        Step();
    }

    std::shared_ptr<Texture> Shown() const { return renderer_->SharedMaterial()->MainTexture(); }

    std::vector<std::shared_ptr<Texture>> frames_;
    std::shared_ptr<Texture> original_;
    Ref<SceneObject> object_;
    Ref<MeshRenderer> renderer_;
    Ref<ZkAnimReplaceTextures> replace_;
};

TEST_F(ReplaceTexturesTest, ShowsTheFramesOfAnAnimatedIndex) {
    EXPECT_EQ(Shown(), original_);
    // The index is cut down to a whole number: 2.9 shows frame 2, where rounding would ask for a
    // frame 3 that does not exist.
    for (const auto& [index, frame] : std::vector<std::pair<float, int>>{{0.f, 0}, {1.4f, 1}, {2.9f, 2}}) {
        replace_->activeTextureIndex = index;
        Step();
        EXPECT_EQ(Shown(), frames_[frame]) << index;
        EXPECT_TRUE(renderer_->Enabled()) << "a frame shows even on a renderer that was off";
    }
    for (const float outside : {3.f, -1.f}) {
        // Goes through frame 1 each time, so that there is a shown frame to undo before the index
        // leaves the range 0 to 2.
        replace_->activeTextureIndex = 1;
        Step();
        replace_->activeTextureIndex = outside;
        Step();
        EXPECT_EQ(Shown(), original_) << outside;
        EXPECT_FALSE(renderer_->Enabled()) << "and the renderer is as it was";
    }
}

TEST_F(ReplaceTexturesTest, HearsTheBusForItsOwnObjectAndRestoresWhenDeactivated) {
    const Ref<SceneObject> animated = SceneObject::Create("Animated");
    const Ref<ZkAnimEventDecorator> decorator = animated->AddComponent<ZkAnimEventDecorator>();
    // The bus message names the animated object as its sender, and the frame object listens as its
    // child. The same message from a stranger is ignored.
    object_->transform->SetParent(animated->transform);
    const Ref<SceneObject> stranger = SceneObject::Create("Stranger");
    MessageBus::Broadcast("AE_ReplaceTexture", 2, stranger);
    EXPECT_EQ(Shown(), original_);
    decorator->ReplaceTexture({.stringParameter = "Frame", .intParameter = 2});
    // No `Step` comes before this check, so the texture has to change during the call itself.
    EXPECT_EQ(Shown(), frames_[2]);
    EXPECT_EQ(replace_->activeTextureIndex, 2);

    object_->SetActive(false);
    EXPECT_EQ(Shown(), original_);
    object_->SetActive(true);
    EXPECT_EQ(Shown(), frames_[2]) << "the frame comes back with the object";

    int heard = 0;
    MessageBus::AddListener<AnimationEvent>("AE_TransparentEffect", Owner(decorator.Get()),
                                            [&](const AnimationEvent& event) { heard += event.intParameter; });
    // The sum starts at 0, so 7 also shows that the listener heard the event exactly once.
    decorator->TransparentEffect({.stringParameter = "Frame", .floatParameter = 0.5f, .intParameter = 7});
    EXPECT_EQ(heard, 7);
}

TEST_F(AnimatorToolsTest, ResetsAControllerFromItsText) {
    const Ref<SceneObject> arm = SceneObject::Create("Arm");
    arm->transform->SetLocalEulerAngles({0, 0, 30});
    const Ref<SceneObject> leg = SceneObject::Create("Leg");
    // The text names its object and then lists the parts to set. The missing rotation part leaves
    // the 30 degrees alone, and the leg stays put because the name does not match.
    const std::string text = "Arm:p=1,2,3;s=2,2,2;";
    ControllerReseter::ResetController(text, arm->transform);
    EXPECT_EQ(arm->transform->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(arm->transform->LocalScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(arm->transform->LocalEulerAngles().z, 30, 1e-3f) << "the rotation is left";
    ControllerReseter::ResetController(text, leg->transform);
    EXPECT_EQ(leg->transform->LocalPosition(), Vector3());

    arm->transform->SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(ControllerReseter::MakeParameters(arm->transform, true, false, false), "Arm:p=0.5,0,0;");
    // The x spoils the position part alone; the rotation part after it is still read.
    const auto parsed = ControllerReseter::ParseParameters("Arm:p=1,x,3;r=0,0,0,1;", arm->transform);
    EXPECT_FALSE(parsed.applyPosition) << "an unreadable part is skipped";
    EXPECT_TRUE(parsed.applyRotation);

    // The first event fits the arm but comes at 0.5, and the second is at 0 but names the leg.
    // Just the third has both the time 0 and the right name.
    const std::vector<ClipEvent> events = {{0.5f, "ResetController", std::string("Arm:p=0,0,0;")},
                                           {0, "ResetController", std::string("Leg:p=0,0,0;")},
                                           {0, "ResetController", std::string("Arm:s=1,1,1;")}};
    const auto found = ControllerReseter::FindResetEvent(events, arm->transform);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::any_cast<std::string>(found->argument), "Arm:s=1,1,1;");

    const Ref<SceneObject> hand = SceneObject::Create("Hand", arm->transform);
    hand->AddComponent<ControllerReseter>()->ResetController("Arm:p=4,4,4;");
    EXPECT_EQ(arm->transform->LocalPosition(), Vector3(4, 4, 4)) << "an event resets the parent";
}

class ClipsManagerTest : public AnimatorToolsTest {
protected:
    // Spawns the player before the manager. An item carries its own clip description, and the
    // tests rely on its name matching one of the player's clips, "wave" or "bow".
    Ref<AnimClipsPlayManager> Manager(const std::string& items, bool scaled = false, float scale = 1) {
        player_ = Spawn(R"({"name": "Dancer", "components": [{"type": "ClipPlayer", "playAutomatically": false,
            "clips": [{"name": "wave", "length": 0.5, "tracks": {}}, {"name": "bow", "length": 1, "tracks": {}}]}]})")
                      ->GetComponent<ClipPlayer>();
        return Spawn(R"({"name": "Manager", "components": [{"type": "AnimClipsPlayManager", "playAutomatic": false,
            "useScaleSpeed": )" +
                     std::string(scaled ? "true" : "false") + R"(, "scaleSpeed": )" + std::to_string(scale) +
                     R"(, "animClipItems": )" + items + "}]}")
            ->GetComponent<AnimClipsPlayManager>();
    }

    Ref<ClipPlayer> player_;
};

TEST_F(ClipsManagerTest, StartsEachClipAfterItsDelayAndRepeatsIt) {
    const auto manager = Manager(R"([{"clip": {"name": "wave", "length": 0.5, "tracks": {}}, "frameStart": 30,
        "speed": 1, "repeat": 3}, {"clip": {"name": "missing", "tracks": {}}}, {}])");
    // The second item's clip is not among the player's, and the third has no clip, which leaves
    // index 0.
    EXPECT_THAT(manager->EnumerateValidItems(), ::testing::ElementsAre(0u)) << "bound by the clip's name";
    // Starting at frame 30 means a delay of half a second, so 0.5 + 0.5 gives 1. The three repeats
    // do not add to the length.
    EXPECT_FLOAT_EQ(manager->GetTotalAnimationLength(), 1);
    manager->StartPlayAnim();
    StepSeconds(0.4f);
    EXPECT_FALSE(player_->IsPlaying("wave"));
    StepSeconds(0.2f);
    EXPECT_TRUE(player_->IsPlaying("wave"));
    EXPECT_TRUE(StepUntil([&] { return manager->animClipItems[0].playCounter == 3; }, 2));
    // The counter can reach 3 while the third pass is still running, so the wait is longer than
    // one pass of 0.5 seconds.
    StepSeconds(0.6f);
    EXPECT_FALSE(player_->IsPlaying("wave")) << "three plays and no more";

    manager->StartPlayAnim();
    // Long enough to get past the delay of 0.5, so a clip that had been started again would be
    // playing by now.
    StepSeconds(0.6f);
    EXPECT_FALSE(player_->IsPlaying("wave")) << "a second start does nothing";
    manager->ResetPlayMode();
    manager->StartPlayAnim();
    StepSeconds(0.6f);
    EXPECT_TRUE(player_->IsPlaying("wave"));
}

TEST_F(ClipsManagerTest, ScalesDelaysAndSpeeds) {
    const auto manager = Manager(R"([{"clip": {"name": "bow", "length": 1, "tracks": {}}, "frameStart": 30,
        "speed": 1.5}])",
                                 true, 2);
    // A scale of 2 halves both the delay of 0.5 and the clip length of 1, giving 0.75; the item's
    // own speed of 1.5 does not count here.
    EXPECT_FLOAT_EQ(manager->GetTotalAnimationLength(), (0.5f + 1) / 2);
    manager->StartPlayAnim();
    manager->StopAllAnimations();
    // The scaled delay is 0.25 seconds, which lies between this check at 0.2 and the next at 0.3.
    StepSeconds(0.2f);
    EXPECT_FALSE(player_->IsPlaying("bow"));
    StepSeconds(0.1f);
    EXPECT_TRUE(player_->IsPlaying("bow")) << "a stop before the delay ends does not hold the clip back";
    // The item's speed times the scale: 1.5 * 2.
    EXPECT_FLOAT_EQ(player_->State("bow")->speed, 3);
}

TEST_F(AnimatorToolsTest, RenamesASubtree) {
    const Ref<SceneObject> root = SceneObject::Create("LeftArm");
    const Ref<SceneObject> child = SceneObject::Create("Head", root->transform);
    const Ref<SceneObject> grandchild = SceneObject::Create("LeftHand", child->transform);
    const Ref<SceneObject_Rename> rename = root->AddComponent<SceneObject_Rename>();
    rename->from = "Left";
    rename->to = "Right";
    // The renaming goes on below an object whose name does not match, so the hand under the
    // unchanged head is renamed as well.
    rename->rename();
    EXPECT_EQ(root->name, "RightArm");
    EXPECT_EQ(child->name, "Head");
    EXPECT_EQ(grandchild->name, "RightHand");
    // With nothing to search for, the new text is put in front of the name.
    rename->from = "";
    rename->to = "P";
    rename->rename();
    EXPECT_EQ(child->name, "PHead");
}

TEST_F(AnimatorToolsTest, CopiesObjectsIntoHierarchiesOfOneShape) {
    const auto body = [](const std::string& name) {
        return Spawn(R"({"name": ")" + name + R"(", "children": [{"name": "Torso", "children": [{"name": "Arm"}]}]})");
    };
    const Ref<SceneObject> example = body("Example");
    const Ref<SceneObject> target = body("Target");
    const Ref<SceneObject> glove = SceneObject::Create("Glove", example->transform->Find("Torso/Arm"));
    glove->transform->SetLocalPosition({1, 2, 0});
    const Ref<SceneObject> hat = SceneObject::Create("Hat", example->transform);
    const Ref<CopyObjectsInHierarhyTools> tools = example->AddComponent<CopyObjectsInHierarhyTools>();
    tools->example = example;
    tools->objects = {glove, hat};
    tools->targets = {target};
    // The path runs from the object's parent upwards and leaves out the example itself, so the hat
    // directly below it has an empty path.
    EXPECT_THAT(tools->GetPath(glove), ::testing::ElementsAre("Arm", "Torso"));
    EXPECT_TRUE(tools->GetPath(hat).empty());
    tools->CopyMany();
    // The copy is found by following the same names in the target, which is why both bodies are
    // built in one shape.
    const Ref<Transform> copied = target->transform->Find("Torso/Arm/Glove");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->LocalPosition(), Vector3(1, 2, 0));
    EXPECT_TRUE(target->transform->Find("Hat")) << "directly below the target";
}

TEST_F(AnimatorToolsTest, MeshDebuggerColoursByGradients) {
    const Ref<SceneObject> object = SceneObject::Create("Mesh");
    const auto mesh = Mesh::Quad({-1, -1, 2, 2});
    std::vector<Vector3> vertices = mesh->Vertices();
    // A fifth vertex in the middle of the quad, whose corners lie at -1 and 1, gives the radial
    // gradient a point at distance zero.
    vertices.push_back({0, 0, 0});
    mesh->SetVertices(vertices);
    object->AddComponent<MeshRenderer>()->mesh = mesh;
    const Ref<Mesh_Debugger> debugger = object->AddComponent<Mesh_Debugger>();
    debugger->RadianGradient();
    EXPECT_EQ(Color(mesh->Colors().back()), Color::Red()) << "the centre";
    EXPECT_EQ(Color(mesh->Colors().front()), Color::Blue()) << "a corner";
    debugger->LineGradient();
    // Stops at the four corners, since the added vertex lies halfway between the two end colours.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Color(mesh->Colors()[i]), mesh->Vertices()[i].x < 0 ? Color::Red() : Color::Blue());
    }
    debugger->StartRazbor();
    // Four corners and the added centre.
    EXPECT_EQ(debugger->vert.size(), 5u);
}

}  // namespace
}  // namespace Zelk::ToolKit::AnimatorsTools
