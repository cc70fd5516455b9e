#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/render/texture_format.h"

namespace Engine {

namespace Gpu {
class Image;
class Surface;
}  // namespace Gpu

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

/// A picture with straight alpha. Row 0 is the bottom one. What is written is read back at once, but is sure to be
/// drawn only after `Apply`. A texture keeps a copy of its pixels beside the device's picture, so that they can be
/// read and written, until `Apply(true)` makes it no longer readable.
class Texture : public Asset {
public:
    static constexpr int kLargestSide = 8192;

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    /// Transparent black, or black in a format without alpha. A texture of `Alpha8` keeps no colour: it is white of
    /// its alpha, here and on the device, where it takes a byte a pixel. Throws `ArgumentError` for a side outside
    /// 1..`kLargestSide`, and `NotSupportedError` for a format that is only described.
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
    /// An RGBA32 texture that takes `pixels`, row 0 first, as its own without copying them, as if they had been
    /// written: they are sure to be drawn after `Apply`. Throws `ArgumentError` for a bad side or an array that is not
    /// `width` × `height` long.
    Texture(int width, int height, std::vector<Color32> pixels, bool mipmaps = false);
    /// An RGBA32 texture whose picture is `pixels`, held by `holder`, as `ShowHeldPixels` gives it.
    Texture(int width, int height, std::span<const Color32> pixels, std::shared_ptr<const void> holder,
            bool mipmaps = false);
    /// An `Alpha8` texture whose picture is `alpha`, a byte a pixel, row 0 first, held by `holder` as `ShowHeldPixels`
    /// holds its pixels: the device takes the bytes as they are, and no pixel of four bytes is made for it.
    Texture(int width, int height, std::span<const std::uint8_t> alpha, std::shared_ptr<const void> holder,
            bool mipmaps = false);
    ~Texture() override;

    /// A clamped texture with mipmaps. Throws `FormatError` for anything but a sound PNG file.
    static std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes);
    /// One white pixel, shared by all.
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    TextureFormat Format() const { return format_; }

    /// Whether its pixels can be read and written; if not, every reading or writing of them, `ReadPixels` included,
    /// throws `InvalidOperationError`.
    bool IsReadable() const { return readable_; }

    /// A place outside wraps or clamps.
    Color GetPixel(int x, int y) const;
    Color GetPixelBilinear(float u, float v) const;
    /// Row by row.
    const std::vector<Color32>& Pixels() const;
    /// Throws `RangeError` for a block that reaches outside, as `SetPixels` does.
    std::vector<Color32> GetPixels(RectInt block) const;
    Bytes EncodePng() const;
    /// A failure is logged and gives false.
    bool SavePng(const std::filesystem::path& file) const;

    void SetPixel(int x, int y, Color color);
    /// All throw `ArgumentError` if there are too few pixels.
    void SetPixels(std::span<const Color32> pixels) { SetPixels({0, 0, width_, height_}, pixels); }
    void SetPixels(RectInt block, std::span<const Color32> pixels);
    void SetPixels(std::span<const Color> pixels) { SetPixels({0, 0, width_, height_}, pixels); }
    void SetPixels(RectInt block, std::span<const Color> pixels);
    void Fill(Color color);
    /// Every pixel in the layout of the format; 16-bit values have their low byte first.
    void LoadRawData(std::span<const std::uint8_t> bytes);
    /// Copies a block of `Draw::Target()`, or of the screen if there is none. What lies outside either is left out.
    void ReadPixels(RectInt source, int x = 0, int y = 0);
    /// Blank again, at another size, and readable.
    void Reinitialize(int width, int height);
    /// With `makeNoLongerReadable`, the pixels are the device's alone from now on: the copy that the texture keeps of
    /// them goes as soon as the device holds them, at once if the texture has been drawn, else when it first is. A
    /// render texture stays readable.
    void Apply(bool makeNoLongerReadable = false);
    /// Lets go of its pixels and of its pictures on the device, for a texture whose picture is to be written anew
    /// before it is next shown: it is no longer readable, and drawn as it is, it is blank, until `Reinitialize`. A
    /// render texture is left as it is.
    void Discard();
    /// Lets go of its pictures on the device but keeps its pixels, for a readable texture that is not drawn for a
    /// while: they are made again from its pixels when it is next drawn. Another texture is left as it is.
    void ForgetDevicePictures();
    /// Makes `pixels`, row 0 first, its picture from now on, without copying them: `holder` keeps them until the
    /// device holds them, at once if the texture has been drawn, else when it next is, and is let go of then. Until
    /// then they are read as they are, so whoever holds them writes them no more. The texture is no longer readable.
    /// Throws `ArgumentError` for an array that is not `Width()` × `Height()` long, and `NotSupportedError` for a
    /// render texture or a format other than RGBA32.
    void ShowHeldPixels(std::span<const Color32> pixels, std::shared_ptr<const void> holder);
    /// Pixels, row 0 first, and whoever holds them, as `ShowHeldPixels` takes them.
    using HeldPixels = std::pair<std::span<const Color32>, std::shared_ptr<const void>>;
    /// As `ShowHeldPixels`, for a picture cheap to make again from what `make` keeps: it is called for the pixels when
    /// the device first takes them, at once if the texture has been drawn, else when it next is, and let go of then. A
    /// texture that is not drawn meanwhile never makes them. `opaque` tells whether every pixel it makes is. Throws as
    /// `ShowHeldPixels` does, and `ArgumentError` when the pixels made do not fill the texture.
    void ShowPixelsMadeWhenDrawn(std::function<HeldPixels()> make, bool opaque);
    /// Writes a block straight into the pictures on the device of a texture no longer readable, or into the pixels that
    /// it keeps until it is first drawn, as `SetPixels` and `Apply` do for a readable one: for a texture that is only
    /// ever written in part after it is drawn, such as a font's page of glyphs. Throws as `SetPixels` does, and
    /// `InvalidOperationError` once `Discard` has let go of its pictures.
    void WriteToDevice(RectInt block, std::span<const Color32> pixels);

    /// For drawing: the picture on the device, as it is stored or multiplied by its alpha.
    virtual Gpu::Image& DeviceImage(bool premultiplied);
    /// For drawing: whether that image hides all behind it.
    virtual bool IsOpaque() const { return opaque_; }
    /// For drawing: the only pixel of a texture of one pixel, multiplied by its alpha, as its image holds it; none
    /// for a larger texture, or while a write waits for `Apply`.
    virtual std::optional<Color32> SolePixel() const;

protected:
    /// Keeps no pixels of its own.
    struct OnDevice {};
    Texture(int width, int height, TextureFormat format, OnDevice);

    /// Brings `pixels_` up to date before they are read.
    virtual void FetchPixels() const {}

    mutable std::vector<Color32> pixels_;

private:
    struct Upload {
        std::unique_ptr<Gpu::Image> image;
        RectInt stale;
    };

    void CheckBlock(RectInt block) const;
    void CheckReadable(std::string_view doing) const;
    std::vector<Color32> CopyBlock(RectInt block) const;
    /// Brings the image up to date from the pixels kept or held.
    void Refresh(Upload& upload, bool premultiplied);
    /// Brings every image up to date and lets the pixels kept or held go, once the texture is no longer readable and
    /// has an image.
    void HandOver();
    void LetHeldPixelsGo();
    /// Makes the pixels that `ShowPixelsMadeWhenDrawn` put off, if they are still to be made.
    void MakeHeldPixels();
    /// The picture held elsewhere, in pixels.
    std::vector<Color32> HeldPicture() const;
    /// Checks a block that is about to be written, and notes it for `Apply`.
    void BeginWrite(RectInt block);
    std::size_t IndexOf(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_;
    bool mipmaps_ = false;
    bool writable_ = true;
    bool readable_ = true;
    bool opaque_ = false;
    RectInt written_;
    std::array<Upload, 2> uploads_;
    /// The picture that someone else holds, while the device is yet to take it, and who holds it: its pixels, or for
    /// a texture of alpha alone, perhaps its alpha alone.
    std::span<const Color32> held_;
    std::span<const std::uint8_t> heldAlpha_;
    std::shared_ptr<const void> holder_;
    /// What makes the picture held elsewhere, until the device first takes it.
    std::function<HeldPixels()> make_;
};

/// A texture that cameras and `Draw` draw into. It begins transparent. Its pixels can be read, but not written.
class RenderTexture final : public Texture {
public:
    /// Smooths the edges of whatever is drawn after the whole of it has been cleared.
    bool multisampled = true;
    /// The part of the world that the last camera drew into it.
    Rect worldView{0, 0, 1, 1};

    /// Clamped.
    RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    /// One from a pool, to which it returns when nobody holds it any more. It may still show an earlier picture.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);

    /// A plain, clamped texture with what it shows now.
    std::shared_ptr<Texture> ReadBack() const;
    /// Frees the picture. It is made again, blank, when next used.
    void Release();

    Gpu::Image& DeviceImage(bool premultiplied) override;
    bool IsOpaque() const override { return Format() == TextureFormat::RGB565; }
    std::optional<Color32> SolePixel() const override { return std::nullopt; }
    /// For drawing into it.
    Gpu::Surface& DeviceSurface();
    /// For drawing: nothing more is drawn into it for now.
    void EndDrawing();

private:
    void FetchPixels() const override;

    std::unique_ptr<Gpu::Surface> surface_;
    mutable bool fetched_ = false;
};

}  // namespace Engine
