#include "toolkit/coloring/brushes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/texture.h"
#include "toolkit/coloring/packed_painting.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/audio/sound.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/resampling.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;

int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

std::uint8_t Times(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); }

}  // namespace

CanvasPainterBrush::~CanvasPainterBrush() { Cleanup(false, true); }

float CanvasPainterBrush::Width() const {
    Made();
    if ((!CachedTexture_ && !TextureOwed_) || OriginalSize_ == Int2D()) return 0;
    const float longer = static_cast<float>(std::max(OriginalSize_.X, OriginalSize_.Y));
    return BrushSize_ / longer * static_cast<float>(OriginalSize_.X);
}

float CanvasPainterBrush::Height() const {
    Made();
    if ((!CachedTexture_ && !TextureOwed_) || OriginalSize_ == Int2D()) return 0;
    const float longer = static_cast<float>(std::max(OriginalSize_.X, OriginalSize_.Y));
    return BrushSize_ / longer * static_cast<float>(OriginalSize_.Y);
}

std::shared_ptr<const Pixmap<Color32>> CanvasPainterBrush::OriginalSizePixmap() const {
    Made();
    if (OriginalSize_ == Int2D()) return nullptr;
    if (BrushTexture_) return std::make_shared<Pixmap<Color32>>(*BrushTexture_);
    return BrushPixmap_ ? BrushPixmap_ : ResizedPixmap();
}

std::shared_ptr<const Pixmap<Color32>> CanvasPainterBrush::ResizedPixmap() const {
    Made();
    if (ResizedPixmap_ || !PackedShape_) return ResizedPixmap_;
    return PackedShape_->Unpacked();
}

namespace {

/// The size a brush is drawn at: as asked, or, when 0, the larger side of its picture.
template <typename Source>
float BrushSizeOf(const Source& brush, float size) {
    const float s = std::max(size, 0.f);
    return s == 0 && brush ? static_cast<float>(std::max(brush->Width(), brush->Height())) : s;
}

}  // namespace

bool CanvasPainterBrush::Set(std::shared_ptr<Texture> brush, float size, Color32 color) {
    const float s = BrushSizeOf(brush, size);
    return Change(brush == BrushTexture_ && !BrushPixmap_, s, color, [&] {
        BrushTexture_ = std::move(brush);
        BrushPixmap_.reset();
    });
}

bool CanvasPainterBrush::Set(std::shared_ptr<const Pixmap<Color32>> brush, float size, Color32 color) {
    const float s = BrushSizeOf(brush, size);
    return Change(brush == BrushPixmap_ && !BrushTexture_, s, color, [&] {
        BrushPixmap_ = std::move(brush);
        BrushTexture_.reset();
    });
}

bool CanvasPainterBrush::Change(bool sameSource, float size, Color32 color, const std::function<void()>& takeSource) {
    if (sameSource && size == BrushSize_ && color == BrushColor_) return false;
    const bool onlyColor = sameSource && size == BrushSize_;
    const bool sizeChanged = size != BrushSize_;
    Cleanup(onlyColor, sizeChanged);
    takeSource();
    BrushSize_ = size;
    BrushColor_ = color;
    UpdateCache(onlyColor, sizeChanged);
    return true;
}

void CanvasPainterBrush::Cleanup(bool only_color_changed, bool) {
    // A new colour tints what is derived, which is waited for; anything else makes it anew.
    if (only_color_changed) {
        Made();
    } else {
        Making_.Drop();
    }
    if (!only_color_changed) {
        // A texture the brush made is released with it; the caller's own texture is only forgotten.
        CachedTexture_.reset();
        CachedTextureMustBeDestroyed_ = TextureOwed_ = false;
        OriginalSize_ = Int2D();
        ResizedPixmap_.reset();
        PackedShape_.reset();
    }
    RetiredStamp_ = only_color_changed ? std::exchange(CachedStamp_, nullptr) : nullptr;
    RetiredSkipmap_ = only_color_changed ? std::exchange(CachedSkipmap_, nullptr) : nullptr;
    CachedStamp_.reset();
    CachedSkipmap_.reset();
}

namespace {

Color32 Tint(Color32 pixel, Color32 c) {
    return Color32(Times(pixel.r, c.r), Times(pixel.g, c.g), Times(pixel.b, c.b), Times(pixel.a, c.a));
}

std::shared_ptr<const Pixmap<Color32>> Tinted(const Pixmap<Color32>& shape, Color32 c) {
    auto tinted = std::make_shared<Pixmap<Color32>>(shape.Size());
    const Color32* from = shape.Pixels().data();
    Color32* to = tinted->Pixels().data();
    for (int i = 0; i < tinted->Count(); ++i) to[i] = Tint(from[i], c);
    return tinted;
}

/// A shape of that size tinted as the painter stamps it: where the tint leaves one colour over every pixel that is
/// not clear, as it does a disc, the alphas and that colour, else the tinted grid. `runs` hands its argument each
/// run of one colour of the shape in turn, its length and its colour.
template <class Runs>
std::shared_ptr<const BrushStamp> StampOf(Int2D size, Color32 c, Runs&& runs) {
    std::optional<Color32> shown;
    bool one = true;
    runs([&](std::size_t, Color32 pixel) {
        const Color32 tinted = Tint(pixel, c);
        if (!one || tinted.a == 0) return;
        const Color32 opaque(tinted.r, tinted.g, tinted.b, 255);
        if (!shown) {
            shown = opaque;
        } else if (opaque != *shown) {
            one = false;
        }
    });
    const int count = size.X * size.Y;
    if (!one) {
        auto grid = std::make_shared<Pixmap<Color32>>(ImageProcessing::PixelArray<Color32>::Unwritten(count), size);
        Color32* at = grid->Pixels().data();
        runs([&](std::size_t length, Color32 pixel) { at = std::fill_n(at, length, Tint(pixel, c)); });
        return std::make_shared<const BrushStamp>(std::move(grid));
    }
    Pixmap<std::uint8_t> alphas(ImageProcessing::PixelArray<std::uint8_t>::Unwritten(count), size);
    std::uint8_t* at = alphas.Pixels().data();
    runs([&](std::size_t length, Color32 pixel) { at = std::fill_n(at, length, Times(pixel.a, c.a)); });
    return std::make_shared<const BrushStamp>(std::move(alphas), shown.value_or(Color32(c.r, c.g, c.b, 255)));
}

/// Each pixel of the grid as a run of its own.
auto PixelsOf(const Pixmap<Color32>& grid) {
    return [&grid](auto&& take) {
        for (const Color32 pixel : grid.Pixels()) take(std::size_t{1}, pixel);
    };
}

/// The painters stamp a brush through the runs of its maps alone, so its cache keeps no more than them.
std::shared_ptr<SkipmapCache> RunsOnly() {
    auto cache = std::make_shared<SkipmapCache>();
    cache->keepsMaps = false;
    return cache;
}

std::shared_ptr<const Pixmap<Color32>> Resized(const Pixmap<Color32>& original, float size) {
    const int side = std::max(1, RoundEven(size));
    return std::make_shared<Pixmap<Color32>>(ImageProcessing::PixmapResampling::Resampled(original, side, side, true));
}

}  // namespace

CanvasPainterBrush::Derived CanvasPainterBrush::Derive(std::shared_ptr<const Pixmap<Color32>> original, float size,
                                                       Color32 color) {
    Derived derived;
    if (original) {
        derived.resized = Resized(*original, size);
        derived.originalSize = original->Size();
    } else {
        derived.resized = std::make_shared<Pixmap<Color32>>(PixmapPainter::CircleBrush(size, 1));
        derived.originalSize = derived.resized->Size();
    }
    derived.tinted = StampOf(derived.resized->Size(), color, PixelsOf(*derived.resized));
    derived.maps = RunsOnly();
    derived.maps->Update(*derived.tinted, 1, 1);
    // The shape is read again only to tint it anew, which its runs do as well.
    derived.packed = Coloring::PackedPainting::Of(*derived.resized);
    if (derived.packed) derived.resized.reset();
    return derived;
}

std::shared_ptr<const Pixmap<Color32>> CanvasPainterBrush::TintedShape() const {
    if (PackedShape_) return PackedShape_->Unpacked([c = BrushColor_](Color32 pixel) { return Tint(pixel, c); });
    return Tinted(*ResizedPixmap_, BrushColor_);
}

std::shared_ptr<const BrushStamp> CanvasPainterBrush::TintedStamp() const {
    if (!PackedShape_) return StampOf(ResizedPixmap_->Size(), BrushColor_, PixelsOf(*ResizedPixmap_));
    return StampOf(PackedShape_->size, BrushColor_, [this](auto&& take) {
        for (const Coloring::PackedPainting::Run& run : PackedShape_->runs) take(std::size_t{run.length}, run.colour);
    });
}

std::shared_ptr<const Pixmap<Color32>> CanvasPainterBrush::CachedPixmap() const {
    Made();
    if (!CachedStamp_) return nullptr;
    if (CachedStamp_->Grid()) return CachedStamp_->Grid();
    return TintedShape();
}

const CanvasPainterBrush& CanvasPainterBrush::Made() const {
    if (!Making_) return *this;
    Derived derived = Making_.Take();
    OriginalSize_ = derived.originalSize;
    ResizedPixmap_ = std::move(derived.resized);
    PackedShape_ = std::move(derived.packed);
    CachedStamp_ = std::move(derived.tinted);
    CachedSkipmap_ = std::move(derived.maps);
    if (!BrushTexture_) {
        // Only the GPU painter draws with a texture of the shape: it is made when first asked for.
        TextureOwed_ = CachedTextureMustBeDestroyed_ = true;
    }
    return *this;
}

const std::shared_ptr<Texture>& CanvasPainterBrush::CachedTexture() const {
    Made();
    if (TextureOwed_ && (ResizedPixmap_ || PackedShape_)) {
        CachedTexture_ = ImageProcessing::PixmapTextureExtensions::ToTexture(*ResizedPixmap(), false);
        RuntimeAssets::MarkGC(CachedTexture_.get());
        TextureOwed_ = false;
    }
    return CachedTexture_;
}

void CanvasPainterBrush::UpdateCache(bool only_color_changed, bool size_changed) {
    const std::shared_ptr<const BrushStamp> retired = std::exchange(RetiredStamp_, nullptr);
    const std::shared_ptr<SkipmapCache> maps = std::exchange(RetiredSkipmap_, nullptr);
    if (BrushSize_ == 0) return;
    if (!only_color_changed) {
        // The shape at its size, its tint and its maps are made on the workers; a texture of the caller's is kept.
        std::shared_ptr<const Pixmap<Color32>> original = BrushPixmap_;
        if (BrushTexture_) {
            CachedTexture_ = BrushTexture_;
            CachedTextureMustBeDestroyed_ = false;
            original = std::make_shared<Pixmap<Color32>>(*BrushTexture_);
        }
        Making_ = Engine::ThreadPool::Elsewhere<Derived>(
            [original = std::move(original), size = BrushSize_, color = BrushColor_]() mutable {
                return Derive(std::move(original), size, color);
            });
        return;
    }
    const std::shared_ptr<const BrushStamp> tinted = TintedStamp();
    if (size_changed || !CachedStamp_) CachedSkipmap_ = RunsOnly();
    CachedStamp_ = tinted;
    if (!CachedSkipmap_) CachedSkipmap_ = RunsOnly();
    // A map tells a pixel apart only by its alpha being 0 or 255 and by its colour matching its neighbour's, so a
    // new tint that keeps every alpha and one colour over the shape gives the maps of the old one: the pencil whose
    // colour runs on with every painted frame takes them over rather than building nine maps a frame.
    if (retired && maps && retired->SameAlphas(*tinted) && !maps->spans.empty()) {
        *CachedSkipmap_ = std::move(*maps);
        // The new stamp shows one colour over its shape too, its own.
        CachedSkipmap_->oneColour = tinted->OneColour();
    } else {
        CachedSkipmap_->Update(*CachedStamp_, 1, 1);
    }
}

void CanvasPainterBrush::ResizePixmap() {
    const std::shared_ptr<const Pixmap<Color32>> original = OriginalSizePixmap();
    if (!original) return;
    ResizedPixmap_ = Resized(*original, BrushSize_);
    PackedShape_.reset();
}

void CanvasPainterBrush::Clear() { Set(std::shared_ptr<Texture>(), 0, Color32(255, 255, 255, 255)); }

CanvasBrushPreset::DrawableBrushCollection::DrawableBrushCollection(
    const std::vector<std::shared_ptr<Texture>>& textures) {
    for (const auto& texture : textures) {
        brushes.push_back(std::make_unique<CanvasPainterBrush>(texture, 0, Color32(255, 255, 255, 255)));
    }
}

CanvasPainterBrush* CanvasBrushPreset::DrawableBrushCollection::current_brush() const {
    if (brushes.empty()) return nullptr;
    const int count = static_cast<int>(brushes.size());
    return brushes[static_cast<std::size_t>(((current_id % count) + count) % count)].get();
}

void CanvasBrushPreset::DrawableBrushCollection::Update(float size, Color32 color) {
    for (auto& brush : brushes) brush->Set(brush->BrushTexture(), size, color);
}

void CanvasBrushPreset::DrawableBrushCollection::Advance(bool random) {
    const int count = static_cast<int>(brushes.size());
    if (count == 0) return;
    // The engine's random numbers, so that a seed and the same touches paint alike.
    const int step = random && count > 2 ? Random::Range(1, count - 1) : 1;
    current_id = (current_id + step) % count;
}

void CanvasBrushPreset::DrawableBrushCollection::Clear() {
    for (auto& brush : brushes) brush->Clear();
}

void CanvasBrushPreset::Describe(Type<CanvasBrushPreset>& type) {
    using P = CanvasBrushPreset;
    type.Field("name", &P::name)
        .Field("interval", &P::interval)
        .Field("scale", &P::scale)
        .Field("random", &P::random)
        .Field("textures", &P::textures)
        .Field("paintSound", &P::paintSound)
        .Field("eraseSound", &P::eraseSound);
}

void CanvasBrushPreset::Initialize() {
    if (textures.empty()) textures = {nullptr};
    DBCs = std::make_unique<std::map<const Coloring::ContourDrawable*, std::unique_ptr<DrawableBrushCollection>>>();
}

CanvasBrushPreset::DrawableBrushCollection& CanvasBrushPreset::GetBrushCollection(
    const Coloring::ContourDrawable* drawable) {
    if (!DBCs) Initialize();
    auto& slot = (*DBCs)[drawable];
    if (!slot) slot = std::make_unique<DrawableBrushCollection>(textures);
    return *slot;
}

void CanvasBrushPreset::ClearBrushCollection(const Coloring::ContourDrawable* drawable) {
    if (!DBCs) return;
    const auto found = DBCs->find(drawable);
    if (found == DBCs->end()) return;
    found->second->Clear();
    DBCs->erase(found);
}

void CanvasBrushPreset::UpdateSound(bool is_eraser, float speed) {
    paintSoundState.Update(paintSound, is_eraser ? 0 : speed);
    eraseSoundState.Update(eraseSound, is_eraser ? speed : 0);
}

void CanvasBrushPreset::SoundState::Update(const std::shared_ptr<AudioClip>& clip, float speed) {
    if (!clip) return;
    if (!sound || !sound->IsPlaying()) {
        sound = Audio::FindSound(clip);
        if (!sound) sound = Audio::PlaySound(clip, 0, 1, false, true);
        if (!sound) return;
    }
    const Ref<Coloring::ContourAnalyzisSettings> settings = Coloring::ContourAnalyzisSettings::Instance();
    const float decay = settings ? settings->PaintSoundDecay : 0.5f;
    const float tau = settings ? settings->PaintSoundTau : 0.25f;
    const float gain = settings ? settings->PaintSoundScale : 1;
    if (Engine::Time::FrameCount() != frame) {
        sound->SetVolume(sound->Volume() * decay);
        old_speed = avg_speed = std::min(avg_speed, max_speed);
        max_speed = 0;
        frame = Engine::Time::FrameCount();
    }
    max_speed = std::max(max_speed, speed);
    avg_speed = (max_speed + old_speed * tau) / (tau + 1);
    sound->SetVolume(std::clamp(std::max(sound->Volume(), avg_speed * gain), 0.f, 1.f));
}

}  // namespace Zelk::ToolKit::LegacyDrawing
