/*
 * Runs a loop of letters: ShowNext builds a holder with a drawing character, whose callback counts
 * the finish and starts MoveOn, which waits, destroys the holder and calls ShowNext again. An
 * empty letter list ends the loop before anything is built.
 */
#include "toolkit/visual/tests/support/tracing_scene.h"

#include "engine/scene/resources.h"

namespace Zelk::ToolKit::Calligraphy {

void TracingTestScene::Describe(Type<TracingTestScene>& type) {
    type.Field("letters", &TracingTestScene::letters)
        .Field("drawingMethod", &TracingTestScene::drawingMethod)
        .Field("look", &TracingTestScene::look)
        .Field("settings", &TracingTestScene::settings)
        .Field("pause", &TracingTestScene::pause);
}

void TracingTestScene::ShowNext() {
    if (letters.empty()) return;
    // The counter keeps growing and the remainder wraps it: with two letters, a count of 2 picks
    // index 0 again.
    const std::string& letter = letters[static_cast<std::size_t>(next_) % letters.size()];
    ++next_;
    const auto shape = Resources::Load<ScriptableCharacter>("Calligraphy/Letters/" + letter);
    if (!shape) throw ArgumentError("there is no tracing shape of \"" + letter + "\"");
    holder_ = SceneObject::Create("Letter " + letter, transform);
    holder_->transform->SetLocalPosition(Vector3::Zero());
    holder_->transform->SetLocalScale(Vector3::One());
    current_ = DrawingCharacter::CreateDrawingCharacter(holder_, look, settings, shape, drawingMethod, [this] {
        // Counted before the pause, so Finished() rises while the traced letter is still on show.
        ++finished_;
        Run(MoveOn());
    });
}

Task TracingTestScene::MoveOn() {
    co_await Seconds(pause);
    if (holder_) Destroy(holder_);
    ShowNext();
}

void RegisterTracingTestScene() { Types::Register<TracingTestScene>(); }

}  // namespace Zelk::ToolKit::Calligraphy
