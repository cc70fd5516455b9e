#include "engine/base/system_library.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace Engine {
namespace {

TEST(SystemLibraryTest, FindsTheFunctionsOfALibraryThatIsThereAndNoneOfOneThatIsNot) {
    const SystemLibrary c("libc.so.6");
    ASSERT_TRUE(c.IsOpen());
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.Find(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(c.Find(length, "no_such_function_anywhere"));
    EXPECT_EQ(length, nullptr);

    const SystemLibrary missing("libno-such-library.so.1");
    EXPECT_FALSE(missing.IsOpen());
    length = &std::strlen;
    EXPECT_FALSE(missing.Find(length, "strlen"));
    EXPECT_EQ(length, nullptr);
}

}  // namespace
}  // namespace Engine
