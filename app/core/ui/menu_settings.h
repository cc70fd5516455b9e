/*
 * Holds the scene object templates of the menus and the survey as settings assets, and describes
 * their fields to the reflection system. The menu settings refer to the survey settings through a
 * shared pointer, so the survey's templates form an asset of their own. A new template needs both
 * a member and an entry in the matching Describe.
 */
#pragma once

#include "engine/base/asset.h"
#include "engine/base/reflection.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// The survey's three templates, for wide, middle and narrow screens.
class QuestionnaireServiceSettings final : public SettingsAsset {
public:
    Ref<SceneObject> Large;
    Ref<SceneObject> Middle;
    Ref<SceneObject> Small;

    // The text is the name that reflection knows the field by. It is not tied to the member's C++
    // name, so renaming one does not rename the other.
    static void Describe(Type<QuestionnaireServiceSettings>& type) {
        type.Field("Large", &QuestionnaireServiceSettings::Large)
            .Field("Middle", &QuestionnaireServiceSettings::Middle)
            .Field("Small", &QuestionnaireServiceSettings::Small);
    }
};

/// The templates of the shell's menus and of the overlay. The project settings hold one.
class QuorvaneMenuSettings final : public SettingsAsset {
public:
    Ref<SceneObject> ManualSceneObject;
    Ref<SceneObject> YouWinMenuSceneObject;
    /// Nothing reads it.
    Ref<SceneObject> QuestionarieMenuSceneObject;
    Ref<SceneObject> SettingsMenuSceneObject;
    Ref<SceneObject> GameRoomSceneObject;
    /// The overlay's four buttons and its veil.
    Ref<SceneObject> AppUIController;
    Ref<SceneObject> PrivacyBannerSceneObject;
    // Empty until something assigns it, unlike a member held by value, so it needs a check before
    // use.
    std::shared_ptr<QuestionnaireServiceSettings> questionnaireServiceSettings;

    static void Describe(Type<QuorvaneMenuSettings>& type) {
        type.Field("ManualSceneObject", &QuorvaneMenuSettings::ManualSceneObject)
            .Field("YouWinMenuSceneObject", &QuorvaneMenuSettings::YouWinMenuSceneObject)
            .Field("QuestionarieMenuSceneObject", &QuorvaneMenuSettings::QuestionarieMenuSceneObject)
            .Field("SettingsMenuSceneObject", &QuorvaneMenuSettings::SettingsMenuSceneObject)
            .Field("GameRoomSceneObject", &QuorvaneMenuSettings::GameRoomSceneObject)
            .Field("AppUIController", &QuorvaneMenuSettings::AppUIController)
            .Field("PrivacyBannerSceneObject", &QuorvaneMenuSettings::PrivacyBannerSceneObject)
            .Field("questionnaireServiceSettings", &QuorvaneMenuSettings::questionnaireServiceSettings);
    }
};

}  // namespace Zelk::Quorvane
