/*
 * Turns the text records of a shader's asset into typed properties and keeps a registry of those
 * assets by shader name. The registry is a static map filled on first use, and an info in it
 * builds its properties the first time one is asked for. A record's context picks the class, whose
 * constructor parses the default value and, where it needs it, the meta string. The material
 * helpers at the end go from the material's shader name to the info and from there to the
 * property, and give a neutral answer when a step finds nothing.
 */
#include "toolkit/visual/shaders/shader_info.h"

#include "engine/base/enums.h"
#include "engine/base/reflection.h"
#include "engine/base/text/strings.h"
#include "engine/scene/resources.h"
#include "toolkit/core/reflection/reflection_utils.h"
#include "toolkit/visual/shaders/basic_parser.h"

namespace Zelk::ToolKit::Effects::UberShaders::Metadata {
namespace {

using Parsing::BasicParser::ParseFloat;
using Parsing::BasicParser::ParseInt;
using Parsing::BasicParser::ParseVector;
using namespace Properties;

// Toggles are stored as floats, so a small margin above zero still reads as false: 0.0005 is
// false, 1 is true.
constexpr float kTrueAbove = 0.001f;
constexpr Vector4 kVectorFallback{0, 0, 0, 1};

// Floats, whole numbers, toggles and enumerations share this path: the number is the x of the
// stored vector. A property the block does not hold reads as 0, not as the property's default
// `Value`.
float BlockFloat(const PropertyBlock& block, PropertyId id) {
    const Vector4* value = block.FindValue(id);
    return value ? value->x : 0.f;
}

Vector4 BlockVector(const PropertyBlock& block, PropertyId id) {
    const Vector4* value = block.FindValue(id);
    return value ? *value : Vector4();
}

std::shared_ptr<Property> MakeProperty(const PropertyInfo& info) {
    switch (info.Context) {
        case PropertyContext::Int: return std::make_shared<IntProperty>(info);
        case PropertyContext::Toggle: return std::make_shared<BoolProperty>(info);
        case PropertyContext::Enum:
        case PropertyContext::KeywordEnum: return std::make_shared<EnumProperty>(info);
        case PropertyContext::Vector: return std::make_shared<VectorProperty>(info);
        case PropertyContext::Color: return std::make_shared<ColorProperty>(info);
        default:
            // Textures are told by order alone: contexts above Color, 9 to 14, end here, while
            // Float, Range and PowerSlider go on to the last return. A new context numbered above
            // 8 that is not a texture needs a case of its own.
            if (static_cast<int>(info.Context) > static_cast<int>(PropertyContext::Color)) {
                return std::make_shared<TextureProperty>(info);
            }
            return std::make_shared<FloatProperty>(info);
    }
}

// Null when the shader has no info, the info has no such property, or the property is of another
// type than `T`. The pointer does not own the property, which lives only as long as its info, so
// do not keep it across a Refresh.
template <class T>
T* Found(const Material& material, PropertyId id) {
    const std::shared_ptr<ShaderInfo> info = ShaderInfo::Find(material.GetShader().Name());
    return info ? dynamic_cast<T*>((*info)[id]) : nullptr;
}

std::map<std::string, std::shared_ptr<ShaderInfo>, std::less<>>& TheShaderInfos() {
    static std::map<std::string, std::shared_ptr<ShaderInfo>, std::less<>> infos;
    return infos;
}

bool& TheShaderInfosAreLoaded() {
    static bool loaded = false;
    return loaded;
}

}  // namespace

void PropertyInfo::Describe(Type<PropertyInfo>& type) {
    type.Field("Name", &PropertyInfo::Name)
        .Field("Description", &PropertyInfo::Description)
        .Field("Value", &PropertyInfo::Value)
        .Field("Meta", &PropertyInfo::Meta)
        .Field("ValueType", &PropertyInfo::ValueType)
        .Field("Context", &PropertyInfo::Context)
        .Field("Flags", &PropertyInfo::Flags);
}

Property::Property(const PropertyInfo& info)
    : id_(info.Name),
      name_(info.Name),
      description_(info.Description),
      drawer_(info.Meta),
      valueType_(info.ValueType),
      context_(info.Context),
      flags_(info.Flags) {}

FloatProperty::FloatProperty(const PropertyInfo& info) : Property(info), Value(ParseFloat(info.Value, 0)) {
    // Only a plain float keeps its meta string as a drawer; for the other contexts the same string
    // holds the range.
    if (info.Context == PropertyContext::Float) return;
    SetDrawer({});
    ParseRange(info.Meta);
}

// Pieces go to their targets by position, each with the present value as the fallback. "0,5" sets
// `Min` to 0 and `Max` to 5 and leaves `Power` at 1; a fourth piece is ignored.
void FloatProperty::ParseRange(std::string_view meta) {
    if (meta.empty()) return;
    const std::vector<std::string> pieces = Text::Split(meta, ',');
    float* targets[] = {&Min, &Max, &Power};
    for (std::size_t i = 0; i < pieces.size() && i < std::size(targets); ++i) {
        *targets[i] = ParseFloat(pieces[i], *targets[i]);
    }
}

float FloatProperty::Clamp(float value) const {
    if (Context() != PropertyContext::Range && Context() != PropertyContext::PowerSlider) return value;
    // std::clamp requires that `Min` is not greater than `Max`, so the meta string has to give
    // them in that order.
    return std::clamp(value, Min, Max);
}

float FloatProperty::Get(const PropertyBlock& block) const { return BlockFloat(block, ID()); }

IntProperty::IntProperty(const PropertyInfo& info) : Property(info), Value(ParseInt(info.Value, 0)) {}

std::int32_t IntProperty::Get(const PropertyBlock& block) const {
    return static_cast<std::int32_t>(BlockFloat(block, ID()));
}

// Without a meta string the keyword is made from the name: "_Glow" gives "_GLOW_ON".
BoolProperty::BoolProperty(const PropertyInfo& info)
    : Property(info),
      Value(ParseFloat(info.Value, 0) > kTrueAbove),
      Keyword(info.Meta.empty() ? Text::ToUpper(info.Name) + "_ON" : info.Meta) {}

bool BoolProperty::Get(const Material& material) const { return material.GetFloat(ID()) > kTrueAbove; }

// Writes the float and the keyword together. Get reads back only the float, so a keyword switched
// elsewhere does not show there.
void BoolProperty::Set(Material& material, bool value) const {
    material.SetFloat(ID(), value ? 1.f : 0.f);
    material.SetKeyword(Keyword, value);
}

bool BoolProperty::Get(const PropertyBlock& block) const { return BlockFloat(block, ID()) > kTrueAbove; }

EnumProperty::EnumProperty(const PropertyInfo& info)
    : Property(info), Value(static_cast<std::int32_t>(ParseFloat(info.Value, 0))) {
    // The items must exist before the lookup on the next line. A default that matches no item
    // leaves `ValueName` empty.
    Parse(info.Meta);
    ValueName = (*this)[Value].value_or("");
}

// The meta string has three forms. For a KeywordEnum it lists names: "Off,On" on "_Mode" gives the
// keywords "_MODE_OFF" and "_MODE_ON" with the values 0 and 1. Otherwise a single piece is the
// name of an enumeration type, and several are names and numbers in turn, as in "Zero,0,One,1".
void EnumProperty::Parse(std::string_view meta) {
    const std::vector<std::string> pieces = Text::Split(meta, ',');
    if (Context() == PropertyContext::KeywordEnum) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            items_.push_back(
                {pieces[i], Text::ToUpper(Name()) + "_" + Text::ToUpper(pieces[i]), static_cast<std::int32_t>(i)});
        }
    } else if (pieces.size() < 2) {
        ParseEnumType(pieces.front());
    } else {
        ParseKeyValues(pieces);
    }
}

void EnumProperty::ParseEnumType(std::string_view typeName) {
    const EnumInfo* enumeration = FindEnum(typeName);
    if (!enumeration) return;
    for (const auto& [name, value] : ReflectionUtils::GetEnumItems(*enumeration)) {
        items_.push_back({name, std::nullopt, static_cast<std::int32_t>(value)});
    }
}

void EnumProperty::ParseKeyValues(const std::vector<std::string>& pieces) {
    // Whole pairs of a name and a number; an odd last piece is left out.
    for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
        items_.push_back({pieces[i], std::nullopt, static_cast<std::int32_t>(ParseFloat(pieces[i + 1], 0))});
    }
}

std::int32_t EnumProperty::operator[](std::string_view name) const {
    for (const EnumItem& item : items_) {
        if (item.Name == name) return item.Value;
    }
    return -1;
}

std::optional<std::string> EnumProperty::operator[](std::int32_t value) const {
    for (const EnumItem& item : items_) {
        if (item.Value == value) return item.Name;
    }
    return std::nullopt;
}

void EnumProperty::Set(Material& material, std::int32_t value) const {
    material.SetFloat(ID(), static_cast<float>(value));
    if (Context() != PropertyContext::KeywordEnum) return;
    // Goes through all items, not just the chosen one, so that the keyword of the previous choice
    // is switched off. Values here are list positions: with three items, 1 turns the second
    // keyword on and the other two off, and 5 turns all three off.
    for (const EnumItem& item : items_) {
        if (item.Keyword) material.SetKeyword(*item.Keyword, item.Value == value);
    }
}

std::int32_t EnumProperty::Get(const PropertyBlock& block) const {
    return static_cast<std::int32_t>(BlockFloat(block, ID()));
}

VectorProperty::VectorProperty(const PropertyInfo& info)
    : Property(info), Value(ParseVector(info.Value, kVectorFallback)) {}

Vector4 VectorProperty::Get(const PropertyBlock& block) const { return BlockVector(block, ID()); }

ColorProperty::ColorProperty(const PropertyInfo& info)
    : Property(info), Value(Color(ParseVector(info.Value, kVectorFallback))) {}

Color ColorProperty::Get(const PropertyBlock& block) const { return Color(BlockVector(block, ID())); }

TextureProperty::TextureProperty(const PropertyInfo& info) : Property(info), Value(info.Value) {}

// Null means either that the block has no slot for this property or that the slot holds no
// texture.
std::shared_ptr<Texture> TextureProperty::Get(const PropertyBlock& block) const {
    const PropertyBlock::TextureSlot* slot = block.FindSlot(ID());
    return slot ? slot->texture : nullptr;
}

void ShaderInfo::Describe(Type<ShaderInfo>& type) {
    type.Field("shaderName", &ShaderInfo::shaderName).Field("propertyInfos", &ShaderInfo::propertyInfos);
}

// Only a successful search is remembered; while the shader is not found, each call searches again.
const Shader* ShaderInfo::GetShader() {
    if (!shader_) shader_ = Shader::Find(shaderName);
    return shader_;
}

Property* ShaderInfo::operator[](PropertyId nameID) {
    LoadProperties();
    const auto found = propertiesDictionary_.find(nameID.Value());
    return found == propertiesDictionary_.end() ? nullptr : found->second.get();
}

const std::vector<std::shared_ptr<Property>>& ShaderInfo::PropertiesList() {
    LoadProperties();
    return propertiesList_;
}

// Does its work once per info, because the records are cleared at the end and a second pass would
// have nothing to build from. If two records share a name, the list keeps both and the dictionary
// keeps the later one.
void ShaderInfo::LoadProperties() {
    if (loaded_) return;
    loaded_ = true;
    for (const PropertyInfo& info : propertyInfos) {
        std::shared_ptr<Property> property = MakeProperty(info);
        propertiesList_.push_back(property);
        propertiesDictionary_.insert_or_assign(property->ID().Value(), property);
    }
    propertyInfos.clear();
}

// One stamp for the whole program, handed out by reference so that callers can change it.
// UberShader::Names compares it with its own copy; Refresh leaves it as it is.
std::string& ShaderInfo::LastUpdated() {
    static std::string stamp;
    return stamp;
}

const std::map<std::string, std::shared_ptr<ShaderInfo>, std::less<>>& ShaderInfo::ShaderInfos() {
    // A flag marks the first load, not an empty map, so finding no assets does not bring a reload
    // on every call.
    if (!TheShaderInfosAreLoaded()) Refresh();
    return TheShaderInfos();
}

std::shared_ptr<ShaderInfo> ShaderInfo::Find(std::string_view name) {
    const auto& infos = ShaderInfos();
    const auto found = infos.find(name);
    return found == infos.end() ? nullptr : found->second;
}

void ShaderInfo::Refresh() { LoadShaderInfos(); }

// An info enters only if its shader can be found at this moment, so shaders have to be registered
// before the load; one left out stays out until the next Refresh. When two assets name the same
// shader, the later one wins. The new map is filled aside and then replaces the old one whole.
void ShaderInfo::LoadShaderInfos() {
    std::map<std::string, std::shared_ptr<ShaderInfo>, std::less<>> infos;
    for (std::shared_ptr<ShaderInfo>& info : Resources::LoadAll<ShaderInfo>(ResourcesPath)) {
        if (Shader::Find(info->shaderName)) infos.insert_or_assign(info->shaderName, std::move(info));
    }
    TheShaderInfos() = std::move(infos);
    TheShaderInfosAreLoaded() = true;
}

// Nothing is loaded until the sequence is walked. The walk holds an iterator into the registry's
// map, so a Refresh in the middle of it would leave that iterator dangling.
LazySequence<std::shared_ptr<ShaderInfo>> ShaderInfo::All() {
    return LazySequence<std::shared_ptr<ShaderInfo>>([]() -> Generator<std::shared_ptr<ShaderInfo>> {
        for (const auto& [name, info] : ShaderInfos()) co_yield info;
    });
}

bool ShaderInfoMaterialExtensions::GetBool(const Material& material, PropertyId id) {
    const BoolProperty* property = Found<BoolProperty>(material, id);
    return property && property->Get(material);
}

void ShaderInfoMaterialExtensions::SetBool(Material& material, PropertyId id, bool value) {
    if (const BoolProperty* property = Found<BoolProperty>(material, id)) property->Set(material, value);
}

// Here -1 means that the shader has no such enumeration; otherwise the material's number is
// returned whether or not an item carries it.
std::int32_t ShaderInfoMaterialExtensions::GetEnum(const Material& material, PropertyId id) {
    const EnumProperty* property = Found<EnumProperty>(material, id);
    return property ? property->Get(material) : -1;
}

void ShaderInfoMaterialExtensions::SetEnum(Material& material, PropertyId id, std::int32_t value) {
    if (const EnumProperty* property = Found<EnumProperty>(material, id)) property->Set(material, value);
}

// None covers two cases: the shader has no such enumeration, or no item carries the material's
// present value.
std::optional<std::string> ShaderInfoMaterialExtensions::GetEnumName(const Material& material, PropertyId id) {
    const EnumProperty* property = Found<EnumProperty>(material, id);
    return property ? property->GetName(material) : std::nullopt;
}

void ShaderInfoMaterialExtensions::SetEnumName(Material& material, PropertyId id, std::string_view name) {
    if (const EnumProperty* property = Found<EnumProperty>(material, id)) property->SetName(material, name);
}

}  // namespace Zelk::ToolKit::Effects::UberShaders::Metadata
