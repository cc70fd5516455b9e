#pragma once

#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/text/version.h"
#include "engine/base/type_name.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::ToolKit {

using TolvaneAppTypesAndStringDictionary = SerializableDictionaryBase<TolvaneAppType, std::string>;
using TolvaneAppTypeAndBoolDictionary = SerializableDictionaryBase<TolvaneAppType, bool>;

/// The app's identity for each edition. Whatever takes no edition means that of this build.
class AppInformation {
public:
    bool prerenderedIcon = true;
    /// The app's name in the object store's paths and in the registry of apps.
    std::string appTag;

    static void Describe(Type<AppInformation>& type);

    TolvaneAppType activeAppType() const { return activeAppType_; }
    std::string activeAppTypeStr() const { return EnumName(activeAppType_); }
    bool isAndroid() const { return true; }
    std::string companyName() const;
    std::string productName();
    void SetProductName(std::string name) { productNames_[activeAppType_] = std::move(name); }
    /// Only fills in a tag that is missing.
    void UpdateAppTag(std::string_view tag);

    std::string bundleVersion();
    /// Stores it normalised, with four numbers.
    void SetBundleVersion(std::string_view version);
    void UpdateBuildVersion(std::string_view newVersion, bool = false) { SetBundleVersion(newVersion); }
    int assetBundleCode() { return GetAssetBundleCode(GetAppVersion(bundleVersion())); }

    /// Four numbers that fit a bundle code; 1.0.0.1 for a text that is no version.
    static Version GetAppVersion(std::string_view text);
    static Version GetVersion(std::string_view text) { return GetAppVersion(text); }
    static int GetAppBundleCode(const Version& version);
    static int GetAppBundleCode(std::string_view text) { return GetAppBundleCode(GetAppVersion(text)); }
    static int GetBundleCode(const Version& version) { return GetAppBundleCode(version); }
    static int GetAssetBundleCode(const Version& version);
    /// 1000 unless the text is three or four numbers.
    static int GetAssetBundleCode(std::string_view text);

    /// These throw `KeyNotFoundError` for an edition that the settings lack.
    std::string shortBundleId() const { return shortBundleIds_.at(activeAppType_); }
    std::string prefixBundleId() const { return GetPrefixBundleId(activeAppType_); }
    std::string GetPrefixBundleId(TolvaneAppType type) const { return prefixBundleId_.at(type); }
    std::string GetLowerInvariantPrefixBundleId() const;
    std::string googleProjectNumber() const { return googleProjectNumber_.at(activeAppType_); }
    void SetShortBundleId(std::string id) { shortBundleIds_[activeAppType_] = std::move(id); }
    void SetPrefixBundleId(std::string prefix) { prefixBundleId_[activeAppType_] = std::move(prefix); }
    void SetGoogleProjectNumber(std::string number) { googleProjectNumber_[activeAppType_] = std::move(number); }

    /// The package name: the prefix, a dot, and the short id or "*".
    std::string GetBundleIdentifier(TolvaneAppType type);
    std::string bundleIdentifier() { return GetBundleIdentifier(activeAppType_); }
    std::string appId() { return bundleIdentifier(); }
    std::string appUrlScheme() { return bundleIdentifier(); }
    /// An empty table of short ids is first filled with placeholders.
    std::string GetShortBundleId(TolvaneAppType type);
    bool IsCurrentAppProduct(std::string_view shortId);

    bool splitBinary();
    void SetSplitBinary(bool split);

    /// Adds an entry for each value of the enum: a new value if `createInstance` is set, else the one given.
    template <class K, class V>
    static SerializableDictionaryBase<K, V>& SetValueForEnumKeys(SerializableDictionaryBase<K, V>& table,
                                                                 const V& value, bool createInstance = false) {
        if constexpr (std::is_enum_v<K>) {
            for (const K key : EnumValues<K>()) table.Add(key, createInstance ? V{} : value);
        } else {
            Log::Info("Bad EnumKey: " + UnqualifiedName(typeid(K)));
        }
        return table;
    }

private:
    void FillEmptyShortIds();

    TolvaneAppTypesAndStringDictionary productNames_;
    TolvaneAppType activeAppType_ = TolvaneAppType::paid;
    TolvaneAppTypesAndStringDictionary bundleVersions_;
    TolvaneAppTypesAndStringDictionary shortBundleIds_;
    TolvaneAppTypesAndStringDictionary prefixBundleId_;
    TolvaneAppTypesAndStringDictionary googleProjectNumber_;
    TolvaneAppTypeAndBoolDictionary splitBinary_;
};

}  // namespace Zelk::ToolKit
