#pragma once

#include <memory>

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
    static constinit std::shared_ptr<Interface> service;
    return service;
}

}  // namespace Detail

/// `Replace<IDevice>(std::make_shared<Phone>())`.
template <std::derived_from<Service> Interface>
void Replace(std::type_identity_t<std::shared_ptr<Interface>> service) {
    Detail::Slot<Interface>() = std::move(service);
}

}  // namespace Engine::Services
