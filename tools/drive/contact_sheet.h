#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/texture.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Drive {

/// Small copies of many pictures in one, in reading order, spread evenly over all that were added.
class ContactSheet {
public:
    void Add(const Texture& picture);
    /// Does nothing if it is empty.
    void Save(const std::filesystem::path& file) const;

private:
    Vector2Int cell_;
    /// Every `stride_`th picture added, so that a long run holds a few dozen cells rather than one for each picture.
    std::vector<std::vector<Color32>> cells_;
    std::size_t added_ = 0, stride_ = 1;
};

}  // namespace Zelk::Drive
