#pragma once

// A scene to try letter tracing in: it puts one letter after another up to be traced, each as the end of a game
// would, and moves on a moment after the last stroke.

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/drawing_character.h"

namespace Zelk::ToolKit::Calligraphy {

class TracingTestScene final : public Behaviour {
public:
    /// Traced in turn, from the first again after the last.
    std::vector<std::string> letters{"A"};
    Calligraphy::DrawingMethod drawingMethod = DrawingMethod::Mesh;
    std::shared_ptr<ScriptableRenderedBackgroundSettings> look;
    std::shared_ptr<ScriptableCalligraphySettings> settings;
    /// Seconds that a finished letter stays before the next one comes.
    float pause = 1.5f;

    static void Describe(Type<TracingTestScene>& type);

    Ref<DrawingCharacter> Current() const { return current_; }
    int Finished() const { return finished_; }

private:
    void Start() override { ShowNext(); }
    void ShowNext();
    Task MoveOn();

    Ref<DrawingCharacter> current_;
    Ref<SceneObject> holder_;
    int next_ = 0;
    int finished_ = 0;
};

/// For tools that start the app and want the scene: the app itself does not know it.
void RegisterTracingTestScene();

}  // namespace Zelk::ToolKit::Calligraphy
