/*
 * Keeps two downloaded promo files, the state and the bundle list, at the version that Remote
 * Config announces. Run() subscribes an updater, and an announced version that is neither in hand
 * nor in progress starts a download. The response is parsed, stamped with that version, saved to
 * the device and handed out through Updated; a failure leads to a timed retry.
 * currentlyProcessedVersion ties the steps together: -1 means idle, and a response for another
 * version is dropped. The two updaters run the same steps, but only the state's reports its stages
 * to analytics.
 */
#include "toolkit/crosspromo/lists/updaters.h"

#include "engine/base/text/format.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::RemoteConfig;
using ToolKit::Source;
using ToolKit::ColorLogger::MessageType;
namespace FileLoader = ToolKit::StorageServices::FileLoader;

namespace {

void StateLog(MessageType type, std::string_view text) {
    PromoLogs::Write(PromoLogs::Settings().crossPromoStateLog.processing, type, "CrossPromoState", text);
}

/// An error of the state's log, and whether that log shows it.
bool ShownStateError(std::string_view text) {
    StateLog(MessageType::Error, text);
    return PromoLogs::Settings().crossPromoStateLog.processing.enabled();
}

std::string SourceName(Source source) { return EnumName(source); }

/// A list that failed to come is asked for at most so many times in all, the waits the remote delay but never less
/// than the least; one cut off for its length is not asked for again in the run.
constexpr int kMostAttempts = 5;
constexpr float kLeastRepeatSeconds = 5;

/// How long to wait after the attempt before the next, or none if there is to be no next.
std::optional<float> RepeatDelay(float delay, int attempt, bool refused) {
    // Attempts count from 1, because DownloadFromServer raises the counter before it asks. Attempt
    // 4 still gets a wait; attempt 5 gets none.
    if (refused || attempt >= kMostAttempts) return std::nullopt;
    // The floor keeps a zero or negative remote delay from repeating requests at once: a delay of
    // 2 gives 5 seconds, a delay of 30 stays 30.
    return std::max(delay, kLeastRepeatSeconds);
}

// With the shared config on, the URI builders get an empty tag, so the path does not depend on
// which app asks.
std::string OwnTagUnlessShared() {
    return CPRemoteSettings::GetUseSharedConfigValue() ? std::string()
                                                       : ToolKit::AppSettings::instance().appInfo.appTag;
}

}  // namespace

// versionKeyString_ is built from versionKey_, so versionKey_ must stay declared first in the
// class: members are initialised in the order of declaration.
StateUpdater::StateUpdater()
    : versionKey_(CPRemoteSettings::ConfigVersionKey()), versionKeyString_(versionKey_.ToString()) {}

// The subscribed handler holds a bare this, so it must leave the event before the object is gone.
StateUpdater::~StateUpdater() { RemoteConfig::ClientInitialized().RemoveAll(this); }

// The state list waits by the same remote delay as the bundle list.
float StateUpdater::RetryTimeout() { return static_cast<float>(CPRemoteSettings::GetBundleRequestDelayValue()); }

std::string StateUpdater::RemoteConfigSourceToAnalyticsText(Source source) {
    switch (source) {
        case Source::NoSource: return "noSource";
        case Source::EngineRemoteSettings: return "engineSettings";
        case Source::EngineConfig: return "engineConfig";
        case Source::CloudRemoteConfig: return "cloud";
    }
    // Reached only by a value that is none of the cases above; without a default label the
    // compiler can still warn of a new enumerator.
    return "noSource";
}

void StateUpdater::Run() {
    // Later calls do nothing, so the handler is subscribed only once.
    if (std::exchange(isRunning_, true)) return;
    // The client may have been initialised before this subscription, so the values already there
    // are read at once; NoSource then means that no client event caused the check.
    if (RemoteConfig::IsInitialized()) UpdateRemoteConfigData(Source::NoSource);
    RemoteConfig::ClientInitialized().Add(this, [this](Source client) {
        // The check goes through the engine dispatcher rather than running inside the event, since
        // the version and attempt fields it changes have no lock.
        ToolKit::Multithreading::EngineDispatcher::Dispatch(this, [this, client] { UpdateRemoteConfigData(client); });
    });
}

void StateUpdater::SendStage(std::string_view stage, ToolKit::AnalyticsParameters parameters) const {
    ToolKit::AnalyticsParameters all;
    all["stage"] = std::string(stage);
    // Copied after the stage, so a parameter that is itself named "stage" would replace it.
    for (auto& [name, value] : parameters) all[name] = value;
    CPAnalytics::SendEvent(CPAnalytics::LoadingConfigEvent(), all, PromoLogs::Settings().crossPromoStateLog.analytics);
}

void StateUpdater::SendConfigVersionAnalytics(std::string_view parameterName) const {
    ToolKit::AnalyticsParameters parameters;
    const auto& state = CurrentInstance();
    // Without a current state the version is reported as 0.
    parameters[std::string(parameterName)] = state ? state->codeVersion : 0;
    CPAnalytics::SendEvent(CPAnalytics::LoadingConfigEvent(), parameters,
                           PromoLogs::Settings().crossPromoStateLog.analytics);
}

// Decides whether the announced version needs a download. With version 3 in hand and 4
// downloading, 4 changes nothing, 3 cancels the download, and 5 replaces it.
void StateUpdater::UpdateRemoteConfigData(Source client) {
    // Counts every check, also those that end without a download, so that the analytics of one
    // check share a number.
    ++remoteConfigUpdatesCounter;
    Source source = Source::NoSource;
    // GetInteger also fills in source; NoSource afterwards is taken to mean that the key was not
    // found, which the default 0 alone could not tell.
    const int value = RemoteConfig::GetInteger(versionKey_, source, 0, true);
    SendStage("rsRequest", {{"attempt", remoteConfigUpdatesCounter},
                            {"client", RemoteConfigSourceToAnalyticsText(client)},
                            {"source", RemoteConfigSourceToAnalyticsText(source)}});
    const auto noUpdate = [&](const char* reason) {
        SendStage("rsNoUpdate", {{"attempt", remoteConfigUpdatesCounter}, {"rsNoUpdateReason", std::string(reason)}});
    };
    if (source == Source::NoSource) {
        StateLog(MessageType::Warning,
                 Text::Concat("Remote Config update failed; can not find key ", versionKeyString_,
                              ". No further actions required. Remote Config client = ", SourceName(client)));
        noUpdate("noKey");
        return;
    }
    StateLog(MessageType::Info, Text::Concat("received remote update from Remote Config, client = ", SourceName(client),
                                             ", value source = ", SourceName(source)));
    // Versions start at 1. Turning away lower values first also keeps an announced -1 from
    // matching the idle mark below.
    if (value < 1) {
        StateLog(MessageType::Warning, Text::Concat("Remote Config update failed; can not process value. Key = ",
                                                    versionKeyString_, ". No further actions required."));
        noUpdate("wrongValue");
        return;
    }
    const std::string received =
        Text::Concat("received Remote Config update. Key = ", versionKeyString_, ", value = ", value);
    if (value == currentlyProcessedVersion) {
        StateLog(MessageType::Info,
                 received + ". Value is the same as the currently processed, no further actions required.");
        noUpdate("sameValue");
        return;
    }
    // 0 stands for no state; as value is at least 1 here, a missing state always counts as
    // outdated.
    const int saved = CurrentInstance() ? CurrentInstance()->codeVersion : 0;
    if (value == saved) {
        StateLog(MessageType::Info,
                 received + ". Value is the same as the one saved previously, no further actions required.");
        noUpdate("sameValue");
        // The version in hand is wanted again, so a download of another version must not go on to
        // replace it.
        CancelServerDownload();
        return;
    }
    StateLog(MessageType::Info,
             Text::Concat(received, ". Saved instance is of v ", saved, ", so we'll proceed with config file update."));
    // Must come before the new version is set, since cancelling puts currentlyProcessedVersion
    // back to -1.
    CancelServerDownload();
    // Each newly accepted version gets its own full count of attempts.
    currentDownloadAttempt = 0;
    currentlyProcessedVersion = value;
    currentlyProcessedRemoteConfigUpdate = remoteConfigUpdatesCounter;
    DownloadFromServer();
}

// "attempt" is the number of the remote check that began the download, "downloadAttempt" the try
// within it. Both come from the current fields, so a late response has to override what belongs to
// it.
ToolKit::AnalyticsParameters StateUpdater::DownloadParameters(std::string_view server) const {
    return {{"attempt", currentlyProcessedRemoteConfigUpdate},
            {"version", currentlyProcessedVersion},
            {"downloadAttempt", currentDownloadAttempt},
            {"server", std::string(server)}};
}

void StateUpdater::DownloadFromServer() {
    // Nothing is wanted any more if the download was cancelled before this call.
    if (currentlyProcessedVersion == -1) return;
    ++currentDownloadAttempt;
    const std::string path = State::BuildRemoteABUri(currentlyProcessedVersion, OwnTagUnlessShared());
    StateLog(MessageType::Info, "requesting config from server at " + path);
    SendStage("configRequest", DownloadParameters(CrossStorageUtils::GetCurrentStorageType()));
    // Copied because the fields may belong to another download by the time the response comes.
    const int version = currentlyProcessedVersion;
    const int attempt = currentDownloadAttempt;
    FileLoader::GetTextBlob(
        FileLoader::LoadSet::CROSS_PROMO, this,
        [this, version, attempt](const ToolKit::StorageServices::RestResponse<>& response) {
            // A failed request has no content worth parsing, so it goes on with no state and no
            // reason.
            if (response.IsError) return ProcessServerResponse(response, version, attempt, nullptr, {});
            // Parsing happens elsewhere and ends in a callback, so the version can change in the
            // meantime too; ProcessServerResponse therefore checks it only after parsing. The
            // captured response leaves out its content, which is not needed again.
            State::ReadElsewhere(this, response.Content, false,
                                 [this, response = response.WithoutContent(), version, attempt](
                                     std::shared_ptr<State> fresh, const std::string& why) {
                                     ProcessServerResponse(response, version, attempt, std::move(fresh), why);
                                 });
        },
        path, State::kMostBytes);
}

// Ends one attempt. An outdated response is only reported; a request, parse or save error is
// reported and passed to the retry; a success is published and returns the updater to idle.
void StateUpdater::ProcessServerResponse(const ToolKit::StorageServices::RestResponse<>& response, int version,
                                         int attempt, std::shared_ptr<State> fresh, std::string_view why) {
    const std::string server = CrossStorageUtils::GetStorageTypeFromUrl(response.Url);
    const auto failure = [&](std::string reason) {
        auto parameters = DownloadParameters(server);
        // The response's own version and attempt replace the current ones: if 5 was announced
        // while 4 was loading, the late response is reported as a cancelled 4.
        parameters["version"] = version;
        parameters["downloadAttempt"] = attempt;
        parameters["configFailureReason"] = std::move(reason);
        SendStage("configFailure", parameters);
    };
    if (version != currentlyProcessedVersion) {
        failure("cancelled");
        return;
    }
    std::string reason;
    if (response.IsError) {
        State::TellServerError(response, [](const std::string& line) { StateLog(MessageType::Error, line); });
        reason = CrossStorageUtils::ParseErrorFromServerResponse(response.StatusCode, response.ErrorMessage);
    } else if (!fresh) {
        State::TellCannotProcess(response.Url, response.Source, why, ShownStateError);
        reason = "parseError";
    } else {
        // Stamped before saving and publishing, because codeVersion is what the next announced
        // value is compared with.
        fresh->codeVersion = version;
        if (!fresh->SaveToFile()) {
            StateLog(MessageType::Error, "failed to save new data to the device. Url: " + response.Url);
            reason = "saveError";
        }
    }
    if (!reason.empty()) {
        failure(reason);
        RetryServerDownload(response.Refused);
        return;
    }
    // Raised only once the file is saved. The updater does not make the new state current itself,
    // and ProcessingUpdate() is still true while the listeners run.
    Updated.Raise(fresh);
    StateLog(MessageType::Info, Text::Concat("successfully updated from server (new version is ", version, ")"));
    SendStage("configUpdate", DownloadParameters(server));
    // Reset only after the analytics above, whose parameters read this field.
    currentlyProcessedVersion = -1;
    StopTimeoutRoutine();
}

void StateUpdater::RetryServerDownload(bool refused) {
    // Drops an earlier wait first, so that at most one retry is pending.
    StopTimeoutRoutine();
    const std::optional<float> timeout = RepeatDelay(RetryTimeout(), currentDownloadAttempt, refused);
    // Giving up leaves currentlyProcessedVersion set, so the same version announced again is
    // ignored as being in progress, while another new version starts with fresh attempts.
    if (!timeout) {
        StateLog(MessageType::Info, Text::Concat("not asked for again in this run, after ", currentDownloadAttempt,
                                                 refused ? " attempts, the last refused" : " failed attempts"));
        return;
    }
    StateLog(MessageType::Info, Text::Concat("waiting ", *timeout, " seconds to repeat download."));
    retryRoutine_ = Tasks::Start(this, WaitForNextAttempt(*timeout));
}

Task StateUpdater::WaitForNextAttempt(float timeout) {
    co_await RealSeconds(timeout);
    // Forgets the handle before downloading, so that a StopTimeoutRoutine call during the download
    // does not stop the routine that is running it.
    retryRoutine_ = {};
    DownloadFromServer();
}

// Does not abort a request already sent; its response is turned away later because the version no
// longer matches.
void StateUpdater::CancelServerDownload() {
    StopTimeoutRoutine();
    if (currentlyProcessedVersion == -1) return;
    StateLog(MessageType::Info,
             Text::Concat("cancelled server download of config with version ", currentlyProcessedVersion));
    currentlyProcessedVersion = -1;
}

void StateUpdater::StopTimeoutRoutine() {
    retryRoutine_.Stop();
    retryRoutine_ = {};
}

BundlesUpdater::BundlesUpdater()
    : versionKey_(CPRemoteSettings::BundleConfigVersionKey()), versionKeyString_(versionKey_.ToString()) {}

BundlesUpdater::~BundlesUpdater() { RemoteConfig::ClientInitialized().RemoveAll(this); }

void BundlesUpdater::Write(MessageType type, std::string_view text) {
    PromoLogs::Write(PromoLogs::Settings().crossPromoBundlesLog, type, "CrossPromoBundles", text);
}

float BundlesUpdater::RetryTimeout() { return static_cast<float>(CPRemoteSettings::GetBundleRequestDelayValue()); }

std::string BundlesUpdater::RemoteUri(int version) { return Bundles::BuildRemoteABUri(version, OwnTagUnlessShared()); }

void BundlesUpdater::Run() {
    if (std::exchange(isRunning_, true)) return;
    // As for the state, covers a client that was ready before the subscription.
    if (RemoteConfig::IsInitialized()) UpdateRemoteConfigData(Source::NoSource);
    RemoteConfig::ClientInitialized().Add(this, [this](Source client) {
        ToolKit::Multithreading::EngineDispatcher::Dispatch(this, [this, client] { UpdateRemoteConfigData(client); });
    });
}

void BundlesUpdater::UpdateRemoteConfigData(Source client) {
    Source source = Source::NoSource;
    const int value = RemoteConfig::GetInteger(versionKey_, source, 0, true);
    if (source == Source::NoSource) {
        Write(MessageType::Warning,
              Text::Concat("Remote Config update failed; can not find key ", versionKeyString_,
                           ". No further actions required. Remote Config client = ", SourceName(client)));
        return;
    }
    Log("received remote update from Remote Config, client = ", SourceName(client),
        ", value source = ", SourceName(source));
    if (value < 1) {
        Write(MessageType::Warning, Text::Concat("Remote Config update failed; can not process value. Key = ",
                                                 versionKeyString_, ". No further actions required."));
        return;
    }
    const std::string received =
        Text::Concat("received Remote Config update. Key = ", versionKeyString_, ", value = ", value);
    if (value == currentlyProcessedVersion) {
        Log(received, ". Value is the same as the currently processed, no further actions required.");
        return;
    }
    // Compared with the bundle list in use, or with 0 if there is none, which no accepted value
    // equals.
    const int inUse = CurrentInstance() ? CurrentInstance()->codeVersion : 0;
    if (value == inUse) {
        Log(received, ". Value is the same as the one saved previously, no further actions required.");
        CancelServerDownload();
        return;
    }
    Log(received, ". Saved instance is of v ", inUse, ", so we'll proceed with config file update.");
    // Cancels first for the same reason as in the state updater: the call clears the version set
    // on the next line.
    CancelServerDownload();
    currentlyProcessedVersion = value;
    attempt_ = 0;
    DownloadFromServer();
}

void BundlesUpdater::DownloadFromServer() {
    if (currentlyProcessedVersion == -1) return;
    ++attempt_;
    const std::string path = RemoteUri(currentlyProcessedVersion);
    Log("requesting config from server at ", path);
    // Only the version is captured; the attempt number is needed just for the retry limit, which
    // reads attempt_ directly.
    const int version = currentlyProcessedVersion;
    FileLoader::GetTextBlob(
        FileLoader::LoadSet::CROSS_PROMO, this,
        [this, version](const ToolKit::StorageServices::RestResponse<>& response) {
            if (response.IsError) return ProcessServerResponse(response, version, nullptr, {});
            Bundles::ReadElsewhere(this, response.Content, false,
                                   [this, response = response.WithoutContent(), version](std::shared_ptr<Bundles> fresh,
                                                                                         const std::string& why) {
                                       ProcessServerResponse(response, version, std::move(fresh), why);
                                   });
        },
        path, Bundles::kMostBytes);
}

void BundlesUpdater::ProcessServerResponse(const ToolKit::StorageServices::RestResponse<>& response, int version,
                                           std::shared_ptr<Bundles> fresh, std::string_view why) {
    // An outdated response ends here without a log line or a retry, as the download that replaced
    // it has its own.
    if (version != currentlyProcessedVersion) return;
    if (response.IsError) {
        Bundles::TellServerError(response, [](const std::string& line) { Write(MessageType::Error, line); });
        RetryServerDownload(response.Refused);
        return;
    }
    if (!fresh) {
        Bundles::TellCannotProcess(response.Url, response.Source, why, [](const std::string& line) {
            Write(MessageType::Error, line);
            return PromoLogs::Settings().crossPromoBundlesLog.enabled();
        });
        // The text did arrive but gave no list, so this counts as an ordinary failure and may be
        // asked for again within the limit.
        RetryServerDownload(false);
        return;
    }
    // The announced version, not one read from the file, is what later checks compare with.
    fresh->codeVersion = version;
    if (!fresh->SaveToFile()) {
        Write(MessageType::Error, "failed to save new data to the device. Url: " + response.Url);
        RetryServerDownload(false);
        return;
    }
    Updated.Raise(fresh);
    Log("successfully updated from server (new version is ", version, ")");
    currentlyProcessedVersion = -1;
    StopTimeoutRoutine();
}

// With a remote delay of 10, a list that keeps failing is asked for five times with four waits of
// 10 seconds between; a refused response ends this at once.
void BundlesUpdater::RetryServerDownload(bool refused) {
    StopTimeoutRoutine();
    const std::optional<float> timeout = RepeatDelay(RetryTimeout(), attempt_, refused);
    if (!timeout) {
        Log("not asked for again in this run, after ", attempt_,
            refused ? " attempts, the last refused" : " failed attempts");
        return;
    }
    Log("waiting ", *timeout, " seconds to repeat download.");
    retryRoutine_ = Tasks::Start(this, WaitForNextAttempt(*timeout));
}

Task BundlesUpdater::WaitForNextAttempt(float timeout) {
    co_await RealSeconds(timeout);
    retryRoutine_ = {};
    DownloadFromServer();
}

void BundlesUpdater::CancelServerDownload() {
    StopTimeoutRoutine();
    // When idle there is nothing to log or reset, though a pending wait has still been stopped
    // above.
    if (currentlyProcessedVersion == -1) return;
    Log("cancelled server download of config with version ", currentlyProcessedVersion);
    currentlyProcessedVersion = -1;
}

void BundlesUpdater::StopTimeoutRoutine() {
    retryRoutine_.Stop();
    retryRoutine_ = {};
}

}  // namespace Zelk::Legacy::CrossPromotion
