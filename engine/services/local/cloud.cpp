/*
 * Stands in for the cloud's services on this device: the dependency check answers from the
 * settings, while analytics events and crash reports become local records. Analytics is off until
 * it is enabled, and numbers visits by the silence between events. The crash reports keep no state
 * of their own. As their interface admits any thread, a field added there would need its own lock.
 */
#include "engine/services/cloud.h"

#include <cxxabi.h>
#include <csignal>
#include <cstdlib>

#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/base/type_name.h"
#include "engine/services/completions.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"

namespace Engine::Services {
namespace {

class LocalCloud final : public ICloud {
public:
    void CheckDependencies(Owner owner, std::function<void(DependencyStatus, std::exception_ptr)> answer) override {
        // The status is read when the answer is given, and this check itself never breaks down, so
        // the error is null.
        Completions::Post(owner, [answer] { answer(LocalSettings::Current().cloudStatus, nullptr); });
    }
};

class LocalAnalytics final : public IAnalytics {
public:
    void SetCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void SetSessionTimeout(double seconds) override { timeout_ = seconds; }

    void LogEvent(std::string_view name, std::span<const EventParameter> parameters) override {
        if (!enabled_) return;
        // The first event makes visit 1. With a timeout of 1800 seconds, events at 10, 1000 and
        // 2900 belong to visits 1, 1 and 2, since the last gap is 1900. A gap of exactly the
        // timeout stays in the same visit.
        if (visit_ == 0 || Time::UnscaledExact() - lastEvent_ > timeout_) ++visit_;
        lastEvent_ = Time::UnscaledExact();

        Json values = Json::Object();
        for (const EventParameter& parameter : parameters) {
            // Each alternative reaches Set with its own type, so that numbers are not recorded as
            // text.
            std::visit([&](const auto& value) { values.Set(parameter.name, value); }, parameter.value);
        }
        Records::Append(Records::kAnalytics, Json().Set("event", name).Set("visit", visit_).Set("parameters", values));
    }

private:
    bool enabled_ = false;
    double timeout_ = 30 * 60;
    double lastEvent_ = 0;
    int visit_ = 0;
};

class LocalCrashReports final : public ICrashReports {
public:
    void Log(std::string_view line) override {
        Json record;
        record.Set("log", line);
        Records::Append(Records::kCrashes, std::move(record));
    }

    void RecordException(const std::exception& error) override {
        const std::string message = DescribeError(error);
        // typeid looks through the reference to the actual class, so a std::out_of_range is
        // recorded under its own type and not as std::exception.
        Records::Append(Records::kCrashes, Json().Set("nonFatal", message).Set("type", UnqualifiedName(typeid(error))));
    }

    void ForceCrash(ForcedCrash kind) override {
        Records::Append(Records::kCrashes, Json().Set("fatal", EnumName(kind)));
        // The process ends at once, so the record is written before it does.
        Records::Flush();
        switch (kind) {
            case ForcedCrash::AccessViolation: std::raise(SIGSEGV); break;
            case ForcedCrash::FatalError: std::terminate();
            case ForcedCrash::PureVirtualFunction: abi::__cxa_pure_virtual();
            case ForcedCrash::Abort: break;
        }
        // Reached for Abort, and also if a handler for the raised signal returns, so that the
        // process ends in every case.
        std::abort();
    }
};

}  // namespace

ICloud& Cloud() { return Detail::Current<ICloud, LocalCloud>(); }
IAnalytics& Analytics() { return Detail::Current<IAnalytics, LocalAnalytics>(); }
ICrashReports& CrashReports() { return Detail::Current<ICrashReports, LocalCrashReports>(); }

}  // namespace Engine::Services
