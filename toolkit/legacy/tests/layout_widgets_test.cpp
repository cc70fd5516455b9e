/*
 * Checks widgets that place objects against the camera's edges or a neighbour, choose a link by
 * platform, fade an object on an animation event, and save frames as pictures. The fixture
 * supplies a main camera ten units in front of the z = 0 plane and plain quads of known size, so
 * that expected places can be worked out by hand. Anchors act in their second frame, which is why
 * the tests finish setting up a widget and then step twice before they read positions.
 */
#include "toolkit/legacy/shell/layout_widgets.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/enums/enum_extensions.h"

namespace Zelk::ToolKit {
namespace {

class LayoutWidgetsTest : public EngineTest {
protected:
    LayoutWidgetsTest() {
        camera_->sceneObject->tag = "MainCamera";
        camera_->transform->SetPosition({0, 0, -10});
    }

    // The quad is centred on its object, so its edges lie half its size away from the position. A
    // size of {2, 1} gives a rectangle from (-1, -0.5) that is 2 wide and 1 high.
    static Ref<SceneObject> AddQuad(std::string name, Vector3 position, Vector2 size = {1, 1}) {
        const Ref<SceneObject> object = SceneObject::Create(std::move(name));
        object->transform->SetPosition(position);
        const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Mesh::Quad({-size.x / 2, -size.y / 2, size.x, size.y});
        renderer->SetMaterial(Material::Create("SVG/Color"));
        return object;
    }

    // The widget can still be configured after this returns, as long as that happens before the
    // frames that place it.
    static Ref<AnchorWidget> Anchor(Ref<SceneObject> object, AnchorWidget::AnchorType anchor) {
        const Ref<AnchorWidget> widget = object->AddComponent<AnchorWidget>();
        widget->anchor = anchor;
        return widget;
    }

    static Vector2 XY(const Ref<SceneObject>& object) { return object->transform->Position().XY(); }

    // Made by its initializer, so it already exists when the constructor body tags and moves it.
    Ref<Camera> camera_ = SceneObject::Create("Camera")->AddComponent<Camera>();
};

TEST_F(LayoutWidgetsTest, AnchorsHugTheCornersAfterTheirFrame) {
    const Ref<SceneObject> corner = AddQuad("Corner", {0, 0, 3}, {2, 1});
    Anchor(corner, AnchorWidget::AnchorType::TopRight);
    const Ref<SceneObject> bottom = AddQuad("Bottom", {0, 0, 0});
    Anchor(bottom, AnchorWidget::AnchorType::BottomMidle);
    Step();
    EXPECT_EQ(XY(corner), Vector2(0, 0)) << "it waits a frame";
    Step();
    // The view reaches 5 units up and down, and 5 times the aspect to each side. The corner quad
    // is 2 by 1, so its centre ends 1 unit in from the right edge and at 5 - 0.5 = 4.5; the bottom
    // one ends at -5 + 0.5 = -4.5.
    const float halfWidth = 5 * camera_->Aspect();
    EXPECT_NEAR(corner->transform->Position().x, halfWidth - 1, 1e-4);
    EXPECT_NEAR(corner->transform->Position().y, 5 - 0.5f, 1e-4);
    EXPECT_EQ(corner->transform->Position().z, 3);
    EXPECT_NEAR(bottom->transform->Position().y, -4.5f, 1e-4);
    EXPECT_NEAR(bottom->transform->Position().x, 0, 1e-4);
}

TEST_F(LayoutWidgetsTest, OffsetsAndScalesGoByTheAspectClassOrElseTheOthers) {
    // 1024 / 768 is 4:3. The offsets have no entry for that class, so AspectOthers applies and (1,
    // 1) becomes (1, 3); the scale has one and uses it directly.
    Screen::SetSize(1024, 768);
    const Ref<SceneObject> bare = SceneObject::Create("Bare");
    bare->transform->SetPosition({1, 1, 0});
    const Ref<AnchorWidget> widget = Anchor(bare, AnchorWidget::AnchorType::TopRight);
    widget->offset()[TolvaneAppAspectRatio::Aspect16by9] = {5, 5, 0};
    widget->offset()[TolvaneAppAspectRatio::AspectOthers] = {0, 2, 0};
    widget->applyScaleCoef = true;
    widget->scaleCoef()[TolvaneAppAspectRatio::Aspect4by3] = {2, 3, 1};
    Step(2);
    EXPECT_EQ(XY(bare), Vector2(1, 3)) << "no renderer: the place stays, the offset is added";
    EXPECT_EQ(bare->transform->LocalScale(), Vector3(2, 3, 1));
    // Adding the offset a second time would give (1, 5).
    widget->ResizeWidget();
    EXPECT_EQ(XY(bare), Vector2(1, 3)) << "placed once";
}

TEST_F(LayoutWidgetsTest, RelativeAnchorsNeedAnAnchoredNeighbour) {
    const Ref<SceneObject> base = AddQuad("Base", {0, 0, 0}, {2, 2});
    // Base has no AnchorWidget yet, so this one has nothing to stand against and keeps its place.
    const Ref<SceneObject> beside = AddQuad("Beside", {0, -3, 0});
    Anchor(beside, AnchorWidget::AnchorType::RelativeLeft)->relativeWidget = base;
    Step(2);
    EXPECT_EQ(XY(beside), Vector2(0, -3));

    // The neighbour is measured by its own renderer, whatever measures it for its own placing.
    Anchor(base, AnchorWidget::AnchorType::None)->rendererWidget = AddQuad("Wide", {0, 5, 0}, {6, 6});
    // Starts at y = -3 to show that the other coordinate is taken from the neighbour too. Base is
    // 2 wide, so its edge is at 1, and half of this quad adds 0.5, which makes 1.5. Measured by
    // the 6 wide quad it would be 3 + 0.5 = 3.5.
    const Ref<SceneObject> right = AddQuad("Right", {0, -3, 0});
    Anchor(right, AnchorWidget::AnchorType::RelativeLeft)->relativeWidget = base;
    const Ref<SceneObject> top = AddQuad("Top", {0, -3, 0});
    Anchor(top, AnchorWidget::AnchorType::RelativeTop)->relativeWidget = base;
    Step(2);
    EXPECT_EQ(XY(right), Vector2(1.5f, 0)) << "the left anchor stands on the right, as the layouts expect";
    EXPECT_EQ(XY(top), Vector2(0, 1.5f));
}

TEST_F(LayoutWidgetsTest, AnEmptyLinkTableGivesTheDefault) {
    const Ref<UriLabel> label = SceneObject::Create("Link")->AddComponent<UriLabel>();
    label->uriSettings.defaultUri = "https://example.invalid/app";
    EXPECT_EQ(label->GetUri(), "https://example.invalid/app");
    // The test has put nothing in the table, yet the key is there, so a key being present does not
    // mean that a link was set for it.
    EXPECT_TRUE(label->uriSettings._uri.ContainsKey(TolvaneAppPlatform::ios));
    // Keyed by the platform that the test runs on, so the check holds on any of them.
    label->uriSettings._uri[EnumExtensions::Platform()] = "https://example.invalid/here";
    EXPECT_EQ(label->GetUri(), "https://example.invalid/here");
}

TEST_F(LayoutWidgetsTest, AnAnimationEventNamingTheObjectFadesIt) {
    const Ref<SceneObject> sign = AddQuad("Sign", {0, 0, 4});
    const Ref<SceneObject> shadow = AddQuad("Shadow", {0, 0, 4});
    const Ref<TolvTransparentEffect> effect = sign->AddComponent<TolvTransparentEffect>();
    // The inverted target runs the other way: it starts clear while the sign is opaque, and ends
    // opaque when the sign is clear.
    effect->targetInvertedEffect = shadow;
    effect->autoZ = true;
    const auto alphaOf = [](const Ref<SceneObject>& object) {
        return object->GetComponent<Renderer>()->OwnMaterial()->GetColor().a;
    };

    // The event goes to every listener, and the effect compares the name in it with that of its
    // own object.
    MessageBus::Broadcast(TolvTransparentEffect::EventType, AnimationEvent{"Other", 0, 60});
    EXPECT_FALSE(effect->IsFading());
    MessageBus::Broadcast(TolvTransparentEffect::EventType, AnimationEvent{"Sign", 0, 60});
    EXPECT_TRUE(effect->IsFading());
    // The camera stands at -10, so this is half a unit ahead of it.
    EXPECT_NEAR(sign->transform->Position().z, -9.5f, 1e-4) << "in front of the camera while it fades";
    Step();
    EXPECT_NEAR(alphaOf(sign), 1, 1e-4);
    EXPECT_NEAR(alphaOf(shadow), 0, 1e-4);
    // Takes over from the fade already running. After half a second alpha must be near the middle,
    // with 0.1 to spare either way, and after 1.1 seconds the fade must have ended.
    effect->OnTransparent(1, 10);
    StepSeconds(0.5f);
    EXPECT_LT(alphaOf(sign), 0.6f);
    EXPECT_GT(alphaOf(sign), 0.4f);
    StepSeconds(0.6f);
    EXPECT_FALSE(effect->IsFading());
    // Compared exactly, because the end of the fade must leave the final values and not something
    // close to them.
    EXPECT_EQ(alphaOf(sign), 0);
    EXPECT_EQ(alphaOf(shadow), 1);
    EXPECT_EQ(sign->transform->Position().z, 4) << "back once clear";
}

TEST_F(LayoutWidgetsTest, FrameCaptureWritesEveryFourthFrameWhilePlaying) {
    const Ref<AnimToPictures> capture = camera_->sceneObject->AddComponent<AnimToPictures>();
    capture->play = false;
    Step(8);
    EXPECT_EQ(capture->FramesWritten(), 0);
    // While play is off the capture holds game time still, though frames go on.
    EXPECT_EQ(Time::Scale(), 0);

    capture->play = true;
    // Eight frames at one picture in four make two files, numbered from 000, so pers_002 must not
    // exist.
    Step(8);
    EXPECT_EQ(capture->FramesWritten(), 2);
    const std::filesystem::path folder = Files::ProfileFolder() / "stickers/anim_pers1";
    EXPECT_TRUE(std::filesystem::exists(folder / "pers_000.png"));
    EXPECT_TRUE(std::filesystem::exists(folder / "pers_001.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "pers_002.png"));
}

}  // namespace
}  // namespace Zelk::ToolKit
