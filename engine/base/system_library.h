#pragma once

#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/error.h"

namespace Engine {

/// A library of the system opened by its file name when something first needs it rather than with the program, for
/// one that only a rarely taken path uses: a start neither reads it nor links it, nor the libraries it brings.
class SystemLibrary {
public:
    /// Opens the library, say "libtheoradec.so.1"; if the system has none of that name, none is open.
    explicit SystemLibrary(const char* file);

    bool IsOpen() const { return handle_ != nullptr; }
    /// The loader's account of why the library, or the last function looked for, was not found; empty if it was.
    const std::string& Problem() const { return problem_; }

    /// Sets `function` to the library's function of that name; false, and null, if none is open or it has none.
    template <class Function>
        requires std::is_function_v<Function>
    bool Find(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(Address(name));
        return function != nullptr;
    }

    /// The table of functions that `fill` finds in the library of that file name, which is opened on the first call
    /// and held for the rest of the run. Throws `NotSupportedError`, naming the library as `what`, if it or one of the
    /// functions is missing, with the loader's reason.
    template <class Table, class Fill>
    static const Table& Functions(const char* file, const char* what, Fill fill) {
        struct Found {
            std::optional<Table> table;
            std::string problem;
        };
        static const Found found = [&] {
            const SystemLibrary library(file);
            Table table;
            if (fill(library, table)) return Found{table, {}};
            return Found{std::nullopt, library.Problem()};
        }();
        if (!found.table) {
            throw NotSupportedError("The system's " + std::string(what) + " library " + file + " cannot be loaded" +
                                    (found.problem.empty() ? "" : ": " + found.problem));
        }
        return *found.table;
    }

private:
    static std::string LoaderProblem();
    void* Address(const char* name) const;

    void* handle_;
    mutable std::string problem_;
};

}  // namespace Engine

/// A table of the functions of a library opened when first used, named once in `LIST` as `X(field, symbol)` each: its
/// fields, and `Fill`, which finds every one of them for `SystemLibrary::Functions`.
#define ENGINE_SYSTEM_FUNCTION_FIELD(field, symbol) decltype(&symbol) field = nullptr;
#define ENGINE_SYSTEM_FUNCTION_FIND(field, symbol) &&library.Find(table.field, #symbol)
#define ENGINE_SYSTEM_FUNCTIONS(Table, LIST)                                     \
    struct Table {                                                               \
        LIST(ENGINE_SYSTEM_FUNCTION_FIELD)                                       \
        static bool Fill(const ::Engine::SystemLibrary& library, Table& table) { \
            return true LIST(ENGINE_SYSTEM_FUNCTION_FIND);                       \
        }                                                                        \
    }
