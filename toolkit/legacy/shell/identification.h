#pragma once

// The installation's user id, and editions.

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::ToolKit {

/// A stable id for this installation, kept in the local preferences.
namespace IdentificationManager {

inline constexpr const char* USER_ID_KEY = "TOLVANEUSERID";
inline constexpr const char* SERVICE_NAME = "TOLVANEUSERSERVICE";

/// Works the id out: the stored one, else the advertising id when the user allows tracking, else this installation's
/// own identifier, else a new GUID. Empty while the advertising id is being asked for; its answer stores the id.
std::string Run();
/// The id of this run, worked out on first use; empty until it is known.
std::string UserID();

/// The app state's identification step starts it.
void AddToInitialization();

}  // namespace IdentificationManager

/// The secure key store of the older layer. This platform has none, so nothing is kept.
namespace KeyChain {

inline constexpr const char* DefaultService = "default";

inline std::optional<std::string> GetPrivateString(std::string_view, std::string_view = DefaultService) { return {}; }
inline std::optional<std::string> GetSharedString(std::string_view, std::string_view = DefaultService) { return {}; }
inline void SetPrivateString(std::string_view, std::string_view, std::string_view = DefaultService) {}
inline void SetSharedString(std::string_view, std::string_view, std::string_view = DefaultService) {}
inline void DeletePrivateString(std::string_view, std::string_view = DefaultService) {}
inline void DeleteSharedString(std::string_view, std::string_view = DefaultService) {}

}  // namespace KeyChain

/// Removes its object unless the app is built as that edition.
class JustToAppType final : public Behaviour {
public:
    TolvaneAppType appType = TolvaneAppType::free;

    static void Describe(Type<JustToAppType>& type);

private:
    void OnCreated() override;
};

}  // namespace Zelk::ToolKit
