/*
 * Follows data from JSON into typed objects along three routes: settings assets and saved settings
 * from resources, read-only data files on disk, and dictionary fields of a component in a spawned
 * scene object. The target types name their fields in Describe, which ties JSON members to C++
 * members. Missing input leads to defaults or an empty result, not an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/files.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/configuration/data_path.h"
#include "toolkit/core/configuration/settings.h"
#include "toolkit/core/serialization/serializable_dictionary.h"

namespace Zelk::ToolKit {
namespace {

class SettingsTest : public EngineTest {};

struct Tuning final : SettingsAsset {
    int level = 3;
    static void Describe(Type<Tuning>& type) { type.Base<SettingsAsset>().Field("level", &Tuning::level); }
};

struct Flow {
    std::string name;
    std::vector<int> steps;
    static void Describe(Type<Flow>& type) { type.Field("name", &Flow::name).Field("steps", &Flow::steps); }
};

TEST_F(SettingsTest, SettingsAssetsLoadOrStartWithTheirDefaults) {
    // The asset below gives its type by name, so the type has to be registered before it is
    // loaded.
    Types::Register<Tuning>();
    // No asset of this name has been provided, so the object comes back with its initial level of
    // 3.
    EXPECT_EQ(EngineHelper::CreateFromResources<Tuning>("Settings/", "Tuning")->level, 3);
    Resources::Provide("Settings/Tuned.asset", R"({"type": ")" + TypeOf<Tuning>().fullName + R"(", "level": 7})");
    EXPECT_EQ(EngineHelper::CreateFromResources<Tuning>("Settings/", "Tuned")->level, 7);

    // The resource name is made of the type name and the settings scope, here Flow and global.
    Resources::Provide("Settings/Flow_global.json", R"({"name": "main", "steps": [1, 2]})");
    const std::optional<Flow> flow = GlobalSaveableSettings::Load<Flow>();
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->steps, (std::vector{1, 2}));
    // Nothing was provided for Tuning in this scope: the result is empty and the path that was
    // tried is logged.
    EXPECT_FALSE(SaveableSettings<GlobalSettingsEnum>::Load<Tuning>(GlobalSettingsEnum::global));
    EXPECT_TRUE(Logged("Can not load settings at path: Settings/Tuning_global"));
}

TEST_F(SettingsTest, ReadOnlyDataLoadsIntoTypedRecords) {
    // The data folder is set globally, so the previous one is kept and put back at the end.
    const std::filesystem::path shipped = Files::DataFolder();
    // Beside this test's own profile, so that no other run of the tests shares it.
    const std::filesystem::path folder = Files::ProfileFolder().parent_path() / "data";
    std::filesystem::create_directories(folder / "files/zelk-quorvane/GameFlow");
    Files::SetDataFolder(folder);
    ASSERT_TRUE(
        Files::Save(folder / "files/zelk-quorvane/GameFlow/en_LearningFlow.json", R"({"Name": "main", "STEPS": [3]})"));

    namespace Data = Quorvane::DataPathStringExtension;
    // The caller gives neither the root folder nor the extension; the loader supplies both to
    // reach the file saved above.
    const std::optional<Flow> flow = Data::LoadFromStreamingAssets<Flow>("GameFlow/en_LearningFlow");
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->name, "main");  // members match whatever their case
    EXPECT_EQ(flow->steps, std::vector{3});
    EXPECT_FALSE(Data::SafeLoad<Flow>(Data::CreatePath("GameFlow/fr_LearningFlow")));
    EXPECT_FALSE(Data::LoadFromStreamingAssets<Flow>("GameFlow/fr_LearningFlow"));
    EXPECT_EQ(Data::Localize("Words", TolvaneAppUILang::en), "Words_en");
    Files::SetDataFolder(shipped);
    std::filesystem::remove_all(folder);
}

// Holds three serialized containers whose JSON layouts differ: one uses keys and values, one
// keyData and valueData, and the list valueData alone.
struct Inventory : Behaviour {
    SerializableDictionaryBase<std::string, int> counts;
    EngineSerializedDictionary<std::string, std::string> names;
    EngineSerializedList<int> sizes;

    static void Describe(Type<Inventory>& type) {
        type.Field("counts", &Inventory::counts).Field("names", &Inventory::names).Field("sizes", &Inventory::sizes);
    }
};

TEST_F(SettingsTest, DictionariesAuthoredInASceneArriveAsLiveMaps) {
    Types::Register<Inventory>();
    const Ref<SceneObject> object =
        Spawn(R"({"name": "Shelf", "components": [{"type": ")" + TypeOf<Inventory>().fullName + R"(",
        "counts": {"keys": ["b", "a"], "values": [2, 1]},
        "names": {"keyData": ["x", "y", "z"], "valueData": ["ex", "why"]},
        "sizes": {"valueData": [4, 5]}}]})");
    const Ref<Inventory> inventory = object->GetComponent<Inventory>();
    ASSERT_TRUE(inventory);
    // Keys keep the order in which they were authored; they are not sorted.
    EXPECT_EQ(inventory->counts.Keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(inventory->counts.at("a"), 1);
    // The dictionary can be used as a plain ordered map by reference, and a write through that
    // reference shows up in the dictionary itself.
    OrderedMap<std::string, int>& live = inventory->counts;
    live["c"] = 3;
    EXPECT_TRUE(inventory->counts.ContainsKey("c"));
    EXPECT_EQ(inventory->names.size(), 2u);  // the shorter list decides
    EXPECT_EQ(inventory->sizes, (std::vector{4, 5}));

    // The copy is made after c was added at run time, so finding it there shows that cloning takes
    // the live contents and not the authored JSON.
    const Ref<Inventory> copy = Instantiate(object)->GetComponent<Inventory>();
    EXPECT_EQ(copy->counts.at("c"), 3);
    EXPECT_EQ(copy->names.at("y"), "why");
}

}  // namespace
}  // namespace Zelk::ToolKit
