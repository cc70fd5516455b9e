#pragma once

// Developer aids: a logger with tags, and the in-app log console that a secret run of taps in the screen's corners
// opens.

#include <deque>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <vector>

#include "engine/base/math/vector.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scenes.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Writes coloured entries with the caller's place to the engine's log. The app's own code does not use it.
namespace Logger {

inline constexpr const char* TAG_ERROR = "error";
inline constexpr const char* TAG_WARNING = "warning";
inline constexpr const char* TAG_INFO = "info";

/// Nothing is written while this is false.
inline bool doLog = true;
/// While this is true only entries with a visible tag are written.
inline bool doFilter = true;
inline std::vector<std::string> visibleTags{TAG_ERROR, TAG_WARNING, TAG_INFO};
inline bool showParameters = true;

void Log(const std::string& msg, std::source_location caller = std::source_location::current());
void LogArray(const std::string& msg, const std::vector<std::string>& tags,
              std::source_location caller = std::source_location::current());
/// The path from the source tree's top.
std::string FormatFileName(std::string_view file);

}  // namespace Logger

enum class UnlockZoneType {
    None = 0,
    TopLeft = 1,
    TopCenter = 2,
    TopRight = 3,
    CenterLeft = 4,
    CenterCenter = 5,
    CenterRight = 6,
    BottomLeft = 7,
    BottomCenter = 8,
    BottomRight = 9,
};

namespace ConsoleData {

/// The zones' points, as shares of the screen from its bottom left.
const OrderedMap<UnlockZoneType, Vector2>& ZonePositions();

}  // namespace ConsoleData

/// The code that opens the console: the zones to tap, in order.
class ConsoleSettings final : public SettingsAsset {
public:
    std::vector<UnlockZoneType> UnlockZoneCombination;

    static void Describe(Type<ConsoleSettings>& type);
};

/// Opens the log console after the code is tapped, and keeps across scenes.
class ConsoleActivator final : public Behaviour {
public:
    static constexpr const char* ConsoleSceneName = "LogConsole";

    /// Pixels: the side of the square around a zone's point.
    float UnlockZoneSize = 400;
    std::shared_ptr<ConsoleSettings> settings;
    bool IsActive = false;
    int UnlockProgress = 0;

    static void Describe(Type<ConsoleActivator>& type);

    void Activate(bool activate);
    void EnableConsole();
    /// A tap at pixels from the bottom left.
    void TryToUnlockConsole(float x, float y);
    void CheckPoint(float x, float y);
    void UnlockProgressReset() { UnlockProgress = 0; }

private:
    void OnCreated() override;
    void Update() override;
    void OnDestroyed() override { IsActive = false; }
    void OnSceneLoaded(const Scene& scene);

    Vector2 center_;
    UnlockZoneType currentZoneType_ = UnlockZoneType::None;
};

/// The console itself: the latest lines of the log over the scene, with a switch to fold it away.
class LogConsole final : public Behaviour {
public:
    static constexpr int kLines = 40;

    bool folded = false;

    static void Describe(Type<LogConsole>& type);

private:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnGui() override;

    SubscriptionId subscription_ = 0;
    std::mutex mutex_;
    std::deque<std::string> lines_;
};

}  // namespace Zelk::Quorvane
