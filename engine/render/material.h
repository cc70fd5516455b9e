#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace Engine {

class Json;
class ReadContext;

/// Values by name. On a renderer it overrides those of the materials, for that renderer alone.
class PropertyBlock {
public:
    struct TextureSlot {
        PropertyId id;
        std::shared_ptr<Texture> texture;
        Vector2 scale = Vector2::One();
        Vector2 offset;

        friend bool operator==(const TextureSlot&, const TextureSlot&) = default;
    };

    void SetFloat(PropertyId id, float value) { SetVector(id, {value, 0, 0, 0}); }
    void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVector4()); }
    void SetVector(PropertyId id, Vector4 value);
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture) { Slot(id).texture = std::move(texture); }
    void Clear();
    bool IsEmpty() const { return values_.empty() && textures_.empty(); }

    /// Null if it has not been set. A number is the vector's x.
    const Vector4* FindValue(PropertyId id) const;
    const TextureSlot* FindSlot(PropertyId id) const;
    /// Adds it if need be.
    TextureSlot& Slot(PropertyId id);

    /// The same values and textures, set in the same order; textures are told apart by identity.
    friend bool operator==(const PropertyBlock&, const PropertyBlock&) = default;

private:
    std::vector<std::pair<PropertyId, Vector4>> values_;
    std::vector<TextureSlot> textures_;
};

/// A shader with its values. It keeps whatever is set, even what its present shader does not have.
class Material final : public Asset {
public:
    static constexpr int kDefaultQueue = 3000;

    /// Among renderers of one sorting order, a lower queue draws first.
    int renderQueue = kDefaultQueue;

    /// Null stands for the default shader.
    explicit Material(const Shader* shader = nullptr);

    /// Throws `ArgumentError` if no shader has that name.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    /// What a `.material` file holds.
    static std::shared_ptr<Material> FromJson(const Json& json, ReadContext& context);
    /// The shared materials of "Sprites/Default" and of "SVG/Complex/Default".
    static const std::shared_ptr<Material>& DefaultForSprites();
    static const std::shared_ptr<Material>& DefaultForArtwork();
    std::shared_ptr<Material> Clone() const;
    /// Takes all values, textures, keywords and the queue, but keeps its shader.
    void CopyPropertiesFrom(const Material& other);

    const Shader& GetShader() const { return *shader_; }
    /// Keeps the values and resets the queue. Null stands for the default shader, and an unknown name throws.
    void SetShader(const Shader* shader);
    void SetShader(std::string_view shaderName);
    /// Whether the shader has it, whatever has been set.
    bool HasProperty(PropertyId id) const { return shader_->FindProperty(id); }

    /// What was set, else the shader's initial value, else zero (for "_Color", white).
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    Color GetColor(PropertyId id = PropertyId::MainColor()) const { return Color(GetVector(id)); }
    Vector4 GetVector(PropertyId id) const;
    void SetFloat(PropertyId id, float value) { values_.SetFloat(id, value); }
    void SetColor(PropertyId id, Color value) { values_.SetColor(id, value); }
    void SetColor(Color value) { SetColor(PropertyId::MainColor(), value); }
    void SetVector(PropertyId id, Vector4 value) { values_.SetVector(id, value); }

    /// None if it is not set; it then draws as white.
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture) { values_.SetTexture(id, std::move(texture)); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(PropertyId::MainTexture()); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(PropertyId::MainTexture(), std::move(texture)); }
    Vector2 GetTextureScale(PropertyId id = PropertyId::MainTexture()) const;
    Vector2 GetTextureOffset(PropertyId id = PropertyId::MainTexture()) const;
    void SetTextureScale(PropertyId id, Vector2 scale) { values_.Slot(id).scale = scale; }
    void SetTextureOffset(PropertyId id, Vector2 offset) { values_.Slot(id).offset = offset; }

    void SetKeyword(std::string_view keyword, bool enabled);
    void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(std::string_view keyword) const;

    /// For drawing.
    const PropertyBlock& Values() const { return values_; }
    Gpu::Program& DeviceProgram() const { return shader_->ProgramFor(keywordBits_); }

private:
    friend class Renderer;

    void MatchKeywords();

    const Shader* shader_;
    PropertyBlock values_;
    std::vector<std::string> keywords_;
    unsigned keywordBits_ = 0;
    /// The renderer whose own copy this is.
    Handle owner_;
};

}  // namespace Engine
