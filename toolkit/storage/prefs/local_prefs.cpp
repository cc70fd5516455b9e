/*
 * Keeps texts by key in memory and mirrors them to a Base64 file in the profile. Loading goes
 * through Merge, which adds only keys that are not there yet, so the file merged first wins.
 * Setters turn their value into text and end in SetBy, which marks the store as changed through
 * NoteChange; both kinds of save write only when NeedsSaving says so. LocalPrefs::Storage builds
 * the one shared store from the main file and then the older ones.
 */
#include "toolkit/storage/prefs/local_prefs.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/text/encodings.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/core/serialization/json_data.h"

namespace Zelk::ToolKit {
namespace {

const ILog& Logger() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<LocalPrefs>();
    return *log;
}

/// The two lists of a preference file, as `StringDictionaryData` keeps them.
struct StoredPairs {
    // Optional, so that a file without this list can be told from one whose list is empty: the
    // first is refused, the second gives no pairs.
    std::optional<std::vector<std::string>> keys;
    std::vector<std::string> values;

    static void Describe(Type<StoredPairs>& type) {
        type.Field("_rawKey", &StoredPairs::keys).Field("_rawVal", &StoredPairs::values);
    }
};

/// The pairs of a file, or none if it cannot be read as Base64 of UTF-8 JSON of the two lists.
std::optional<StringDictionaryData> ReadPairs(const std::filesystem::path& file, std::string& fault) {
    const std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        fault = "it cannot be read";
        return std::nullopt;
    }
    // Each stage needs the result of the one before, and the first to fail sets the reason and
    // ends the reading, so a damaged file never yields part of its pairs.
    const std::optional<Bytes> decoded = Base64::Decode(*text);
    if (!decoded) {
        fault = "it is not Base64";
        return std::nullopt;
    }
    const std::string_view json = AsText(*decoded);
    if (!Text::IsValidUtf8(json)) {
        fault = "it is not UTF-8";
        return std::nullopt;
    }
    // Read here rather than by the dictionary, which reports an error in a banner of several lines that does not name
    // the file: the one line that sets the file aside names it and says why.
    try {
        StoredPairs stored;
        ReadContext context;
        ReadValue(stored, Json::Parse(json), context);
        // Values may outnumber keys, but not the reverse, since the loop below indexes both lists
        // by key. With 2 keys and 3 values the third value is dropped; with 3 keys and 2 values
        // the file is refused.
        if (!stored.keys || stored.values.size() < stored.keys->size()) {
            fault = "_rawKey is missing, or longer than _rawVal";
            return std::nullopt;
        }
        StringDictionaryData pairs;
        for (std::size_t index = 0; index < stored.keys->size(); ++index) {
            pairs.data.Add((*stored.keys)[index], stored.values[index]);
        }
        return pairs;
    } catch (const std::exception& error) {
        fault = error.what();
        // The reason becomes part of a single log line, so line breaks in the exception's text are
        // turned into blanks.
        std::ranges::replace(fault, '\n', ' ');
    }
    return std::nullopt;
}

/// Leaves `value` as it is unless the key holds such a number.
template <class Map, class T>
bool TryParse(const Map& container, std::string_view key, T& value, std::optional<T> (*parse)(std::string_view)) {
    const auto found = container.find(key);
    if (found == container.end()) return false;
    const std::optional<T> parsed = parse(found->second);
    if (parsed) value = *parsed;
    return parsed.has_value();
}

}  // namespace

LocalStorage::LocalStorage(std::string saveFileName, bool autoSave)
    : SaveFileName(std::move(saveFileName)), AutoSave(false) {
    // A missing file counts as merged, so a first start sets nothing aside. Only a file that
    // exists and cannot be read is moved out of the way, before a later save writes to the same
    // path.
    const std::filesystem::path own = PathOf(SaveFileName);
    if (std::string fault; !Merge(own, &fault)) Files::SetAside(own, fault);
    AutoSave = autoSave;
}

std::filesystem::path LocalStorage::PathOf(std::string_view name) {
    return Files::ProfileFolder() / (std::string(name) + "." + FileExtension);
}

bool LocalStorage::Merge(const std::filesystem::path& file, std::string* fault) {
    if (!Files::Exists(file)) return true;
    std::string why;
    const std::optional<StringDictionaryData> pairs = ReadPairs(file, why);
    if (!pairs) {
        if (fault) {
            *fault = std::move(why);
        } else {
            Log::Error("Preferences in " + file.string() + " are ignored: " + why);
        }
        return false;
    }
    // A key already present keeps its value, which gives files merged earlier precedence. The
    // store is not marked as changed, so pairs taken over here reach its own file with the next
    // write that a change brings about.
    for (const auto& [key, value] : pairs->data) container_.try_emplace(key, value);
    return true;
}

void LocalStorage::NoteChange() {
    unchanged_ = false;
    if (AutoSave) Save();
}

void LocalStorage::Reset() {
    container_.clear();
    // Save skips a store without changes, and the file would then keep the old pairs.
    unchanged_ = false;
    Save();
}

std::string LocalStorage::Content() const {
    StringDictionaryData pairs;
    for (const auto& [key, value] : container_) pairs.data.Add(key, value);
    return Base64::Encode(pairs.SaveToString());
}

bool LocalStorage::Save(bool) {
    if (!NeedsSaving()) return true;
    if (!Files::Save(PathOf(SaveFileName), Content())) {
        Logger().Error("save");
        // NeedsSaving may just have cleared the mark of a failed background save. Without noting
        // the failure here, the next save would find nothing to write.
        unchanged_ = false;
        return false;
    }
    unchanged_ = true;
    return true;
}

void LocalStorage::SaveInBackground() {
    if (!NeedsSaving()) return;
    // Marked as saved before the write starts, so a change made while it runs sets the mark back
    // and is not lost. The content is built here, on the calling thread, so the writer never reads
    // the map. The callback holds the shared flag and not the store, which may be gone by then.
    unchanged_ = true;
    Files::SaveInBackground(PathOf(SaveFileName), Content(), [unsaved = unsaved_](bool saved) {
        if (saved) return;
        Logger().Error("save");
        *unsaved = true;
    });
}

std::string LocalStorage::GetBy(std::string_view key) const {
    const auto found = container_.find(key);
    return found == container_.end() ? std::string() : found->second;
}

void LocalStorage::SetBy(std::string_view key, std::string_view value) {
    if (key.empty()) return;
    const auto found = container_.find(key);
    if (found != container_.end()) {
        // An equal text leaves a store that has nothing to write as it is.
        if (unchanged_ && found->second == value) return;
        found->second = value;
    } else {
        container_.emplace(std::string(key), std::string(value));
    }
    // Also reached for an equal text while changes are pending, which lets SetValue force a write
    // by clearing the mark first.
    NoteChange();
}

bool LocalStorage::TryGetFloat(std::string_view key, float& value) const {
    return TryParse(container_, key, value, &Text::ParseFloat);
}

float LocalStorage::GetFloat(std::string_view key, float defaultValue) const {
    // The parameter is a copy and serves as both input and result: TryGetFloat overwrites it only
    // on success. A stored "abc" with a default of 1.5 gives 1.5.
    TryGetFloat(key, defaultValue);
    return defaultValue;
}

void LocalStorage::SetFloat(std::string_view key, float value) { SetBy(key, Text::ToText(value)); }

bool LocalStorage::TryGetInt(std::string_view key, int& value) const {
    return TryParse(container_, key, value, &Text::ParseInt);
}

int LocalStorage::GetInt(std::string_view key, int defaultValue) const {
    TryGetInt(key, defaultValue);
    return defaultValue;
}

void LocalStorage::SetInt(std::string_view key, int value) { SetBy(key, Text::ToText(value)); }

bool LocalStorage::HasKey(std::string_view key) const { return container_.contains(key); }

// Copies the keys in their sorted order, so a caller may delete keys while going through the
// result.
std::vector<std::string> LocalStorage::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(container_.size());
    for (const auto& [key, value] : container_) keys.push_back(key);
    return keys;
}

void LocalStorage::DeleteKey(std::string_view key) {
    const auto found = container_.find(key);
    // A missing key is no change, so it causes no write.
    if (found == container_.end()) return;
    container_.erase(found);
    NoteChange();
}

void LocalStorage::LogInvalidCast(std::string_view key) const { Logger().Error("Invalid cast GetValue " + GetBy(key)); }

std::vector<std::filesystem::path> LocalPrefs::localFiles() {
    // The main file wins over all, and each of these over those after it. The names with a trailing blank are files of
    // their own.
    const std::string extension = std::string(".") + LocalStorage::FileExtension;
    const std::filesystem::path folder = Files::ProfileFolder();
    return {
        folder / (std::string(SaveFileName) + extension + " "),
        folder / (std::string(LegacyFileName) + extension),
        folder / (std::string(LegacyFileName) + extension + " "),
        folder / (std::string(ToolKitSaveFileName) + extension),
        folder / (std::string(ToolKitSaveFileName) + extension + " "),
    };
}

LocalStorage& LocalPrefs::Storage() {
    // The merges are part of the initialiser of a static, so they run once, on the first call, and
    // no caller sees the store before the older files are in. Nothing called from here may ask for
    // Storage again.
    static LocalStorage& storage = []() -> LocalStorage& {
        static LocalStorage shared(SaveFileName);
        for (const std::filesystem::path& file : localFiles()) shared.Merge(file);
        return shared;
    }();
    return storage;
}

}  // namespace Zelk::ToolKit
