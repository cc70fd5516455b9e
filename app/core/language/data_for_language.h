#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/core/language/serializer.h"

namespace Zelk::Quorvane {

template <class T>
class IDataForLanguage {
public:
    virtual ~IDataForLanguage() = default;

    /// The value for a language code such as "en"; null if that language has none. It lives as long as its holder.
    virtual const T* operator[](std::string_view language) = 0;
};

/// A table that each language has in a file of its own, FOLDER/TOPIC_en.json. Each is read once, when first asked for.
template <class T>
class DataForLanguage : public IDataForLanguage<T> {
public:
    using DataSet = std::map<std::string, std::optional<T>, std::less<>>;

    const std::string StreamingPath;

    DataForLanguage(const std::string& folderName, const std::string& topic, std::string_view appTag)
        : StreamingPath(folderName + "/" + topic), serializer_(appTag) {}
    /// The languages of `dataSet` are answered without reading a file.
    DataForLanguage(const std::string& folderName, const std::string& topic, const IAppTagProvider* tagProvider,
                    DataSet dataSet = {})
        : StreamingPath(folderName + "/" + topic), cache_(std::move(dataSet)), serializer_(tagProvider) {}

    const T* operator[](std::string_view language) override { return GetDataFor(language); }

    /// A malformed file throws `FormatError`, and is tried again the next time.
    const T* GetDataFor(std::string_view language) {
        auto found = cache_.find(language);
        if (found == cache_.end()) found = cache_.emplace(language, LoadFor(language)).first;
        return found->second ? &*found->second : nullptr;
    }

    std::optional<T> LoadFor(std::string_view language) {
        return serializer_.SetSubPath(StreamingPath).Localize(language).template Load<T>();
    }

private:
    DataSet cache_;
    Serializer serializer_;
};

/// What `DataForLanguageQRV` needs of `App`, which in turn holds such tables.
namespace LanguageDetail {

std::string CurrentLanguage();
const IAppTagProvider* AppTagProvider();

}  // namespace LanguageDetail

/// A per-language table that follows the app's language.
template <class T>
class DataForLanguageQRV final : public DataForLanguage<T> {
public:
    explicit DataForLanguageQRV(const std::string& topic) : DataForLanguageQRV(topic, topic) {}
    DataForLanguageQRV(const std::string& folderName, const std::string& topic)
        : DataForLanguage<T>(folderName, topic, LanguageDetail::AppTagProvider()) {}

    /// Null if the current language has no such file.
    const T* FindCurrent() { return this->GetDataFor(LanguageDetail::CurrentLanguage()); }

    /// Empty if the current language has no such file.
    const T& Current() {
        const T* found = FindCurrent();
        return found ? *found : empty_;
    }

private:
    T empty_{};
};

}  // namespace Zelk::Quorvane
