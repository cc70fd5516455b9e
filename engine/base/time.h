#pragma once

namespace Engine {

namespace Detail {

struct Clocks {
    double game = 0;
    double unscaled = 0;
    double sceneLoaded = 0;
    float delta = 1.f / 60;
    float smoothDelta = 1.f / 60;
    float scale = 1;
    float fixedDelta = 0.02f;
    bool inFixedStep = false;
    int frame = 0;
};
inline constinit Clocks clocks;

}  // namespace Detail

/// The clocks of the logic, in seconds. All of them advance with the steps alone, so a run replays exactly.
/// The calendar is in text/date_time.h.
namespace Time {

/// The length of one step.
inline constexpr float kStep = 1.f / 60;

/// Game time since start-up; it follows the scale.
inline float Now() { return static_cast<float>(Detail::clocks.game); }
inline double NowExact() { return Detail::clocks.game; }
/// The game time that this step adds; inside a fixed hook, the fixed interval.
inline float Delta() { return Detail::clocks.inFixedStep ? Detail::clocks.fixedDelta : Detail::clocks.delta; }
inline float SmoothDelta() { return Detail::clocks.smoothDelta; }
inline float SinceSceneLoad() { return static_cast<float>(Detail::clocks.game - Detail::clocks.sceneLoaded); }

inline float Unscaled() { return static_cast<float>(Detail::clocks.unscaled); }
inline double UnscaledExact() { return Detail::clocks.unscaled; }
inline float UnscaledDelta() { return kStep; }
/// Real time since start-up, as the steps count it.
inline float Real() { return Unscaled(); }

/// 0 before the first step, then the number of the current one.
inline int FrameCount() { return Detail::clocks.frame; }

/// A new scale holds from the next step. It may be 0.
inline float Scale() { return Detail::clocks.scale; }
inline void SetScale(float scale) { Detail::clocks.scale = scale > 0 ? scale : 0; }
inline float FixedDelta() { return Detail::clocks.fixedDelta; }
inline void SetFixedDelta(float seconds) { Detail::clocks.fixedDelta = seconds > 1e-4f ? seconds : 1e-4f; }

}  // namespace Time
}  // namespace Engine
