/*
 * Pins the behaviour of the older collection, path and reflection helpers, above all at their
 * edges: empty or absent collections, indices out of range and names in another case. Collection
 * calls use small literal lists, while the reflection test needs a registered type and an enum of
 * its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/engine/older/utilities.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

using Strings = std::vector<std::string>;

TEST(OlderCollectionsUtilsTest, GuardedReadsAndResizing) {
    EXPECT_EQ(CollectionsUtils::FirstElement(Strings{}), "");
    EXPECT_EQ(CollectionsUtils::FirstElement(std::vector{4, 5}), 4);
    const Strings abc{"a", "b", "c"};
    EXPECT_EQ(CollectionsUtils::Get(abc, 3, std::string("none")), "none");
    // Without a fallback, a bad index gives the element type's default, here an empty string.
    EXPECT_EQ(CollectionsUtils::Get(abc, -1), "");
    EXPECT_EQ(CollectionsUtils::SafeGet<std::string>(nullptr, 0, "none"), "none");
    const std::map<std::string, int> counts{{"x", 1}};
    EXPECT_EQ(CollectionsUtils::Get(counts, "y", 7), 7);
    EXPECT_EQ(CollectionsUtils::Slice(abc, 1), (Strings{"b", "c"}));

    Strings list = abc;
    // Resize returns the change in length, 5 - 3 = 2 here and 1 - 5 = -4 below.
    EXPECT_EQ(CollectionsUtils::Resize(list, 5, std::string("x")), 2);
    EXPECT_EQ(list, (Strings{"a", "b", "c", "x", "x"}));
    EXPECT_EQ(CollectionsUtils::Resize(list, 1), -4);
    EXPECT_EQ(list, Strings{"a"});
    std::optional<std::vector<const char*>> absent;
    // An absent list is created first and counts as length 0.
    EXPECT_EQ(CollectionsUtils::Resize(absent, 3), 3);
    EXPECT_EQ(*absent, (std::vector<const char*>{nullptr, nullptr, nullptr}));
}

TEST(OlderCollectionsUtilsTest, LocalMinimaAndSearches) {
    const auto same = [](int value) { return value; };
    // The search walks downhill from the given index: starting at 4 it moves right to 3 and stops,
    // because the next value rises again. The following cases walk left, stay put and run to the
    // end.
    EXPECT_EQ(CollectionsUtils::IndexOfLocalMinimum(std::vector{5, 4, 3, 4}, same, 1), 2);
    EXPECT_EQ(CollectionsUtils::IndexOfLocalMinimum(std::vector{1, 2, 3}, same, 2), 0);
    EXPECT_EQ(CollectionsUtils::IndexOfLocalMinimum(std::vector{2, 1, 2}, same, 1), 1);
    EXPECT_EQ(CollectionsUtils::IndexOfLocalMinimum(std::vector{3, 2, 1}, same, 0), 2);
    EXPECT_THROW(CollectionsUtils::IndexOfLocalMinimum(std::vector{1}, same, 3), RangeError);

    const std::vector sorted{1, 3, 5, 7};
    const auto compare = [](int a, int b) { return a - b; };
    EXPECT_EQ(CollectionsUtils::BinarySearch(sorted, 5, compare), 2);
    EXPECT_EQ(CollectionsUtils::BinarySearch(sorted, 4, compare), -1);
    EXPECT_THROW(CollectionsUtils::BinarySearch(sorted, 5, compare, 0, 9), RangeError);
    // Unlike BinarySearch, a missing value gives the place to insert it: 4 belongs at index 2,
    // between 3 and 5.
    EXPECT_EQ(CollectionsUtils::InsertionSearch(sorted, 4, compare), 2);
    EXPECT_EQ(CollectionsUtils::InsertionSearch(sorted, 4, compare, 0, -1), 0);
}

TEST(OlderFileUtilsTest, PathsAsTheNewerHelpersCutThem) {
    EXPECT_EQ(FileUtils::StripFilename("a/b/c.txt"), "a/b/");
    EXPECT_EQ(FileUtils::RelativePath("a/b/c", "a/b/d/e"), "../d/e");
}

// The values start at 1, so a mix-up of value and position would show.
enum class Tint { Red = 1, Green = 2 };

struct Speaker : Behaviour {
    int said = 0;
    // Publishes Say by name, which is how the delegate lookup finds it at run time.
    static void Describe(Type<Speaker>& type) { type.Method("Say", &Speaker::Say); }
    void Say(int times) { said += times; }
};

TEST(OlderReflectionUtilsTest, KeepsItsOwnCacheOfTheSameTypes) {
    Types::Register<Speaker>();
    EXPECT_EQ(ReflectionUtils::GetAssemblies().size(), ReflectionUtils::AssemblyTypes().size());
    EXPECT_EQ(ReflectionUtils::FindType(TypeOf<Speaker>().fullName), &TypeOf<Speaker>());
    EXPECT_EQ(ReflectionUtils::Subclasses<Speaker>().ToVector().size(), 0u);
    EXPECT_EQ(ReflectionUtils::IterEnumFields<Tint>(),
              (std::vector<std::pair<std::string, Tint>>{{"Red", Tint::Red}, {"Green", Tint::Green}}));
    Speaker speaker;
    // Names match in any case by default; passing true demands the exact case, and the result is
    // then empty.
    ReflectionUtils::GetDelegate<int>(speaker, "SAY")(2);
    EXPECT_EQ(speaker.said, 2);
    EXPECT_FALSE(ReflectionUtils::GetDelegate<int>(speaker, "SAY", true));
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
