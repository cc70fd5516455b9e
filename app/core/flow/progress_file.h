#pragma once

// Reading and writing the child's ".sav" files: flows, learned letters, learned syllables and stars.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/nrbf/nrbf.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Gives the present name of a stored type whose records have moved to another namespace.
class TypeNameConverter {
public:
    TypeNameConverter(std::string oldNamespace, std::string newNamespace)
        : oldNamespace(std::move(oldNamespace)), newNamespace(std::move(newNamespace)) {}

    Nrbf::TypeName BindToType(const std::string& assemblyName, const std::string& typeName) const;

private:
    std::string oldNamespace;
    std::string newNamespace;
};

namespace ProgressFile {

/// The members of a file's records that are primitives, for streams that leave the members' types out.
using Primitives = std::initializer_list<std::pair<std::string_view, Nrbf::PrimitiveType>>;

/// A class of the app, by its full stored name.
Nrbf::TypeName AppType(std::string fullName);
/// Throws `FormatError` unless the value is a record of that class, whatever its library.
void RequireType(const Nrbf::Value& value, std::string_view fullName, const TypeNameConverter* binder = nullptr);

/// Hands the file's root to `build`, which throws `FormatError` if it is not what belongs there. Gives false if there
/// is no such file, or if it is damaged, in which case it has been set aside.
bool Read(const std::filesystem::path& file, Primitives primitives,
          const std::function<void(const Nrbf::Value& root)>& build);
/// Replaces the file in one step, on the writer thread, so that the frame does not wait for the disk. A failure is
/// logged and leaves the old content.
void Write(const std::filesystem::path& file, const Nrbf::Value& root);

/// `Read` for a record that has `static T FromStored(const Nrbf::Value&)`.
template <class T>
std::optional<T> Read(const std::filesystem::path& file, Primitives primitives) {
    std::optional<T> record;
    Read(file, primitives, [&](const Nrbf::Value& root) { record = T::FromStored(root); });
    return record;
}

}  // namespace ProgressFile
}  // namespace Zelk::Quorvane
