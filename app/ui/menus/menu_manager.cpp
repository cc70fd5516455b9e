/*
 * Makes the shell's menus on demand and hands out the same one until its object is gone. The
 * accessors share one registry: each looks at its stored reference and, if that is empty, creates
 * an object, adds the menu, stores it and then gives it what it needs from the menu settings.
 * Whether a menu outlives its scene depends on how its object is made: kept explicitly, hung under
 * the main camera, or left at the scene's root. Settings are looked up anew each time, so what is
 * stored when a menu is first asked for decides its template.
 */
#include "app/ui/menus/menu_manager.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/core/app.h"
#include "app/ui/guide/manual.h"
#include "app/ui/onboarding/onboarding.h"
#include "app/ui/privacy/privacy_banner.h"
#include "app/ui/rate_app/rate_app_menu_manager.h"
#include "app/ui/settings/settings_menu.h"
#include "app/ui/survey/survey_flow.h"
#include "app/ui/win/you_win_menu.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::QuorvaneMenuManager {
namespace {

// Used both by the fallback in `MenuSettings` and by `ReadAhead`; the two must name the same
// asset, or the early read would not serve the later load.
constexpr const char* kShippedMenuSettings = "UI/QuorvaneMenuSettings";

// The references test false once a menu's object has been destroyed, which is what makes the
// accessors build a new one.
struct Registry {
    std::shared_ptr<QuorvaneMenuSettings> menuSettings;
    Ref<YouWinMenuManager> youWinMenuBehaviour;
    Ref<SettingsMenuManager> settingsMenuBehavior;
    Ref<PrivacyBannerMenuBehaviour> privacyBannerMenuBehaviour;
    Ref<RateAppMenuManager> rateAppMenuBehaviour;
    Ref<MenuBehaviour> gameRoomBehaviour;
    std::function<Ref<MenuBehaviour>(Ref<SceneObject>)> gameRoomMaker;
    Ref<ManualManager> manualMenuBehaviour;
    Ref<QuestionnaireMenuManager> questionnaireBehaviour;
    Ref<OnboardMenuManager> onboardBehaviour;
    bool isInitialized = false;
};

// Built on first use, so it is ready however early another static asks for it. Only its
// construction is guarded by the language; the accessors take no lock.
Registry& State() {
    static Registry registry;
    return registry;
}

std::string RuntimeName(std::string_view suffix) {
    // Without project settings the prefix is empty and the object carries the bare suffix. With a
    // prefix of `Shell_`, the suffix `ManualManager` gives `Shell_ManualManager`.
    const std::string prefix =
        App::HasQuorvaneSettings() ? App::QuorvaneSettings().modulesSettings.ModulesRuntimePrefix : std::string();
    return prefix + std::string(suffix);
}

// The pointer to member lets each accessor name the field it wants while the null check stays
// here. With no settings at all the menu is handed an empty template.
Ref<SceneObject> TemplateOf(Ref<SceneObject> QuorvaneMenuSettings::* field) {
    const std::shared_ptr<QuorvaneMenuSettings> settings = MenuSettings();
    return settings ? (*settings).*field : Ref<SceneObject>();
}

/// A new object under the main camera with the menu on it, or at the root where the scene has no camera.
template <class Menu>
Ref<Menu> MakeUnderCamera(std::string_view suffix) {
    // The parent ties the menu to the camera's life: when a scene change takes the camera, the
    // stored reference goes empty and the next request builds a menu under the new one.
    const Ref<Camera> camera = Camera::Main();
    const Ref<SceneObject> object =
        SceneObject::Create(RuntimeName(suffix), camera ? camera->transform : Ref<Transform>());
    return object->AddComponent<Menu>();
}

/// A new root object with the menu on it, kept across scene changes.
template <class Menu>
Ref<Menu> MakePersistent(std::string_view suffix) {
    const Ref<SceneObject> object = SceneObject::Create(RuntimeName(suffix));
    KeepAcrossSceneLoads(object);
    return object->AddComponent<Menu>();
}

}  // namespace

void Initialize(std::shared_ptr<QuorvaneMenuSettings> menuSettings) {
    Registry& state = State();
    // Tests and sets the flag in one step, so a repeated call leaves the first settings in place.
    // Null settings also count as a first call; `MenuSettings` then falls back to the project's.
    if (std::exchange(state.isInitialized, true)) return;
    state.menuSettings = std::move(menuSettings);
}

std::shared_ptr<QuorvaneMenuSettings> MenuSettings() {
    // The order is stored, then project, then shipped. A fallback is not written to the registry,
    // so settings stored later still take effect.
    if (State().menuSettings) return State().menuSettings;
    if (App::HasQuorvaneSettings() && App::QuorvaneSettings().projectSettings.MenuSettings) {
        return App::QuorvaneSettings().projectSettings.MenuSettings;
    }
    // A project that names no menu settings gets the shipped ones.
    return Resources::Load<QuorvaneMenuSettings>(kShippedMenuSettings);
}

void ReadAhead() { Resources::Store().ReadAheadWithWhatItNames(kShippedMenuSettings, typeid(QuorvaneMenuSettings)); }

void SetMenuSettings(std::shared_ptr<QuorvaneMenuSettings> settings) { State().menuSettings = std::move(settings); }

bool IsInitialized() { return State().isInitialized; }

Ref<YouWinMenuManager> YouWin() {
    Registry& state = State();
    if (!state.youWinMenuBehaviour) {
        // Stored before `Initialize` runs, so a request for this menu made during its own set-up
        // gets this instance and not a second one. The other accessors that initialise a menu here
        // keep the same order.
        state.youWinMenuBehaviour = MakePersistent<YouWinMenuManager>("YouWinMenuManager");
        state.youWinMenuBehaviour->Initialize(TemplateOf(&QuorvaneMenuSettings::YouWinMenuSceneObject));
    }
    return state.youWinMenuBehaviour;
}

Ref<RateAppMenuManager> RateUs() {
    Registry& state = State();
    if (!state.rateAppMenuBehaviour) {
        state.rateAppMenuBehaviour = MakePersistent<RateAppMenuManager>("RateAppMenuManager");
        state.rateAppMenuBehaviour->Initialize();
    }
    return state.rateAppMenuBehaviour;
}

Ref<SettingsMenuManager> SettingsMenu() {
    Registry& state = State();
    if (!state.settingsMenuBehavior) {
        const Ref<Camera> camera = Camera::Main();
        // Written out instead of using `MakeUnderCamera`, because the object is needed again below
        // for the analytics observer, which is attached once the menu has been initialised.
        const Ref<SceneObject> object =
            SceneObject::Create(RuntimeName("SettingsMenuManager"), camera ? camera->transform : Ref<Transform>());
        state.settingsMenuBehavior = object->AddComponent<SettingsMenuManager>();
        state.settingsMenuBehavior->Initialize(TemplateOf(&QuorvaneMenuSettings::SettingsMenuSceneObject));
        object->AddComponent<CloseMenuSettingsAnalyticsObserver>()->SetSettingsMenuManager(state.settingsMenuBehavior);
    }
    return state.settingsMenuBehavior;
}

Ref<PrivacyBannerMenuBehaviour> PrivacyBanner() {
    Registry& state = State();
    if (!state.privacyBannerMenuBehaviour) {
        state.privacyBannerMenuBehaviour = MakeUnderCamera<PrivacyBannerMenuBehaviour>("PrivacyBanner");
        state.privacyBannerMenuBehaviour->Initialize(TemplateOf(&QuorvaneMenuSettings::PrivacyBannerSceneObject));
    }
    return state.privacyBannerMenuBehaviour;
}

Ref<MenuBehaviour> GameRoom() {
    Registry& state = State();
    // Without a maker the result is empty and nothing is stored, so a request made after
    // `SetGameRoomMaker` still succeeds. A maker set later does not replace a menu that already
    // exists.
    if (!state.gameRoomBehaviour && state.gameRoomMaker) {
        state.gameRoomBehaviour = state.gameRoomMaker(TemplateOf(&QuorvaneMenuSettings::GameRoomSceneObject));
    }
    return state.gameRoomBehaviour;
}

void SetGameRoomMaker(std::function<Ref<MenuBehaviour>(Ref<SceneObject> window)> maker) {
    State().gameRoomMaker = std::move(maker);
}

Ref<ManualManager> Manual() {
    Registry& state = State();
    if (!state.manualMenuBehaviour) {
        // No parent and no keeping across loads: the object belongs to the scene in which the
        // guide was first asked for.
        state.manualMenuBehaviour = SceneObject::Create(RuntimeName("ManualManager"))->AddComponent<ManualManager>();
        state.manualMenuBehaviour->Initialize(TemplateOf(&QuorvaneMenuSettings::ManualSceneObject));
    }
    return state.manualMenuBehaviour;
}

Ref<QuestionnaireMenuManager> Questionaire() {
    Registry& state = State();
    if (!state.questionnaireBehaviour) {
        state.questionnaireBehaviour =
            SceneObject::Create(RuntimeName("Questionarie"))->AddComponent<QuestionnaireMenuManager>();
        // This menu takes the survey's settings directly instead of a window template; they are
        // null when there are no menu settings.
        const std::shared_ptr<QuorvaneMenuSettings> settings = MenuSettings();
        state.questionnaireBehaviour->settings = settings ? settings->questionnaireServiceSettings : nullptr;
    }
    return state.questionnaireBehaviour;
}

Ref<OnboardMenuManager> Onboarding() {
    Registry& state = State();
    if (state.onboardBehaviour) return state.onboardBehaviour;
    const Ref<Camera> camera = Camera::Main();
    const Ref<OnboardBehaviour> fader =
        camera ? camera->GetComponentInChildren<OnboardBehaviour>() : Ref<OnboardBehaviour>();
    // The fader is sought before anything is created, so a scene without one leaves no stray
    // object, and the next call looks again.
    if (!fader) return {};
    state.onboardBehaviour = MakePersistent<OnboardMenuManager>("OnboardMenuManager");
    state.onboardBehaviour->Initialize(fader);
    return state.onboardBehaviour;
}

bool IsParentsWindowOpen() {
    const Registry& state = State();
    // Reads the registry's fields and not the accessors, which would create the menus just to find
    // them closed.
    return ToolKit::AppState::instance()->isShowParentalGate() ||
           (state.settingsMenuBehavior && state.settingsMenuBehavior->IsActive()) ||
           (state.manualMenuBehaviour && state.manualMenuBehaviour->IsActive());
}

// The references and the stored settings stay in the registry. A menu is therefore built again
// only if its own `CleanUp` destroys its object, and the old settings hold until `Initialize` or
// `SetMenuSettings` replaces them.
void CleanUp() {
    Registry& state = State();
    state.isInitialized = false;
    if (state.youWinMenuBehaviour) state.youWinMenuBehaviour->CleanUp();
    if (state.rateAppMenuBehaviour) state.rateAppMenuBehaviour->CleanUp();
    if (state.settingsMenuBehavior) state.settingsMenuBehavior->CleanUp();
    if (state.gameRoomBehaviour) state.gameRoomBehaviour->CleanUp();
    if (state.manualMenuBehaviour) state.manualMenuBehaviour->CleanUp();
    if (state.onboardBehaviour) state.onboardBehaviour->CleanUp();
}

}  // namespace Zelk::Quorvane::QuorvaneMenuManager
