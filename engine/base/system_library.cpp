#include "engine/base/system_library.h"

#include <dlfcn.h>

namespace Engine {

// The library stays open for the rest of the run: the functions found in it may be held anywhere. Its calls are bound
// as they are first made, as at the start: binding them all at once would bind those of every library that it and the
// program share too, touching their tables for calls that are never made.
SystemLibrary::SystemLibrary(const char* file) : handle_(::dlopen(file, RTLD_LAZY | RTLD_LOCAL)) {
    if (!handle_) problem_ = LoaderProblem();
}

std::string SystemLibrary::LoaderProblem() {
    const char* text = ::dlerror();
    return text ? text : "";
}

void* SystemLibrary::Address(const char* name) const {
    if (!handle_) return nullptr;
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    problem_ = address ? "" : LoaderProblem();
    return address;
}

}  // namespace Engine
