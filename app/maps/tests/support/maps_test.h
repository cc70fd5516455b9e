#pragma once

#include <string_view>

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane::Testing {

/// A test with the types of the app as it registers them, on a screen of a chosen size.
class MapsTest : public CoreTest {
protected:
    FakeOverlay overlay;
    FakeWinMenu winMenu;
    FakeFader fader;

    explicit MapsTest(int width = 1024, int height = 768);
    /// Loads a baked scene and runs its bootstrap's set-up as the navigator would, with these parameters.
    template <class Bootstrap>
    Ref<Bootstrap> OpenScene(std::string_view scene, std::shared_ptr<ISceneParameters> parameters);
    static void OpenSceneOnly(std::string_view scene);
};

template <class Bootstrap>
Ref<Bootstrap> MapsTest::OpenScene(std::string_view scene, std::shared_ptr<ISceneParameters> parameters) {
    OpenSceneOnly(scene);
    const Ref<Bootstrap> bootstrap = FindObjectOfType<Bootstrap>();
    bootstrap->SetSceneParameters(std::move(parameters));
    bootstrap->InitSystems();
    bootstrap->StartSystems();
    Step();
    return bootstrap;
}

}  // namespace Zelk::Quorvane::Testing
