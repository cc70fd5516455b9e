/*
 * Covers three small parts of the colouring code. ChangeListener calls back when a value differs
 * from the one it saved, and saves the new value once the callback has returned. RuntimeAssets
 * marks what was made at run time and sweeps it later. ContourFrameAnim shows one frame of a zone,
 * chosen by the swapper's index or by a broadcast message, tinted with the zone's painted colour,
 * and falls back to an untinted default. Its fixture tells the frames apart by their alpha.
 */
#include <gmock/gmock.h>

#include "engine/base/messages/message_bus.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/change_listener.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/frame_animation.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/runtime_assets.h"
#include "toolkit/coloring/texture_painter.h"
#include "toolkit/visual/animators/animator_tools.h"
#include "toolkit/visual/module.h"

namespace Zelk::ToolKit::Coloring {
namespace {

using LegacyDrawing::ChangeListener;
using LegacyDrawing::ContourFrameAnim;

TEST(ChangeListenerTest, CallsBackOnTheFirstValueAndOnEachChangeWithTheOldValueStillSaved) {
    int calls = 0;
    int seenDuringCall = -1;
    // The callback has to read the listener it is built into, which does not exist yet when the
    // lambda is written; the pointer is filled in before the first Update.
    ChangeListener<int>* self = nullptr;
    ChangeListener<int> listener([&] {
        ++calls;
        seenDuringCall = self->SavedValue;
    });
    self = &listener;
    listener.Update(4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(listener.IsInitialized);
    EXPECT_FALSE(listener.IsChanged) << "a first value is no change";
    listener.Update(4);
    EXPECT_EQ(calls, 1);
    listener.Update(5);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(listener.IsChanged);
    // Written during the call for 5, so it shows that SavedValue was still 4 then. A callback can
    // compare old and new only because of this order.
    EXPECT_EQ(seenDuringCall, 4);
    EXPECT_EQ(listener.SavedValue, 5);

    ChangeListener<Vector3> primed([&] { ++calls; }, Vector3(1, 2, 3));
    primed.Update(Vector3(1, 2, 3));
    EXPECT_EQ(calls, 2) << "a listener made with a value does not call back for it";
    primed.Update(Vector3(1, 2, 3.0001f));
    EXPECT_EQ(calls, 3) << "values compare exactly";
    // Floats near 2 lie about 2.4e-7 apart, so adding 1e-6 does give another value.
    primed.Update(Vector3(1, 2 + 1e-6f, 3.0001f));
    EXPECT_EQ(calls, 4) << "however small the change";
}

// The saved state moves on only after the callback returns, so a throw leaves it untouched and the
// same value is tried again. The five calls are two failed first tries, one that works, one failed
// change and its repeat.
TEST(ChangeListenerTest, ACallbackThatFailsLeavesTheListenerToCallAgain) {
    int calls = 0;
    bool fail = true;
    ChangeListener<int> listener([&] {
        ++calls;
        if (fail) throw std::runtime_error("no controller");
    });
    EXPECT_THROW(listener.Update(1), std::runtime_error);
    EXPECT_FALSE(listener.IsInitialized) << "a first value that failed";
    EXPECT_THROW(listener.Update(1), std::runtime_error);
    EXPECT_EQ(calls, 2) << "is taken as first again";
    fail = false;
    listener.Update(1);
    EXPECT_TRUE(listener.IsInitialized);
    fail = true;
    EXPECT_THROW(listener.Update(2), std::runtime_error);
    EXPECT_EQ(listener.SavedValue, 1) << "a change that failed keeps the old value";
    fail = false;
    listener.Update(2);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(listener.SavedValue, 2);
    EXPECT_THROW(ChangeListener<int>(nullptr).Update(1), std::exception) << "a listener needs its callback";
}

struct RuntimeAssetsTest : EngineTest {};

TEST_F(RuntimeAssetsTest, OnlyWhatWasMadeAtRunTimeIsMarkedForTheSweepAndNamedAssetsResolveToNothing) {
    namespace RuntimeAssets = LegacyDrawing::RuntimeAssets;
    auto loaded = std::make_shared<Texture>(2, 2);
    loaded->name = "Brush";
    // This flag is what tells the two textures apart: both are marked below, but only the other
    // one is renamed.
    loaded->MarkLoaded();
    auto made = std::make_shared<Texture>(2, 2);
    made->name = "Tile";
    EXPECT_EQ(RuntimeAssets::MarkGC(loaded.get()), loaded.get());
    RuntimeAssets::MarkGC(made.get());
    EXPECT_EQ(loaded->name, "Brush") << "loaded from the app's data";
    EXPECT_EQ(made->name, "\a DELETE ME \a");
    const Ref<SceneObject> object = SceneObject::Create("Painter");
    RuntimeAssets::MarkGC(object.Get());
    // The object was marked above like the texture, and its Ref turns false once the sweep has
    // destroyed it.
    RuntimeAssets::GCCollect();
    Step();
    EXPECT_FALSE(object) << "swept";

    // A texture's record keeps a reference that names nothing.
    const LegacyDrawing::TextureAssetInfo info(made);
    ASSERT_TRUE(info._tex);
    // The id is present but empty, which is not the same as having no id.
    EXPECT_EQ(info.texID(), std::optional<std::string>("")) << "writing the texture does not name it";
    EXPECT_FALSE(info._tex->Asset());
    EXPECT_EQ(info._size, Vector2(2, 2));
}

struct FrameAnimTest : EngineTest {
    Ref<SceneObject> object;
    Ref<ContourDrawable> zone;
    Ref<AnimatorsTools::ZkAnimReplaceTextures> swapper;
    Ref<ContourFrameAnim> anim;
    std::vector<std::shared_ptr<Material>> frames;

    // Builds a zone whose renderer, painted colour and frames are in place before the animation is
    // added, then runs one frame. The animation is added after the swapper, which it switches off
    // and whose index it goes on reading.
    FrameAnimTest() {
        ToolKit::Visual::RegisterTypes();
        RegisterTypes();
        object = SceneObject::Create("WING");
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad();
        renderer->SetMaterial(Material::Create("Sprites/Default"));
        zone = object->AddComponent<ContourDrawable>();
        // A red total of 1020 over 4 gives 255, so the painted colour is pure red: a tinted frame
        // has red 1 and green 0, and an untinted one has green 1.
        zone->AssignAverageColor(255 * 4, 0, 0, 4);
        // Each frame is told by the alpha of its colour, which the tint keeps.
        for (int i = 0; i < 3; ++i) {
            frames.push_back(Material::Create("Sprites/Default"));
            // The alphas are 0.25, 0.5 and 0.75, none of them the 1 of the default frame.
            frames.back()->SetColor(Color(1, 1, 1, 0.25f * static_cast<float>(i + 1)));
        }
        zone->deriv_info.DstFrames = frames;
        swapper = object->AddComponent<AnimatorsTools::ZkAnimReplaceTextures>();
        anim = object->AddComponent<ContourFrameAnim>();
        Step();
    }

    /// The alpha of the colour shown: 1 for the default frame.
    float Shown() const { return object->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a; }
};

TEST_F(FrameAnimTest, ShowsTheAnimatedFrameTintedAndTheDefaultOneWhite) {
    const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
    EXPECT_FALSE(swapper->Enabled()) << "it takes the swapper's place";
    swapper->activeTextureIndex = 2.9f;
    Step();
    EXPECT_EQ(anim->CurrentFrame(), 2) << "the whole part counts";
    EXPECT_EQ(renderer->SharedMaterial()->GetColor().r, 1);
    EXPECT_EQ(renderer->SharedMaterial()->GetColor().g, 0) << "tinted with the painted colour";
    // Valid indices are 0 to 2.
    swapper->activeTextureIndex = 7;
    Step();
    EXPECT_EQ(renderer->SharedMaterial()->GetColor(), Color::White()) << "outside the frames, the default untinted";
}

TEST_F(FrameAnimTest, AZoneShowingItsSourceSwapsTheTextureOnAMaterialOfItsOwn) {
    const Ref<MeshRenderer> renderer = object->GetComponent<MeshRenderer>();
    const std::shared_ptr<Material> shared = renderer->SharedMaterial();
    const auto source = std::make_shared<Texture>(2, 2);
    shared->SetMainTexture(source);
    // With UseSource the pictures come from the swapper's textures and not from DstFrames, and the
    // material stays in use with its texture exchanged.
    zone->deriv_info.UseSource = true;
    swapper->textures = {std::make_shared<Texture>(2, 2), std::make_shared<Texture>(2, 2)};
    MessageBus::Broadcast("AE_ReplaceTexture", 1, object);
    EXPECT_EQ(renderer->SharedMaterial()->MainTexture(), swapper->textures[1]);
    EXPECT_EQ(renderer->SharedMaterial()->GetColor().g, 0) << "tinted with the painted colour";
    // Other renderers may use the shared material, so the exchange must not show on it; it also
    // keeps the source picture that index 5 brings back.
    EXPECT_EQ(shared->MainTexture(), source) << "the shared material is left as it was";
    MessageBus::Broadcast("AE_ReplaceTexture", 5, object);
    EXPECT_EQ(renderer->SharedMaterial()->MainTexture(), source) << "outside the frames, the source picture";
    EXPECT_EQ(renderer->SharedMaterial()->GetColor(), Color::White());
}

TEST_F(FrameAnimTest, ListensToItsOwnObjectOnlyAndOnlyWhileEnabled) {
    const Ref<SceneObject> other = SceneObject::Create("Other");
    MessageBus::Broadcast("AE_ReplaceTexture", 1, other);
    // -1 stands for no frame chosen.
    EXPECT_EQ(anim->CurrentFrame(), -1);
    MessageBus::Broadcast("AE_ReplaceTexture", 1, object);
    EXPECT_EQ(anim->CurrentFrame(), 1);
    // Several rounds are needed to catch a listener added at each enabling but removed just once.
    // The question below is put to the whole bus, so a single one left over would show.
    for (int i = 0; i < 3; ++i) {
        anim->SetEnabled(false);
        anim->SetEnabled(true);
    }
    anim->SetEnabled(false);
    EXPECT_FALSE(MessageBus::HasListener("AE_ReplaceTexture")) << "each enabling's listener went with its disabling";
    MessageBus::Broadcast("AE_ReplaceTexture", 0, object);
    EXPECT_EQ(anim->CurrentFrame(), 1) << "a disabled one hears nothing";
}

TEST_F(FrameAnimTest, TheDefaultFrameComesBackWhenTheObjectGoesButNotWhenTheAnimationIsSwitchedOff) {
    MessageBus::Broadcast("AE_ReplaceTexture", 1, object);
    EXPECT_FLOAT_EQ(Shown(), 0.5f);
    // Deactivating the object takes the default frame back at once, with no Step between.
    // Switching off the animation alone, further down, leaves frame 2 with its alpha of 0.75 in
    // view.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(Shown(), 1) << "the object was deactivated";

    object->SetActive(true);
    MessageBus::Broadcast("AE_ReplaceTexture", 2, object);
    EXPECT_FLOAT_EQ(Shown(), 0.75f);
    anim->SetEnabled(false);
    EXPECT_FLOAT_EQ(Shown(), 0.75f) << "only the animation was switched off";
}

TEST_F(FrameAnimTest, DestroyingTheAnimationBringsBackTheDefaultFrame) {
    MessageBus::Broadcast("AE_ReplaceTexture", 1, object);
    EXPECT_FLOAT_EQ(Shown(), 0.5f);
    // Destroying the component restores the default as deactivating the object does, unlike merely
    // disabling it.
    Destroy(anim);
    Step();
    EXPECT_EQ(object->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(), Color::White()) << "untinted";
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
