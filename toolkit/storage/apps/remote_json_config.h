#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/web_request.h"
#include "engine/base/files.h"
#include "engine/base/serializer.h"
#include "engine/scene/resources.h"
#include "toolkit/core/serialization/json_data.h"
#include "toolkit/core/zelk.h"
#include "toolkit/storage/remote/rest_response.h"

namespace Zelk::ToolKit {

/// What `RemoteJsonConfig` does whatever its record.
class RemoteJsonConfigBase : protected JSONDataErrors {
public:
    virtual ~RemoteJsonConfigBase() = default;

    /// A cache file counts only if it was written under this number.
    virtual int FormatIteration() const = 0;
    /// The topic of the preference that keeps that number, and whether its key names the store.
    virtual std::string LocalPrefsTopic() const = 0;
    virtual bool StoreDependent() const = 0;

    /// Writes the server's own text if it came from there, else its JSON, without indents: a list is refused when it
    /// is longer than `kMostBytes`, and one near that bound that was accepted as downloaded, indented, grew to two or
    /// three times its length and was refused at every later start.
    bool SaveToFile(const std::filesystem::path& path);

    /// A longer text is refused before it is read: the lists of real catalogues, a few hundred apps, are some tens of
    /// kilobytes, and one that is kept is read at every start.
    static constexpr std::size_t kMostBytes = 512 << 10;
    /// Why what was read is not to be used, such as a list longer than its document allows; empty if it may be.
    virtual std::string Refusal() const { return {}; }

    /// Tells in one line that a downloaded list is not used: that its content could not be processed, at `url`, the
    /// file in the folder that served it where `source` is not that address, and why. `write` writes it to the reader's
    /// own log and answers whether that log shows it; where it does not, the line is a warning of the engine's log.
    static void TellCannotProcess(std::string_view url, std::string_view source, std::string_view why,
                                  const std::function<bool(const std::string& line)>& write);
    /// Tells with `write` that the download of a list failed, "received server response with error. MESSAGE. Url:
    /// ADDRESS", unless a bound cut it off or refused it: the line of the transfer has then told that, with the file
    /// and why, and a second would say it again without the why.
    static void TellServerError(const StorageServices::Response& response,
                                const std::function<void(const std::string& line)>& write);

protected:
    bool CanUseCache() const;
    /// The one line that says that a file is not used, and why.
    static void Refuse(std::string_view source, std::string_view why);
    /// Why `read` threw, in one line; empty if it did not.
    static std::string TryReading(const std::function<void()>& read);
    /// The text of a record's JSON as it is kept: without indents, and with whole numbers written as a downloaded list
    /// has them, 1 rather than 1.0, which made a list of weights near its bound too long to be read back.
    static std::string KeptText(Json json);

    std::string fileContent_;

private:
    virtual std::string ToJson() const = 0;
    std::string FormatIterationLocalPrefsKey() const;
};

/// A JSON document that ships with the app, can be replaced from the object store, and is then cached in the profile.
/// `T` is the subclass, which describes the document's members.
template <class T>
class RemoteJsonConfig : public RemoteJsonConfigBase {
public:
    /// From the cache, else from the resource, else a new one. `sourcePath` tells which; it is empty for a new one. A
    /// cache that is refused is deleted, and one that does not read is set aside, so that no later start reads it
    /// again.
    static std::shared_ptr<T> CreateFromSavedData(const std::filesystem::path& cachePath, std::string_view resourcePath,
                                                  std::string& sourcePath) {
        const auto fresh = std::make_shared<T>();
        if (fresh->CanUseCache() && Files::Exists(cachePath)) {
            std::string refusal;
            bool damaged = false;
            std::error_code unknown;
            const std::uintmax_t size = std::filesystem::file_size(cachePath, unknown);
            if (!unknown && size > T::kMostBytes) {
                refusal = TooLong(size);
            } else if (const auto cached = Files::ReadText(cachePath)) {
                sourcePath = cachePath;
                if (auto config = Read(*cached, false, refusal, &damaged)) return config;
            }
            if (damaged) {
                Files::SetAside(cachePath, refusal);
            } else if (!refusal.empty()) {
                Refuse(cachePath.string(), refusal);
                Files::Delete(cachePath);
            }
        }
        if (const auto resource = Resources::Find<TextAsset>(resourcePath); resource && !resource->text.empty()) {
            sourcePath = resourcePath;
            if (auto config = CreateFromString(resource->text, false, resourcePath)) return config;
        }
        sourcePath.clear();
        return fresh;
    }

    /// None if it cannot be read, or is refused, which a line in the log then says, naming the text by `source`. It
    /// touches nothing but the text, so it may run on any thread.
    static std::shared_ptr<T> CreateFromString(std::string_view json, bool cacheContent, std::string_view source = {}) {
        std::string refusal;
        auto config = Read(json, cacheContent, refusal);
        if (!refusal.empty()) Refuse(source.empty() ? std::string_view(TypeOf<T>().name) : source, refusal);
        return config;
    }

    static std::shared_ptr<T> CreateFromServerResponse(std::string_view text, std::string_view source = {}) {
        return CreateFromString(text, true, source);
    }

    /// `CreateFromServerResponse` without a line: `why` then says why it is none, for the caller to tell with
    /// `TellCannotProcess`.
    static std::shared_ptr<T> ReadServerResponse(std::string_view text, std::string& why) {
        return Read(text, true, why);
    }

    /// `CreateFromString` on a worker, for a download: `then` gets what it gives on the main thread, unless `owner` is
    /// gone by then, and, when that is none, why. It writes no line: the caller tells a refusal once, with
    /// `TellCannotProcess`. A text that is too long is refused at once, without a copy. Without `cacheContent` what is
    /// kept is the record's own JSON, which can be longer than the text (members that the text left out, a weight of 1
    /// written 1.0): a download is refused when that would be too long to be read back.
    static void ReadElsewhere(Owner owner, std::string_view text, bool cacheContent,
                              std::function<void(std::shared_ptr<T>, std::string why)> then) {
        if (text.size() > T::kMostBytes) return then(nullptr, TooLong(text.size()));
        ::Engine::Http::ReadElsewhere(
            owner, [text = std::string(text), cacheContent, then = std::move(then)]() mutable -> std::function<void()> {
                std::string refusal;
                std::shared_ptr<T> config = Read(text, cacheContent, refusal);
                if (config && !cacheContent) {
                    if (const std::size_t kept = config->ToJson().size(); kept > T::kMostBytes) {
                        refusal = "kept, it would be " + std::to_string(kept) + " bytes long, more than the " +
                                  std::to_string(T::kMostBytes) + " it may be";
                        config = nullptr;
                    }
                }
                return [then = std::move(then), config = std::move(config), refusal = std::move(refusal)] {
                    then(config, refusal);
                };
            });
    }

private:
    std::string ToJson() const override {
        return KeptText(WriteValue(static_cast<const T&>(*this), {.recordStyle = true}));
    }

    /// None if it may not be used, and `refusal` then says why; `damaged` tells whether it is because the text does not
    /// read as the document.
    static std::shared_ptr<T> Read(std::string_view json, bool cacheContent, std::string& refusal,
                                   bool* damaged = nullptr) {
        if (json.size() > T::kMostBytes) {
            refusal = TooLong(json.size());
            return nullptr;
        }
        const auto config = std::make_shared<T>();
        refusal = TryReading([&] {
            ReadContext context;
            ReadValue(*config, Json::Parse(json), context);
        });
        if (!refusal.empty()) {
            if (damaged) *damaged = true;
            return nullptr;
        }
        if (refusal = config->Refusal(); !refusal.empty()) return nullptr;
        if (cacheContent) config->fileContent_ = json;
        return config;
    }

    static std::string TooLong(std::uintmax_t size) {
        return "it is " + std::to_string(size) + " bytes long, more than the " + std::to_string(T::kMostBytes) +
               " it may be";
    }
};

}  // namespace Zelk::ToolKit
