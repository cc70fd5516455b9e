/*
 * Checks how the select and toggle reactions of a button answer pointer messages, taps and keys,
 * and which of them remain on and off a television. The fixture sets the device's television flag
 * before it makes its camera and the input; each test then builds its buttons and steps the frames
 * by hand. The first tests drive a single button, while the last two build the same menu under
 * opposite flags, so that what the clean-up keeps in one can be compared with what it removes in
 * the other.
 */
#include "toolkit/legacy/input/button_reactions.h"

#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/menu_navigator.h"

namespace Zelk::ToolKit {
namespace {

// The quad and its material give a reaction something to fade, and the collider gives a finger
// something to hit.
Ref<SceneObject> Button(std::string name, float x, Ref<Transform> parent = {}) {
    const Ref<SceneObject> object = SceneObject::Create(std::move(name), parent);
    object->transform->SetPosition({x, 0, 0});
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad();
    renderer->SetMaterial(Material::Create("SVG/Color"));
    object->AddComponent<BoxCollider>();
    return object;
}

/// The device is a television or not from the first question on.
template <bool kTv>
class ReactionFixture : public EngineTest {
protected:
    ReactionFixture() {
        camera_->sceneObject->tag = "MainCamera";
        camera_->transform->SetPosition({0, 0, -10});
        InputMT::Instance();
    }

    static bool SetTv() {
        Services::LocalSettings::Current().device.tv = kTv;
        return kTv;
    }

    // Members are initialised in the order they are declared and before the constructor's body, so
    // the flag stands before the camera and the input are made. Moving it below camera_ would
    // create an object first.
    bool tv_ = SetTv();
    Ref<Camera> camera_ = SceneObject::Create("Camera")->AddComponent<Camera>();
};

using ButtonReactionsTest = ReactionFixture<false>;
using TvButtonReactionsTest = ReactionFixture<true>;

TEST_F(ButtonReactionsTest, TheReactionRisesAndFallsWithoutJumps) {
    const Ref<SceneObject> button = Button("Button", 0);
    const Ref<ButtonSelectReaction> reaction = button->AddComponent<ButtonSelectReaction>();
    reaction->scaleAmount = 0.2f;
    button->SendMessage(InputMT::MouseEnterName);
    Step(3);
    const float risen = reaction->animationFactor;
    // Each step adds kStep / 0.15, the share of a 0.15 second rise that one frame covers. The test
    // sets no duration, so this is the default.
    EXPECT_NEAR(risen, 3 * Time::kStep / 0.15f, 1e-4);
    EXPECT_NEAR(button->transform->LocalScale().x, 1 + 0.2f * risen, 1e-4);
    button->SendMessage(InputMT::MouseExitName);
    Step();
    EXPECT_NEAR(reaction->animationFactor, risen - Time::kStep / 0.15f, 1e-4) << "it falls back from where it got";
    // 0.2 seconds is longer than a whole fall of 0.15, so the factor must have stopped at exactly
    // 0 instead of going below it.
    StepSeconds(0.2f);
    EXPECT_EQ(reaction->animationFactor, 0);
    EXPECT_FLOAT_EQ(button->transform->LocalScale().x, 1);

    reaction->duration = 0;
    button->SendMessage(InputMT::MouseEnterName);
    Step();
    EXPECT_EQ(reaction->animationFactor, 1) << "no duration switches at once";
}

TEST_F(ButtonReactionsTest, WithoutTheFadePropertyTheRendererJustShowsWhileOver) {
    const Ref<SceneObject> button = Button("Button", 0);
    const Ref<ButtonSelectReaction> reaction = button->AddComponent<ButtonSelectReaction>();
    reaction->alphaAmount = 1;
    reaction->alphaPropName = "_NoSuchColor";
    // The reaction was added to an active object, before its fields were set. Switching the object
    // off and on lets it start over with the missing property name.
    button->SetActive(false);
    button->SetActive(true);
    const Ref<Renderer> renderer = button->GetComponent<Renderer>();
    EXPECT_FALSE(renderer->Enabled());
    button->SendMessage(InputMT::MouseEnterName);
    Step();
    EXPECT_TRUE(renderer->Enabled());
    button->SendMessage(InputMT::MouseExitName);
    Step();
    EXPECT_FALSE(renderer->Enabled());

    reaction->alphaPropName = "_Color";
    button->SendMessage(InputMT::MouseEnterName);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(renderer->OwnMaterial()->GetColor().a, 1);
}

TEST_F(ButtonReactionsTest, AToggleFlipsOnEachPress) {
    const Ref<SceneObject> button = Button("Toggle", 0);
    const Ref<SceneObject> on = SceneObject::Create("On");
    const Ref<SceneObject> off = SceneObject::Create("Off");
    // Inactive while the toggle is added, so both objects are assigned before it wakes and shows
    // the one for its off state.
    button->SetActive(false);
    const Ref<ButtonToggleReaction> toggle = button->AddComponent<ButtonToggleReaction>();
    toggle->objOn = on;
    toggle->objOff = off;
    button->SetActive(true);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    Step(2);
    Fingers::Tap(button);
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(on->ActiveSelf());
    Fingers::Tap(button);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(on->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
}

/// A menu of two buttons that react to the selection, below a clean-up.
struct TvMenu {
    Ref<SceneObject> root;
    Ref<SceneObject> left;
    Ref<SceneObject> right;
    Ref<SceneObject> marker;
};

// Builds everything under an inactive root and activates it last, so the clean-up and the
// navigation wake only once the buttons, their reactions and the marker exist.
TvMenu MakeMenu() {
    TvMenu menu;
    menu.root = SceneObject::Create("Menu");
    menu.root->SetActive(false);
    menu.root->AddComponent<CleanTVComponents>();
    const Ref<InputMTMenu> navigation = menu.root->AddComponent<InputMTMenu>();
    navigation->EmulateMouse = true;
    menu.left = Button("Left", -2, menu.root->transform);
    menu.right = Button("Right", 2, menu.root->transform);
    for (const Ref<SceneObject>& button : {menu.left, menu.right}) {
        button->AddComponent<InputMTButton>();
        button->AddComponent<ButtonSelectReaction>()->scaleAmount = 0.5f;
        button->AddComponent<ButtonSelectReaction2>();
    }
    menu.right->AddComponent<ButtonToggleReaction>();
    menu.marker = SceneObject::Create(CleanTVComponents::SelectionObjectName, menu.right->transform);
    menu.root->SetActive(true);
    return menu;
}

TEST_F(TvButtonReactionsTest, OnATelevisionArrowsSelectAndSubmitPresses) {
    const TvMenu menu = MakeMenu();
    Step(3);
    Fingers::Press(Key::RightArrow);
    StepSeconds(0.3f);
    // With scaleAmount 0.5 a full rise adds 0.5, so 1.4 is passed only when the growth is nearly
    // complete.
    EXPECT_GT(menu.right->transform->LocalScale().x, 1.4f) << "the selection grows";
    EXPECT_FLOAT_EQ(menu.left->transform->LocalScale().x, 1);
    Fingers::Press(Key::Return);
    Step();
    EXPECT_TRUE(menu.right->GetComponent<ButtonToggleReaction>()->isOn);
    EXPECT_TRUE(menu.marker);
}

TEST_F(ButtonReactionsTest, AwayFromATelevisionTheNavigationAndTheReactionsGo) {
    const TvMenu menu = MakeMenu();
    Step();
    EXPECT_FALSE(menu.root->GetComponent<InputMTMenu>());
    for (const Ref<SceneObject>& button : {menu.left, menu.right}) {
        EXPECT_FALSE(button->GetComponent<InputMTButton>());
        EXPECT_FALSE(button->GetComponent<ButtonSelectReaction>());
        EXPECT_TRUE(button->GetComponent<ButtonSelectReaction2>()) << "the lists' reaction stays";
    }
    EXPECT_FALSE(menu.right->GetComponent<ButtonToggleReaction>());
    // The reference itself was not touched, so it tests false because the object behind it was
    // destroyed.
    EXPECT_FALSE(menu.marker);
}

}  // namespace
}  // namespace Zelk::ToolKit
