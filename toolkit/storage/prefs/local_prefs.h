#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

/// A store of texts by key. Numbers are stored as their text.
class ILocalPrefs {
public:
    virtual ~ILocalPrefs() = default;

    /// Empties the store and writes it at once.
    virtual void Reset() = 0;
    /// True if it was written or had not changed. The flag means nothing on this platform.
    virtual bool Save(bool noBackupFlag = true) = 0;
    /// Empty for a missing key.
    virtual std::string GetBy(std::string_view key) const = 0;
    /// An empty key is ignored.
    virtual void SetBy(std::string_view key, std::string_view value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

/// One preference file in the profile: Base64 of a JSON object with the parallel lists "_rawKey" and "_rawVal".
class LocalStorage : public ILocalPrefs {
public:
    static constexpr const char* FileExtension = "bytes";

    /// Without its folder and extension.
    const std::string SaveFileName;
    /// Whether every change is written at once.
    bool AutoSave;

    explicit LocalStorage(std::string saveFileName, bool autoSave = false);
    static LocalStorage SettingsBy(std::string file) { return LocalStorage(std::move(file)); }
    void Dispose() { Save(); }

    void Reset() override;
    bool Save(bool noBackupFlag = true) override;
    /// The same on the writer thread, for a caller in the middle of a frame. If the write fails, the changes stay
    /// unsaved, so that the next save tries again.
    void SaveInBackground();
    std::string GetBy(std::string_view key) const override;
    void SetBy(std::string_view key, std::string_view value) override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    void SetFloat(std::string_view key, float value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) const override;
    std::vector<std::string> Keys() const override;
    void DeleteKey(std::string_view key) override;

    /// These leave `value` as it is, and give false, if the key is missing or its text is no such value.
    bool TryGetFloat(std::string_view key, float& value) const;
    bool TryGetInt(std::string_view key, int& value) const;
    /// For a truth value, a number, an enum, a text, or a type with a static `Parse`. It logs a text that does not fit.
    template <class T>
    bool GetValue(std::string_view key, T& value) const {
        if (!HasKey(key)) return false;
        const std::optional<T> converted = Convert<T>(GetBy(key));
        if (converted) value = *converted;
        if (!converted) LogInvalidCast(key);
        return converted.has_value();
    }
    /// Counts as a change even if the value is the one stored.
    template <class T>
    void SetValue(std::string_view key, const T& value) {
        unchanged_ = false;
        SetBy(key, Text::ToText(value));
    }

private:
    friend class LocalPrefs;

    template <class T>
    static std::optional<T> Convert(const std::string& text) {
        if constexpr (std::same_as<T, std::string>) {
            return text;
        } else if constexpr (std::same_as<T, bool>) {
            return Text::ParseBool(text);
        } else if constexpr (std::is_enum_v<T>) {
            return ParseEnum<T>(text);
        } else if constexpr (std::is_floating_point_v<T>) {
            return Text::ParseDouble(text);
        } else if constexpr (std::same_as<T, std::uint64_t>) {
            return Text::ParseUInt64(text);
        } else if constexpr (std::is_integral_v<T>) {
            const std::optional<std::int64_t> number = Text::ParseInt64(text);
            return number && std::in_range<T>(*number) ? std::optional<T>(*number) : std::nullopt;
        } else {
            return T::Parse(text);
        }
    }

    static std::filesystem::path PathOf(std::string_view name);
    /// Adds the file's pairs whose keys are new. False if the file is damaged: `fault` then gets why, and without it
    /// the error is logged.
    bool Merge(const std::filesystem::path& file, std::string* fault = nullptr);
    void NoteChange();
    void LogInvalidCast(std::string_view key) const;

    bool NeedsSaving() const { return !unchanged_ || unsaved_->exchange(false); }
    std::string Content() const;

    std::map<std::string, std::string, std::less<>> container_;
    bool unchanged_ = true;
    /// Set by the writer thread when a save in the background failed; shared with the save, which may end after the
    /// store.
    std::shared_ptr<std::atomic<bool>> unsaved_ = std::make_shared<std::atomic<bool>>(false);
};

/// The preference file that the toolkit and the app share, apart from the engine's `Preferences`. A change that nobody
/// saves is written when the application state ends.
class LocalPrefs {
public:
    static constexpr const char* SaveFileName = "tolvlocalprefs";
    /// Older files, whose values it takes over.
    static constexpr const char* ToolKitSaveFileName = "zelk.toolkit.preferences.local.localprefs";
    static constexpr const char* LegacyFileName = "zelk.legacy.localprefs.localprefs";

    static LocalStorage& Storage();
    /// The older files of the profile, in the order in which they are taken over.
    static std::vector<std::filesystem::path> localFiles();

    static void Reset() { Storage().Reset(); }
    static bool Save(bool noBackupFlag = true) { return Storage().Save(noBackupFlag); }
    static void SaveInBackground() { Storage().SaveInBackground(); }
    static std::string GetBy(std::string_view key) { return Storage().GetBy(key); }
    static void SetBy(std::string_view key, std::string_view value) { Storage().SetBy(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0) {
        return Storage().GetFloat(key, defaultValue);
    }
    static bool TryGetFloat(std::string_view key, float& value) { return Storage().TryGetFloat(key, value); }
    static void SetFloat(std::string_view key, float value) { Storage().SetFloat(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) { return Storage().GetInt(key, defaultValue); }
    static bool TryGetInt(std::string_view key, int& value) { return Storage().TryGetInt(key, value); }
    static void SetInt(std::string_view key, int value) { Storage().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return Storage().HasKey(key); }
    static std::vector<std::string> Keys() { return Storage().Keys(); }
    static void DeleteKey(std::string_view key) { Storage().DeleteKey(key); }

    template <class T>
    static bool GetValue(std::string_view key, T& value) {
        return Storage().GetValue(key, value);
    }
    template <class T>
    static void SetValue(std::string_view key, const T& value) {
        Storage().SetValue(key, value);
    }
};

}  // namespace Zelk::ToolKit
