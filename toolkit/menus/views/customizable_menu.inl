#pragma once

#include "engine/base/ascii.h"
#include "engine/scene/resources.h"

namespace Zelk::ToolKit::StandardMenus {

template <class T>
bool CustomizableMenu<T>::Show(const std::string& design, Callback success, Callback closed) {
    std::string lower = design;
    for (char& c : lower) c = Ascii::ToLower(c);
    const Ref<SceneObject> original = Resources::FindTemplate(BasePrefabPath() + " (" + lower + ")");
    if (!original) return false;
    // The view is that of the new window alone: one of an earlier window may be gone.
    View = nullptr;
    viewBehaviour = {};
    const Ref<SceneObject> copy = Instantiate(original, AppState::instance()->uiContainer() ?
                                                            AppState::instance()->uiContainer()->transform :
                                                            Ref<Transform>());
    copy->transform->SetLocalPosition(localPositionOffset);
    copy->transform->SetLocalScale(Vector3::One());
    for (const Ref<Behaviour>& behaviour : copy->template GetComponentsInChildren<Behaviour>(true)) {
        if (T* view = dynamic_cast<T*>(behaviour.Get())) {
            View = view;
            viewBehaviour = behaviour;
            break;
        }
    }
    if (!View) {
        // A window without the view could never answer, so it is not left on screen.
        Destroy(copy);
        return false;
    }
    Initialize(design, std::move(success), std::move(closed));
    return true;
}

}  // namespace Zelk::ToolKit::StandardMenus
