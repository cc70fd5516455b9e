/*
 * Checks the canvas interface and the immediate one by what they draw and how they answer fingers,
 * mouse and keys. Canvas tests spawn kCanvas and note events through Listener; immediate ones give
 * Painter a closure that runs in each pass. The numbers suppose a screen of 200 by 100: drawn
 * areas count from its middle, touches from its bottom left corner, and immediate rectangles from
 * its top left.
 */
#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/ui/graphic.h"
#include "engine/ui/gui/gui.h"

namespace Engine {
namespace {

using Ui = PixelTest;

// Appends each event to one string, so that a comparison checks the order as well as the set.
struct Listener final : Behaviour, IPointerHandler {
    std::string heard;

    void OnUiPointerDown(const PointerEvent&) override { heard += "down "; }
    void OnUiPointerUp(const PointerEvent&) override { heard += "up "; }
    void OnUiPointerClick(const PointerEvent&) override { heard += "click "; }
    void OnUiPointerExit(const PointerEvent&) override { heard += "exit "; }
};

struct Painter final : Behaviour {
    std::function<void()> paint;
    void OnGui() override { paint(); }

    // The closures capture the test's locals by reference, so those must outlive every frame in
    // which the painter is asked to paint.
    static void Add(std::function<void()> paint) {
        SceneObject::Create()->AddComponent<Painter>()->paint = std::move(paint);
    }
};

// The toggle names its tick by the child's name, and the child's anchors refer to the bar, not to
// the canvas.
constexpr std::string_view kCanvas = R"({"name": "canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "bar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-20, 30]},
        {"type": "Image", "color": "#0000ff"}, {"type": "Toggle", "graphic": "tick"}],
     "children": [{"name": "tick", "components": [
        {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [10, 10],
         "anchoredPosition": [-10, 0]}, {"type": "Image", "color": "#ff0000"}]}]}]})";

TEST_F(Ui, RectanglesFollowTheirAnchorsAndDrawInTreeOrder) {
    Spawn(kCanvas);
    FindObjectOfType<Toggle>()->SetIsOn(true);
    Shoot();
    // The bar is the screen's 200 less 20 wide and sits on the bottom edge. The tick's middle is
    // 10 inside its right end: 90 - 10 = 80 across, and -50 + 15 = -35 up.
    EXPECT_EQ(DrawnArea(), (RectInt{-90, -50, 180, 30}));
    EXPECT_TRUE(IsColor(PixelAt(80, -35), Color::Red()));

    Screen::SetSize(400, 100);
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-190, -50, 380, 30}));
    EXPECT_TRUE(IsColor(PixelAt(180, -35), Color::Red()));
}

TEST_F(Ui, OnlyAReleaseOverThePressedElementClicks) {
    Spawn(kCanvas);
    const Ref<Toggle> toggle = FindObjectOfType<Toggle>();
    const Ref<Listener> listener = toggle->AddComponent<Listener>();
    Fingers::Down({100, 10});
    EXPECT_TRUE(EventSystem::IsPointerOverUi(0));
    Fingers::Up();
    // Exchanging the string empties it, so the second gesture is compared on its own.
    EXPECT_EQ(std::exchange(listener->heard, ""), "down up click exit ");
    EXPECT_TRUE(toggle->IsOn());

    // This is the tick's middle, (80, -35) from the screen's middle. The listener sits on the bar,
    // so the press on the child must reach its parent to be heard.
    Fingers::Down({180, 15});
    EXPECT_EQ(EventSystem::RaycastAll({180, 15}).front()->name, "tick");
    // At a height of 80 the finger is well above the 30 high bar: the exit comes before the
    // release, and no click follows to turn the toggle off.
    Fingers::Move({100, 80});
    EXPECT_FALSE(EventSystem::IsPointerOverUi(0));
    Fingers::Up();
    EXPECT_EQ(listener->heard, "down exit up ");
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(Ui, AColliderOnTheUiLayerIsNoInterface) {
    struct Witness final : Behaviour {
        bool pressed = false;
        void OnPointerDown() override { pressed = true; }
    };
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->transform->SetPosition({0, 0, -10});
    const Ref<SceneObject> button = SceneObject::Create("button");
    button->layer = Layers::NameToLayer("UI");
    button->AddComponent<BoxCollider>();
    const Ref<Witness> witness = button->AddComponent<Witness>();

    // The button stands at the origin, so the origin's projection is a point on its collider.
    Fingers::Down(camera->WorldToScreenPoint({}).XY());
    EXPECT_TRUE(witness->pressed);
    EXPECT_FALSE(EventSystem::IsPointerOverUi(0));
    Fingers::Up();
}

TEST_F(Ui, TheImmediateGuiMakesTwoPassesAndTheFirstCarriesInput) {
    std::vector<GuiEventType> passes;
    Painter::Add([&] {
        passes.push_back(Gui::CurrentEvent().type);
        Gui::DrawTexture({0, 0, 50, 20}, *Texture::White());
    });
    Shoot();
    Fingers::Down({5, 5});
    using enum GuiEventType;
    // The first two passes come from the plain frame. In the frame of the press, MouseDown takes
    // the place of Layout.
    EXPECT_EQ(passes, (std::vector{Layout, Repaint, MouseDown, Repaint}));
    EXPECT_EQ(DrawnArea(), (RectInt{-100, 30, 50, 20}));
}

TEST_F(Ui, AWindowLaysOutClipsAndScrollsItsControls) {
    int clicked = -1;
    // The scroll position lives outside the closure because each pass hands it in and takes back
    // the new value.
    Vector2 scroll;
    Painter::Add([&] {
        Gui::Window(
            1, {10, 0, 120, 100},
            [&](int) {
                scroll = GuiLayout::BeginScrollView(scroll);
                for (int row = 0; row < 10; ++row) {
                    if (GuiLayout::Button(std::to_string(row))) clicked = row;
                }
                GuiLayout::EndScrollView();
            },
            "Rows");
    });
    Shoot();
    EXPECT_EQ(DrawnArea(), (RectInt{-90, -50, 120, 100}));
    // A height of 62 is 38 from the top, which falls on the first row; after the wheel the same
    // point falls on row 4.
    Fingers::Tap(Vector2(50, 62));
    EXPECT_EQ(clicked, 0);

    InputFeed::MouseMove({50, 62});
    InputFeed::Wheel({0, -3});
    Step();
    Fingers::Tap(Vector2(50, 62));
    EXPECT_EQ(clicked, 4);
}

TEST_F(Ui, AFocusedFieldTakesTypingByCharacter) {
    // Cyrillic letters take two bytes each in UTF-8, so Backspace has to remove both bytes of the
    // last one.
    std::string text = "д";
    float level = 0;
    Painter::Add([&] {
        Gui::SetNextControlName("name");
        text = Gui::TextField({0, 0, 100, 20}, text);
        level = Gui::HorizontalSlider({0, 50, 200, 20}, level, 0, 10);
    });
    Fingers::Tap(Vector2(10, 90));
    EXPECT_EQ(Gui::NameOfFocusedControl(), "name");
    InputFeed::TypeText("ая");
    Step();
    Fingers::Press(Key::Backspace);
    EXPECT_EQ(text, "да");

    // The drag ends at 100 of the slider's 200, hence 5 of 10. It also ends below the slider,
    // which must go on following the finger.
    Fingers::Drag(Vector2(10, 40), Vector2(100, 0));
    EXPECT_NEAR(level, 5, 0.1f);
}

}  // namespace
}  // namespace Engine
