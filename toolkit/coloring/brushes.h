#pragma once

// A brush is a shape (a texture, a pixel grid, or a disc), a size and a colour, with what painting derives from them:
// the shape at that size, tinted, its skip maps and a texture. A preset is a designer's kind of brush, a marker or an
// eraser, and gives every zone its own set of brushes scaled to that zone's canvas.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/reflection.h"
#include "engine/base/thread_pool.h"
#include "toolkit/coloring/pixmap_painter.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class AudioClip;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit {
class Sound;
}

namespace Zelk::ToolKit::Coloring {
class ContourDrawable;
struct PackedPainting;
}  // namespace Zelk::ToolKit::Coloring

namespace Zelk::ToolKit::LegacyDrawing {

using Engine::AudioClip;
using Engine::Texture;

class CanvasPainterBrush {
public:
    CanvasPainterBrush() = default;
    CanvasPainterBrush(std::shared_ptr<Texture> brush, float size, Color32 color) {
        Set(std::move(brush), size, color);
    }
    CanvasPainterBrush(std::shared_ptr<const Pixmap<Color32>> brush, float size, Color32 color) {
        Set(std::move(brush), size, color);
    }
    ~CanvasPainterBrush();
    CanvasPainterBrush(const CanvasPainterBrush&) = delete;
    CanvasPainterBrush& operator=(const CanvasPainterBrush&) = delete;

    const std::shared_ptr<Texture>& BrushTexture() const { return BrushTexture_; }
    const std::shared_ptr<const Pixmap<Color32>>& BrushPixmap() const { return BrushPixmap_; }
    float BrushSize() const { return BrushSize_; }
    Color32 BrushColor() const { return BrushColor_; }
    // What the brush derives is made on the workers when its shape or size changes, and taken over when first asked
    // for: each of these waits for it, or makes it if no worker has begun it.
    const std::shared_ptr<Texture>& CachedTexture() const;
    /// What the CPU painter stamps: the shape at its size, tinted.
    const std::shared_ptr<const BrushStamp>& CachedStamp() const { return Made().CachedStamp_; }
    /// The tinted shape as a grid: the stamp's own, or, for a stamp of one colour, laid out anew when asked for.
    std::shared_ptr<const Pixmap<Color32>> CachedPixmap() const;
    const std::shared_ptr<SkipmapCache>& CachedSkipmap() const { return Made().CachedSkipmap_; }
    /// The shape at its own size: the caller's grid or, of a texture, its pixels read anew; a disc at its size.
    std::shared_ptr<const Pixmap<Color32>> OriginalSizePixmap() const;
    /// The shape at its size. Nothing stamps with it, and a change of colour alone reads it, so a shape that packs as
    /// runs of one colour, as a disc does, is kept so and laid out anew when it is asked for.
    std::shared_ptr<const Pixmap<Color32>> ResizedPixmap() const;
    bool CachedTextureMustBeDestroyed() const { return Made().CachedTextureMustBeDestroyed_; }
    /// Whether what the brush derives is still being made on the workers.
    bool Making() const { return static_cast<bool>(Making_); }

    /// 0 without a cached texture; else the size over the shape's longer side, times its width or height.
    float Width() const;
    float Height() const;

    /// False, with nothing done, when texture, size and colour are what they were.
    bool Set(std::shared_ptr<Texture> brush, float size, Color32 color);
    bool Set(std::shared_ptr<const Pixmap<Color32>> brush, float size, Color32 color);
    void Cleanup(bool only_color_changed, bool size_changed);
    void UpdateCache(bool only_color_changed, bool size_changed);
    void ResizePixmap();
    /// Empties the brush.
    void Clear();

private:
    /// What a change of shape or size derives, made on any thread.
    struct Derived {
        Int2D originalSize;
        /// The shape at its size, as a grid or, when it packs, as runs.
        std::shared_ptr<const Pixmap<Color32>> resized;
        std::shared_ptr<const Coloring::PackedPainting> packed;
        std::shared_ptr<const BrushStamp> tinted;
        std::shared_ptr<SkipmapCache> maps;
    };
    /// Takes a new picture, size or colour, as `Set` asks; `takeSource` puts the new picture in place.
    bool Change(bool sameSource, float size, Color32 color, const std::function<void()>& takeSource);
    /// The brush with what it derives taken over from the workers.
    const CanvasPainterBrush& Made() const;
    CanvasPainterBrush& Made() { return const_cast<CanvasPainterBrush&>(std::as_const(*this).Made()); }
    static Derived Derive(std::shared_ptr<const Pixmap<Color32>> original, float size, Color32 color);
    /// The shape at its size, tinted, as a grid.
    std::shared_ptr<const Pixmap<Color32>> TintedShape() const;
    /// The same as the painter stamps it.
    std::shared_ptr<const BrushStamp> TintedStamp() const;

    mutable Engine::ThreadPool::Elsewhere<Derived> Making_;

    std::shared_ptr<Texture> BrushTexture_;
    std::shared_ptr<const Pixmap<Color32>> BrushPixmap_;
    float BrushSize_ = 0;
    Color32 BrushColor_{255, 255, 255, 255};
    mutable std::shared_ptr<Texture> CachedTexture_;
    mutable std::shared_ptr<const BrushStamp> CachedStamp_;
    mutable std::shared_ptr<SkipmapCache> CachedSkipmap_;
    /// The stamp and maps that a change of colour alone forgot: the new stamp's maps are the same whenever its pixels
    /// keep their alphas and, as the old stamp's, show one colour wherever they are not clear.
    std::shared_ptr<const BrushStamp> RetiredStamp_;
    std::shared_ptr<SkipmapCache> RetiredSkipmap_;
    /// The size of the shape's source; none while the brush is empty.
    mutable Int2D OriginalSize_;
    mutable std::shared_ptr<const Pixmap<Color32>> ResizedPixmap_;
    mutable std::shared_ptr<const Coloring::PackedPainting> PackedShape_;
    mutable bool CachedTextureMustBeDestroyed_ = false;
    /// The texture of the scaled shape that the brush is to make once it is asked for.
    mutable bool TextureOwed_ = false;
};

class CanvasBrushPreset {
public:
    /// The brushes of one zone, one per preset texture.
    struct DrawableBrushCollection {
        explicit DrawableBrushCollection(const std::vector<std::shared_ptr<Texture>>& textures);
        std::vector<std::unique_ptr<CanvasPainterBrush>> brushes;
        int current_id = 0;
        CanvasPainterBrush* current_brush() const;
        void Update(float size, Color32 color);
        void Clear();
        /// Steps to the brush of the next dab: a random other one with `random` and more than two, else the next.
        void Advance(bool random);
    };

    /// How loud a looping sound plays, from how far the brush went in the frame.
    struct SoundState {
        std::shared_ptr<Sound> sound;
        int frame = 0;
        float max_speed = 0, old_speed = 0, avg_speed = 0;
        void Update(const std::shared_ptr<AudioClip>& clip, float speed);
    };

    static void Describe(Type<CanvasBrushPreset>& type);

    std::string name;
    float interval = 0;
    float scale = 1;
    bool random = true;
    std::vector<std::shared_ptr<Texture>> textures;
    std::shared_ptr<AudioClip> paintSound;
    std::shared_ptr<AudioClip> eraseSound;
    SoundState paintSoundState, eraseSoundState;
    std::unique_ptr<std::map<const Coloring::ContourDrawable*, std::unique_ptr<DrawableBrushCollection>>> DBCs;

    /// A preset without textures gets one round brush.
    void Initialize();
    DrawableBrushCollection& GetBrushCollection(const Coloring::ContourDrawable* drawable);
    void ClearBrushCollection(const Coloring::ContourDrawable* drawable);
    void UpdateSound(bool is_eraser, float speed);
};

}  // namespace Zelk::ToolKit::LegacyDrawing
