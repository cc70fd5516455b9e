/*
 * Settles the installation's user id and keeps it in the local preferences, where a later run
 * finds it first. Without a stored id the device service is asked for an advertising id: if it
 * takes the request, the callback stores and caches the result later, otherwise a fallback is
 * stored at once. The behaviour at the end removes objects that belong to another edition.
 */
#include "toolkit/legacy/shell/identification.h"

#include "engine/base/text/guid.h"
#include "engine/services/device.h"
#include "toolkit/legacy/shell/debug.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::ToolKit {
namespace {

std::string& CachedUserId() {
    static std::string id;
    return id;
}

/// This installation's own identifier, which says nothing about the machine, or else a new GUID.
std::string FallbackId() {
    std::string id = Services::Device().UniqueIdentifier();
    return id.empty() ? Guid::NewGuid().ToString() : id;
}

void Store(const std::string& id) {
    LocalPrefs::SetBy(IdentificationManager::USER_ID_KEY, id);
    LocalPrefs::SaveInBackground();
}

void OnAdvertisingId(const Services::AdvertisingId& answer) {
    // An advertising id that the user has not let us track by is not used.
    const std::string id = answer.trackingAllowed && !answer.id.empty() ? answer.id : FallbackId();
    Store(id);
    CachedUserId() = id;
    Debug::Log("IdentificationManager: User ID: ", id);
}

}  // namespace

std::string IdentificationManager::Run() {
    if (std::string stored = LocalPrefs::GetBy(USER_ID_KEY); !stored.empty()) {
        Debug::Log("IdentificationManager: User ID: ", stored);
        return stored;
    }
    // True means the answer comes later through OnAdvertisingId, so the empty text only says that
    // the id is not known yet.
    if (Services::Device().RequestAdvertisingId(Owner::RunLong(), &OnAdvertisingId)) return {};
    std::string id = FallbackId();
    Store(id);
    return id;
}

std::string IdentificationManager::UserID() {
    // An empty cache counts as unknown, so Run is tried again on the next call until it or the
    // callback supplies an id.
    if (CachedUserId().empty()) CachedUserId() = Run();
    return CachedUserId();
}

void IdentificationManager::AddToInitialization() {
    AppState::IdentificationManagerInitialization().Add(Owner::RunLong(), [] { Run(); });
}

void JustToAppType::Describe(Type<JustToAppType>& type) { type.Field("appType", &JustToAppType::appType); }

void JustToAppType::OnCreated() {
    if (AppSettings::instance().appInfo.activeAppType() == appType) return;
    sceneObject->SetActive(false);
    Destroy(sceneObject);
}

}  // namespace Zelk::ToolKit
