/*
 * Keeps sounds in named groups and ties them to the current listener. Update settles the listener
 * first, since losing it may start fade-outs, and only then lets the groups advance.
 */
#include "toolkit/engine/audio/audio_stack.h"

#include "engine/render/camera.h"
#include "toolkit/engine/scene/scene_objects.h"

namespace Zelk::ToolKit {
namespace {

/// As the end of a fade: down to silence, and then gone.
constexpr float kFadeOutAndDestroy = -1;

Ref<AudioListener> FindListener() {
    const Ref<Camera> camera = Camera::Main();
    const Ref<AudioListener> ears = camera ? camera->GetComponent<AudioListener>() : nullptr;
    return ears && ears->IsActiveAndEnabled() ? ears : SceneObjects::Any<AudioListener>(false, false);
}

}  // namespace

Group& AudioStack::GetGroup(std::string_view name) {
    const auto found = std::ranges::find(groups_, name, &Group::Name);
    // Being a list, it keeps references to earlier groups valid when another is added.
    return found != groups_.end() ? *found : groups_.emplace_back(*this, std::string(name));
}

int AudioStack::SoundsCount() const {
    int count = 0;
    for (const Group& group : groups_) count += group.SoundsCount();
    return count;
}

Ref<AudioListener> AudioStack::Listener() {
    if (listener_ && listener_->IsActiveAndEnabled()) return listener_;
    // A reference gone null after a listener existed means it was destroyed; one merely disabled
    // is replaced without fading anything.
    if (!listener_ && listenerExisted_) Unload();
    listener_ = FindListener();
    listenerExisted_ = static_cast<bool>(listener_);
    return listener_;
}

void AudioStack::Unload() {
    for (const Group& group : groups_) {
        for (const auto& sound : group.Sounds()) {
            // A negative UnloadFade keeps a sound playing across the loss.
            if (!sound->DontDestroy && sound->UnloadFade >= 0) sound->Fade(sound->UnloadFade, kFadeOutAndDestroy);
        }
    }
}

void AudioStack::Update() {
    Listener();
    for (Group& group : groups_) group.Update();
}

}  // namespace Zelk::ToolKit
