#pragma once

// The combined shaders: one family whose variants differ only in where alpha and colour come from, spelled in the
// shader's name: "ZelkUber/", "RGBA/" or "RGB+A/", "T/", "TV/", "TC/" or "TVC/", then the base name.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"
#include "toolkit/engine/color/color_extensions.h"

namespace Zelk::ToolKit::Effects::UberShaders {

/// A combined shader's name taken apart. An empty `Name` stands for a shader outside the family.
struct UberShaderInfo {
    std::string Name;
    bool UseSeparateAlpha = false;
    bool UseConstantColor = false;
    bool UseVertexColor = false;

    UberShaderInfo() = default;
    UberShaderInfo(std::string name, bool separateAlpha, bool constantColor, bool vertexColor)
        : Name(std::move(name)),
          UseSeparateAlpha(separateAlpha),
          UseConstantColor(constantColor),
          UseVertexColor(vertexColor) {}

    static UberShaderInfo FromName(std::string_view shaderName);
    static UberShaderInfo FromShader(const Shader* shader) {
        return shader ? FromName(shader->Name()) : UberShaderInfo();
    }
    /// None for the empty info.
    std::optional<std::string> ToName() const;
    const Shader* ToShader() const;
    explicit operator bool() const { return !Name.empty(); }
};

namespace UberShader {

inline constexpr const char* UberPropertyNames[] = {"?Shader", "?RGB+A", "?Color", "?Vertex"};

/// The distinct base names of the combined shaders that have a shader information asset, sorted.
const std::vector<std::string>& Names();
/// Switches the material to that base name; a material outside the family brings its options from what it has.
void Set(Material* material, std::string_view name);
void Set(Material* material, std::string_view name, bool alpha, bool color, bool vertex);
void UseSeparateAlpha(Material* material, bool value);
void UseConstantColor(Material* material, bool value);
void UseVertexColor(Material* material, bool value);
GrayscaleMode Vector4ToGrayscaleMode(Vector4 v);
Vector4 GrayscaleModeToVector4(GrayscaleMode value);

/// Adds the eight variants of the blended, textured base shader "Blend: Alpha".
void RegisterShaders();

}  // namespace UberShader

/// Feeds its object's point light to the combined shaders: "_LightPosSize" and "_LightColor".
class ZelkUberLight final : public Behaviour {
public:
    static void Describe(Type<ZelkUberLight>& type) {}

private:
    void Start() override { cachedLight_ = GetComponent<Light>(); }
    void LateUpdate() override;

    Ref<Light> cachedLight_;
};

}  // namespace Zelk::ToolKit::Effects::UberShaders
