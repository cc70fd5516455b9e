/*
 * Tests what depends on the outcome of the cloud check: the callbacks queued with CloudBootstrap,
 * and the crash reports, which start only once a check has succeeded. The log lines then written
 * are read back from the crash records, where "log" members are breadcrumbs and "nonFatal" members
 * are reports, or from captured standard error. A failed check can be followed by a good one
 * within a test, which shows what keeps waiting. The last test covers the forced log lines and the
 * forced exception.
 */
#include "toolkit/services/analytics/cloud_bootstrap.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "engine/base/files.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/services/tests/support/log_recorder.h"

namespace Zelk::ToolKit {
namespace {

namespace Services = ::Engine::Services;
namespace Records = Services::Records;

class CloudBootstrapTest : public EngineTest {
protected:
    // May be called repeatedly in a test. The status is set before the task starts, and the steps
    // let the check run on before results are looked at.
    static void Check(DependencyStatus status) {
        Services::LocalSettings::Current().cloudStatus = status;
        Tasks::Start(Owner::RunLong(), CloudBootstrap::Configure());
        Step(2);
    }

    // Gathers one member from the crash records in their stored order. Records without it are
    // skipped, so the result can be shorter than the list of records.
    static std::vector<std::string> Crashes(const char* member) {
        std::vector<std::string> texts;
        for (const Json& record : Records::Read(Records::kCrashes)) {
            if (const Json* text = record.Find(member)) texts.push_back(text->AsString());
        }
        return texts;
    }
};

TEST_F(CloudBootstrapTest, CallbacksWaitForASuccessfulCheckInTheirOrder) {
    std::vector<std::string> calls;
    CloudBootstrap::RegisterCallback([&](DependencyStatus) { calls.push_back("first"); });
    CloudBootstrap::RegisterCallback([&](DependencyStatus status) {
        calls.push_back(status == DependencyStatus::Available ? "second" : "second failed");
    });
    Check(DependencyStatus::UnavailableDisabled);
    // A failed check also runs the queued callbacks and hands them its status. They are then used
    // up: the successful check below doesn't call them again.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second failed"}));
    EXPECT_FALSE(CloudBootstrap::IsInitialized());

    CloudBootstrap::RegisterCallback([&](DependencyStatus) { calls.push_back("third"); });
    EXPECT_EQ(calls.size(), 2u) << "queued for the next check";
    Check(DependencyStatus::Available);
    // After a success nothing is queued: the callback runs at once, without another check.
    CloudBootstrap::RegisterCallback([&](DependencyStatus) { calls.push_back("fourth"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second failed", "third", "fourth"}));
    EXPECT_TRUE(CloudBootstrap::IsInitialized());
}

TEST_F(CloudBootstrapTest, LogLinesBecomeBreadcrumbsAndErrorsReports) {
    CloudCrashReportBootstrap::Configure({.EnableCrashReportLoggerTarget = true});
    Check(DependencyStatus::Available);
    ASSERT_TRUE(CloudCrashReportBootstrap::IsInitialized());
    LoggerKernel::Log(LogLevel::Info, typeid(CloudBootstrap), "Start", "the text");
    LoggerKernel::Log(LogLevel::Error, typeid(CloudBootstrap), "", "gone wrong");
    // An error logged with an exception is reported under the exception's own type and text; the
    // line "caught" is left out of the report.
    LogSystem(typeid(CloudBootstrap)).Error(InvalidOperationError("thrown"), "caught");
    // A repeated Configure must not register a second target, or the warning below would be
    // recorded twice.
    CloudCrashReportBootstrap::Configure({.EnableCrashReportLoggerTarget = true});
    LoggerKernel::Log(LogLevel::Warning, typeid(Force), "", "once");

    const std::vector<std::string> lines = Crashes("log");
    // The brackets hold level, type name and tag; an empty tag leaves its place blank, as in the
    // warning below.
    EXPECT_NE(std::ranges::find(lines, "[INF | CloudBootstrap | Start] the text"), lines.end());
    EXPECT_EQ(std::ranges::count(lines, "[WRN | Force | ] once"), 1) << "one target only";
    const std::vector<std::string> reports = Crashes("nonFatal");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("[ERR | CloudBootstrap | ] gone wrong"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("thrown"), std::string::npos) << reports[1];
    EXPECT_EQ(reports[1].find("caught"), std::string::npos) << "the exception, not the line";
    // A plain error line gets the type "LogError", while one with an exception takes the name of
    // its class.
    EXPECT_EQ(Crashes("type"), (std::vector<std::string>{"LogError", "InvalidOperationError"}));
}

/// What the action writes on standard error.
std::string StandardError(const std::function<void()>& action) {
    // The process id in the name keeps test processes that run side by side from sharing the file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / fmt::format("stderr-{}", ::getpid());
    // Text still buffered from before belongs to the old target, so it is flushed before the
    // descriptor is switched.
    std::fflush(stderr);
    // Swapping the descriptor itself also catches output that doesn't go through stdio; the
    // duplicate is kept to put the original back.
    const int saved = ::dup(STDERR_FILENO);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(into, STDERR_FILENO);
    ::close(into);
    action();
    // Without this flush, buffered output of the action could land on the restored descriptor and
    // be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text = Files::ReadText(file).value_or("");
    Files::Delete(file);
    return text;
}

int LinesWith(const std::string& text, std::string_view part) {
    std::istringstream lines(text);
    int count = 0;
    // Counts lines, not occurrences: a line that holds the part twice still adds one.
    for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos;
    return count;
}

// Set up as the app is, the console among the targets and then the crash reports' own once the check has succeeded,
// each line reaches the console once, with --verbose and without; the plain lines only with it.
TEST_F(CloudBootstrapTest, OnceTheCrashReportsHaveStartedEachLineReachesTheConsoleOnce) {
    for (const bool verbose : {false, true}) {
        // Each round registers its own console target, so it gets a separate run; a target left
        // from the other round would print lines twice.
        InAnotherRun([verbose] {
            ::Engine::Log::SetConsoleQuiet(!verbose);
            LoggerKernel::RegisterTarget(std::make_shared<EngineLogTarget>());
            CloudCrashReportBootstrap::Configure({.EnableCrashReportLoggerTarget = true});
            Check(DependencyStatus::Available);
            ASSERT_TRUE(CloudCrashReportBootstrap::IsInitialized());
            // Taken as a base, so that only errors logged from here on count.
            const std::size_t reports = Crashes("nonFatal").size();
            const std::string console = StandardError([] {
                ::Engine::Log::Error("a save failed");
                ::Engine::Log::Warning("a frame was slow");
                ::Engine::Log::Info("a plain line");
                // This line enters through LoggerKernel and the three above through the engine
                // log; both routes must end at the console exactly once.
                LoggerKernel::Log(LogLevel::Error, typeid(CloudBootstrap), "Start", "gone wrong");
            });
            EXPECT_EQ(LinesWith(console, "a save failed"), 1) << console;
            EXPECT_EQ(LinesWith(console, "a frame was slow"), 1) << console;
            EXPECT_EQ(LinesWith(console, "a plain line"), verbose ? 1 : 0) << console;
            EXPECT_EQ(LinesWith(console, "gone wrong"), 1) << console;
            // Two of the four lines are errors, "a save failed" and "gone wrong", so the reports
            // grow by two even when the console is quiet.
            EXPECT_EQ(Crashes("nonFatal").size(), reports + 2) << "the reports keep the errors";
        });
    }
}

TEST_F(CloudBootstrapTest, AFailedCheckLeavesCrashReportsWaitingForALaterOne) {
    const auto log = Testing::LogRecorder::Install();
    CloudCrashReportBootstrap::Configure({.EnableCrashReportLoggerTarget = true});
    Check(DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(CloudCrashReportBootstrap::IsInitialized());
    EXPECT_EQ(log->Count("ERR Could not resolve all Cloud dependencies: UnavailableUpdateRequired"), 1);
    EXPECT_EQ(log->Count("DBG Cloud DependencyStatus: UnavailableUpdateRequired"), 1);
    EXPECT_EQ(log->Count("ERR Couldn't resolve all Cloud dependencies. Cloud Engine SDK isn't safe to use"), 1);

    Check(DependencyStatus::Available);
    // The later check alone starts the crash reports; Configure isn't called again, as it must be
    // for the cloud analytics client.
    EXPECT_TRUE(CloudCrashReportBootstrap::IsInitialized());
    LoggerKernel::Log(LogLevel::Debug, typeid(Force), "", "after");
    // New records go to the end, and even a debug line leaves a breadcrumb.
    EXPECT_EQ(Crashes("log").back(), "[DBG | Force | ] after");
}

TEST_F(CloudBootstrapTest, TheForcedErrorsAreLoggedOrThrown) {
    const auto log = Testing::LogRecorder::Install();
    Force::LogError();
    // Compares the whole log, so an extra line or another order fails as well.
    EXPECT_EQ(log->Entries(), (std::vector<std::string>{
                                  "DBG This is test debug log right before warning log",
                                  "WRN This is test warning log between debug log and error log",
                                  "ERR This is test error log after debug and warning logs",
                              }));
    EXPECT_THROW(Force::ThrowException(), Error);
    // The warning is logged before the throw, so it is there although the call never returns
    // normally.
    EXPECT_EQ(log->Count("WRN This is test warning log between debug log and exception"), 1);
    // Adding or reordering commands means adjusting this count or the expected last name.
    EXPECT_EQ(Force::Commands().size(), 9u);
    EXPECT_STREQ(Force::Commands().back().name, "ForceThrowExceptionCommand");
}

}  // namespace
}  // namespace Zelk::ToolKit
