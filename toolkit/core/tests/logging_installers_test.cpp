/*
 * Covers two routes to a log line: an injected logger whose messages pass the installer's filter
 * to a bound target, and the static colour logger that writes to the engine log.
 */
#include <gtest/gtest.h>

#include "engine/base/text/date_time.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/core/logging/logger_inject.h"

namespace Zelk::ToolKit {
namespace {

class LoggingInstallersTest : public EngineTest {};

// Keeps just the short level and the message, dropping type, name and exception, so a test can
// compare whole lines.
struct Counting : ILoggerTarget {
    std::vector<std::string> lines;
    void Log(LogLevel level, const std::type_info&, const std::string&, const std::string& message,
             const std::exception*) override {
        lines.push_back(LogLevelExtensions::AsShortening(level) + " " + message);
    }
};

struct Client {
    std::shared_ptr<ILog> log;
    void Construct(std::shared_ptr<ILog> injected) { log = std::move(injected); }
};

TEST_F(LoggingInstallersTest, TheInstallerHandsItsFilterAndTheBoundTargetsToTheKernel) {
    InjectionContainer container;
    const auto target = std::make_shared<Counting>();
    container.Bind<ILoggerTarget>().FromInstance(target);
    LoggerScriptableInstaller installer;
    installer.InstallBindings(container);
    container.Initialize();

    const auto client = container.Instantiate<Client, ILog>();
    ASSERT_TRUE(client->log);
    // The installer's default filter stops Debug, so the target sees the Info line alone.
    client->log->Debug("refused");
    client->log->Info("passed");
    EXPECT_EQ(target->lines, std::vector<std::string>{"INF passed"});
}

TEST_F(LoggingInstallersTest, TimedLinesGoStraightToTheEngineLog) {
    // A fixed time makes the printed stamp predictable. The message parts are joined without
    // separators.
    WallClock::Set(DateTime(2026, 3, 1, 9, 5, 7, DateTimeKind::Utc).AddMilliseconds(42));
    ColorLogger::LogInfoMsg("Promo", "word", 3, "other");
    EXPECT_TRUE(Logged("09:05:07.042 Promo: word3other"));
    ColorLogger::LogMsg(static_cast<ColorLogger::MessageType>(9), Color::Blue(), "Odd", "x");
    EXPECT_TRUE(Logged("Odd: x"));
    // The clock is set through a static call, so it is handed back for whatever runs next.
    WallClock::UseSystem();
}

}  // namespace
}  // namespace Zelk::ToolKit
