/*
 * Stores what is set on a material apart from its shader, and builds materials from JSON. Values
 * and textures sit in a `PropertyBlock`, whose short lists are searched by id; `GetVector` looks
 * there first and then falls back on the shader's initial value. Keywords are kept as names, and
 * `MatchKeywords` turns them into the bits that pick a program, so it must run after every change
 * of shader or keywords. `FromJson` finds the shader first, because the kind of each shader
 * property decides how its JSON value is read.
 */
#include "engine/render/material.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/reflection.h"

namespace Engine {
namespace {

struct MaterialFile {
    std::string name;
    std::string shader;
    // Left as raw JSON, since the type of each value is known only once the shader has been found.
    Json properties;
    std::vector<std::string> keywords;
    int queue = Material::kDefaultQueue;

    static void Describe(Type<MaterialFile>& type) {
        type.Field("name", &MaterialFile::name)
            .Field("shader", &MaterialFile::shader)
            .Field("properties", &MaterialFile::properties)
            .Field("keywords", &MaterialFile::keywords)
            .Field("queue", &MaterialFile::queue);
    }
};

struct TextureEntry {
    std::shared_ptr<Texture> texture;
    Vector2 scale = Vector2::One();
    Vector2 offset;
    // Left unset, this and `filter` leave the texture's own modes as they are.
    std::optional<TextureWrapMode> wrap;
    std::optional<FilterMode> filter;

    static void Describe(Type<TextureEntry>& type) {
        type.Field("texture", &TextureEntry::texture)
            .Field("scale", &TextureEntry::scale)
            .Field("offset", &TextureEntry::offset)
            .Field("wrap", &TextureEntry::wrap)
            .Field("filter", &TextureEntry::filter);
    }
};

template <class T>
T Read(const Json& json, ReadContext& context) {
    T value{};
    ReadValue(value, json, context);
    return value;
}

void ReadTexture(Material& material, PropertyId id, const Json& json, ReadContext& context) {
    // An object carries the texture with its settings; anything else is read as the texture alone,
    // with scale one and offset zero.
    const TextureEntry entry = json.IsObject() ? Read<TextureEntry>(json, context)
                                               : TextureEntry{Read<std::shared_ptr<Texture>>(json, context)};
    // Written to the texture itself, not to the material, so everything that shares the texture
    // sees the change.
    if (entry.texture && entry.wrap) entry.texture->wrapMode = *entry.wrap;
    if (entry.texture && entry.filter) entry.texture->filterMode = *entry.filter;
    material.SetTexture(id, entry.texture);
    material.SetTextureScale(id, entry.scale);
    material.SetTextureOffset(id, entry.offset);
}

void ReadProperty(Material& material, PropertyId id, const Json& json, ReadContext& context) {
    const ShaderProperty* property = material.GetShader().FindProperty(id);
    // `property` is dereferenced next, so this relies on `Fail` not returning.
    if (!property) context.Fail(fmt::format("the shader \"{}\" has no such property", material.GetShader().Name()));
    switch (property->kind) {
        case PropertyKind::Float: return material.SetFloat(id, Read<float>(json, context));
        case PropertyKind::Color: return material.SetColor(id, Read<Color>(json, context));
        case PropertyKind::Vector:
        // A global can be given a value here too, and is stored like any vector.
        case PropertyKind::Global: return material.SetVector(id, Read<Vector4>(json, context));
        case PropertyKind::Picture:
        case PropertyKind::DataTexture: return ReadTexture(material, id, json, context);
    }
}

const Shader* RequireShader(std::string_view name) {
    const Shader* shader = Shader::Find(name);
    if (!shader) throw ArgumentError(fmt::format("There is no shader \"{}\"", name));
    return shader;
}

}  // namespace

// Overwrites in place, so an entry keeps the position of its first setting. Setting A, B and then
// A again leaves the order A, B, which matters because blocks compare equal only in the same
// order.
void PropertyBlock::SetVector(PropertyId id, Vector4 value) {
    const auto found = std::ranges::find(values_, id, &std::pair<PropertyId, Vector4>::first);
    if (found == values_.end()) {
        values_.emplace_back(id, value);
    } else {
        found->second = value;
    }
}

void PropertyBlock::Clear() {
    values_.clear();
    textures_.clear();
}

// The pointer leads into the vector, so it holds only until the next new value or `Clear`.
const Vector4* PropertyBlock::FindValue(PropertyId id) const {
    const auto found = std::ranges::find(values_, id, &std::pair<PropertyId, Vector4>::first);
    return found == values_.end() ? nullptr : &found->second;
}

const PropertyBlock::TextureSlot* PropertyBlock::FindSlot(PropertyId id) const {
    const auto found = std::ranges::find(textures_, id, &TextureSlot::id);
    return found == textures_.end() ? nullptr : &*found;
}

// A new slot has no texture, scale one and offset zero, so setting only a scale still makes a
// slot. Adding another slot may move them all, so don't hold on to the reference.
PropertyBlock::TextureSlot& PropertyBlock::Slot(PropertyId id) {
    const auto found = std::ranges::find(textures_, id, &TextureSlot::id);
    return found == textures_.end() ? textures_.emplace_back(TextureSlot{id}) : *found;
}

// Goes through `SetShader` so that `shader_` is never null, which the getters rely on.
Material::Material(const Shader* shader) { SetShader(shader); }

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto material = std::make_shared<Material>(RequireShader(shaderName));
    material->name = shaderName;
    return material;
}

std::shared_ptr<Material> Material::FromJson(const Json& json, ReadContext& context) {
    const auto file = Read<MaterialFile>(json, context);
    const Shader* shader = Shader::Find(file.shader);
    if (!shader) context.Within("shader", [&] { context.Fail(fmt::format("there is no shader \"{}\"", file.shader)); });

    auto material = std::make_shared<Material>(shader);
    material->name = file.name;
    // Set after construction, because choosing a shader resets the queue.
    material->renderQueue = file.queue;
    for (const std::string& keyword : file.keywords) material->EnableKeyword(keyword);
    context.Within("properties", [&] {
        // Null properties count as none; any other value that is not an object is an error.
        if (file.properties.IsNull()) return;
        if (!file.properties.IsObject()) context.Fail("expected values by name");
        for (const auto& [name, value] : file.properties.Members()) {
            context.Within(name, [&] { ReadProperty(*material, name, value, context); });
        }
    });
    return material;
}

const std::shared_ptr<Material>& Material::DefaultForSprites() {
    // Made on the first call and then shared, so a change to it shows wherever it is used. `Clone`
    // gives a separate one.
    static Immortal<std::shared_ptr<Material>> material(Create("Sprites/Default"));
    return *material;
}

const std::shared_ptr<Material>& Material::DefaultForArtwork() {
    static Immortal<std::shared_ptr<Material>> material(Create("SVG/Complex/Default"));
    return *material;
}

// The copy has its own values and keywords but shares the textures. Its owner is cleared, so it
// does not pass for the copy that belongs to a renderer.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(*this);
    copy->owner_ = {};
    return copy;
}

void Material::CopyPropertiesFrom(const Material& other) {
    renderQueue = other.renderQueue;
    values_ = other.values_;
    keywords_ = other.keywords_;
    // The bits are worked out anew, not copied: the two shaders may list their keywords
    // differently, so that one name is bit 0 here and bit 2 there.
    MatchKeywords();
}

void Material::SetShader(const Shader* shader) {
    shader_ = shader ? shader : &Shader::Default();
    renderQueue = kDefaultQueue;
    // Must follow the change of `shader_`, whose keyword list it reads.
    MatchKeywords();
}

void Material::SetShader(std::string_view shaderName) { SetShader(RequireShader(shaderName)); }

Vector4 Material::GetVector(PropertyId id) const {
    if (const Vector4* value = values_.FindValue(id)) return *value;
    if (const ShaderProperty* property = shader_->FindProperty(id)) return property->initial;
    return id == PropertyId::MainColor() ? Vector4::One() : Vector4();
}

std::shared_ptr<Texture> Material::GetTexture(PropertyId id) const {
    const PropertyBlock::TextureSlot* slot = values_.FindSlot(id);
    // Unlike `GetVector` this asks nothing of the shader, and a slot made only for its scale or
    // offset also gives null.
    return slot ? slot->texture : nullptr;
}

Vector2 Material::GetTextureScale(PropertyId id) const {
    const PropertyBlock::TextureSlot* slot = values_.FindSlot(id);
    return slot ? slot->scale : Vector2::One();
}

Vector2 Material::GetTextureOffset(PropertyId id) const {
    const PropertyBlock::TextureSlot* slot = values_.FindSlot(id);
    return slot ? slot->offset : Vector2();
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    // Besides saving work, this keeps a name from entering the list twice.
    if (enabled == IsKeywordEnabled(keyword)) return;
    if (enabled) {
        keywords_.emplace_back(keyword);
    } else {
        std::erase(keywords_, keyword);
    }
    MatchKeywords();
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::ranges::find(keywords_, keyword) != keywords_.end();
}

// Bit i stands for the shader's keyword i: of A, B, C with A and C enabled, the result is 1 + 4 =
// 5. Enabled names that the shader does not list set no bit but stay in `keywords_`, so they take
// effect if a later shader knows them. The list must fit in the bits of an `unsigned`.
void Material::MatchKeywords() {
    keywordBits_ = 0;
    const std::vector<std::string>& known = shader_->Definition().keywords;
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (IsKeywordEnabled(known[i])) keywordBits_ |= 1u << i;
    }
}

}  // namespace Engine
