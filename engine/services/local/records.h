#pragma once

#include <string_view>
#include <vector>

#include "engine/base/json.h"

/// What the stand-ins would have sent away: `records/NAME.jsonl` in the profile, one JSON object a line. A full file
/// replaces `NAME.old.jsonl`, so that the records never grow past twice `kMostBytes`.
namespace Engine::Services::Records {

inline constexpr std::size_t kMostBytes = 256 * 1024;

/// {"event", "visit", "parameters": {...}}
inline constexpr std::string_view kAnalytics = "analytics";
/// {"log"}, {"nonFatal", "type"} or {"fatal"}
inline constexpr std::string_view kCrashes = "crashes";
/// {"ad": kind, "unit", "action"}, and for a request also its tags and extras
inline constexpr std::string_view kAds = "ads";
/// {"openApp"}, {"openUrl"} or {"share"}
inline constexpr std::string_view kApps = "apps";

/// Adds the member "time". It may be called from any thread, and never logs. It returns at once: one thread appends
/// the records to their files in the order in which they came, to the file of the profile of the moment of the call.
void Append(std::string_view name, Json record);
/// Waits until every record appended so far is in its file. It is done at a pause, at quit, before a fork, before a
/// forced crash and as the process ends.
void Flush();
/// Oldest first, every record appended so far included.
std::vector<Json> Read(std::string_view name);

}  // namespace Engine::Services::Records
