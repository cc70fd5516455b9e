/*
 * Lays out sprite controls under a controller on a screen of 1280 by 720 and checks sizes, places,
 * pointer hits and reactions in pixels measured from the screen's centre. A test builds controls
 * below the root container, sets their rules, runs frames so that the controller lays them out,
 * and then reads the transforms. Pointer tests feed a mouse position or name the control under it
 * with EmulateMouseCollision. The fitter test ties a second camera to the interface, the reaction
 * tests run on game time, and the last fixture leaves the controller out.
 */
#include <gmock/gmock.h>

#include "engine/base/time.h"
#include "engine/input/feed.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/sprite_gui.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"
#include "toolkit/legacy/module.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

using W = SpriteGUIWidget;

/// A controller on a 1280 by 720 screen; controls go below its root container.
class SpriteGUITest : public EngineTest {
protected:
    Ref<SpriteGUIController> gui;

    // Types are registered before the first component is added, and one frame is run so that tests
    // find the root container ready.
    SpriteGUITest() {
        Legacy::RegisterTypes();
        Coloring::RegisterTypes();
        InputMT::Instance();
        gui = SceneObject::Create("GUI")->AddComponent<SpriteGUIController>();
        Step();
    }

    /// A control with a quad of the size given, or none, below the parent (the root when none is given).
    Ref<W> Make(const std::string& name, Vector2 size, Ref<W> parent = {}) {
        const Ref<SceneObject> object =
            SceneObject::Create(name, parent ? parent->sceneObject->transform : gui->root_container);
        // Without a size there is no renderer at all, and the control's bounds then come from
        // NonmeshBounds.
        if (size.x > 0 || size.y > 0) {
            object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-size.x / 2, -size.y / 2, size.x, size.y));
        }
        return object->AddComponent<W>();
    }
    /// A control that lines up its children.
    Ref<W> Line(const std::string& name, Vector2 size, W::DistributeAxes axis, W::DistributeModes mode,
                Ref<W> parent = {}) {
        const Ref<W> line = Make(name, size, parent);
        line->DistributeAxis = axis;
        line->DistributeMode = mode;
        return line;
    }
    static Vector3 Scale(const Ref<W>& widget) { return widget->sceneObject->transform->LocalScale(); }
    static Vector3 At(const Ref<W>& widget) { return widget->sceneObject->transform->LocalPosition(); }
};

TEST_F(SpriteGUITest, TheRootSpansTheScreenInPixels) {
    EXPECT_EQ(gui->root_widget->GetBounds().Size().x, 1280);
    EXPECT_EQ(gui->root_widget->GetBounds().Size().y, 720);
    // Half of 720, which makes one unit one pixel.
    EXPECT_FLOAT_EQ(gui->cam->orthographicSize, 360);
    EXPECT_FLOAT_EQ(gui->root_container->LocalPosition().z, 2 * gui->cam->nearClipPlane);
}

TEST_F(SpriteGUITest, NormalisationMeetsItsTargetSizeByTheFitRule) {
    struct Case {
        W::FitRules fit;
        Vector2 target;
        Vector2 mesh;
        Vector2 scale;
    };
    // The mesh is 2 wide and 1 high. Fit divides each axis by its own side: 100 / 2 and 50 / 1
    // give 50 and 50. The aspect rows divide both axes by 2, so a target of 100 by 50 gives 50 by
    // 25. Width divides both by 2, and Height both by 1.
    const Case cases[] = {
        {W::FitRules::FitAspect, {100, 100}, {2, 1}, {50, 50}}, {W::FitRules::FitAspect, {100, 50}, {2, 1}, {50, 25}},
        {W::FitRules::Fit, {100, 50}, {2, 1}, {50, 50}},        {W::FitRules::Width, {100, 100}, {2, 1}, {50, 50}},
        {W::FitRules::Height, {100, 100}, {2, 1}, {100, 100}},  {W::FitRules::FitAspect, {30, 40}, {0, 0}, {30, 40}},
    };
    std::vector<Ref<W>> widgets;
    for (const Case& each : cases) {
        const Ref<W> widget = Make("W", each.mesh);
        // Bounds of no size leave nothing to divide by, and the target itself becomes the scale,
        // as the last row expects.
        if (each.mesh.x == 0) widget->NonmeshBounds = Bounds();
        widget->NormalizationUnitX = widget->NormalizationUnitY = W::CoordinateUnits::Pixel;
        widget->NormalizationFit = each.fit;
        widget->NormalizationScale = each.target;
        widgets.push_back(widget);
    }
    Step(2);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_NEAR(Scale(widgets[i]).x, cases[i].scale.x, 1e-4f) << i;
        EXPECT_NEAR(Scale(widgets[i]).y, cases[i].scale.y, 1e-4f) << i;
    }
}

TEST_F(SpriteGUITest, ATemplateLendsItsFitAndScaleAndItsUnitsWhereItHasThem) {
    // The rule sets no unit for x, so the widget's own Parent unit holds there; for y the rule's
    // Pixel is used. The two scales are multiplied.
    const Ref<W> rule = Make("Rule", {});
    rule->NormalizationUnitY = W::CoordinateUnits::Pixel;
    rule->NormalizationFit = W::FitRules::Fit;
    rule->NormalizationScale = {0.5f, 20};
    const Ref<W> parent = Make("Parent", {400, 300});
    const Ref<W> widget = Make("Widget", {10, 10}, parent);
    widget->NormalizationRuleTemplate = rule;
    widget->NormalizationUnitX = W::CoordinateUnits::Parent;
    widget->NormalizationScale = {1, 2};
    Step(2);
    // x: half the parent's 400; y: 20 by 2 pixels.
    EXPECT_NEAR(Scale(widget).x, 20, 1e-4f);
    // The targets of 200 and 40 pixels are divided by the mesh's side of 10, giving 20 and 4.
    EXPECT_NEAR(Scale(widget).y, 4, 1e-4f);
}

TEST_F(SpriteGUITest, AlignmentPlacesThePivotOrTheOriginInTheParent) {
    const Ref<W> parent = Make("Parent", {400, 300});
    const Ref<W> start = Make("Start", {40, 20}, parent);
    start->AlignmentX = W::Alignments::Start;
    start->AlignmentUnitsX = W::CoordinateUnits::Millimeter;
    start->AlignmentOffset = {1, 0};
    const Ref<W> centred = Make("Centred", {40, 20}, parent);
    // Doubling the width tests that the origin is taken from the scaled bounds.
    centred->sceneObject->transform->SetLocalScale({2, 1, 1});
    centred->AlignmentX = W::Alignments::Middle;
    centred->UseOriginX = true;
    centred->Origin = {0.5f, 0};
    centred->AlignmentY = W::Alignments::End;
    Step(2);
    // The pivot is placed, not the edge: half of the control's 40 is not added to the parent's
    // left edge at -200.
    EXPECT_NEAR(At(start).x, -200 + PlatformUtils::PixelsPerCm(), 1e-3f) << "millimetre offsets count centimetres";
    EXPECT_NEAR(At(centred).x, 0, 1e-3f) << "the scaled bounds are centred";
    // The parent's upper edge, 300 / 2. UseOriginY is not set, so the pivot lies on it and the
    // control's upper half sticks out.
    EXPECT_NEAR(At(centred).y, 150, 1e-3f);
}

TEST_F(SpriteGUITest, DistributionLinesTheChildrenUpByName) {
    const Ref<W> row = Line("Row", {100, 50}, W::DistributeAxes::X, W::DistributeModes::Distribute);
    // In the hierarchy B, a and c; laid out a, B and c, as names compare whatever their case.
    const Ref<W> b = Make("B", {20, 10}, row);
    const Ref<W> a = Make("a", {10, 10}, row);
    const Ref<W> c = Make("c", {30, 10}, row);
    // The left edge in the row's space, which lets children of different widths be compared with
    // the gaps.
    const auto left = [](const Ref<W>& w) { return At(w).x + w->GetScaledBounds().Min().x; };
    Step(2);
    // The children take 10 + 20 + 30 = 60 of 100 and leave 40. Distribute puts that into the two
    // gaps between them, 20 each, with the outer children touching the row's ends.
    EXPECT_NEAR(left(a), -50, 1e-3f);
    EXPECT_NEAR(left(b), -20, 1e-3f);
    EXPECT_NEAR(left(c), 20, 1e-3f);
    row->DistributeMode = W::DistributeModes::Spread;
    Step(2);
    // Spread also leaves room at both ends, so the 40 is split into four gaps of 10 and a starts
    // at -50 + 10.
    EXPECT_NEAR(left(a), -40, 1e-3f);
    EXPECT_NEAR(left(b), -20, 1e-3f);
    EXPECT_NEAR(left(c), 10, 1e-3f);
    Destroy(b->sceneObject);
    Destroy(c->sceneObject);
    Step(3);
    EXPECT_NEAR(At(a).x, 0, 1e-3f) << "one child is centred";
}

TEST_F(SpriteGUITest, ALineInsideALineLaysOutItsOwnChildrenAndARestlessLayoutIsCut) {
    const Ref<W> row = Line("Row", {100, 50}, W::DistributeAxes::X, W::DistributeModes::Start);
    const Ref<W> first = Make("1", {20, 10}, row);
    const Ref<W> column = Line("2", {30, 40}, W::DistributeAxes::Y, W::DistributeModes::End, row);
    const Ref<W> low = Make("a", {10, 10}, column);
    const Ref<W> high = Make("b", {10, 20}, column);
    Step(2);
    // From the row's left edge at -50 the first child, 20 wide, has its centre at -40. The column
    // follows from -30 to 0, its centre at -15.
    EXPECT_NEAR(At(first).x, -40, 1e-3f);
    EXPECT_NEAR(At(column).x, -15, 1e-3f) << "the row's second place";
    // The column reaches up to 20. The later child, 20 high, fills 0 to 20 and the earlier one, 10
    // high, -10 to 0, so their centres are 10 and -5.
    EXPECT_NEAR(At(low).y, -5, 1e-3f) << "the column's line ends at its top";
    EXPECT_NEAR(At(high).y, 10, 1e-3f);

    // Bounds written into a control with a mesh are never read back: every pass asks for another.
    const Ref<W> restless = Make("Restless", {10, 10});
    restless->NormalizationUnitX = restless->NormalizationUnitY = W::CoordinateUnits::Pixel;
    restless->NormalizationScale = {40, 40};
    restless->NormalizeBounds = true;
    Step(2);
    EXPECT_TRUE(gui->IsDirty()) << "cut after its passes, and the frame goes on";
}

TEST_F(SpriteGUITest, ThePointerFindsTheLaterOfOverlappingControlsAndSeesThroughClearPixels) {
    const Ref<W> back = Make("Back", {200, 200});
    const Ref<W> front = Make("Front", {200, 200});
    back->CollisionMode = front->CollisionMode = W::CollisionModes::Geometry;
    // The middle of the screen, where both controls lie as long as they are not moved.
    InputFeed::MouseMove({640, 360});
    Step(2);
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), front.Get()) << "the later one at the same depth";

    // A picture whose pixels are nearly clear lets the pointer through.
    auto clear = std::make_shared<Texture>(2, 2);
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) clear->SetPixel(x, y, Color(1, 1, 1, 0.2f));
    }
    auto material = Material::Create("Sprites/Default");
    material->SetMainTexture(clear);
    front->GetComponent<MeshRenderer>()->SetMaterial(material);
    front->CollisionMode = W::CollisionModes::Transparency;
    Step();
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), back.Get());
    material->SetMainTexture(std::make_shared<RenderTexture>(2, 2));
    Step();
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), front.Get()) << "a render target is not looked into";
    // The clear picture goes back first, so that by itself the pointer finds the control behind;
    // otherwise the emulated answer could not be told from the real one.
    material->SetMainTexture(clear);
    Step();

    // The emulated answer holds at once and through one more frame, then the real pointer takes
    // over.
    gui->EmulateMouseCollision(front, 1);
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), front.Get());
    Step();
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), front.Get()) << "and in the next frame";
    Step();
    EXPECT_EQ(gui->WidgetUnderMouse().Get(), back.Get()) << "then the pointer counts again";
    EXPECT_EQ(gui->PrevWidgetUnderMouse().Get(), front.Get());
    // At 500, 300 the controls reach from 400 to 600 and from 200 to 400, clear of the pointer at
    // the centre.
    for (const Ref<W>& each : {back, front}) each->sceneObject->transform->SetLocalPosition({500, 300, 0});
    Step(2);
    EXPECT_FALSE(gui->WidgetUnderMouse());
    EXPECT_EQ(gui->LastWidgetUnderMouse().Get(), back.Get()) << "the last answer that was something";
}

TEST_F(SpriteGUITest, TheFitterFillsWhatTheAnchorsLeaveWithTheTargetsHeight) {
    const Ref<SceneObject> eye = SceneObject::Create("Drawing Camera");
    eye->transform->SetPosition({0, 0, -100});
    const Ref<Camera> camera = eye->AddComponent<Camera>();
    const Ref<SpriteGUICamFitter> fitter = eye->AddComponent<SpriteGUICamFitter>();
    fitter->GUI_Camera = gui->cam;
    // The rectangle runs from 100 to 400 in x and from 200 to 600 in y, so its centre is at 250,
    // 400 and half its height is 200.
    fitter->TargetRect = Rect(100, 200, 300, 400);
    Step();
    fitter->FitCam();
    EXPECT_NEAR(camera->orthographicSize, 200, 0.01f) << "half the target's height";
    EXPECT_NEAR(eye->transform->Position().x, 250, 0.01f);
    EXPECT_NEAR(eye->transform->Position().y, 400, 0.01f);
    EXPECT_FLOAT_EQ(eye->transform->Position().z, -100) << "the camera keeps its depth";

    // A bar across the top fifth of the screen: its bottom edge at 0.8 of the height.
    const Ref<W> bar = Make("Bar", {1280, 144});
    bar->sceneObject->transform->SetLocalPosition({0, 360 - 72, 0});
    fitter->AnchorUp = bar;
    Step();
    fitter->FitCam();
    // The view is 500 high, and four fifths of that are the target's 400. The camera moves up so
    // that the target's lower edge stays at the bottom of the screen.
    EXPECT_NEAR(camera->orthographicSize, 200 / 0.8f, 0.05f) << "the height fills the lower four fifths";
    EXPECT_NEAR(camera->WorldToViewportPoint({250, 600, 0}).y, 0.8f, 1e-3f) << "the target's top meets the bar";
    EXPECT_NEAR(camera->WorldToViewportPoint({250, 200, 0}).y, 0, 1e-3f);
}

TEST_F(SpriteGUITest, AWobbleWaitsOutItsRefractoryTimeAndALockedOneNeverStarts) {
    const Ref<W> widget = Make("Button", {10, 10});
    const Ref<GUI::WidgetWobbleReaction> wobble = widget->sceneObject->AddComponent<GUI::WidgetWobbleReaction>();
    widget->NormalizationScale = {2, 2};
    Step();
    // Were the clock past a quarter second already, the refusal below could not be seen.
    ASSERT_LT(Time::Now(), 0.25f);
    wobble->TriggerReaction();
    EXPECT_FALSE(wobble->IsReacting()) << "the first quarter second of game time is refused";
    StepSeconds(0.3f);
    wobble->TriggerReaction();
    EXPECT_TRUE(wobble->ReactionStarted());
    Step();
    EXPECT_NE(widget->NormalizationScale, Vector2(2, 2)) << "the wobble works through the normalisation";
    const float started = Time::Now();
    StepSeconds(0.2f);
    wobble->TriggerReaction();
    EXPECT_FALSE(wobble->ReactionStarted()) << "0.2 s after is too soon";
    StepSeconds(0.4f);
    EXPECT_FALSE(wobble->IsReacting());
    // The comparison is exact: the base must come back as it was, with nothing left over to add up
    // from one wobble to the next.
    EXPECT_EQ(widget->NormalizationScale, Vector2(2, 2)) << "it comes to rest on its base";
    EXPECT_GT(Time::Now() - started, 0.5f);
    // Locked only after the wobble has come to rest, as IsReacting could otherwise still be true
    // from the earlier one.
    wobble->Locked = true;
    wobble->TriggerReaction();
    EXPECT_FALSE(wobble->IsReacting());
}

TEST_F(SpriteGUITest, AHeldFingerSlidingOnWobblesUnlessOnlyClicksCountAndATapRestartsASwirl) {
    const Ref<W> widget = Make("Button", {10, 10});
    widget->NormalizationUnitX = widget->NormalizationUnitY = W::CoordinateUnits::Pixel;
    const Ref<GUI::WidgetWobbleReaction> wobble = widget->sceneObject->AddComponent<GUI::WidgetWobbleReaction>();
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    // Leaves the button to the values set here.
    mouse->UserInput = false;
    // Gets past the opening time in which a wobble is refused.
    StepSeconds(0.3f);
    // The finger is down already and comes onto the control: held, not pressed in this frame.
    const auto slideOn = [&] {
        mouse->SetButton(0, true);
        mouse->SetButtonDelta(0, 0);
        gui->EmulateMouseCollision(widget, 1);
        Step();
    };
    wobble->ReactToClickOnly = true;
    slideOn();
    EXPECT_FALSE(wobble->IsReacting()) << "only a press on it counts";
    // One frame with no control under the pointer makes the next slide an arrival again; without
    // it the finger would already be on the button.
    gui->EmulateMouseCollision({}, 1);
    Step();
    wobble->ReactToClickOnly = false;
    slideOn();
    EXPECT_TRUE(wobble->IsReacting());

    const Ref<W> wheel = Make("Wheel", {10, 10});
    const Ref<GUI::WidgetSwirlReaction> swirl = wheel->sceneObject->AddComponent<GUI::WidgetSwirlReaction>();
    swirl->Speed = 100;
    Step();
    const auto angle = [&] { return wheel->sceneObject->transform->LocalEulerAngles().z; };
    // Gives the turn of one frame. It is a plain difference, so it holds only while the angle does
    // not wrap between the two readings.
    const auto turn = [&] {
        const float before = angle();
        Step();
        return angle() - before;
    };
    swirl->TriggerReaction();
    const float first = turn();
    EXPECT_GT(first, 0);
    StepSeconds(0.3f);
    EXPECT_LT(turn(), first * 0.5f) << "it slows down";
    // The button is still held from the slides; the delta of 1 is what makes this frame a press.
    mouse->SetButtonDelta(0, 1);
    gui->EmulateMouseCollision(wheel, 1);
    EXPECT_NEAR(turn(), first, first * 0.05f) << "a tap while it spins starts it at full speed again";
    // Let go before waiting, so that no further press restarts the swirl while it runs out.
    mouse->SetButton(0, false);
    mouse->SetButtonDelta(0, -1);
    StepSeconds(0.6f);
    EXPECT_FALSE(swirl->IsReacting());

    swirl->rotateTextures = true;
    swirl->TriggerReaction();
    EXPECT_EQ(turn(), 0) << "no pictures to run through, and no turning";
}

struct SpriteGUIWithoutControllerTest : EngineTest {
    SpriteGUIWithoutControllerTest() {
        Legacy::RegisterTypes();
        Coloring::RegisterTypes();
    }
};

// Both controls sit in a hierarchy of their own, and still the child finds no parent control: that
// link is missing along with the layout. Three frames must log at least three lines, one a frame.
TEST_F(SpriteGUIWithoutControllerTest, AControlWithoutAControllerSaysSoEveryFrameAndIsNeverLaidOut) {
    const Ref<SceneObject> parent = SceneObject::Create("Panel");
    parent->AddComponent<W>();
    const Ref<W> widget = SceneObject::Create("Button", parent->transform)->AddComponent<W>();
    widget->NormalizationUnitX = widget->NormalizationUnitY = W::CoordinateUnits::Pixel;
    widget->NonmeshBounds = Bounds(Vector3(), Vector3(2, 2, 0));
    // A pixel target this far from the bounds of 2 by 2 would change the scale, so a scale of one
    // proves that no layout took place.
    widget->NormalizationScale = {100, 100};
    Step(3);
    EXPECT_GE(LinesLogged("the sprite interface has no controller"), 3);
    EXPECT_FALSE(widget->ParentWidget()) << "it never learns its parent";
    // Asking for the layout by hand must do nothing either, and must get by without a controller.
    widget->UpdateLayout();
    EXPECT_EQ(widget->sceneObject->transform->LocalScale(), Vector3::One());
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
