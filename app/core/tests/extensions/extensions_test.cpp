/*
 * Checks small helpers for rectangles, text, numbers, lists and curves, and then those that
 * search, copy and move scene objects. The first test works on plain values; the second needs the
 * engine fixture, because it spawns a tree from JSON and places copies of it under a parent.
 */
#include <gtest/gtest.h>

#include "app/core/extensions/general_extensions.h"
#include "app/core/extensions/scene_extensions.h"
#include "engine/testing/engine_test.h"

namespace Zelk::Quorvane {
namespace {

// None comes first and so has the value zero; it is also the answer for text that names no value.
enum class Shade { None, Light, Dark };

TEST(GeneralExtensions, NumbersTextAndLists) {
    // The second rectangle spans 3 to 4 and 1 to 2, so the smallest one around both is 4 wide and
    // 2 high.
    EXPECT_EQ(RectExtensions::Add({0, 0, 2, 2}, {3, 1, 1, 1}), Rect(0, 0, 4, 2));
    const Rect sum = RectExtensions::Sum({{10, 10, 0.5f, 0.5f}, {0, 0, 2, 2}});
    EXPECT_EQ(sum, Rect::MinMax(0, 0, 10.5f, 10.5f)) << "a speck seeds the sum but grows nothing";
    EXPECT_EQ(RectExtensions::Sum({}), Rect::Zero());

    // Empty text passes as a letter but not as a number. Ё is one letter although it takes two
    // bytes, and a number may have a sign and several digits.
    for (const auto& [text, letter, number] : {std::tuple{"", true, false},
                                               {"a", true, false},
                                               {"Ё", true, false},
                                               {"7", false, true},
                                               {"ab", false, false},
                                               {"-12", false, true}}) {
        EXPECT_EQ(StringExtensions::IsLetter(text), letter) << text;
        EXPECT_EQ(StringExtensions::IsNumber(text), number) << text;
    }
    EXPECT_EQ(StringExtensions::ToEnum<Shade>("Dark"), Shade::Dark);
    EXPECT_EQ(StringExtensions::ToEnum<Shade>("dark"), Shade::None);

    EXPECT_TRUE(IntExtensions::IsTheBiggestOf(5));
    // A tie is not enough; the first number must be strictly greater. With no rivals it wins.
    EXPECT_FALSE(IntExtensions::IsTheBiggestOf(5, 5));
    // In C++ -3 % 2 is -1, so a test for a remainder of 1 would take -3 for even.
    EXPECT_FALSE(IntExtensions::IsEven(-3));
    EXPECT_TRUE(IntExtensions::IsEven(-4));

    const std::vector<int> five{1, 2, 3, 4, 5};
    // Both a count of 0 and one beyond the size give the whole list. It is sorted first because
    // its order may vary.
    for (const int count : {0, 7}) {
        std::vector<int> all = CollectionExtensions::Random(five, count);
        std::ranges::sort(all);
        EXPECT_EQ(all, five) << count;
    }
    EXPECT_EQ(CollectionExtensions::Random(five, 2).size(), 2U);

    std::vector<std::string> letters{"X", "-", "R", " ", "", "A"};
    EXPECT_EQ(IEnumerableExtensions::ClearUnnecessaryCharacters(letters), (std::vector<std::string>{"X", "R", "A"}));

    const Bezier4 curve{{0, 0, 0}, {0, 3, 0}, {3, 3, 0}, {3, 0, 0}};
    // Halfway the weights are 1/8, 3/8, 3/8 and 1/8: x is 9/8 + 3/8 = 1.5 and y is 9/8 + 9/8 =
    // 2.25.
    EXPECT_EQ(curve.GetCoordinateFor(0.5f), Vector3(1.5f, 2.25f, 0));
}

class SceneExtensions : public EngineTest {};

TEST_F(SceneExtensions, FindsTheShallowestChildAndCopiesInPlace) {
    const Ref<SceneObject> root = Spawn(R"({"name": "HAND", "children": [
        {"name": "A", "children": [{"name": "HAND"}, {"name": "B", "children": [{"name": "C"}]}]},
        {"name": "C"}]})");
    // The search starts with the root itself, so the deeper HAND is not reached. For C it goes
    // level by level: a walk down the first branch would meet the C under B before the root's own
    // child.
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform, "HAND"), root->transform);
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root->transform, "C")->Parent(), root->transform);
    EXPECT_FALSE(TransformDeepChildExtension::FindDeepChild(root->transform, "D"));

    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->transform->SetPosition({100, 50, 0});
    // The same object listed twice gives two copies, which take the parent's position and the
    // given scale.
    const auto copies = SceneObjectExtensions::InstantiateEach({root, root}, parent->transform, Vector3(2, 2, 2));
    ASSERT_EQ(copies.size(), 2U);
    EXPECT_EQ(copies[1]->name, "HAND");
    EXPECT_EQ(copies[1]->transform->Position(), Vector3(100, 50, 0));
    EXPECT_EQ(copies[1]->transform->LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(TransformExtensions::SetX(copies[0]->transform, 7)->Position(), Vector3(7, 50, 0));
}

}  // namespace
}  // namespace Zelk::Quorvane
