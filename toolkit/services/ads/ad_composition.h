#pragma once

// How the parts of the ad service are made and wired: through a small locator of their own, which the app uses, or
// through a container.

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/base/injection/container.h"
#include "engine/base/type_name.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "toolkit/services/ads/ad_service.h"
#include "toolkit/services/ads/ad_settings.h"

namespace Zelk::ToolKit::AdvertisementService {

/// The services of the ad service by type: one each, or a group.
class AdvertisementServiceLocator {
public:
    /// Replaces any entry of the type.
    template <class T>
    static void Register(std::shared_ptr<T> service) {
        Services()[typeid(T)] = std::shared_ptr<void>(std::move(service));
    }
    template <class T>
    static void RegisterForGroup(std::shared_ptr<T> service) {
        auto& entry = Services()[typeid(T)];
        if (!entry) entry = std::make_shared<std::vector<std::shared_ptr<T>>>();
        std::static_pointer_cast<std::vector<std::shared_ptr<T>>>(entry)->push_back(std::move(service));
    }
    /// Throws `InvalidOperationError` for a type that has no entry.
    template <class T>
    static std::shared_ptr<T> ServiceFor() {
        const auto found = Services().find(typeid(T));
        if (found == Services().end()) {
            throw InvalidOperationError(
                fmt::format("Service {} not found in service locator store", QualifiedName(typeid(T))));
        }
        return std::static_pointer_cast<T>(found->second);
    }
    /// The group itself, so that later members show in it; a new empty one, not kept, if there is none.
    template <class T>
    static std::shared_ptr<std::vector<std::shared_ptr<T>>> ServicesFor() {
        const auto found = Services().find(typeid(T));
        if (found == Services().end()) return std::make_shared<std::vector<std::shared_ptr<T>>>();
        return std::static_pointer_cast<std::vector<std::shared_ptr<T>>>(found->second);
    }
    template <class T>
    static void Configure(std::shared_ptr<Options<T>> options) {
        Register<IOptions<T>>(std::move(options));
    }

private:
    static std::unordered_map<std::type_index, std::shared_ptr<void>>& Services() {
        static Immortal<std::unordered_map<std::type_index, std::shared_ptr<void>>> services;
        return *services;
    }
};

/// Marks the steps of the locator's composition, so that they chain in order.
class IAdServiceLocatorBuilder {
public:
    virtual ~IAdServiceLocatorBuilder() = default;
};
class AdServiceLocatorBuilder final : public IAdServiceLocatorBuilder {};

/// The container that a composition binds in.
class IAdServiceBuilder {
public:
    virtual ~IAdServiceBuilder() = default;
    virtual InjectionContainer& Container() = 0;
};

class AdServiceBuilder final : public IAdServiceBuilder {
public:
    explicit AdServiceBuilder(InjectionContainer& container) : container_(container) {}
    InjectionContainer& Container() override { return container_; }

private:
    InjectionContainer& container_;
};

namespace AdvertisementServiceBootstrap {

/// The first step: the runner, the display options (the defaults for none), the remote settings and the events.
/// The runner must outlive the service.
std::shared_ptr<IAdServiceLocatorBuilder> CreateAdService(IRoutineRunner& runner,
                                                          std::shared_ptr<IAdDisplayOptions> displayOptions = nullptr);
/// The last step, after the networks have been added: the settings and the service, whose start-up is called.
std::shared_ptr<IAdService> Build(IAdServiceLocatorBuilder& builder,
                                  std::optional<MainSettings> defaultMainSettings = std::nullopt,
                                  std::optional<AdRestrictions> defaultAdRestrictions = std::nullopt,
                                  std::optional<AdOptionalSettings> defaultAdOptionalSettings = std::nullopt);

}  // namespace AdvertisementServiceBootstrap

/// The same composition in a container.
namespace InjectExtensions {

inline AdServiceBuilder DiAdService(InjectionContainer& container) { return AdServiceBuilder(container); }
IAdServiceBuilder& BindAdService(IAdServiceBuilder& builder,
                                 std::optional<MainSettings> defaultMainSettings = std::nullopt,
                                 std::optional<AdRestrictions> defaultAdRestrictions = std::nullopt,
                                 std::optional<AdOptionalSettings> defaultAdOptionalSettings = std::nullopt);
/// The same registrations as `BindAdService`.
IAdServiceBuilder& BindFakeAdService(IAdServiceBuilder& builder,
                                     std::optional<MainSettings> defaultMainSettings = std::nullopt,
                                     std::optional<AdRestrictions> defaultAdRestrictions = std::nullopt,
                                     std::optional<AdOptionalSettings> defaultAdOptionalSettings = std::nullopt);
IAdServiceBuilder& RegisterDisplayOptions(IAdServiceBuilder& builder,
                                          std::shared_ptr<IAdDisplayOptions> displayOptions = nullptr);

}  // namespace InjectExtensions

class IObsoleteAdService {
public:
    virtual ~IObsoleteAdService() = default;
    virtual std::shared_ptr<IAdService> DefaultInstance() = 0;
};

/// A behaviour with one instance, on an object of its own that outlives scene loads; it runs routines for others.
template <class T>
class AdSingleton : public Behaviour, public IRoutineRunner {
public:
    static T& Instance() {
        if (!instance_) CreateInstance();
        return *instance_;
    }

    Routine StartRoutine(Owner owner, Task routine) override { return RunOwned(*this, owner, std::move(routine)); }
    void StopRoutine(const Routine& routine) override { routine.Stop(); }

private:
    static void CreateInstance() {
        if (const Ref<T> found = FindObjectOfType<T>()) {
            static const std::shared_ptr<ILog> log = LogFactory::CreateFor<T>(kAdsTag);
            log->Error("IAdService created not from singleton");
            instance_ = found;
            return;
        }
        const Ref<SceneObject> object = SceneObject::Create("AdService");
        instance_ = object->AddComponent<T>();
        KeepAcrossSceneLoads(object);
    }

    static inline Ref<T> instance_;
};

/// Reaches the registered service from code that cannot be handed it.
class ObsoleteAdService final : public AdSingleton<ObsoleteAdService>, public IObsoleteAdService {
public:
    std::shared_ptr<IAdService> DefaultInstance() override { return defaultInstance_; }

private:
    void OnCreated() override { defaultInstance_ = AdvertisementServiceLocator::ServiceFor<IAdService>(); }

    std::shared_ptr<IAdService> defaultInstance_;
};

}  // namespace Zelk::ToolKit::AdvertisementService
