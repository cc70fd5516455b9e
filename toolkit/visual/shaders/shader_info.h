#pragma once

// What the maker's shaders offer: for each a settings asset under "ShaderInfos/" lists its properties as text records,
// which become typed properties that read, write and reset themselves on a material or a property block and keep the
// keywords of toggles and keyword enumerations in step with their values.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/reflection.h"
#include "engine/render/material.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::Effects::UberShaders::Metadata {

enum class PropertyContext : int {
    Float = 0,
    Int = 1,
    Toggle = 2,
    Enum = 3,
    KeywordEnum = 4,
    Range = 5,
    PowerSlider = 6,
    Vector = 7,
    Color = 8,
    Tex2D = 9,
    Tex3D = 10,
    TexCube = 11,
    TexRect = 12,
    TexAny = 13,
    TexUnknown = 14,
};

enum class PropertyValueType : int { Float = 0, Int = 1, Vector = 2, Color = 3, Matrix = 4, Texture = 5 };

enum class PropertyFlags : int {
    None = 0,
    Hidden = 1,
    PerRenderer = 2,
    NoScaleOffset = 4,
    NormalMap = 8,
    HDR = 16,
    Gamma = 32,
};

/// One property as the asset stores it.
struct PropertyInfo {
    std::string Name;
    std::string Description;
    std::string Value;
    std::string Meta;
    PropertyValueType ValueType = PropertyValueType::Float;
    PropertyContext Context = PropertyContext::Float;
    PropertyFlags Flags = PropertyFlags::None;

    static void Describe(Type<PropertyInfo>& type);
};

namespace Properties {

/// What every typed property knows of itself.
class Property {
public:
    virtual ~Property() = default;

    PropertyId ID() const { return id_; }
    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    /// The meta string, as the name of an editor drawer.
    const std::string& Drawer() const { return drawer_; }
    PropertyValueType ValueType() const { return valueType_; }
    PropertyContext Context() const { return context_; }
    PropertyFlags Flags() const { return flags_; }

protected:
    explicit Property(const PropertyInfo& info);
    void SetDrawer(std::string drawer) { drawer_ = std::move(drawer); }

private:
    PropertyId id_;
    std::string name_;
    std::string description_;
    std::string drawer_;
    PropertyValueType valueType_;
    PropertyContext context_;
    PropertyFlags flags_;
};

class FloatProperty final : public Property {
public:
    float Value = 0;
    float Min = -3.4028235e38f;
    float Max = 3.4028235e38f;
    float Power = 1;

    explicit FloatProperty(const PropertyInfo& info);
    /// Into [`Min`, `Max`] for a range or a power slider; else as it is.
    float Clamp(float value) const;
    float Get(const Material& material) const { return material.GetFloat(ID()); }
    void Set(Material& material, float value) const { material.SetFloat(ID(), Clamp(value)); }
    void Reset(Material& material) const { material.SetFloat(ID(), Value); }
    float Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, float value) const { block.SetFloat(ID(), Clamp(value)); }
    void Reset(PropertyBlock& block) const { block.SetFloat(ID(), Value); }

private:
    /// Up to three numbers: the least, the greatest and the power.
    void ParseRange(std::string_view meta);
};

class IntProperty final : public Property {
public:
    std::int32_t Value = 0;

    explicit IntProperty(const PropertyInfo& info);
    std::int32_t Get(const Material& material) const { return static_cast<std::int32_t>(material.GetFloat(ID())); }
    void Set(Material& material, std::int32_t value) const { material.SetFloat(ID(), static_cast<float>(value)); }
    void Reset(Material& material) const { Set(material, Value); }
    std::int32_t Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, std::int32_t value) const { block.SetFloat(ID(), static_cast<float>(value)); }
    void Reset(PropertyBlock& block) const { Set(block, Value); }
};

class BoolProperty final : public Property {
public:
    bool Value = false;
    std::string Keyword;

    explicit BoolProperty(const PropertyInfo& info);
    bool Get(const Material& material) const;
    void Set(Material& material, bool value) const;
    void Reset(Material& material) const { Set(material, Value); }
    bool Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, bool value) const { block.SetFloat(ID(), value ? 1.f : 0.f); }
    void Reset(PropertyBlock& block) const { Set(block, Value); }
};

struct EnumItem {
    std::string Name;
    std::optional<std::string> Keyword;
    std::int32_t Value = 0;
};

class EnumProperty final : public Property {
public:
    std::int32_t Value = 0;
    std::string ValueName;

    explicit EnumProperty(const PropertyInfo& info);
    const std::vector<EnumItem>& Items() const { return items_; }
    /// The value of the first item of that name, or -1.
    std::int32_t operator[](std::string_view name) const;
    /// The name of the first item of that value, or none.
    std::optional<std::string> operator[](std::int32_t value) const;

    std::int32_t Get(const Material& material) const { return static_cast<std::int32_t>(material.GetFloat(ID())); }
    void Set(Material& material, std::int32_t value) const;
    void Reset(Material& material) const { Set(material, Value); }
    std::optional<std::string> GetName(const Material& material) const { return (*this)[Get(material)]; }
    void SetName(Material& material, std::string_view name) const { Set(material, (*this)[name]); }
    std::int32_t Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, std::int32_t value) const { block.SetFloat(ID(), static_cast<float>(value)); }
    void Reset(PropertyBlock& block) const { Set(block, Value); }
    std::optional<std::string> GetName(const PropertyBlock& block) const { return (*this)[Get(block)]; }
    void SetName(PropertyBlock& block, std::string_view name) const { Set(block, (*this)[name]); }

private:
    void Parse(std::string_view meta);
    /// The values of an enumeration of the code, found by its full name.
    void ParseEnumType(std::string_view typeName);
    void ParseKeyValues(const std::vector<std::string>& pieces);
    std::vector<EnumItem> items_;
};

class VectorProperty final : public Property {
public:
    Vector4 Value{0, 0, 0, 1};

    explicit VectorProperty(const PropertyInfo& info);
    Vector4 Get(const Material& material) const { return material.GetVector(ID()); }
    void Set(Material& material, Vector4 value) const { material.SetVector(ID(), value); }
    void Reset(Material& material) const { Set(material, Value); }
    Vector4 Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, Vector4 value) const { block.SetVector(ID(), value); }
    void Reset(PropertyBlock& block) const { Set(block, Value); }
};

class ColorProperty final : public Property {
public:
    Color Value = Color::Black();

    explicit ColorProperty(const PropertyInfo& info);
    Color Get(const Material& material) const { return material.GetColor(ID()); }
    void Set(Material& material, Color value) const { material.SetColor(ID(), value); }
    void Reset(Material& material) const { Set(material, Value); }
    Color Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, Color value) const { block.SetColor(ID(), value); }
    void Reset(PropertyBlock& block) const { Set(block, Value); }
};

class TextureProperty final : public Property {
public:
    /// The default texture's name, as written.
    std::string Value;

    explicit TextureProperty(const PropertyInfo& info);
    std::shared_ptr<Texture> Get(const Material& material) const { return material.GetTexture(ID()); }
    void Set(Material& material, std::shared_ptr<Texture> value) const { material.SetTexture(ID(), std::move(value)); }
    void Reset(Material& material) const { Set(material, nullptr); }
    std::shared_ptr<Texture> Get(const PropertyBlock& block) const;
    void Set(PropertyBlock& block, std::shared_ptr<Texture> value) const { block.SetTexture(ID(), std::move(value)); }
    void Reset(PropertyBlock& block) const { Set(block, nullptr); }
};

}  // namespace Properties

/// The properties of one shader.
class ShaderInfo final : public SettingsAsset {
public:
    static constexpr const char* ResourcesPath = "ShaderInfos/";

    std::string shaderName;
    /// Released once the properties are made.
    std::vector<PropertyInfo> propertyInfos;

    static void Describe(Type<ShaderInfo>& type);

    /// The shader of that name, found once.
    const Shader* GetShader();
    /// By name or by identifier; none if the shader has no such property.
    Properties::Property* operator[](PropertyId nameID);
    /// In record order.
    const std::vector<std::shared_ptr<Properties::Property>>& PropertiesList();
    auto begin() { return PropertiesList().begin(); }
    auto end() { return PropertiesList().end(); }

    /// Changed by whoever adds or replaces assets, so that caches of what they hold know to rebuild.
    static std::string& LastUpdated();
    /// By shader name; loaded on first use.
    static const std::map<std::string, std::shared_ptr<ShaderInfo>, std::less<>>& ShaderInfos();
    static int Count() { return static_cast<int>(ShaderInfos().size()); }
    static std::shared_ptr<ShaderInfo> Find(std::string_view name);
    static void Refresh();
    static LazySequence<std::shared_ptr<ShaderInfo>> All();
    static const Shader* ToShader(const ShaderInfo* info) { return info ? info->FindShader() : nullptr; }
    static std::shared_ptr<ShaderInfo> FromShader(const Shader* shader) {
        return shader ? Find(shader->Name()) : nullptr;
    }

private:
    const Shader* FindShader() const { return shader_ ? shader_ : Shader::Find(shaderName); }
    static void LoadShaderInfos();
    void LoadProperties();

    const Shader* shader_ = nullptr;
    bool loaded_ = false;
    std::vector<std::shared_ptr<Properties::Property>> propertiesList_;
    std::map<int, std::shared_ptr<Properties::Property>> propertiesDictionary_;
};

/// Booleans and enumerations of a material by property name, through its shader's asset.
namespace ShaderInfoMaterialExtensions {

bool GetBool(const Material& material, PropertyId id);
void SetBool(Material& material, PropertyId id, bool value);
std::int32_t GetEnum(const Material& material, PropertyId id);
void SetEnum(Material& material, PropertyId id, std::int32_t value);
std::optional<std::string> GetEnumName(const Material& material, PropertyId id);
void SetEnumName(Material& material, PropertyId id, std::string_view name);

}  // namespace ShaderInfoMaterialExtensions
}  // namespace Zelk::ToolKit::Effects::UberShaders::Metadata
