/*
 * Drives the preference store against real files in the profile folder and checks both the values
 * it returns and the bytes it leaves behind. The fixture's helpers write Base64 JSON files by hand
 * and decode what the store wrote, so a test can start from a given file or inspect the result.
 * LocalPrefs is reached through static calls that share one state within a run, so steps that need
 * a start of their own go through InAnotherRun. Tests of failing writes use named LocalStorage
 * objects instead and open the same name again to see what is on disk.
 */
#include "toolkit/storage/prefs/local_prefs.h"

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/text/encodings.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit {
namespace {

namespace fs = std::filesystem;

class LocalPrefsTest : public EngineTest {
protected:
    static fs::path ProfileFile(std::string_view name) { return Files::ProfileFolder() / std::string(name); }
    static fs::path MainFile() { return ProfileFile("tolvlocalprefs.bytes"); }

    /// A preference file as the toolkit writes it.
    static void WritePrefs(std::string_view name, std::string_view json) {
        // A fatal assertion leaves only this helper: the calling test goes on after a failed
        // write, though it is marked as failed.
        ASSERT_TRUE(Files::Save(ProfileFile(name), Base64::Encode(json)));
    }
    // The format is two parallel lists, where value i belongs to key i: {"shared", "older"} and
    // {"first", "1"} become _rawKey ["shared", "first"] and _rawVal ["older", "1"]. Being arrays,
    // they can also hold a key twice.
    static void WritePairs(std::string_view name, const std::vector<std::pair<std::string, std::string>>& pairs) {
        Json::Array keys;
        Json::Array values;
        for (const auto& [key, value] : pairs) {
            keys.push_back(key);
            values.push_back(value);
        }
        WritePrefs(name, Json(Json::Object{{"_rawKey", keys}, {"_rawVal", values}}).ToString());
    }
    /// The decoded JSON of a written file.
    static std::string ReadJson(const fs::path& file) {
        const auto text = Files::ReadText(file);
        // An unreadable file and a text that is not Base64 both come back as an empty string, so
        // callers cannot tell the two apart.
        if (!text) return {};
        const auto bytes = Base64::Decode(*text);
        return bytes ? std::string(AsText(*bytes)) : std::string();
    }
};

TEST_F(LocalPrefsTest, WritesBase64OfTheTwoListsAndTheNextRunReadsThem) {
    InAnotherRun([] {
        // With nothing set there is nothing to write: the save reports success and still creates
        // no file.
        EXPECT_TRUE(LocalPrefs::Save());
        EXPECT_FALSE(Files::Exists(MainFile()));
        LocalPrefs::SetInt("launches", -3);
        LocalPrefs::SetBy("name", "Über");
        LocalPrefs::SetValue("sound", true);
        LocalPrefs::SetFloat("volume", 0.1f);
        EXPECT_TRUE(LocalPrefs::Save());
    });

    const std::string json = ReadJson(MainFile());
    const Json parsed = Json::Parse(json);
    // Compares positions in the raw text, because the parsed object would not show the order of
    // the two lists. If _rawKey were absent, find would give npos and the check would fail.
    EXPECT_LT(json.find("_rawKey"), json.find("_rawVal"));
    ASSERT_EQ(parsed["_rawKey"].Size(), 4);
    EXPECT_EQ(parsed["_rawVal"].Size(), 4);

    EXPECT_EQ(LocalPrefs::GetInt("launches"), -3);
    EXPECT_EQ(LocalPrefs::GetBy("name"), "Über");
    // Values are kept as text whatever their type: true becomes "True", and 0.1f becomes the short
    // "0.1" rather than its longer decimal expansion. The typed getters convert back from that
    // text.
    EXPECT_EQ(LocalPrefs::GetBy("sound"), "True");
    EXPECT_EQ(LocalPrefs::GetBy("volume"), "0.1");
    // The default of 5 is far from the stored value, so a failed conversion could not pass
    // unnoticed.
    EXPECT_FLOAT_EQ(LocalPrefs::GetFloat("volume", 5), 0.1f);
    bool sound = false;
    EXPECT_TRUE(LocalPrefs::GetValue("sound", sound));
    EXPECT_TRUE(sound);
}

TEST_F(LocalPrefsTest, TakesOverOlderFilesWithoutChangingThem) {
    WritePairs("tolvlocalprefs.bytes", {{"shared", "main"}});
    // The space at the end of the name makes this a second file beside the main one. Its "shared"
    // must lose to the main file's value, while "first", which the main file lacks, is taken over.
    WritePairs("tolvlocalprefs.bytes ", {{"shared", "older"}, {"first", "1"}});
    WritePairs("zelk.legacy.localprefs.localprefs.bytes", {{"both", "second"}});
    // "both" stands in two of the older files with different values. The one written above wins,
    // and this file adds only "fourth".
    WritePairs("zelk.toolkit.preferences.local.localprefs.bytes", {{"both", "fourth"}, {"fourth", "4"}});
    const auto legacy = Files::ReadText(ProfileFile("zelk.legacy.localprefs.localprefs.bytes"));

    EXPECT_EQ(LocalPrefs::GetBy("shared"), "main");
    EXPECT_EQ(LocalPrefs::GetBy("first"), "1");
    EXPECT_EQ(LocalPrefs::GetBy("both"), "second");
    EXPECT_EQ(LocalPrefs::GetBy("fourth"), "4");

    // Merged values reach the main file only with a change.
    EXPECT_TRUE(LocalPrefs::Save());
    EXPECT_EQ(Json::Parse(ReadJson(MainFile()))["_rawKey"].Size(), 1);
    LocalPrefs::SetInt("new", 1);
    EXPECT_TRUE(LocalPrefs::Save());
    // Five keys: "shared" from the main file, "first", "both" and "fourth" from the older ones,
    // and "new". The save after the change writes the whole merged set, not just the new key.
    EXPECT_EQ(Json::Parse(ReadJson(MainFile()))["_rawKey"].Size(), 5);
    EXPECT_EQ(Files::ReadText(ProfileFile("zelk.legacy.localprefs.localprefs.bytes")), legacy);
}

TEST_F(LocalPrefsTest, WritesOnlyWhatChanged) {
    LocalPrefs::SetBy("key", "a");
    EXPECT_TRUE(LocalPrefs::Save());
    // Deleting the file turns it into a probe: the store still holds the values in memory, so the
    // file comes back only if a later save really writes.
    ASSERT_TRUE(Files::Delete(MainFile()));

    LocalPrefs::SetBy("key", "a");
    LocalPrefs::SetInt("absent", 0);
    LocalPrefs::DeleteKey("absent");
    EXPECT_TRUE(LocalPrefs::Save());
    EXPECT_TRUE(Files::Exists(MainFile())) << "a new key is a change even if it goes again";
    ASSERT_TRUE(Files::Delete(MainFile()));

    // Storing the text that is already there and deleting a key that does not exist both leave the
    // store unchanged, so the save succeeds without bringing the file back.
    LocalPrefs::SetBy("key", "a");
    LocalPrefs::DeleteKey("never there");
    EXPECT_TRUE(LocalPrefs::Save());
    EXPECT_FALSE(Files::Exists(MainFile()));

    LocalPrefs::SetValue<std::string>("key", "a");
    EXPECT_TRUE(LocalPrefs::Save());
    EXPECT_TRUE(Files::Exists(MainFile())) << "a typed store always counts as a change";
}

TEST_F(LocalPrefsTest, ReadsTypedValuesOnlyFromTextsThatFit) {
    LocalPrefs::SetBy("text", "abc");
    LocalPrefs::SetBy("spaced", " 42 ");
    LocalPrefs::SetBy("big", "1E+10");

    EXPECT_EQ(LocalPrefs::GetFloat("text", 5), 5);
    EXPECT_EQ(LocalPrefs::GetInt("spaced"), 42);
    EXPECT_FLOAT_EQ(LocalPrefs::GetFloat("big"), 1e10f);
    EXPECT_EQ(LocalPrefs::GetInt("missing", 7), 7);

    // 9 is a marker: a failed read must leave the caller's variable as it was, for a missing key
    // as well as for a text that is no number.
    int number = 9;
    EXPECT_FALSE(LocalPrefs::TryGetInt("text", number));
    EXPECT_FALSE(LocalPrefs::TryGetInt("missing", number));
    EXPECT_EQ(number, 9);
    EXPECT_FALSE(LocalPrefs::GetValue("text", number));
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(Logged("Invalid cast GetValue abc"));
    EXPECT_TRUE(LocalPrefs::GetValue("spaced", number));
    EXPECT_EQ(number, 42);

    LocalPrefs::SetBy("", "ignored");
    EXPECT_EQ(LocalPrefs::GetBy(""), "");
    // Only "text", "spaced" and "big" count: the empty key was not stored, and reading "missing"
    // did not create it.
    EXPECT_EQ(LocalPrefs::Keys().size(), 3);
}

TEST_F(LocalPrefsTest, ResetWritesAnEmptyFileAtOnce) {
    LocalPrefs::SetInt("key", 1);
    // No Save follows, so the file read below can only have been written by Reset itself. It must
    // hold two empty lists rather than lack them.
    LocalPrefs::Reset();
    const Json written = Json::Parse(ReadJson(MainFile()));
    EXPECT_TRUE(written["_rawKey"].IsArray());
    EXPECT_EQ(written["_rawKey"].Size(), 0);
    EXPECT_EQ(written["_rawVal"].Size(), 0);
    EXPECT_FALSE(LocalPrefs::HasKey("key"));
}

TEST_F(LocalPrefsTest, SetsADamagedFileAsideAndStartsWithTheOlderValues) {
    // One kind of damage each: no Base64, no JSON, more keys than values, a key given twice, and a
    // byte that is not valid UTF-8.
    const std::string damages[] = {
        "not base64 at all!",
        Base64::Encode("not json"),
        Base64::Encode(R"({"_rawKey": ["a", "b"], "_rawVal": ["1"]})"),
        Base64::Encode(R"({"_rawKey": ["a", "a"], "_rawVal": ["1", "2"]})"),
        Base64::Encode(std::string_view("{\"_rawKey\": [\"\xff\"], \"_rawVal\": [\"1\"]}")),
    };
    for (const std::string& damage : damages) {
        InAnotherRun([&] {
            ASSERT_TRUE(Files::Save(MainFile(), damage));
            WritePairs("zelk.legacy.localprefs.localprefs.bytes", {{"older", "kept"}});
            // Nothing is salvaged from the damaged file, not even a pair such as "a" and "1" that
            // could be read; only the older file's key is there.
            EXPECT_EQ(LocalPrefs::Keys(), std::vector<std::string>{"older"});
            EXPECT_TRUE(Files::Exists(ProfileFile("tolvlocalprefs.bytes.damaged")));
            LocalPrefs::SetInt("fresh", 1);
            EXPECT_TRUE(LocalPrefs::Save());
            EXPECT_EQ(Json::Parse(ReadJson(MainFile()))["_rawKey"].Size(), 2);
        });
    }
}

// A damaged file is told in the one line that sets it aside, which names it and says why: a text that did not read as
// the two lists came as a banner of several lines, with markup and without the file's name, and then two lines more.
TEST_F(LocalPrefsTest, TellsADamagedFileInOneLineThatNamesItAndSaysWhy) {
    // Each damage is paired with a piece of the reason to find in the log. In the second, the JSON
    // breaks off after 30 characters, so the parser reports the column just past the end, 31.
    const std::pair<std::string, std::string> damages[] = {
        {"not base64 at all!", "it is not Base64"},
        {Base64::Encode(R"({"_rawKey": ["a"], "_rawVal": )"), "parse error at line 1, column 31"},
        {Base64::Encode(R"({"_rawKey": 5, "_rawVal": []})"), "_rawKey"},
        {Base64::Encode(R"({"_rawKey": ["a", "b"], "_rawVal": ["1"]})"), "_rawKey is missing, or longer than _rawVal"},
        {Base64::Encode(R"({"_rawKey": ["a", "a"], "_rawVal": ["1", "2"]})"), "same key"},
    };
    const std::string file = MainFile().string();
    for (const auto& [damage, why] : damages) {
        SCOPED_TRACE(why);
        InAnotherRun([&] {
            ASSERT_TRUE(Files::Save(MainFile(), damage));
            // Counts the increase rather than the total, so lines from earlier rounds do not
            // matter. The next two counts both rise by one, which means that the only line naming
            // the file is the one that calls it damaged.
            const int before = LinesLogged(file);
            EXPECT_TRUE(LocalPrefs::Keys().empty());
            EXPECT_EQ(LinesLogged(file), before + 1);
            EXPECT_EQ(LinesLogged(file + " is damaged ("), before + 1);
            EXPECT_TRUE(Logged(why));
            EXPECT_FALSE(Logged("<size=")) << "no markup";
            EXPECT_FALSE(Logged("EXCEPTION"));
            Files::Delete(file + ".damaged");
        });
    }
}

TEST_F(LocalPrefsTest, KeepsAFailedWriteForTheNextSave) {
    const fs::path blocked = ProfileFile("blocked.bytes");
    LocalStorage storage = LocalStorage::SettingsBy("blocked");
    // A folder with something in it now stands at the path of the file, so the write must fail.
    // Since it is not empty, clearing it later takes remove_all.
    fs::create_directories(blocked / "in the way");
    storage.SetInt("key", 1);
    EXPECT_FALSE(storage.Save());
    EXPECT_TRUE(Logged("save"));

    fs::remove_all(blocked);
    // No value is set between the two saves: this one has something to write only because the
    // failed save kept the change pending.
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(LocalStorage::SettingsBy("blocked").GetInt("key"), 1);

    // A write that breaks off leaves the file that was there whole.
    const fs::path temporary = ProfileFile("blocked.bytes.tmp");
    fs::create_directories(temporary / "in the way");
    storage.SetInt("key", 2);
    EXPECT_FALSE(storage.Save());
    // The storage object holds 2 in memory, but opening the name again gives 1, which shows that
    // the value comes from the untouched file.
    EXPECT_EQ(LocalStorage::SettingsBy("blocked").GetInt("key"), 1);
    fs::remove_all(temporary);
    EXPECT_TRUE(storage.Save());
    EXPECT_EQ(LocalStorage::SettingsBy("blocked").GetInt("key"), 2);
}

TEST_F(LocalPrefsTest, KeepsAFailedWriteInTheBackgroundForTheNextSave) {
    const fs::path temporary = ProfileFile("blocked.bytes.tmp");
    LocalStorage storage = LocalStorage::SettingsBy("blocked");
    fs::create_directories(temporary / "in the way");
    storage.SetInt("key", 1);
    storage.SaveInBackground();
    // A background save returns no result, so the test waits for the pending write here before it
    // looks at the log and the file.
    Files::Flush();
    EXPECT_TRUE(Logged("save"));
    EXPECT_FALSE(Files::Exists(ProfileFile("blocked.bytes")));

    fs::remove_all(temporary);
    storage.SaveInBackground();
    // No Flush comes before this read: opening the storage must see the background save that has
    // just been started.
    EXPECT_EQ(LocalStorage::SettingsBy("blocked").GetInt("key"), 1);
}

TEST_F(LocalPrefsTest, AutoSaveWritesEveryChange) {
    // The second argument turns on saving with each change, which is why this test never calls
    // Save, not even after the deletion.
    LocalStorage storage("auto", true);
    storage.SetBy("key", "value");
    EXPECT_EQ(LocalStorage::SettingsBy("auto").GetBy("key"), "value");
    storage.DeleteKey("key");
    EXPECT_FALSE(LocalStorage::SettingsBy("auto").HasKey("key"));
}

}  // namespace
}  // namespace Zelk::ToolKit
