#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/scene/asset_parts.h"
#include "engine/scene/resources.h"

namespace Engine {

class AssetReadContext;
struct StateGraph;

/// The number that stands for the name of a state, tag or parameter. 0 for the empty name.
constexpr int HashName(std::string_view name) {
    std::uint32_t hash = 0;
    for (const char letter : name) hash = (hash ^ static_cast<std::uint8_t>(letter)) * 16777619u + 0x9e3779b9u;
    return static_cast<int>(hash);
}

/// A name or its hash, where either will do.
struct NameOrHash {
    int hash;

    constexpr NameOrHash(int hash) : hash(hash) {}
    constexpr NameOrHash(const char* name) : hash(HashName(name)) {}
    constexpr NameOrHash(std::string_view name) : hash(HashName(name)) {}
    NameOrHash(const std::string& name) : hash(HashName(name)) {}
};

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    ParameterType type = ParameterType::Float;
    double defaultValue = 0;
};

/// The layers, states and transitions that animators share. docs/animation.md has the format.
class AnimatorController final : public Asset, public IAssetWithParts {
public:
    AnimatorController();

    /// Throws `FormatError`.
    static std::shared_ptr<AnimatorController> Read(const Json& json, AssetReadContext& context);
    /// The clips that the controller spells out in its "clips", which need nothing of any store, to be read ahead on
    /// any thread; `Read` takes them from its context.
    static std::vector<AssetLoader::PartToMake> ClipsToMakeAhead(const Json& json);

    const std::vector<AnimatorParameter>& Parameters() const;
    /// Every clip. This loads those that no state has played yet; `FindClip` loads only one.
    std::vector<std::shared_ptr<AnimationClip>> Clips() const;
    std::shared_ptr<AnimationClip> FindClip(std::string_view clipName) const;
    std::shared_ptr<Asset> FindPart(std::string_view partName) const override { return FindClip(partName); }

    const std::shared_ptr<const StateGraph>& Graph() const { return graph_; }

private:
    std::shared_ptr<const StateGraph> graph_;
};

}  // namespace Engine
