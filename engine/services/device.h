#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/tracked.h"
#include "engine/services/service.h"

namespace Engine::Services {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalNetwork };

/// The app as the system knows it.
struct AppIdentity {
    std::string identifier;
    std::string productName;
    std::string version;
    /// "android" and "google": asset names embed both.
    std::string platform;
    std::string store;
};

struct Hardware {
    std::string model;
    std::string operatingSystem;
    std::string graphics;
    std::string graphicsVersion;
    int apiLevel = 0;
    int memoryMegabytes = 0;
    int processorCount = 0;
    /// The processor's architecture, such as "x86_64".
    std::string processorType;
};

/// The margins of the screen that a notch or a system bar covers, in pixels.
struct SafeInsets {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

struct AdvertisingId {
    std::string id;
    bool trackingAllowed = false;
    std::string error;
};

/// The machine that the app runs on.
class IDevice : public Service {
public:
    virtual AppIdentity App() const = 0;
    virtual Hardware Machine() const = 0;
    virtual bool IsDebugBuild() const = 0;
    virtual bool IsTv() const = 0;
    virtual float Dpi() const = 0;
    virtual SafeInsets SafeArea() const = 0;
    /// In bytes, where the profile lies.
    virtual std::int64_t FreeDiskSpace() const = 0;
    virtual Reachability InternetReachability() const = 0;
    /// Whether the user lets the app open connections at all.
    virtual bool AllowsConnections() const = 0;

    /// The user's languages as BCP 47 tags, the preferred one first. Never empty.
    virtual std::vector<std::string> Locales() const = 0;
    /// The English name of the first: "Portuguese", "ChineseTraditional", or "Unknown".
    virtual std::string SystemLanguage() const = 0;

    /// Stable for one installation; it tells nothing about the machine.
    virtual std::string UniqueIdentifier() = 0;
    /// False if the system has no such id, in which case no answer comes.
    virtual bool RequestAdvertisingId(Owner owner, std::function<void(const AdvertisingId&)> answer) = 0;

    /// Ends the app after this frame.
    virtual void Exit() = 0;
};

IDevice& Device();

}  // namespace Engine::Services
