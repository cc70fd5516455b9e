/*
 * Runs the share window from its opening report to the answer, and builds the link and reports of
 * sharing. Initialize records the design under "menuType" in a map that lives for the whole run,
 * and ShareEngine::Share reads it back later, so a report carries a type only once Initialize has
 * run. The view raises Shared or Closed with its own menuType, which reaches the callbacks given
 * to Initialize. A separate lock screen turns one tap into the static ReadyToShare event.
 */
#include "toolkit/menus/share/share_menu.h"

#include "engine/base/messages/message_bus.h"
#include "engine/scene/resources.h"
#include "engine/services/other_apps.h"
#include "toolkit/services/analytics/analytics_service.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::StandardMenus::ShareMenu {
namespace {

/// The store whose page is shared.
constexpr const char* kStoreHost = "https://play.google.com";

// A missing menuType is still sent, as an empty value, so each report has the same two keys.
void Report(std::string action, const std::optional<std::string>& menuType) {
    AnalyticsParameters parameters;
    parameters["action"] = AnalyticsValue(std::move(action));
    parameters["menuType"] = menuType ? AnalyticsValue(*menuType) : AnalyticsValue();
    AnalyticsService::TrackEvent(ShareEngine::AnalyticsKey(), parameters);
}

}  // namespace

void ShareMenuStandardUIView::Describe(Type<ShareMenuStandardUIView>& type) {
    type.Field("shareButton", &ShareMenuStandardUIView::shareButton)
        .Field("closeButton", &ShareMenuStandardUIView::closeButton)
        .Field("lockScreen", &ShareMenuStandardUIView::lockScreen)
        .Field("menuType", &ShareMenuStandardUIView::menuType);
}

void ShareMenuStandardUIView::Agree() {
    // The listeners get a reference to this view, so the event and the message go out before the
    // object is destroyed.
    Shared.Raise(*this, {.Action = "touch", .MenuType = menuType});
    MessageBus::Broadcast(kSuccessMessage);
    Destroy(sceneObject);
}

void ShareMenuStandardUIView::Close() {
    Closed.Raise(*this, {.Action = "close", .MenuType = menuType});
    Destroy(sceneObject);
}

void ShareMenu::Initialize(const std::string& design, Callback success, Callback closed) {
    Report("show", design);
    // The entry outlives the window; each new menu overwrites it, so Share reports the design
    // shown last.
    ShareEngine::Analytics()["menuType"] = design;
    View->SetDesignType(design);
    // The handler outlives this call, so it holds its own copy of the callback, which may be empty
    // and is tested on each event.
    View->Closed.Add(viewBehaviour, [closed](IShareMenuUI&, const ShareMenuEventArgs& args) {
        if (closed) closed(args);
    });
    View->Shared.Add(viewBehaviour, [success](IShareMenuUI&, const ShareMenuEventArgs& args) {
        if (success) success(args);
    });
}

void ShareMenuLockScreen::Describe(Type<ShareMenuLockScreen>& type) {
    type.Field("lockScreen", &ShareMenuLockScreen::lockScreen);
}

Event<>& ShareMenuLockScreen::ReadyToShare() {
    // Made on the first call and kept for the run, so a listener can subscribe before a lock
    // screen is loaded.
    static Event<> ready;
    return ready;
}

void ShareMenuLockScreen::Load() {
    const Ref<SceneObject> original = Resources::FindTemplate(kTemplate);
    if (!original) return;
    const Ref<SceneObject> container = AppState::instance()->uiContainer();
    const Ref<SceneObject> copy = Instantiate(original, container ? container->transform : Ref<Transform>());
    // Position and scale are local, so they are set once the copy has its parent.
    copy->transform->SetLocalPosition({0, 0, -2});
    copy->transform->SetLocalScale(Vector3::One());
}

// Replaces whatever the described field held; it may come out null, which Start and OnDestroyed
// allow for.
void ShareMenuLockScreen::OnCreated() { lockScreen = GetComponent<Widgets::ButtonWidget>(); }

void ShareMenuLockScreen::Start() {
    if (lockScreen) lockScreen->Touched.Add(this, &ShareMenuLockScreen::OnTapped);
}

void ShareMenuLockScreen::OnDestroyed() {
    if (lockScreen) lockScreen->Touched.RemoveAll(this);
}

void ShareMenuLockScreen::OnTapped(Widgets::ButtonWidget&) {
    // Raised before the destruction, which makes each lock screen good for one tap.
    ReadyToShare().Raise();
    Destroy(sceneObject);
}

namespace ShareEngine {

const std::string& Link() {
    // The app id is read on the first call alone; later calls return the same string.
    static const std::string link =
        std::string(kStoreHost) + "/store/apps/details?id=" + AppSettings::instance().appInfo.appId();
    return link;
}

OrderedMap<std::string, std::string>& Analytics() {
    static OrderedMap<std::string, std::string> analytics;
    return analytics;
}

const std::string& AnalyticsKey() {
    static const std::string key = VexaAnalyticsKey("rw", "sharingLink", true).ToString();
    return key;
}

void Share(const std::string& text) {
    // Null until a menu has recorded its design; the report then goes out with an empty type.
    const std::string* menuType = Analytics().Find("menuType");
    Report("openMenu", menuType ? std::optional(*menuType) : std::nullopt);
    Services::OtherApps().Share(text);
}

// Null args are allowed and send both parameters as empty values.
void SendAnalytics(const ShareMenuEventArgs* args) {
    AnalyticsParameters parameters;
    parameters["action"] = args ? AnalyticsValue(args->Action) : AnalyticsValue();
    parameters["menuType"] = args ? AnalyticsValue(args->MenuType) : AnalyticsValue();
    AnalyticsService::TrackEvent(AnalyticsKey(), parameters);
}

}  // namespace ShareEngine
}  // namespace Zelk::ToolKit::StandardMenus::ShareMenu
