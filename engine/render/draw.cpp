#include "engine/render/draw.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/base/immortal.h"
#include "engine/render/draw_internal.h"
#include "engine/render/rendering.h"
#include "engine/render/screen.h"
#include "engine/render/triangle_order.h"
#include "engine/scene/scenes.h"

namespace Engine::Draw {
namespace {

constexpr float kViewDepth = 10000;
constexpr std::array kQuadIndices{0, 1, 2, 0, 2, 3};
constexpr Color32 kWhite32(255, 255, 255, 255);

struct Drawing {
    State state;
    bool markingLetterMask = false;
    std::optional<Gpu::Surface> screen;
    std::vector<int> reordered;
    /// The triangles of a draw that leave something to see.
    std::vector<int> shown;
    /// Of those, the ones that may cover a point where a pixel is sampled, and where the draw's vertices land.
    std::vector<int> sampled;
    std::vector<Vector2> pixels;
};

Drawing& TheDrawing() {
    static Immortal<Drawing> drawing;
    return *drawing;
}

void SetState(State state) {
    State& current = TheDrawing().state;
    if (current.target && current.target != state.target) current.target->EndDrawing();
    current = std::move(state);
}

Matrix4x4 ProjectionOf(Rect area) {
    return Matrix4x4::Ortho(area.x, area.XMax(), area.y, area.YMax(), kViewDepth, -kViewDepth);
}

RectInt WholeOf(const Gpu::Surface& surface) { return {0, 0, surface.Size().x, surface.Size().y}; }

/// None if nothing can be touched.
std::optional<Gpu::Pass> CurrentPass() {
    if (!IsActive()) return std::nullopt;
    const State& state = TheDrawing().state;
    Gpu::Pass pass{.surface = &TargetSurface()};
    pass.viewport = state.viewport.value_or(WholeOf(*pass.surface));
    pass.scissor = Overlap(Overlap(pass.viewport, WholeOf(*pass.surface)), state.clip.value_or(pass.viewport));
    if (IsEmpty(pass.scissor)) return std::nullopt;
    const Vector2 pixels(static_cast<float>(pass.viewport.width), static_cast<float>(pass.viewport.height));
    pass.viewProjection = state.projection ? *state.projection : ProjectionOf({{}, pixels});
    return pass;
}

/// A material as one draw sees it.
class Look {
public:
    Look(const Material& material, const DrawOptions& options) : material_(material), options_(options) {}

    Vector4 Value(PropertyId id) const {
        const Vector4* value = options_.overrides ? options_.overrides->FindValue(id) : nullptr;
        return value ? *value : material_.GetVector(id);
    }

    Texture* TextureOf(PropertyId id) const {
        if (options_.mainTexture && id == PropertyId::MainTexture()) return options_.mainTexture;
        for (const PropertyBlock* block : {options_.overrides, &material_.Values()}) {
            const PropertyBlock::TextureSlot* slot = block ? block->FindSlot(id) : nullptr;
            if (slot && slot->texture) return slot->texture.get();
        }
        return nullptr;
    }

    Vector4 Tiling(PropertyId id) const {
        const PropertyBlock::TextureSlot* slot = material_.Values().FindSlot(id);
        return slot ? Vector4(slot->scale.x, slot->scale.y, slot->offset.x, slot->offset.y) : Vector4(1, 1, 0, 0);
    }

    Color Tint() const {
        Color tint = options_.tint;
        if (material_.HasProperty(PropertyId::MainColor())) tint *= Color(Value(PropertyId::MainColor()));
        if (material_.HasProperty(PropertyId::Alpha())) tint.a *= Value(PropertyId::Alpha()).x;
        return tint;
    }

    Vector4 UniformValue(const Gpu::Program::Uniform& uniform) const {
        switch (uniform.source) {
            case Gpu::Program::Source::Value: return Value(uniform.id);
            case Gpu::Program::Source::PremultipliedColor: return Premultiplied(Color(Value(uniform.id))).ToVector4();
            case Gpu::Program::Source::Global: return Shader::GetGlobalVector(uniform.id);
            case Gpu::Program::Source::TextureTiling: return Tiling(uniform.id);
            case Gpu::Program::Source::TextureView: break;
        }
        const auto* target = dynamic_cast<const RenderTexture*>(TextureOf(uniform.id));
        const Rect view = target ? target->worldView : Rect::FromCenter({}, Vector2::One() * 1e6f);
        return {view.x, view.y, view.width, view.height};
    }

    Gpu::Image& ImageFor(const Gpu::Program::Sampler& sampler) const {
        Texture* texture = TextureOf(sampler.id);
        if (!texture) return Gpu::BlankImage(material_.GetShader().FindProperty(sampler.id)->initial != Vector4());
        Gpu::Image& image = texture->DeviceImage(sampler.premultiplied);
        image.SetSampling(texture->filterMode == FilterMode::Bilinear, texture->wrapMode == TextureWrapMode::Repeat);
        return image;
    }

    Gpu::DrawState DeviceState(Gpu::Program& program) const {
        const ShaderDefinition& shader = material_.GetShader().Definition();
        Gpu::DrawState state{.program = &program, .blend = shader.blend};
        if (shader.coverage == Coverage::Once) {
            state.stencil = Gpu::StencilUse::PaintOnce;
        } else if (shader.coverage == Coverage::OverLetterMask) {
            state.stencil = Gpu::StencilUse::OverLetterMask;
        } else if (TheDrawing().markingLetterMask) {
            state.stencil = Gpu::StencilUse::MarkLetterMask;
        }
        for (std::size_t i = 0; i < program.uniforms.size(); ++i) state.uniforms[i] = UniformValue(program.uniforms[i]);
        for (std::size_t i = 0; i < program.samplers.size(); ++i)
            state.images[i] = ImageFor(program.samplers[i]).Name();
        return state;
    }

private:
    const Material& material_;
    const DrawOptions& options_;
};

/// How many pixels one square unit of the x-y plane covers.
float PixelsPerArea(const Gpu::Pass& pass, const Matrix4x4& matrix) {
    const auto areaScale = [](const Matrix4x4& m) { return Math::Abs(m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)); };
    return areaScale(matrix) * areaScale(pass.viewProjection) * static_cast<float>(pass.viewport.width) *
           static_cast<float>(pass.viewport.height) / 4;
}

/// Whether it leaves nothing to see, as the scale 0 of a hidden prop does.
bool Flattens(const Matrix4x4& matrix) {
    return matrix.GetRow(0).XYZ() == Vector3() && matrix.GetRow(1).XYZ() == Vector3();
}

void WriteTints(std::span<Gpu::Vertex> vertices, std::span<const Color32> colors, Color32 tint) {
    if (colors.size() < vertices.size()) {
        for (Gpu::Vertex& vertex : vertices) vertex.tint = tint;
        return;
    }
    const bool plain = tint == Color32(255, 255, 255);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Color32 own = colors[i].a == 255 ? colors[i] : Premultiplied(colors[i]);
        vertices[i].tint = plain ? own
                                 : Color32(MultiplyBytes(own.r, tint.r), MultiplyBytes(own.g, tint.g),
                                           MultiplyBytes(own.b, tint.b), MultiplyBytes(own.a, tint.a));
    }
}

void WriteUvs(std::span<Gpu::Vertex> vertices, const Geometry& geometry, const Gpu::Program& program, Vector4 tiling) {
    const auto at = [&](std::span<const Vector2> uvs, std::size_t i) {
        return uvs.size() < vertices.size() ? Vector2() : uvs[i];
    };
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].uv = at(geometry.uvs, i) * tiling.XY() + Vector2(tiling.z, tiling.w);
        vertices[i].uv2 = program.readsLocal ? geometry.positions[i].XY() : at(geometry.uvs2, i);
    }
}

std::array<Vector2, 4> Corners(Rect area) {
    return {area.Min(), {area.x, area.YMax()}, area.Max(), {area.XMax(), area.y}};
}

/// The program that draws with the material, and the tint and texture that it then follows, as a draw decides them.
struct Choice {
    Gpu::Program* program;
    Color32 tint;
    const Texture* picture;
    bool followsTint;
};

Choice ChooseProgram(const Material& material, const Look& look) {
    Gpu::Program* program = &material.DeviceProgram();
    const Texture* picture = program->isPlainTextured ? look.TextureOf(PropertyId::MainTexture()) : nullptr;
    if (program->isPlainTextured && (!picture || picture == Texture::White().get())) program = &Gpu::Program::Tint();

    Color32 tint = Premultiplied(look.Tint());
    // A texture of one pixel, such as a veil over the whole screen, shows that pixel everywhere. Sampling it costs
    // about as much again as drawing the tint alone, for the same pixels as long as one of the two is white.
    if (const std::optional<Color32> sole = program->isPlainTextured && picture ? picture->SolePixel() : std::nullopt;
        sole && sole->a != 0 && (tint == kWhite32 || *sole == kWhite32)) {
        program = &Gpu::Program::Tint();
        tint = tint == kWhite32 ? *sole : tint;
        picture = nullptr;
    }
    return {program, tint, picture, program == &Gpu::Program::Tint() || program->isPlainTextured};
}

}  // namespace

bool Hides(const Material& material, const DrawOptions& options) {
    const ShaderDefinition& shader = material.GetShader().Definition();
    if ((shader.blend != BlendMode::Over && shader.blend != BlendMode::Replace) || shader.coverage != Coverage::All)
        return false;
    const Choice choice = ChooseProgram(material, Look(material, options));
    return choice.followsTint && choice.tint.a == 255 && (!choice.picture || choice.picture->IsOpaque());
}

std::optional<Matrix4x4> WorldToPixels() {
    const std::optional<Gpu::Pass> pass = CurrentPass();
    if (!pass || pass->viewProjection.GetRow(3) != Vector4(0, 0, 0, 1)) return std::nullopt;
    const Vector2 half(static_cast<float>(pass->viewport.width) / 2, static_cast<float>(pass->viewport.height) / 2);
    const Vector3 middle(static_cast<float>(pass->viewport.x) + half.x, static_cast<float>(pass->viewport.y) + half.y,
                         0);
    return Matrix4x4::Translate(middle) * Matrix4x4::Scale({half.x, half.y, 1}) * pass->viewProjection;
}

Gpu::Surface& ScreenSurface() {
    std::optional<Gpu::Surface>& screen = TheDrawing().screen;
    if (!screen || screen->Size() != Vector2Int(Screen::Width(), Screen::Height())) {
        screen.emplace(Screen::Width(), Screen::Height(), false);
        // Each frame draws all of it anew.
        screen->LendBuffer(true);
    }
    return *screen;
}

void TrimForNextScene() {
    Drawing& drawing = TheDrawing();
    for (std::vector<int>* indices : {&drawing.reordered, &drawing.shown, &drawing.sampled}) {
        *indices = std::vector<int>();
    }
    drawing.pixels = std::vector<Vector2>();
    Gpu::Program::ForgetUnused(Scenes::Coming(), Gpu::Started());
    if (!Gpu::Started()) return;
    Gpu::TrimBuffers();
    // The pictures that the ending scene's surfaces left as they went, kept for the next of their size until the frame
    // ends, would otherwise stay through the next scene's load, which takes none of them.
    Gpu::Surface::DropSpareBuffer();
    if (drawing.screen) drawing.screen->ForgetUnusedStencil();
}

Gpu::Surface& TargetSurface() { return Target() ? Target()->DeviceSurface() : ScreenSurface(); }

void SetMarkingLetterMask(bool marking) { TheDrawing().markingLetterMask = marking; }

Scope::Scope() : saved_(TheDrawing().state) {}

Scope::Scope(std::shared_ptr<RenderTexture> target) : Scope() { SetTarget(std::move(target)); }

Scope::~Scope() { SetState(std::move(saved_)); }

const std::shared_ptr<RenderTexture>& Target() { return TheDrawing().state.target; }

void SetTarget(std::shared_ptr<RenderTexture> target) { SetState({.target = std::move(target)}); }

void SetView(Rect area) { SetProjection(ProjectionOf(area)); }

void SetProjection(const Matrix4x4& projection) { TheDrawing().state.projection = projection; }

void SetViewport(RectInt pixels) { TheDrawing().state.viewport = pixels; }

void SetClip(std::optional<RectInt> pixels) { TheDrawing().state.clip = pixels; }

bool IsActive() { return Target() || Rendering::IsDrawing(); }

namespace {

/// Whether a shape within `bounds`, placed by `matrix`, may touch a pixel that the pass reaches.
bool Reaches(const Gpu::Pass& pass, const Bounds& bounds, const Matrix4x4& matrix) {
    const Matrix4x4 toClip = pass.viewProjection * matrix;
    const Vector3 low = bounds.Min();
    const Vector3 high = bounds.Max();
    Vector2 least(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 most = -least;
    for (int k = 0; k < 8; ++k) {
        const Vector4 clip =
            toClip * Vector4(k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z, 1);
        // Behind the eye, or not a number: it may land anywhere.
        if (!(clip.w > 1e-6f)) return true;
        const Vector2 at(clip.x / clip.w, clip.y / clip.w);
        if (!std::isfinite(at.x) || !std::isfinite(at.y)) return true;
        least = Vector2::Min(least, at);
        most = Vector2::Max(most, at);
    }
    const RectInt& view = pass.viewport;
    const auto pixel = [](float ndc, int start, int length) {
        return static_cast<float>(start) + (ndc + 1) / 2 * static_cast<float>(length);
    };
    // A pixel's margin each way, for the rounding of the corners.
    const RectInt& clip = pass.scissor;
    return pixel(most.x, view.x, view.width) > static_cast<float>(clip.x) - 1 &&
           pixel(least.x, view.x, view.width) < static_cast<float>(clip.XMax()) + 1 &&
           pixel(most.y, view.y, view.height) > static_cast<float>(clip.y) - 1 &&
           pixel(least.y, view.y, view.height) < static_cast<float>(clip.YMax()) + 1;
}

}  // namespace

bool MayReach(const Bounds& bounds, const Matrix4x4& matrix) {
    const std::optional<Gpu::Pass> pass = CurrentPass();
    return pass && Reaches(*pass, bounds, matrix);
}

void Clear(Color color) {
    const std::optional<Gpu::Pass> pass = CurrentPass();
    if (!pass) return;
    Gpu::SetPass(*pass);
    Gpu::Surface& surface = *pass->surface;
    if (pass->scissor == WholeOf(surface) && (!Target() || Target()->multisampled)) surface.BeginMultisampling();
    Gpu::Clear(Premultiplied(surface.HasAlpha() ? color : color.WithAlpha(1)));
}

namespace {

/// A run of triangles in their order, by their indices; `pixels` about how many they cover if all are opaque, else
/// negative.
struct Run {
    std::size_t begin = 0;
    std::size_t end = 0;
    float pixels = -1;
};

/// Of triangles whose colours are partly translucent, the runs that are opaque and large enough to be worth a draw
/// call of their own, and those between; none if no run is.
std::vector<Run> OpaqueRuns(const Geometry& geometry, float pixelsPerArea) {
    std::vector<Run> runs;
    const auto last = static_cast<std::uint32_t>(geometry.positions.size() - 1);
    const auto at = [&](std::size_t i) { return std::min(static_cast<std::uint32_t>(geometry.indices[i]), last); };
    bool anyOpaque = false;
    for (std::size_t i = 0; i + 3 <= geometry.indices.size(); i += 3) {
        const std::array corners{at(i), at(i + 1), at(i + 2)};
        const bool opaque = std::ranges::all_of(corners, [&](std::uint32_t k) { return geometry.colors[k].a == 255; });
        float pixels = -1;
        if (opaque) {
            const Vector3& a = geometry.positions[corners[0]];
            const Vector3& b = geometry.positions[corners[1]];
            const Vector3& c = geometry.positions[corners[2]];
            pixels = Math::Abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2 * pixelsPerArea;
        }
        if (runs.empty() || (runs.back().pixels >= 0) != opaque) {
            runs.push_back({i, i, opaque ? 0.f : -1.f});
        }
        runs.back().end = i + 3;
        if (opaque) runs.back().pixels += pixels;
    }
    // Drawn unblended, a pixel costs less but not nothing, and a run drawn by itself can cost two draw calls more:
    // smaller opaque runs stay with the blended ones around them.
    std::vector<Run> merged;
    for (Run run : runs) {
        if (run.pixels >= 0 && run.pixels < 3 * Gpu::kPixelsWorthADrawCall) run.pixels = -1;
        anyOpaque |= run.pixels >= 0;
        if (!merged.empty() && merged.back().pixels < 0 && run.pixels < 0) {
            merged.back().end = run.end;
        } else {
            merged.push_back(run);
        }
    }
    if (!anyOpaque) merged.clear();
    return merged;
}

void DrawTriangles(const Geometry& geometry, const Matrix4x4& matrix, const Material& material,
                   const DrawOptions& options, bool mayDivide);

/// The indices of the triangles that have a corner that is not wholly transparent, in their order, into `shown`;
/// false if every triangle has one.
bool LeaveOutTransparent(const Geometry& geometry, std::vector<int>& shown) {
    const auto last = static_cast<std::uint32_t>(geometry.positions.size() - 1);
    const auto seen = [&](std::size_t i) {
        return geometry.colors[std::min(static_cast<std::uint32_t>(geometry.indices[i]), last)].a != 0;
    };
    std::size_t i = 0;
    while (i + 3 <= geometry.indices.size() && (seen(i) || seen(i + 1) || seen(i + 2))) i += 3;
    if (i + 3 > geometry.indices.size()) return false;
    shown.assign(geometry.indices.begin(), geometry.indices.begin() + static_cast<std::ptrdiff_t>(i));
    for (; i + 3 <= geometry.indices.size(); i += 3) {
        if (seen(i) || seen(i + 1) || seen(i + 2))
            shown.insert(shown.end(), {geometry.indices[i], geometry.indices[i + 1], geometry.indices[i + 2]});
    }
    return true;
}

/// By how much of a pixel a triangle must miss a point where pixels are sampled to miss it however the renderer rounds
/// its corners: to a 16th of a pixel at the coarsest that GL allows, which moves each by less than a 20th.
constexpr float kSampleMargin = 1.f / 16;
/// A triangle at least this many pixels wide or high is taken to cover a sample without looking.
constexpr float kSurelySampled = 2;
/// Where the triangles of a draw share out more of the pixels round them than this, each, few would be left out, and
/// they are not looked at one by one.
constexpr float kMostPixelsPerTriangleToLook = 4;

/// Whether a triangle, its corners in pixels, surely covers none of the points within a pixel where it is sampled.
bool MissesEverySample(const std::array<Vector2, 3>& corners, std::span<const Vector2> points) {
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
    const auto [bottom, top] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
    if (right - left >= kSurelySampled || top - bottom >= kSurelySampled) return false;
    const Vector2 ab = corners[1] - corners[0];
    const Vector2 ac = corners[2] - corners[0];
    const float area = ab.x * ac.y - ab.y * ac.x;
    // One without area covers nothing, but its corners may be rounded apart.
    if (area == 0) return false;
    const float side = area > 0 ? 1.f : -1.f;
    std::array<Vector2, 3> edges{};
    std::array<float, 3> slack{};
    for (std::size_t k = 0; k < 3; ++k) {
        edges[k] = corners[(k + 1) % 3] - corners[k];
        // The edge's length taken generously, as the sum of its two sides.
        slack[k] = -kSampleMargin * (Math::Abs(edges[k].x) + Math::Abs(edges[k].y));
    }
    const auto inside = [&](Vector2 point) {
        bool within = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const Vector2 to = point - corners[k];
            within &= side * (edges[k].x * to.y - edges[k].y * to.x) >= slack[k];
        }
        return within;
    };
    const float x0 = left - kSampleMargin;
    const float y0 = bottom - kSampleMargin;
    const float width = right - left + 2 * kSampleMargin;
    const float height = top - bottom + 2 * kSampleMargin;
    if (width < 1 && height < 1) {
        // Within less than a pixel each way there is at most one of each point, looked at without a branch, which
        // would go either way at random.
        const Vector2 corner(std::floor(x0), std::floor(y0));
        const Vector2 into(x0 - corner.x, y0 - corner.y);
        bool any = false;
        for (const Vector2 point : points) {
            const Vector2 at = corner + point + Vector2(point.x < into.x ? 1.f : 0.f, point.y < into.y ? 1.f : 0.f);
            any |= (at.x - x0 <= width) & (at.y - y0 <= height) & inside(at);
        }
        return !any;
    }
    // Else, for each point, the pixels whose point lies within the triangle's bounds.
    for (const Vector2 point : points) {
        const int fromX = static_cast<int>(std::ceil(x0 - point.x));
        const int toX = static_cast<int>(std::floor(x0 + width - point.x));
        const int fromY = static_cast<int>(std::ceil(y0 - point.y));
        const int toY = static_cast<int>(std::floor(y0 + height - point.y));
        for (int y = fromY; y <= toY; ++y) {
            for (int x = fromX; x <= toX; ++x) {
                if (inside(Vector2(static_cast<float>(x) + point.x, static_cast<float>(y) + point.y))) return false;
            }
        }
    }
    return true;
}

/// The indices of the triangles that may cover a point where a pixel of the pass is sampled, in their order, into
/// `kept`; false if every triangle may, or if it is not known where pixels are sampled or where the triangles land.
bool LeaveOutUnsampled(const Geometry& geometry, const Gpu::Pass& pass, const Matrix4x4& matrix,
                       std::vector<Vector2>& pixels, std::vector<int>& kept) {
    const std::span<const Vector2> points = Gpu::SamplePoints();
    const Matrix4x4 toView = pass.viewProjection * matrix;
    // Only where the view is flat, as every camera's is, does a triangle keep its shape in pixels.
    if (points.empty() || toView.GetRow(3) != Vector4(0, 0, 0, 1)) return false;
    const Vector2 half(static_cast<float>(pass.viewport.width) / 2, static_cast<float>(pass.viewport.height) / 2);
    const Vector2 middle = Vector2(static_cast<float>(pass.viewport.x), static_cast<float>(pass.viewport.y)) + half;
    pixels.resize(geometry.positions.size());
    Vector2 low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 high = -low;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Vector3 view = toView.MultiplyPoint(geometry.positions[i]);
        pixels[i] = middle + Vector2(view.x, view.y) * half;
        low = Vector2::Min(low, pixels[i]);
        high = Vector2::Max(high, pixels[i]);
    }
    const auto triangles = static_cast<float>(geometry.indices.size() / 3);
    if ((high.x - low.x) * (high.y - low.y) > kMostPixelsPerTriangleToLook * triangles) return false;
    const auto last = static_cast<std::uint32_t>(geometry.positions.size() - 1);
    const auto missed = [&](std::size_t i) {
        const auto at = [&](std::size_t k) {
            return pixels[std::min(static_cast<std::uint32_t>(geometry.indices[k]), last)];
        };
        return MissesEverySample({at(i), at(i + 1), at(i + 2)}, points);
    };
    std::size_t i = 0;
    while (i + 3 <= geometry.indices.size() && !missed(i)) i += 3;
    if (i + 3 > geometry.indices.size()) return false;
    kept.assign(geometry.indices.begin(), geometry.indices.begin() + static_cast<std::ptrdiff_t>(i));
    for (i += 3; i + 3 <= geometry.indices.size(); i += 3) {
        if (!missed(i))
            kept.insert(kept.end(), {geometry.indices[i], geometry.indices[i + 1], geometry.indices[i + 2]});
    }
    return true;
}

/// Draws each run as triangles of their own, with only the vertices that they use.
void DrawRuns(const Geometry& geometry, std::span<const Run> runs, float pixelsPerArea, const Matrix4x4& matrix,
              const Material& material, const DrawOptions& options) {
    const auto last = static_cast<int>(geometry.positions.size() - 1);
    std::vector<int> indices;
    for (const Run& run : runs) {
        const auto own = geometry.indices.subspan(run.begin, run.end - run.begin);
        // An index out of range stands for the last vertex, as it does drawn whole.
        const auto vertex = [&](int index) { return index < 0 ? last : std::min(index, last); };
        int first = last;
        int end = 0;
        for (const int index : own) {
            first = std::min(first, vertex(index));
            end = std::max(end, vertex(index) + 1);
        }
        indices.clear();
        for (const int index : own) indices.push_back(vertex(index) - first);
        const auto count = static_cast<std::size_t>(end - first);
        const auto part = [&](auto values) {
            return values.size() < geometry.positions.size() ? decltype(values)() : values.subspan(first, count);
        };
        const Geometry piece{.positions = geometry.positions.subspan(first, count),
                             .indices = indices,
                             .colors = part(geometry.colors),
                             .uvs = part(geometry.uvs),
                             .uvs2 = part(geometry.uvs2),
                             .opaqueArea = run.pixels >= 0 ? run.pixels / pixelsPerArea : -1};
        DrawTriangles(piece, matrix, material, options, false);
    }
}

void DrawTriangles(const Geometry& given, const Matrix4x4& matrix, const Material& material, const DrawOptions& options,
                   bool mayDivide) {
    Geometry geometry = given;
    if (geometry.indices.empty() || geometry.positions.empty() || Flattens(matrix)) return;
    const std::optional<Gpu::Pass> pass = CurrentPass();
    if (!pass) return;

    const ShaderDefinition& shader = material.GetShader().Definition();
    const Look look(material, options);
    const auto [program, tint, picture, followsTint] = ChooseProgram(material, look);
    if (followsTint && tint.a == 0 && shader.blend != BlendMode::Replace) return;
    const bool opaque = followsTint && tint.a == 255 && geometry.opaqueArea >= 0 && (!picture || picture->IsOpaque());

    const Gpu::DrawState state = look.DeviceState(*program);
    // A triangle whose corners are all wholly transparent adds nothing where it is blended over, as the rims of a
    // haze that fades out do, and costs the renderer its setup all the same. Its vertices stay, as do the bounds.
    const bool blendsOver = state.blend == BlendMode::Over && state.stencil == Gpu::StencilUse::None;
    if (mayDivide && !opaque && followsTint && blendsOver && shader.vertexColors &&
        geometry.colors.size() >= geometry.positions.size() && LeaveOutTransparent(geometry, TheDrawing().shown)) {
        geometry.indices = TheDrawing().shown;
        if (geometry.indices.empty()) return;
    }
    // Nor does a triangle that lies between the points where pixels are sampled, as many of a large artwork shown small
    // do, yet the software renderer sets it up and bins it all the same.
    if (Drawing& drawing = TheDrawing();
        mayDivide && LeaveOutUnsampled(geometry, *pass, matrix, drawing.pixels, drawing.sampled)) {
        geometry.indices = drawing.sampled;
        if (geometry.indices.empty()) return;
    }
    // Opaque parts of artwork with translucent colours, such as a backdrop with a few shadows, go unblended, which
    // costs less and lets a backdrop hide the clear before it; they look the same either way.
    if (mayDivide && !opaque && followsTint && tint.a == 255 && (!picture || picture->IsOpaque()) &&
        shader.vertexColors && geometry.colors.size() >= geometry.positions.size() && blendsOver) {
        const float pixelsPerArea = PixelsPerArea(*pass, matrix);
        if (const std::vector<Run> runs = OpaqueRuns(geometry, pixelsPerArea); !runs.empty() && pixelsPerArea > 0) {
            DrawRuns(geometry, runs, pixelsPerArea, matrix, material, options);
            return;
        }
    }
    // A run that lands wholly outside the pass, as the trees of a wide mesh beyond the edge of the view do, would be
    // set up by the renderer only to be clipped away.
    Vector3 low = geometry.positions.front();
    Vector3 high = low;
    for (const Vector3& position : geometry.positions) {
        low = Vector3::Min(low, position);
        high = Vector3::Max(high, position);
    }
    if (!Reaches(*pass, Bounds::MinMax(low, high), matrix)) return;
    Gpu::SetPass(*pass);
    const std::size_t indexCount = geometry.indices.size() / 3 * 3;
    const Gpu::Allocation room = Gpu::Queue(state, geometry.positions.size(), indexCount,
                                            opaque ? geometry.opaqueArea * PixelsPerArea(*pass, matrix) : -1);

    const std::span vertices(room.vertices, geometry.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].position = matrix.MultiplyPoint(geometry.positions[i]);
    WriteTints(vertices, shader.vertexColors ? geometry.colors : std::span<const Color32>(), tint);
    if (program->readsUv || program->readsUv2 || program->readsLocal) {
        WriteUvs(vertices, geometry, *program,
                 program->tilesMainTexture ? Vector4(1, 1, 0, 0) : look.Tiling(PropertyId::MainTexture()));
    }
    const auto last = static_cast<std::uint32_t>(vertices.size() - 1);
    for (std::size_t i = 0; i < indexCount; ++i) {
        room.indices[i] = room.first + std::min(static_cast<std::uint32_t>(geometry.indices[i]), last);
    }
}

}  // namespace

void Triangles(const Geometry& geometry, const Matrix4x4& matrix, const Material& material,
               const DrawOptions& options) {
    DrawTriangles(geometry, matrix, material, options, true);
}

void SubMesh(const Mesh& mesh, int subMesh, const Matrix4x4& matrix, const Material& material,
             const DrawOptions& options) {
    if (!IsActive() || subMesh >= mesh.SubMeshCount()) return;
    if (subMesh < 0) {
        for (int each = 0; each < mesh.SubMeshCount(); ++each) SubMesh(mesh, each, matrix, material, options);
        return;
    }
    Geometry geometry = GeometryOf(mesh, subMesh);
    // The mesh's own order holds as long as its z axis is the world's.
    const Vector3 forward = matrix.GetRow(2).XYZ();
    const bool turned = forward.z < 0 || Math::Abs(forward.x) + Math::Abs(forward.y) > 1e-3f * forward.z;
    if (turned && !mesh.Analyse().flat && mesh.Analyse().complete) {
        std::vector<int>& reordered = TheDrawing().reordered;
        reordered.clear();
        AppendBackToFront(mesh.Vertices(), mesh.Triangles(subMesh), forward, reordered);
        geometry.indices = reordered;
    }
    Triangles(geometry, matrix, material, options);
}

Geometry GeometryOf(const Mesh& mesh, int subMesh) {
    const Mesh::Analysis& analysis = mesh.Analyse();
    return {.positions = mesh.Vertices(),
            .indices = mesh.DrawingOrder(subMesh),
            .colors = mesh.Colors(),
            .uvs = mesh.Uvs(0),
            .uvs2 = mesh.Uvs(1),
            .opaqueArea = analysis.opaqueColors ? analysis.area / static_cast<float>(mesh.SubMeshCount()) : -1};
}

void Quad(Rect area, const Material& material, const DrawOptions& options, Rect uvs) {
    const std::array<Vector2, 4> corners = Corners(area);
    const std::array<Vector3, 4> positions{corners[0], corners[1], corners[2], corners[3]};
    const std::array<Vector2, 4> uvCorners = Corners(uvs);
    Triangles({positions, kQuadIndices, {}, uvCorners, uvCorners, Math::Abs(area.width * area.height)}, {}, material,
              options);
}

void Quad(Rect area, Color color, Texture* texture, Rect uvs) {
    static Immortal<Material> plain;
    Quad(area, *plain, {.tint = color, .mainTexture = texture}, uvs);
}

void Lines(std::span<const Vector3> ends, const Material& material, Color color) {
    const std::optional<Gpu::Pass> pass = CurrentPass();
    if (!pass) return;
    const Matrix4x4 toPixels = Matrix4x4::Scale({static_cast<float>(pass->viewport.width) / 2,
                                                 static_cast<float>(pass->viewport.height) / 2, 1}) *
                               pass->viewProjection;
    const Matrix4x4 fromPixels = toPixels.Inverse();
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        const Vector2 along = toPixels.MultiplyVector(ends[i + 1] - ends[i]).XY().Normalized();
        const Vector3 side = fromPixels.MultiplyVector(Vector2::Perpendicular(along) / 2);
        const std::array positions{ends[i] - side, ends[i] + side, ends[i + 1] + side, ends[i + 1] - side};
        Triangles({positions, kQuadIndices}, {}, material, {.tint = color});
    }
}

void Blit(Texture& source, std::shared_ptr<RenderTexture> target, const Material* material) {
    static Immortal<Material> copying(Shader::Find("Painter/CanvasSolidShader"));
    const Scope scope(std::move(target));
    constexpr Rect kUnitSquare(0, 0, 1, 1);
    SetView(kUnitSquare);
    Quad(kUnitSquare, material ? *material : *copying, {.mainTexture = &source});
}

}  // namespace Engine::Draw
