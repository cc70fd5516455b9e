/*
 * Holds the pixel-format operations that are more than a read of one field or a plain forwarded
 * call.
 */
#include "toolkit/core/graphics/graphics_format_extensions.h"

#include "engine/base/enums.h"

namespace Zelk::ToolKit::GraphicsFormatExtensions {

bool IsSwizzleFormat(GraphicsFormat format) {
    const auto& swizzle = Formats::Info(format).swizzle;
    constexpr Channel kInOrder[] = {Channel::R, Channel::G, Channel::B, Channel::A};
    for (int i = 0; i < 4; ++i) {
        const Channel channel = swizzle[static_cast<std::size_t>(i)];
        // Constant channels are passed over, so red, zero, zero, one counts as in order, while
        // blue in the first place returns true.
        if (channel != Channel::Zero && channel != Channel::One && channel != kInOrder[i]) return true;
    }
    return false;
}

std::string GetFormatString(GraphicsFormat format) { return EnumName(format); }

GraphicsFormat ToGraphicsFormat(RenderTextureFormat format, RenderTextureReadWrite readWrite) {
    // Default is treated like Linear here: both ask for the format without sRGB.
    return Formats::ToGraphicsFormat(format, readWrite == RenderTextureReadWrite::sRGB);
}

}  // namespace Zelk::ToolKit::GraphicsFormatExtensions
