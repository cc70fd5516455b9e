#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math/vector.h"

namespace Engine {

/// The name of a material value as a number. Making one from text costs a hash look-up; keep it where that matters.
class PropertyId {
public:
    constexpr PropertyId() = default;
    PropertyId(std::string_view name);
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}

    /// "_Color", "_Alpha" and "_MainTex".
    static constexpr PropertyId MainColor() { return PropertyId(1); }
    static constexpr PropertyId Alpha() { return PropertyId(2); }
    static constexpr PropertyId MainTexture() { return PropertyId(3); }

    const std::string& Name() const;
    constexpr int Value() const { return value_; }
    friend constexpr bool operator==(PropertyId, PropertyId) = default;

private:
    constexpr explicit PropertyId(int value) : value_(value) {}
    int value_ = 0;
};

/// How a fragment program sees a property. Colours and pictures arrive multiplied by their alpha; a data texture
/// arrives as it is stored. A global is a vector that no material holds.
enum class PropertyKind { Float, Vector, Color, Picture, DataTexture, Global };

struct ShaderProperty {
    PropertyId id;
    PropertyKind kind = PropertyKind::Float;
    /// The value while a material has none. For a texture, the colour of an unset one: white unless this is zero.
    Vector4 initial;

    bool IsTexture() const { return kind == PropertyKind::Picture || kind == PropertyKind::DataTexture; }
};

/// What a fragment does to the pixel below it.
enum class BlendMode { Over, Erase, Replace };

/// Which pixels of its triangles a shader touches.
enum class Coverage {
    All,
    /// Where a mesh overlaps itself, only the first triangle counts.
    Once,
    /// Only those that a renderer on the layer "LiveLetterMask" has covered.
    OverLetterMask,
};

/// One row of the shader table; docs/rendering.md tells how to write the fragment program.
struct ShaderDefinition {
    std::string name;
    std::vector<ShaderProperty> properties;
    /// Whether the mesh's own colours are part of `tint`.
    bool vertexColors = true;
    /// The GLSL body of a function that returns the fragment, multiplied by its alpha.
    std::string fragment = "return tint;";
    std::vector<std::string> keywords;
    BlendMode blend = BlendMode::Over;
    Coverage coverage = Coverage::All;
};

namespace Gpu {
class Program;
}

/// A way of colouring triangles. Shaders last as long as the process and are found and compared by name.
class Shader {
public:
    /// Null if there is none of that name.
    static const Shader* Find(std::string_view name);
    /// "Sprites/Default".
    static const Shader& Default();
    /// Adds a shader; if the name is taken, gives the one that has it.
    static const Shader& Register(ShaderDefinition definition);
    /// In the order of registration.
    static std::span<const Shader* const> All();

    /// Values that every shader may read. An unset one is zero.
    static void SetGlobalVector(PropertyId id, Vector4 value);
    static Vector4 GetGlobalVector(PropertyId id);

    explicit Shader(ShaderDefinition definition);

    const std::string& Name() const { return definition_.name; }
    const ShaderDefinition& Definition() const { return definition_; }
    /// Null if its materials have no such property.
    const ShaderProperty* FindProperty(PropertyId id) const;

    /// The program for the keywords whose bits are set, counted as in the definition.
    Gpu::Program& ProgramFor(unsigned keywordBits) const;

private:
    ShaderDefinition definition_;
    mutable std::vector<Gpu::Program*> programs_;
};

}  // namespace Engine
