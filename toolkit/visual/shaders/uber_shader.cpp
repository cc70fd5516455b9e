/*
 * Keeps three options, separate alpha, constant colour and vertex colour, in the shader's name and
 * changes them by giving the material the shader of another name. UberShaderInfo parses the
 * present name and spells the new one; the setters alter one part and pass the result to
 * SetOptions. The rest caches the sorted base names, converts between grayscale modes and their
 * weights, registers the blend variants and hands a point light to the shaders as global vectors.
 */
#include "toolkit/visual/shaders/uber_shader.h"

#include <algorithm>

#include "engine/base/text/strings.h"
#include "engine/render/shader.h"
#include "toolkit/visual/shaders/shader_info.h"

namespace Zelk::ToolKit::Effects::UberShaders {
namespace {

constexpr std::string_view kFamily = "ZelkUber/";
constexpr std::string_view kBlendAlpha = "Blend: Alpha";

// Leaves `text` untouched when the prefix does not match, so FromName can try one spelling after
// another on the same rest.
bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

/// The base names, and the stamp of the shader information they were gathered for.
std::vector<std::string>& shaderNames() {
    static std::vector<std::string> names;
    return names;
}

// Has no value until the first gathering, and an empty optional equals no string, so the first
// call of Names builds the list whatever the stamp is.
std::optional<std::string>& lastUpdated() {
    static std::optional<std::string> stamp;
    return stamp;
}

void SetOptions(Material* material, UberShaderInfo info) {
    // If no shader of the new name is found, the material keeps the one it has.
    if (const Shader* shader = info.ToShader()) material->SetShader(shader);
}

}  // namespace

// "ZelkUber/RGB+A/TV/Blend: Alpha" gives the name "Blend: Alpha" with separate alpha and vertex
// colour on and constant colour off. A name that breaks the pattern at any step gives an empty
// info, never a half-filled one.
UberShaderInfo UberShaderInfo::FromName(std::string_view shaderName) {
    UberShaderInfo info;
    std::string_view rest = shaderName;
    if (!TakePrefix(rest, kFamily)) return {};
    if (TakePrefix(rest, "RGBA/")) {
        info.UseSeparateAlpha = false;
    } else if (TakePrefix(rest, "RGB+A/")) {
        info.UseSeparateAlpha = true;
    } else {
        return {};
    }
    // Plain textures need neither flag, so the branch is empty. The slash belongs to the prefix:
    // without it "T" would also match "TV/", "TC/" and "TVC/".
    if (TakePrefix(rest, "T/")) {
    } else if (TakePrefix(rest, "TC/")) {
        info.UseConstantColor = true;
    } else if (TakePrefix(rest, "TV/")) {
        info.UseVertexColor = true;
    } else if (TakePrefix(rest, "TVC/")) {
        info.UseVertexColor = info.UseConstantColor = true;
    } else {
        return {};
    }
    if (rest.empty()) return {};
    info.Name = rest;
    return info;
}

// The inverse of FromName, so both must change together. V comes before C, since "TVC/" is the
// only spelling FromName accepts for both colours.
std::optional<std::string> UberShaderInfo::ToName() const {
    if (Name.empty()) return std::nullopt;
    return std::string(kFamily) + (UseSeparateAlpha ? "RGB+A" : "RGBA") + "/T" + (UseVertexColor ? "V" : "") +
           (UseConstantColor ? "C" : "") + "/" + Name;
}

const Shader* UberShaderInfo::ToShader() const {
    const std::optional<std::string> name = ToName();
    return name ? Shader::Find(*name) : nullptr;
}

const std::vector<std::string>& UberShader::Names() {
    const std::string& stamp = Metadata::ShaderInfo::LastUpdated();
    if (lastUpdated() == stamp) return shaderNames();
    std::vector<std::string> names;
    for (const auto& info : Metadata::ShaderInfo::All()) {
        std::string name = UberShaderInfo::FromName(info->shaderName).Name;
        // Variants of one base shader share a base name, so it is added only the first time it
        // turns up.
        if (!name.empty() && std::ranges::find(names, name) == names.end()) names.push_back(std::move(name));
    }
    std::ranges::sort(names,
                      [](const std::string& a, const std::string& b) { return Text::CompareAlphabetically(a, b) < 0; });
    shaderNames() = std::move(names);
    // Stored after the list, so that an exception while gathering leaves the old stamp and the
    // next call tries again.
    lastUpdated() = stamp;
    return shaderNames();
}

// Reads the options off the material's properties and its shader's name. They count only for a
// material outside the family; one inside keeps the options in its present name.
void UberShader::Set(Material* material, std::string_view name) {
    if (!material) return;
    const bool alpha = material->HasProperty("_MainTex_Alpha");
    const bool color = material->HasProperty(PropertyId::MainColor());
    const bool vertex = Text::Contains(material->GetShader().Name(), "Particle");
    Set(material, name, alpha, color, vertex);
}

void UberShader::Set(Material* material, std::string_view name, bool alpha, bool color, bool vertex) {
    if (!material) return;
    const UberShaderInfo current = UberShaderInfo::FromName(material->GetShader().Name());
    // Outside the family the present name is empty, so there only an empty `name` stops here.
    if (current.Name == name) return;
    if (current) {
        // The order is separate alpha, constant colour, vertex colour; three bools in a row would
        // compile in any order.
        SetOptions(material,
                   {std::string(name), current.UseSeparateAlpha, current.UseConstantColor, current.UseVertexColor});
    } else {
        SetOptions(material, {std::string(name), alpha, color, vertex});
    }
}

// Does nothing for a material outside the family, or when the option already has that value. The
// two setters below follow the same steps.
void UberShader::UseSeparateAlpha(Material* material, bool value) {
    if (!material) return;
    UberShaderInfo info = UberShaderInfo::FromName(material->GetShader().Name());
    if (!info || info.UseSeparateAlpha == value) return;
    info.UseSeparateAlpha = value;
    SetOptions(material, info);
}

void UberShader::UseConstantColor(Material* material, bool value) {
    if (!material) return;
    UberShaderInfo info = UberShaderInfo::FromName(material->GetShader().Name());
    if (!info || info.UseConstantColor == value) return;
    info.UseConstantColor = value;
    SetOptions(material, info);
}

void UberShader::UseVertexColor(Material* material, bool value) {
    if (!material) return;
    UberShaderInfo info = UberShaderInfo::FromName(material->GetShader().Name());
    if (!info || info.UseVertexColor == value) return;
    info.UseVertexColor = value;
    SetOptions(material, info);
}

// Undoes GrayscaleModeToVector4 by thresholds between its weights. The sign of w settles Lightness
// and Perceived. With w at 0, a y of 0.333 is below 0.5 and means Average; Luminosity and W3C have
// 0.72 and 0.587 there, so z parts them, 0.07 against 0.114. New weights must stay on their side
// of these limits.
GrayscaleMode UberShader::Vector4ToGrayscaleMode(Vector4 v) {
    if (v.w < 0) return GrayscaleMode::Lightness;
    if (v.w > 0) return GrayscaleMode::Perceived;
    if (v.y < 0.5f) return GrayscaleMode::Average;
    if (v.z < 0.1f) return GrayscaleMode::Luminosity;
    return GrayscaleMode::W3C;
}

Vector4 UberShader::GrayscaleModeToVector4(GrayscaleMode value) {
    switch (value) {
        case GrayscaleMode::Lightness: return {1, 1, 1, -1};
        case GrayscaleMode::Luminosity: return {0.21f, 0.72f, 0.07f, 0};
        case GrayscaleMode::Average: return {0.33333334f, 0.33333334f, 0.33333334f, 0};
        case GrayscaleMode::Perceived: return {0.490918f, 0.831264f, 0.260768f, 1};
        case GrayscaleMode::W3C: return {0.299f, 0.587f, 0.114f, 0};
    }
    // Reached only by a number outside the enumeration.
    return {};
}

void UberShader::RegisterShaders() {
    const ShaderProperty picture{PropertyId::MainTexture(), PropertyKind::Picture, Vector4::One()};
    const ShaderProperty alphaPicture{PropertyId("_MainTex_Alpha"), PropertyKind::Picture, Vector4::One()};
    const ShaderProperty color{PropertyId::MainColor(), PropertyKind::Color, Color::White().ToVector4()};
    for (const bool separateAlpha : {false, true}) {
        for (const bool vertex : {false, true}) {
            for (const bool constant : {false, true}) {
                const UberShaderInfo info(std::string(kBlendAlpha), separateAlpha, constant, vertex);
                // ToName has a value here because the base name is not empty.
                ShaderDefinition definition{.name = *info.ToName(), .properties = {picture}, .vertexColors = vertex};
                if (separateAlpha) definition.properties.push_back(alphaPicture);
                if (constant) definition.properties.push_back(color);
                // With separate alpha the main texture gives only rgb, and the second texture's
                // alpha scales all four channels.
                definition.fragment = separateAlpha ? "return vec4(texture(_MainTex, uv).rgb, 1.0) * "
                                                      "texture(_MainTex_Alpha, uv).a * tint;"
                                                    : "return texture(_MainTex, uv) * tint;";
                Shader::Register(std::move(definition));
            }
        }
    }
}

// Start looks the light up once; without a point light nothing is written and the globals keep
// their last values. The w of "_LightPosSize" is one over the squared range, so a range of 10
// gives 0.01. The globals are shared, so with several such lights the last one to update wins.
void ZelkUberLight::LateUpdate() {
    if (!cachedLight_ || cachedLight_->lightType != LightType::Point) return;
    const Vector3 position = cachedLight_->transform->Position();
    const float range = cachedLight_->range;
    Shader::SetGlobalVector("_LightPosSize", {position.x, position.y, position.z, 1 / (range * range)});
    const Color color = cachedLight_->color;
    Shader::SetGlobalVector("_LightColor", {color.r, color.g, color.b, cachedLight_->intensity});
}

}  // namespace Zelk::ToolKit::Effects::UberShaders
