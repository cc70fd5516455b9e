#pragma once

#include <memory>
#include <string_view>

#include "engine/base/asset.h"

namespace Engine {

/// An asset that holds named others, which stores find as "Path/Of/Whole#NAME".
class IAssetWithParts {
public:
    /// None if there is no such part.
    virtual std::shared_ptr<Asset> FindPart(std::string_view partName) const = 0;

protected:
    ~IAssetWithParts() = default;
};

}  // namespace Engine
