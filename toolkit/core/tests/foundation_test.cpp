/*
 * Exercises logging, dispatching to the main thread, global singletons and the choice of language
 * inside the engine's test fixture. Log targets defined here record lines or throw, which shows
 * what the logger does with good and bad receivers. Work queued for the main thread runs only when
 * a test calls Step, so the checks before and after it tell queued from done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/thread_pool.h"
#include "engine/services/local/settings.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/core/logging/logger_kernel.h"
#include "toolkit/core/module.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/core/threading/dispatchers.h"

namespace Zelk::ToolKit {
namespace {

class FoundationTest : public EngineTest {
protected:
    // GoogleTest constructs the fixture anew for each test, so the toolkit's types are registered
    // before every test body.
    FoundationTest() { Core::RegisterTypes(); }
};

struct Boot {};

/// Keeps what reaches it.
struct Recording : ILoggerTarget {
    // Lines may arrive from several threads at once, so both writing and looking up take the lock.
    std::mutex lock;
    std::vector<std::string> lines;

    void Log(LogLevel level, const std::type_info& source, const std::string& tag, const std::string& message,
             const std::exception*) override {
        const std::scoped_lock guard(lock);
        // A warning tagged "Boot" is kept as "WRN Boot: second". An empty tag leaves just the
        // space before the colon, as in "DBG : from the engine".
        lines.push_back(LogLevelExtensions::AsShortening(level) + " " + tag + ": " + message);
    }
    bool Has(const std::string& line) {
        const std::scoped_lock guard(lock);
        return std::ranges::find(lines, line) != lines.end();
    }
};

struct Failing : ILoggerTarget {
    void Log(LogLevel, const std::type_info&, const std::string&, const std::string&, const std::exception*) override {
        throw InvalidOperationError("target down");
    }
};

TEST_F(FoundationTest, StartUpLinesGoToTheConsoleUntilATargetTakesThemAll) {
    const auto log = LogFactory::CreateFor<Boot>("Boot");
    // Asking again with the same class and tag must give the same logger.
    EXPECT_EQ(log, LogFactory::CreateFor<Boot>("Boot"));
    log->Info("started {0}", 1);
    EXPECT_TRUE(Logged("Boot: started 1"));

    const auto recording = std::make_shared<Recording>();
    // The failing target is registered ahead of the recording one, so the recording shows that an
    // exception does not stop the line on its way to later targets.
    LoggerKernel::RegisterTarget(std::make_shared<Failing>());
    LoggerKernel::RegisterTarget(recording);
    log->Warning("second");
    Log::Info("from the engine");
    EXPECT_TRUE(recording->Has("WRN Boot: second"));
    EXPECT_TRUE(recording->Has("DBG : from the engine"));
    // Once targets are registered, the console no longer gets the logger's lines.
    EXPECT_FALSE(Logged("Boot: second"));
    EXPECT_TRUE(Logged("target down"));  // the failing target is reported, and the next still gets the line

    // Returning false drops a line, here those at debug level. For errors the filter throws, and
    // the checks below expect such a line to be kept and the failure reported.
    LoggerKernel::RegisterFilter([](LogLevel level, const std::type_info&, const std::string&, const std::exception*) {
        if (level == LogLevel::Error) throw InvalidOperationError("filter down");
        return level != LogLevel::Debug;
    });
    log->Debug("dropped");
    log->Error("kept");
    EXPECT_FALSE(recording->Has("DBG Boot: dropped"));
    EXPECT_TRUE(recording->Has("ERR Boot: kept"));
    EXPECT_TRUE(Logged("filter down"));
}

TEST_F(FoundationTest, ThreadsLogWhileFiltersAndTargetsAreRegistered) {
    const auto recording = std::make_shared<Recording>();
    LoggerKernel::RegisterTarget(recording);
    const auto log = LogFactory::CreateFor<Boot>("Busy");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) log->Info("{0}.{1}", t, i);
        });
    }
    // Adds filters and targets while the four threads are logging, so the lists change as they are
    // being read. The added filters let everything pass and so cannot lower the count.
    for (int i = 0; i < 50; ++i) {
        LoggerKernel::RegisterFilter(std::make_shared<AllowAllFilter>());
        LoggerKernel::RegisterTarget(std::make_shared<Recording>());
    }
    for (auto& thread : threads) thread.join();
    // Four threads with 200 lines each make 800, and the target was registered before they
    // started, so none may be missing. The threads have been joined, so the lines are read without
    // the lock.
    EXPECT_EQ(recording->lines.size(), 800u);
}

TEST_F(FoundationTest, ActionsFromAWorkerRunOnTheMainThreadInTheNextFrame) {
    LoadScene("Start");  // the first scene after start-up makes the toolkit's dispatcher, which no scene carries
    EXPECT_TRUE(SceneObject::Find("(singleton) " + TypeOf<Multithreading::EngineDispatcher>().fullName));
    std::atomic<int> ranOnMain = 0;
    std::vector<int> order;
    std::thread worker([&] {
        Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(), [&] {
            // Adds one only on the main thread, so a final value of 1 shows both where the action
            // ran and that it ran once.
            ranOnMain += IsMainThread() ? 1 : 0;
            order.push_back(1);
        });
        Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(), [] { throw InvalidOperationError("broken"); });
        Multithreading::EngineDispatcher::Dispatch(Owner::RunLong(), [&] { order.push_back(3); });
    });
    worker.join();
    // The worker has finished, yet nothing has run: Dispatch only queues, and the actions wait for
    // a frame.
    EXPECT_TRUE(order.empty());
    ExpectBoundaryErrors(1);
    Step();
    // The second frame would add to the order again if an action stayed in the queue after
    // running.
    Step();
    EXPECT_EQ(ranOnMain, 1);
    EXPECT_EQ(order, (std::vector{1, 3}));  // each ran once, past the one that threw

    const auto gone = std::make_unique<Tracked>();
    bool ran = false;
    // This action belongs to an owner that is destroyed before the next frame, so it must be
    // dropped and not run.
    Multithreading::EngineDispatcher::Dispatch(*gone, [&] { ran = true; });
    Core::EngineDispatcher::Dispatch(Owner::RunLong(), [&] { order.push_back(4); });
    const_cast<std::unique_ptr<Tracked>&>(gone).reset();
    Step();
    EXPECT_FALSE(ran);
    EXPECT_EQ(order.size(), 2u);  // the ad service's queue waits for an object that carries it
    // The action queued earlier was waiting, not lost: with a dispatcher object in the scene, the
    // next frame runs it.
    SceneObject::Create("runner")->AddComponent<Core::EngineDispatcher>();
    Step();
    EXPECT_EQ(order.back(), 4);
}

class Jukebox final : public GlobalSingletonBehaviour<Jukebox> {
public:
    static void Describe(Type<Jukebox>&) {}
};

TEST_F(FoundationTest, AGlobalSingletonLivesUnderTheSharedParentAcrossScenes) {
    // The class exists only in this test, so the fixture's registration does not cover it.
    Types::Register<Jukebox>();
    const Ref<Jukebox> jukebox = Jukebox::instance();
    ASSERT_TRUE(jukebox);
    EXPECT_EQ(jukebox->transform->Parent()->Name(), "_autoGlobal_Singleton");
    EXPECT_EQ(jukebox->sceneObject->name, "_autoGlobal_Jukebox");
    LoadScene("Next");
    EXPECT_TRUE(jukebox);
    EXPECT_EQ(Jukebox::instance(), jukebox);

    // Register finds another object already in place and destroys the new one's scene object,
    // which is why the reference tests false after a frame while the first instance stays.
    const Ref<Jukebox> duplicate = SceneObject::Create("second")->AddComponent<Jukebox>();
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(Jukebox::instance(), jukebox);
}

TEST_F(FoundationTest, TheSystemLocalePicksTheAppLanguage) {
    using enum TolvaneAppUILang;
    const std::vector supported{en, de, ptBR, es};
    const auto preferred = [&](std::vector<std::string> locales) {
        // The locales are read anew on each call, unlike the device values that are kept, so one
        // test can try several lists.
        Services::LocalSettings::Current().device.locales = std::move(locales);
        return SystemUtilitiesProxy::GetPreferredAppLanguage(supported, en);
    };
    EXPECT_EQ(preferred({"de-AT"}), de);
    EXPECT_EQ(preferred({"pt-PT"}), ptBR);  // a regional sibling
    // No supported tag has the base "ja", so the search moves on to "es-MX", which is then
    // narrowed to "es".
    EXPECT_EQ(preferred({"ja-JP", "es-MX"}), es);
    // With no match at all, the first locale goes to the fallback, finds no related tag and ends
    // at the first one, the default.
    EXPECT_EQ(preferred({"ja-JP"}), en);
    EXPECT_EQ(EnumExtensions::ToBCP47Tag(ptBR), "pt-BR");
    EXPECT_EQ(EnumExtensions::ConvertBCP47TagToTolvaneAppLanguage("pt-BR"), ptBR);
}

}  // namespace
}  // namespace Zelk::ToolKit
