#pragma once

// The older debug overlay: it records every line of the engine's log, counts frames a second and owns a main, a logs
// and an info window, plus those that others add. Three taps open the main window. It only shows its windows; whoever
// wants them seen draws them in a GUI pass.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/math/color.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/engine/gui/gui_window.h"

namespace Zelk::ToolKit {

class DebugGUI final : public BehaviourSingleton<DebugGUI> {
public:
    /// One recorded line.
    struct Log {
        static constexpr Color color_error = Color::Red();
        static constexpr Color color_warning = Color::Yellow();
        static constexpr Color color_log = Color::White();

        std::string logString;
        std::string stackTrace;
        LogType logType = LogType::Log;
        std::string tag;

        bool isError() const {
            return logType == LogType::Error || logType == LogType::Assert || logType == LogType::Exception;
        }
        bool isWarning() const { return logType == LogType::Warning; }
        bool isLog() const { return logType == LogType::Log; }
        Color color() const { return isError() ? color_error : isWarning() ? color_warning : color_log; }
    };

    class MainDebugWindow final : public GuiWindow {
    public:
        static inline float current_level = 0;
        DebugGUI* debug_gui = nullptr;

        MainDebugWindow();
    };

    class LogsWindow final : public GuiWindow {
    public:
        static inline bool hide_Logs = false;
        static inline bool hide_Warnings = false;
        static inline bool hide_Errors = false;
        static inline bool use_tag_filter = true;
        static inline std::unique_ptr<GuiStyle> btn_style;

        DebugGUI* debug_gui = nullptr;
        std::string filterTag;

        LogsWindow();
        /// Whether the body lists the line.
        bool IsShown(const Log& log) const;
    };

    class InfoboxWindow final : public GuiWindow {
    public:
        static inline std::unique_ptr<GuiStyle> btn_style;

        DebugGUI* debug_gui = nullptr;
        std::string content;
        Color color = Color::White();

        InfoboxWindow();
        /// Trimmed, then shown.
        void ShowContent(std::string_view text, Color textColor);
    };

    /// The tag of the next recorded line; cleared after every line.
    static inline std::string LogTag;
    static inline std::list<Log> logs;
    static inline bool LoggingEnabled = true;
    /// The exponent of the scale, kept within -1 and 1.
    static inline float gui_scale_factor = 0;
    static inline float fps = 0;
    static inline float fps_frames = 0;
    static inline float fps_last_update = 0;
    static inline float fps_update_delay = 0.1f;

    bool ShowGUI = true;
    bool StartHidden = true;
    bool CenterOnShow = true;
    float lastTimeClick = 0;
    /// Seconds between two taps of the gesture.
    float clickTimeWindow = 1;
    /// Pixels.
    float thresholdNear = 20;
    float thresholdFar = 40;
    std::vector<Vector2> clicks;
    std::unique_ptr<MainDebugWindow> wndMain;
    std::unique_ptr<LogsWindow> wndLogs;
    std::unique_ptr<InfoboxWindow> wndInfobox;
    std::vector<std::shared_ptr<GuiWindow>> extraWindows;

    static void Describe(Type<DebugGUI>& type);

    /// A fortieth of a centimetre at exponent 0.
    static float GUIScaleFactor();
    /// Writes to the console in a development build without recording the line.
    static void NinjaLog(std::string_view message, Ref<Tracked> context = {});

    /// Makes the missing windows. With `force_show` the overlay is switched on and its main window shown.
    void InitWindows(bool force_show);
    void AddExtraWindow(std::shared_ptr<GuiWindow> wnd) { extraWindows.push_back(std::move(wnd)); }
    std::shared_ptr<GuiWindow> FindExtraWindow(std::string_view title) const;
    void RemoveExtraWindow(std::string_view title);
    void RemoveExtraWindow(const std::shared_ptr<GuiWindow>& wnd);

private:
    static void HandleLog(const std::string& logString, const std::string& stackTrace, LogType logType);

    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;
    void MeasureFrameRate();
    void WatchOpeningGesture();

    void DrawMainBody();
    void DrawLogsToolbar();
    void DrawLogsBody();
    void DrawInfoBody();

    SubscriptionId logSubscription_ = 0;
};

}  // namespace Zelk::ToolKit
