/*
 * Reads and writes the child's binary progress files and checks the class names of their records.
 * `Read` parses a whole file and hands its root to the caller's function, and an `Error` from
 * either step sets the file aside. `RequireType` is the check for such functions, with
 * `TypeNameConverter` first turning old class names into present ones.
 */
#include "app/core/flow/progress_file.h"

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane {
namespace {

/// The code module whose classes the progress files name.
constexpr std::string_view kAppModule = "Quorvane";

/// Replaces `from` by `to` wherever it stands, except where it is already part of `to`.
std::string ReplaceAll(const std::string& text, const std::string& from, const std::string& to) {
    // The number of characters that `to` has in front of `from`: 2 for "A.B" and "B". With it,
    // "A.B" stays as it is instead of becoming "A.A.B".
    const std::size_t lead = to.size() >= from.size() && to.ends_with(from) ? to.size() - from.size() : to.npos;
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != text.npos; found = text.find(from, found + from.size())) {
        const bool alreadyNew = lead != to.npos && found >= lead && text.compare(found - lead, to.size(), to) == 0;
        result.append(text, start, found - start).append(alreadyNew ? from : to);
        start = found + from.size();
    }
    return result.append(text, start);
}

}  // namespace

Nrbf::TypeName TypeNameConverter::BindToType(const std::string& assemblyName, const std::string& typeName) const {
    if (typeName.starts_with(newNamespace)) return {typeName, assemblyName};
    // An empty search text would keep `ReplaceAll` from ever advancing, so the new namespace is
    // put in front instead.
    if (oldNamespace.empty()) return {newNamespace + "." + typeName, assemblyName};
    return {ReplaceAll(typeName, oldNamespace, newNamespace), assemblyName};
}

namespace ProgressFile {

Nrbf::TypeName AppType(std::string fullName) { return {std::move(fullName), Nrbf::LibraryName(kAppModule)}; }

void RequireType(const Nrbf::Value& value, std::string_view fullName, const TypeNameConverter* binder) {
    if (!value.IsRecord()) throw FormatError("A stored value is not a record of " + std::string(fullName));
    const Nrbf::TypeName& stored = value.Type();
    const std::string name = binder ? binder->BindToType(stored.library, stored.name).name : stored.name;
    if (name != fullName)
        throw FormatError("A stored " + stored.name + " stands where " + std::string(fullName) + " belongs");
}

bool Read(const std::filesystem::path& file, Primitives primitives,
          const std::function<void(const Nrbf::Value& root)>& build) {
    if (!Files::Exists(file)) return false;
    const std::optional<Bytes> bytes = Files::ReadBytes(file);
    // An unreadable file stays where it is; only one whose content fails is set aside.
    if (!bytes) {
        Log::Error("Could not read " + file.string());
        return false;
    }
    Nrbf::ReadOptions options;
    const std::vector<std::pair<std::string, Nrbf::PrimitiveType>> known(primitives.begin(), primitives.end());
    options.primitiveMember = [&known](const Nrbf::TypeName&, const std::string& member) {
        // The class is ignored, so members of the same name must have the same type throughout a
        // file.
        for (const auto& [name, type] : known) {
            if (name == member) return std::optional(type);
        }
        return std::optional<Nrbf::PrimitiveType>();
    };
    try {
        build(Nrbf::Read(AsText(*bytes), options));
        return true;
    } catch (const Error& error) {
        Files::SetAside(file, error.what());
        return false;
    }
}

void Write(const std::filesystem::path& file, const Nrbf::Value& root) {
    // The bytes are made before this returns, so the caller may change its records afterwards.
    Files::SaveInBackground(file, Nrbf::Write(root));
}

}  // namespace ProgressFile
}  // namespace Zelk::Quorvane
