#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/texture.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Drive {

/// Small copies of many pictures in one, in reading order.
class ContactSheet {
public:
    void Add(const Texture& picture);
    /// Does nothing if it is empty.
    void Save(const std::filesystem::path& file) const;

private:
    Vector2Int cell_;
    std::vector<std::vector<Color32>> cells_;
};

}  // namespace Zelk::Drive
