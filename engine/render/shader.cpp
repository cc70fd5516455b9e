/*
 * Keeps two tables that last as long as the process: one gives each property name a small number,
 * the other holds the shaders by name beside the global vectors. Both are built on first use.
 * Building the shader table makes property ids, so it calls into the name table, which must not
 * depend on it in return.
 */
#include "engine/render/shader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/render/gpu/program.h"
#include "engine/render/shader_table.h"

namespace Engine {
namespace {

constexpr std::size_t kMostKeywords = 8;

class PropertyNames {
public:
    PropertyNames() {
        // These take the ids 0 to 3 in this order, which the constants in `PropertyId` and its
        // default value of 0 repeat by hand.
        for (const char* name : {"", "_Color", "_Alpha", "_MainTex"}) Intern(name);
    }

    int Intern(std::string_view name) {
        const std::scoped_lock lock(mutex_);
        if (const auto found = ids_.find(name); found != ids_.end()) return found->second;
        const int id = static_cast<int>(names_.size());
        // The key is a view of the string in the deque, whose elements stay in place as it grows;
        // a vector would move them.
        return ids_[names_.emplace_back(name)] = id;
    }

    const std::string& NameOf(int id) {
        const std::scoped_lock lock(mutex_);
        return names_[id];
    }

private:
    std::mutex mutex_;
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, int> ids_;
};

PropertyNames& Names() {
    static Immortal<PropertyNames> names;
    return *names;
}

struct Registry {
    std::map<std::string, Shader, std::less<>> byName;
    std::vector<const Shader*> inOrder;
    std::unordered_map<int, Vector4> globals;

    Registry() {
        for (ShaderDefinition& definition : BuiltInShaders()) Add(std::move(definition));
    }

    const Shader& Add(ShaderDefinition definition) {
        const std::string name = definition.name;
        // The name is copied first because this call may move the definition away. Map entries
        // keep their address, so the pointers in `inOrder` hold.
        const auto [entry, added] = byName.try_emplace(name, std::move(definition));
        if (added) inOrder.push_back(&entry->second);
        return entry->second;
    }
};

Registry& Shaders() {
    static Immortal<Registry> registry;
    return *registry;
}

}  // namespace

PropertyId::PropertyId(std::string_view name) : value_(Names().Intern(name)) {}

const std::string& PropertyId::Name() const { return Names().NameOf(value_); }

const Shader* Shader::Find(std::string_view name) {
    const auto found = Shaders().byName.find(name);
    return found == Shaders().byName.end() ? nullptr : &found->second;
}

const Shader& Shader::Default() {
    static const Shader& shader = *Find("Sprites/Default");
    return shader;
}

const Shader& Shader::Register(ShaderDefinition definition) { return Shaders().Add(std::move(definition)); }

std::span<const Shader* const> Shader::All() { return Shaders().inOrder; }

void Shader::SetGlobalVector(PropertyId id, Vector4 value) { Shaders().globals[id.Value()] = value; }

Vector4 Shader::GetGlobalVector(PropertyId id) {
    const auto found = Shaders().globals.find(id.Value());
    return found == Shaders().globals.end() ? Vector4() : found->second;
}

Shader::Shader(ShaderDefinition definition) : definition_(std::move(definition)) {
    if (definition_.keywords.size() > kMostKeywords) throw ArgumentError("Shader " + Name() + " has too many keywords");
    // One slot for each combination of keywords: 3 keywords give 8, and the limit of 8 gives 256.
    programs_.resize(std::size_t{1} << definition_.keywords.size());
}

const ShaderProperty* Shader::FindProperty(PropertyId id) const {
    for (const ShaderProperty& property : definition_.properties) {
        if (property.id == id && property.kind != PropertyKind::Global) return &property;
    }
    return nullptr;
}

// Each program is looked up on first request and then kept. Bits beyond the definition's keywords
// make `at` throw.
Gpu::Program& Shader::ProgramFor(unsigned keywordBits) const {
    Gpu::Program*& program = programs_.at(keywordBits);
    if (!program) program = &Gpu::Program::For(definition_, keywordBits);
    return *program;
}

}  // namespace Engine
