/*
 * Checks the reflection helpers: listing enum items, printing readable type names, finding types
 * by name or base, and turning method names into callables. The sample types publish their methods
 * and bases through Describe, and the lookups work from that.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/reflection/reflection_utils.h"

namespace Zelk::ToolKit {
namespace {

enum class Signed { Low = -2, A = 1, B = 2 };

struct Alpha {};
struct Beta {};
template <class T>
struct Box {};
template <class A, class B>
struct Pair {};

struct Greeter : Behaviour {
    std::string heard;

    // Being a member, Describe may take the addresses of the private methods below, which is how
    // they become callable from outside.
    static void Describe(Type<Greeter>& type) { type.Method("Hear", &Greeter::Hear).Method("Clear", &Greeter::Clear); }

private:
    void Hear(std::string text) { heard += text; }
    void Clear() { heard.clear(); }
};

struct LoudGreeter : Greeter {
    static void Describe(Type<LoudGreeter>& type) { type.Base<Greeter>(); }
};

TEST(ReflectionUtilsTest, EnumItemsAndCodeNames) {
    EXPECT_EQ(ReflectionUtils::GetEnumItems<Signed>(),
              (std::vector<ReflectionUtils::EnumItem>{{"Low", -2}, {"A", 1}, {"B", 2}}));
    EXPECT_EQ(ReflectionUtils::GetCodeName(typeid(Pair<Alpha, Box<Beta>>)), "Pair<Alpha, Box<Beta>>");
    EXPECT_EQ(ReflectionUtils::GetCodeName(typeid(Alpha)), "Alpha");
}

TEST(ReflectionUtilsTest, TypesAreFoundByNameAndBase) {
    // Registered first so that the lookups by name and by base can find both types.
    Types::Register<Greeter, LoudGreeter>();
    const TypeInfo* greeter = ReflectionUtils::FindType(TypeOf<Greeter>().fullName);
    EXPECT_EQ(greeter, &TypeOf<Greeter>());
    EXPECT_EQ(ReflectionUtils::FindType(Text::ToUpper(TypeOf<Greeter>().fullName), true), greeter);
    // The name matches, but the predicate has the last word, so the result is null.
    EXPECT_FALSE(ReflectionUtils::FindType(TypeOf<Greeter>().fullName, [](const TypeInfo&) { return false; }));
    const auto subclasses = ReflectionUtils::GetSubclasses<Greeter>().ToVector();
    // The base itself is not listed among its subclasses.
    EXPECT_EQ(subclasses, (std::vector{&TypeOf<LoudGreeter>()}));
    EXPECT_FALSE(ReflectionUtils::GetSubclasses<Behaviour>().ToVector().empty());
    EXPECT_THROW(ReflectionUtils::FindTypes(nullptr).ToVector(), ArgumentError);
}

TEST(ReflectionUtilsTest, CallablesOfMethodsByName) {
    LoudGreeter greeter;
    // The final true ignores case, and the method is found although it is described on the base
    // class.
    const auto hear = ReflectionUtils::GetDelegate<std::string>(greeter, "hear", true);
    ASSERT_TRUE(hear);
    hear("hello");  // private, found all the same
    EXPECT_EQ(greeter.heard, "hello");
    // Wrong parameter types, wrong case and an unknown name each give an empty callable instead of
    // an error.
    EXPECT_FALSE(ReflectionUtils::GetDelegate<int>(greeter, "Hear"));
    EXPECT_FALSE(ReflectionUtils::GetDelegate<>(greeter, "hear"));
    EXPECT_FALSE(ReflectionUtils::GetDelegate<>(greeter, "Missing"));
    // Asked of a type instead of an object, the callable takes the object as its first argument.
    const auto clear = ReflectionUtils::GetDelegate<>(TypeOf<Greeter>(), "Clear");
    clear(&greeter);
    EXPECT_EQ(greeter.heard, "");
}

}  // namespace
}  // namespace Zelk::ToolKit
