#pragma once

#include <memory>
#include <mutex>

#include "engine/base/immortal.h"

namespace Engine::Services {

/// The base of the interfaces to what lies outside the app. Each has a local stand-in, made on first use; a port, or
/// a test, puts its own in with `Replace`.
class Service {
public:
    virtual ~Service() = default;
};

namespace Detail {

template <class Interface>
std::shared_ptr<Interface>& Slot() {
    static Immortal<std::shared_ptr<Interface>> service;
    return *service;
}

template <class Interface, class StandIn>
Interface& Current() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!Slot<Interface>()) Slot<Interface>() = std::make_shared<StandIn>();
    });
    return *Slot<Interface>();
}

}  // namespace Detail

/// `Replace<IDevice>(std::make_shared<Phone>())`.
template <std::derived_from<Service> Interface>
void Replace(std::type_identity_t<std::shared_ptr<Interface>> service) {
    Detail::Slot<Interface>() = std::move(service);
}

}  // namespace Engine::Services
