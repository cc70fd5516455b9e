#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/math/geometry.h"
#include "engine/base/math/vector.h"
#include "toolkit/engine/older/older.h"

/// Packs rectangles into one larger rectangle by splitting its free space, held in a binary tree. Sizes with the
/// longest sides go first; each takes the first free leaf that holds it. Calls may run on any thread.
namespace Zelk::Modules::ToolKit::Scenario::TreeBinPacker {

/// How a growing target chooses between growing sideways and downwards when both would do.
enum class GrowMode { Side = 0, Area = 1 };

/// Shared by all calls; `Side` unless changed.
GrowMode& grow_mode();

class PackerException : public std::runtime_error {
public:
    explicit PackerException(const std::string& message) : std::runtime_error("Rectangle packer: " + message) {}
};

/// Into a fixed target; throws where the sizes do not fit. The result holds each size's place, in input order.
std::vector<Rect> Pack(std::span<const Vector2> sizes, int w, int h);
/// Into a target that starts at the first size and grows; its final size is written to `w` and `h`.
std::vector<Rect> Pack(std::span<const Vector2> sizes, int& w, int& h, bool growing);

/// -1, 0 or 1 by area, and by the longer side. Not a number counts as smaller than every number.
int SizeAreaCmp(Vector2 vA, Vector2 vB);
int SizeMaxCmp(Vector2 vA, Vector2 vB);

}  // namespace Zelk::Modules::ToolKit::Scenario::TreeBinPacker
