#pragma once

#include <type_traits>

namespace Engine {

/// A library of the system opened by its file name when something first needs it rather than with the program, for
/// one that only a rarely taken path uses: a start neither reads it nor links it, nor the libraries it brings.
class SystemLibrary {
public:
    /// Opens the library, say "libtheoradec.so.1"; if the system has none of that name, none is open.
    explicit SystemLibrary(const char* file);

    bool IsOpen() const { return handle_ != nullptr; }

    /// Sets `function` to the library's function of that name; false, and null, if none is open or it has none.
    template <class Function>
        requires std::is_function_v<Function>
    bool Find(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(Address(name));
        return function != nullptr;
    }

private:
    void* Address(const char* name) const;

    void* handle_;
};

}  // namespace Engine
