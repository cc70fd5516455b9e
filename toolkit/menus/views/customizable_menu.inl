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
    if (!View) return false;
    Initialize(design, std::move(success), std::move(closed));
    return true;
}

}  // namespace Zelk::ToolKit::StandardMenus
