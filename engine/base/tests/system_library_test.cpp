/*
 * Checks how system libraries are opened, searched for functions and turned into tables of
 * function pointers, using the C library as one that is there. The failing cases use a name that
 * does not exist and an empty file, and the messages are compared with the loader's own wording,
 * so they hold for glibc.
 */
#include "engine/base/system_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace Engine {
namespace {

TEST(SystemLibraryTest, FindsTheFunctionsOfALibraryThatIsThereAndNoneOfOneThatIsNot) {
    const SystemLibrary c("libc.so.6");
    ASSERT_TRUE(c.IsOpen());
    std::size_t (*length)(const char*) = nullptr;
    ASSERT_TRUE(c.Find(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(c.Find(length, "no_such_function_anywhere"));
    // A failed search clears the pointer, so the address found before cannot be called by mistake.
    EXPECT_EQ(length, nullptr);

    const SystemLibrary missing("libno-such-library.so.1");
    EXPECT_FALSE(missing.IsOpen());
    // Set to a real function first, so that the check for null shows that Find cleared it.
    length = &std::strlen;
    EXPECT_FALSE(missing.Find(length, "strlen"));
    EXPECT_EQ(length, nullptr);
}

struct Lengths {
    std::size_t (*length)(const char*) = nullptr;
};

TEST(SystemLibraryTest, ATableOfFunctionsIsFilledOnceOrTellsWhichLibraryIsMissing) {
    int fills = 0;
    // Returns a reference, so that the addresses of two results can be compared: equal ones mean
    // one shared table.
    const auto table = [&fills]() -> const Lengths& {
        return SystemLibrary::Functions<Lengths>("libc.so.6", "C",
                                                 [&fills](const SystemLibrary& library, Lengths& found) {
                                                     ++fills;
                                                     return library.Find(found.length, "strlen");
                                                 });
    };
    EXPECT_EQ(table().length("four"), 4u);
    EXPECT_EQ(&table(), &table());
    // Three calls have been made by now, and the filling function has run for the first one alone.
    EXPECT_EQ(fills, 1);

    const auto missing = [] {
        return SystemLibrary::Functions<Lengths>(
            "libno-such-library.so.1", "imagined",
            [](const SystemLibrary& library, Lengths& found) { return library.Find(found.length, "strlen"); });
    };
    // The second attempt shows that a failure leaves no half-made table behind and is told in the
    // same words again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            missing();
            // Reached only if nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "a missing library gave a table";
        } catch (const NotSupportedError& error) {
            EXPECT_STREQ(error.what(),
                         "The system's imagined library libno-such-library.so.1 cannot be loaded: "
                         "libno-such-library.so.1: cannot open shared object file: No such file or directory");
        }
    }
}

TEST(SystemLibraryTest, SaysWhyABrokenLibraryOrAMissingFunctionIsNotFound) {
    const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "libempty.so.1";
    // Opening and closing the stream leaves a file of no bytes: it is there, but is no library, so
    // the loader gives a different reason than for a missing one.
    std::ofstream(empty).close();
    const std::string file = empty.string();
    // The path has a slash in it, so the loader opens this very file and does not search its usual
    // directories.
    const auto broken = [&file] {
        return SystemLibrary::Functions<Lengths>(
            file.c_str(), "broken",
            [](const SystemLibrary& library, Lengths& found) { return library.Find(found.length, "strlen"); });
    };
    EXPECT_THAT([&] { broken(); },
                ::testing::ThrowsMessage<NotSupportedError>(::testing::AllOf(
                    ::testing::StartsWith("The system's broken library " + file + " cannot be loaded: " + file),
                    ::testing::HasSubstr("file too short"))));

    const SystemLibrary c("libc.so.6");
    std::size_t (*length)(const char*) = nullptr;
    EXPECT_FALSE(c.Find(length, "no_such_function_anywhere"));
    EXPECT_THAT(c.Problem(), ::testing::HasSubstr("no_such_function_anywhere"));
    EXPECT_TRUE(c.Find(length, "strlen"));
    // A search that succeeds clears the problem left by the one before.
    EXPECT_EQ(c.Problem(), "");
}

}  // namespace
}  // namespace Engine
