#include "tools/drive/monkey.h"

#include <array>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "tools/drive/driver.h"

namespace Zelk::Drive {
namespace {

constexpr std::string_view kHub = "SelectionScene";
/// A child who meets the same screen for this long presses back, as a bored one would.
constexpr float kMostSecondsInAScene = 150;
constexpr int kMostBackPressesHome = 30;
/// Window shapes of the devices the app meets, from the squarest tablet to the longest phone.
constexpr std::array<Vector2Int, 6> kWindowSizes{
    {{1280, 720}, {1024, 768}, {2340, 1080}, {1920, 1080}, {800, 600}, {2048, 1536}}};

Vector2 AnyPoint(RandomGenerator& random) {
    const Vector2 size = Screen::Size();
    return {random.Range(0.f, size.x - 1), random.Range(0.f, size.y - 1)};
}

/// Mostly near the middle and the bottom, where the letters and the buttons are.
Vector2 LikelyPoint(RandomGenerator& random) {
    const Vector2 size = Screen::Size();
    const Vector2 point = AnyPoint(random);
    return random.Chance(0.5f) ? point : Vector2{point.x, point.y * 0.6f + size.y * 0.1f};
}

class Child {
public:
    explicit Child(std::int64_t seed) : random_(seed) {}

    MonkeyReport Run(float minutes) {
        const double end = Time::UnscaledExact() + minutes * 60;
        Follow();
        while (Time::UnscaledExact() < end) {
            Act();
            Follow();
        }
        GoHome();
        return report_;
    }

private:
    void Act() {
        const float choice = random_.Range(0.f, 1.f);
        if (choice < 0.55f) {
            Fingers::Tap(LikelyPoint(random_));
            ++report_.touches;
        } else if (choice < 0.75f) {
            Fingers::Drag(LikelyPoint(random_), LikelyPoint(random_), random_.Range(0.1f, 1.2f));
            ++report_.touches;
        } else if (choice < 0.83f) {
            Fingers::Hold(LikelyPoint(random_), random_.Range(0.3f, 3.f));
            ++report_.touches;
        } else if (choice < 0.88f) {
            TwoFingers();
        } else if (choice < 0.91f) {
            Back();
        } else if (choice < 0.915f) {
            Resize();
        } else {
            Wait(random_.Range(0.5f, 8.f));
        }
        Wait(random_.Range(0.f, 0.6f));
        if (Time::UnscaledExact() - enteredScene_ > kMostSecondsInAScene) Back();
    }

    void TwoFingers() {
        Fingers::Down(LikelyPoint(random_), 0);
        Fingers::Down(LikelyPoint(random_), 1);
        Fingers::Slide(LikelyPoint(random_), 0.3f, 1);
        Fingers::Up(0);
        Fingers::Up(1);
        report_.touches += 2;
    }

    /// As the window does when it is resized: a menu scene opens again at the new size, a game keeps its own until the
    /// next scene.
    void Resize() {
        const Vector2Int size = kWindowSizes[random_.Range(0, static_cast<int>(kWindowSizes.size()))];
        Screen::RequestSize(size.x, size.y);
        ++report_.resizes;
    }

    void Back() {
        Fingers::Back();
        ++report_.backPresses;
    }

    /// Counts each scene as it opens. The driver's app runs on after a quit, which is only counted.
    void Follow() {
        if (const Scene& active = Scenes::Active(); active.id != sceneId_) {
            sceneId_ = active.id;
            enteredScene_ = Time::UnscaledExact();
            if (!active.name.empty()) ++report_.scenes[active.name];
        }
        report_.quitRequested = report_.quitRequested || Application::IsQuitRequested();
    }

    void GoHome() {
        for (int press = 0; press < kMostBackPressesHome && Scenes::Active().name != kHub; ++press) {
            Back();
            Wait(2.5f);
            Follow();
        }
        AwaitScene(kHub, 10);
    }

    RandomGenerator random_;
    MonkeyReport report_;
    int sceneId_ = -1;
    double enteredScene_ = 0;
};

}  // namespace

MonkeyReport Monkey(float minutes, std::int64_t seed) { return Child(seed).Run(minutes); }

}  // namespace Zelk::Drive
