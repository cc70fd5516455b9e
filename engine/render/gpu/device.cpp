#include "engine/render/gpu/device.h"

#include <GLES3/gl31.h>
#include <fmt/format.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "engine/base/error.h"
#include "engine/base/immortal.h"
#include "engine/base/sanitizers.h"
#include "engine/host/window.h"
#include "engine/render/gpu/changes.h"
#include "engine/render/gpu/covers.h"
#include "engine/render/gpu/mipmaps.h"
#include "engine/render/gpu/program.h"
#include "engine/render/screen.h"

namespace Engine::Gpu {

/// Draws the held batches.
void Submit();
/// Whether draws into the surface are held until it is read, so that those that later opaque shapes hide can be left
/// out: while it is multisampled, where each pixel costs four, and keeps no backdrop.
bool Holds(const Surface& surface);

namespace {

constexpr GLsizei kSamples = 4;
constexpr GLuint kLetterMaskBit = 0x80;
constexpr GLuint kPaintOnceBits = 0x7f;

/// Grows, shrinks only when told, and does not clear what it hands out. Of its room it writes only what it hands out,
/// so that room kept for larger frames than the present ones takes little of the process's memory until such a frame
/// has written it.
template <class T>
class Arena {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() {
        if (items_) std::allocator<T>().deallocate(items_, room_);
    }

    T* Take(std::size_t count) {
        if (used_ + count > room_) Grow(2 * (used_ + count));
        return items_ + std::exchange(used_, used_ + count);
    }
    std::size_t Used() const { return used_; }
    /// All that is taken.
    std::span<const T> Items() const { return {items_, used_}; }
    /// Forgets what was taken from `count` on.
    void Truncate(std::size_t count) { used_ = std::min(used_, count); }
    /// Once nothing is taken, lets go of the room beyond `keep` items.
    void Shrink(std::size_t keep) {
        if (used_ > 0 || room_ <= keep) return;
        std::allocator<T>().deallocate(items_, room_);
        items_ = nullptr;
        room_ = 0;
    }

private:
    void Grow(std::size_t room) {
        T* items = std::allocator<T>().allocate(room);
        if (used_ > 0) std::memcpy(items, items_, used_ * sizeof(T));
        if (items_) std::allocator<T>().deallocate(items_, room_);
        items_ = items;
        room_ = room;
    }

    T* items_ = nullptr;
    std::size_t room_ = 0;
    std::size_t used_ = 0;
};

/// What a batch does with the stencil, decided as it is queued: whether the stencil is cleared first, and the stamp
/// of a paint-once batch.
struct StencilPlan {
    StencilUse use = StencilUse::None;
    bool clearsAll = false;
    bool clearsPaintOnce = false;
    GLuint stamp = 0;
};

/// A batch that is queued but not drawn yet. Its indices count from the first vertex of all that are held.
struct HeldBatch {
    Pass pass;
    DrawState state;
    bool blending = false;
    StencilPlan stencil;
    std::uint32_t firstVertex = 0;
    std::uint32_t endVertex = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t endIndex = 0;
    std::uint32_t firstPiece = 0;
    std::uint32_t endPiece = 0;
};

struct Device {
    /// The context is current on this thread, and the device ready to draw.
    bool started = false;
    /// Whether the tint has been drawn into a texture that is not multisampled, which builds its program for that.
    bool tintDrawnAhead = false;
    /// Its bindings are made and its first programs built, perhaps on the thread that made the context.
    bool setUp = false;
    /// The driver may be gone by the time that the last textures are freed.
    bool exiting = false;
    Counters totals;
    Pass pass;

    DrawState state;
    Arena<Vertex> vertices;
    Arena<std::uint32_t> indices;
    bool needsBlending = false;
    float opaquePixels = 0;
    /// Where each call to `Queue` began in the pending batch.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;

    /// Batches of one surface queued to be drawn in order, and the pieces of each. Their vertices and indices lie
    /// before the pending batch's, which begins at `heldVertices` and `heldIndices`.
    std::vector<HeldBatch> held;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> heldPieces;
    std::size_t heldVertices = 0;
    std::size_t heldIndices = 0;

    bool stencilIsStale = true;
    GLuint paintOnceStamp = 0;

    /// Bytes of storage of the vertex and index buffers.
    std::size_t vertexRoom = 0;
    std::size_t indexRoom = 0;

    /// Passed once the last frame is drawn.
    GLsync lastFrame = nullptr;

    /// A clear of a multisampled buffer that has not been made yet.
    struct HeldClear {
        Pass pass;
        Color color;
        RectInt area;
    };
    std::optional<HeldClear> heldClear;

    /// The surface that keeps its backdrop, if any.
    Surface* keeper = nullptr;
    /// The surface that lends its multisampled buffer while idle, if any.
    Surface* lender = nullptr;
    /// Changes whenever what an image holds or how it is sampled may have changed, by the image's name.
    std::unordered_map<unsigned, std::uint64_t> revisions;
    std::uint64_t lastRevision = 0;
    /// A picture is shown in parts, and the steps of every surface are told.
    bool keysSteps = false;
    /// Changes whenever the target, the buffers or any other binding that a batch sets up may have changed.
    std::uint64_t rebinds = 0;
    /// Whether the driver smooths a multisampled picture straight into the window, once it has been tried.
    std::optional<bool> smoothsIntoWindow;
    /// The program that smooths multisampled pictures, whose colours are then textures; 0 where the driver does it.
    GLuint resolveProgram = 0;
    /// Where that program takes the veil that it lays over them.
    GLint resolveVeil = -1;
    /// Draws are made to build the driver's programs, so each is made as it is, a veil too, as is every draw of the
    /// thread that readies the device.
    bool drawingAhead = false;
};

Device& TheDevice() {
    static Immortal<Device> device;
    return *device;
}

/// Whether this thread readies the device for another, which meanwhile draws nothing. Its draws are nobody's.
thread_local bool settingUp = false;

/// Starts drawing, multisampled, into all of the surface, cleared to that colour.
void BeginWhole(Surface& surface, Color color) {
    surface.BeginMultisampling();
    const Vector2Int size = surface.Size();
    SetPass({.surface = &surface, .viewport = {0, 0, size.x, size.y}, .scissor = {0, 0, size.x, size.y}});
    Clear(color);
}

/// A picture as wide and high as one of that size, as far as the programs that read it care: whether each side's
/// length is a power of two makes another program.
Vector2Int ShapeOf(Vector2Int size) {
    const auto side = [](int length) { return std::has_single_bit(static_cast<unsigned>(length)) ? 1 : 3; };
    return {side(size.x), side(size.y)};
}

/// A software renderer builds its program for smoothing a multisampled picture when it first does so, which takes
/// tens of milliseconds, for each format and shape. It is done at start-up, rather than in the middle of a scene's
/// first frame.
void ResolveOnce(Vector2Int shape, bool hasAlpha) {
    Surface surface(shape.x, shape.y, hasAlpha);
    BeginWhole(surface, Color::Clear());
    surface.EndMultisampling();
    SetPass({});
}

constexpr const char* kResolveVertexSource = R"(#version 310 es
layout(location = 0) in vec3 inPosition;
out vec2 place;
void main() {
    place = inPosition.xy * 0.5 + 0.5;
    gl_Position = vec4(inPosition, 1.0);
})";

/// Each pixel is the mean of its samples, summed in their order and then scaled, as the driver's own smoothing gives
/// it to the bit, with a veil laid over it, if any, as blending would. The pixel is found from where it lies in the
/// picture rather than from its window coordinates, which a driver may count from the top in a buffer that it keeps
/// upside down.
constexpr const char* kResolveFragmentSource = R"(#version 310 es
precision highp float;
uniform highp sampler2DMS picture;
uniform vec4 veil;
in vec2 place;
out vec4 color;
void main() {
    ivec2 at = ivec2(place * vec2(textureSize(picture)));
    vec4 sum = texelFetch(picture, at, 0);
    sum += texelFetch(picture, at, 1);
    sum += texelFetch(picture, at, 2);
    sum += texelFetch(picture, at, 3);
    color = veil + sum * 0.25 * (1.0 - veil.a);
})";
static_assert(kSamples == 4);

/// The driver's smoothing of a multisampled picture is a program that a software renderer builds anew in every
/// process, which takes it tens of milliseconds for each format and each kind of target; a program of ours it builds
/// from its disk cache once it has built it once. That needs multisampled textures, which a context of version 3.1
/// has, of as many samples as the pictures take: the version promises only one. 0 if it cannot be built.
GLuint BuildResolveProgram() {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 31) return 0;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &samples);
    if (samples < kSamples) return 0;
    std::string log;
    const GLuint program = LinkProgram(kResolveVertexSource, kResolveFragmentSource, log);
    if (program == 0) return 0;
    TheDevice().resolveVeil = glGetUniformLocation(program, "veil");
    return program;
}

/// With the context current on this thread: the bindings, and unless `forWindow`, the resolve of the screen's pictures
/// into its image and of square ones with alpha. A screen shown in a window is smoothed straight into the window.
void SetUp(Vector2Int screen, bool forWindow) {
    Device& device = TheDevice();
    device.setUp = true;
    std::atexit([] { TheDevice().exiting = true; });

    GLuint layout = 0;
    glGenVertexArrays(1, &layout);
    glBindVertexArray(layout);
    std::array<GLuint, 2> buffers{};
    glGenBuffers(buffers.size(), buffers.data());
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    const auto attribute = [](GLuint index, GLint size, GLenum type, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, type, type != GL_FLOAT, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, GL_FLOAT, offsetof(Vertex, position));
    attribute(1, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, tint));
    attribute(2, 2, GL_FLOAT, offsetof(Vertex, uv));
    attribute(3, 2, GL_FLOAT, offsetof(Vertex, uv2));
    glDisable(GL_DITHER);
    device.resolveProgram = BuildResolveProgram();
    if (forWindow) return;
    ResolveOnce(ShapeOf(screen), false);
    ResolveOnce({1, 1}, true);
}

void Start() {
    Device& device = TheDevice();
    if (settingUp || device.started) return;
    Window::EnsureContext();
    device.started = true;
    if (!device.setUp) SetUp({Screen::Width(), Screen::Height()}, false);
}

void Enable(GLenum capability, bool enabled) { enabled ? glEnable(capability) : glDisable(capability); }

GLuint AttachRenderbuffer(GLenum attachment, GLenum format, GLsizei samples, Vector2Int size) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

GLenum StorageFormat(bool hasAlpha) { return hasAlpha ? GL_RGBA8 : GL_RGB8; }

/// The colour of a multisampled buffer of the framebuffer bound: a texture where the device smooths pictures itself.
/// Such a texture keeps alpha whatever the picture, so that a picture with alpha can be drawn in parts through the
/// screen's buffer: a software renderer keeps four bytes a sample either way, and what the colours become does not
/// depend on the alpha that a buffer keeps. The driver's own smoothing needs the format of the image it smooths into.
GLuint AttachMultisampledColor(bool hasAlpha, Vector2Int size) {
    if (TheDevice().resolveProgram == 0) {
        return AttachRenderbuffer(GL_COLOR_ATTACHMENT0, StorageFormat(hasAlpha), kSamples, size);
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, texture);
    // The stencil is a renderbuffer, beside which a texture must sample where the renderbuffer does.
    glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, kSamples, GL_RGBA8, size.x, size.y, GL_TRUE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, texture, 0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    return texture;
}

void BindPass(const Pass& pass, bool needsStencil) {
    pass.surface->Bind(needsStencil);
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    const Vector2Int size = pass.surface->Size();
    Enable(GL_SCISSOR_TEST, pass.scissor != RectInt{0, 0, size.x, size.y});
    glScissor(pass.scissor.x, pass.scissor.y, pass.scissor.width, pass.scissor.height);
}

void ApplyBlend(BlendMode mode, bool needsBlending) {
    Enable(GL_BLEND, mode == BlendMode::Erase || (mode == BlendMode::Over && needsBlending));
    glBlendFunc(mode == BlendMode::Erase ? GL_ZERO : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ClearStencil(GLuint bits) {
    glStencilMask(bits);
    glClear(GL_STENCIL_BUFFER_BIT);
}

/// The top bit marks the letter mask. The others hold the stamp of the last paint-once batch that touched the pixel.
/// Decided in the order in which batches are queued, whenever they are drawn.
StencilPlan PlanStencil(StencilUse use) {
    StencilPlan plan{.use = use};
    if (use == StencilUse::None) return plan;
    Device& device = TheDevice();
    plan.clearsAll = std::exchange(device.stencilIsStale, false);
    if (plan.clearsAll) device.paintOnceStamp = 0;
    if (use == StencilUse::PaintOnce) {
        plan.clearsPaintOnce = device.paintOnceStamp == kPaintOnceBits;
        if (plan.clearsPaintOnce) device.paintOnceStamp = 0;
        plan.stamp = ++device.paintOnceStamp;
    }
    return plan;
}

/// With the batch's pass bound, so that a clear of the stencil covers its scissor.
void ApplyStencil(const StencilPlan& plan) {
    Enable(GL_STENCIL_TEST, plan.use != StencilUse::None);
    if (plan.use == StencilUse::None) return;
    if (plan.clearsAll) ClearStencil(kLetterMaskBit | kPaintOnceBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (plan.use == StencilUse::PaintOnce) {
        if (plan.clearsPaintOnce) ClearStencil(kPaintOnceBits);
        glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(plan.stamp), kPaintOnceBits);
        glStencilMask(kPaintOnceBits);
    } else {
        const bool marking = plan.use == StencilUse::MarkLetterMask;
        glStencilFunc(marking ? GL_ALWAYS : GL_EQUAL, kLetterMaskBit, kLetterMaskBit);
        glStencilMask(marking ? kLetterMaskBit : 0);
    }
}

void ApplyProgram(const DrawState& state, const Matrix4x4& viewProjection) {
    Program& program = *state.program;
    program.Use();
    glUniformMatrix4fv(program.ViewProjectionLocation(), 1, GL_FALSE, viewProjection.m);
    for (std::size_t i = 0; i < program.uniforms.size(); ++i) {
        const Vector4 value = state.uniforms[i];
        if (program.uniforms[i].isFloat) {
            glUniform1f(program.uniforms[i].location, value.x);
        } else {
            glUniform4f(program.uniforms[i].location, value.x, value.y, value.z, value.w);
        }
    }
    for (std::size_t unit = 0; unit < program.samplers.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, state.images[unit]);
    }
}

bool CanJoin(const Device& device, const DrawState& state, float opaquePixels) {
    const DrawState& pending = device.state;
    const auto uniformCount = static_cast<std::ptrdiff_t>(state.program->uniforms.size());
    if (state.program != pending.program || state.blend != pending.blend || state.stencil != pending.stencil ||
        state.stencil == StencilUse::PaintOnce || state.images != pending.images ||
        !std::equal(state.uniforms.begin(), state.uniforms.begin() + uniformCount, pending.uniforms.begin())) {
        return false;
    }
    // Opaque triangles share a blended batch only while they are too small to be worth a call of their own.
    if (device.needsBlending) return opaquePixels < kPixelsWorthADrawCall;
    return opaquePixels >= 0 || device.opaquePixels < kPixelsWorthADrawCall;
}

bool IsEmpty(RectInt area) { return area.width <= 0 || area.height <= 0; }

/// Without area where the two do not overlap.
RectInt Overlap(RectInt a, RectInt b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    return {x, y, std::max(std::min(a.XMax(), b.XMax()) - x, 0), std::max(std::min(a.YMax(), b.YMax()) - y, 0)};
}

/// Either, if the other is without area.
RectInt Union(RectInt a, RectInt b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

/// The pixels of the pass that the vertices' bounds reach, a pixel wider on each side than need be.
RectInt AreaReached(const Pass& pass, std::span<const Vertex> vertices) {
    const Matrix4x4& toClip = pass.viewProjection;
    constexpr float kFar = std::numeric_limits<float>::infinity();
    float left = kFar;
    float bottom = kFar;
    float right = -kFar;
    float top = -kFar;
    // A projection that keeps w at 1, as a flat scene's does, takes the vertices no further than the corners of their
    // box, which are much fewer to place.
    std::array<Vector3, 8> box;
    std::span<const Vector3> corners;
    if (toClip.m[3] == 0 && toClip.m[7] == 0 && toClip.m[11] == 0 && toClip.m[15] == 1 &&
        vertices.size() > box.size()) {
        Vector3 low(kFar, kFar, kFar);
        Vector3 high(-kFar, -kFar, -kFar);
        unsigned unordered = 0;
        for (const Vertex& vertex : vertices) {
            const Vector3& at = vertex.position;
            low = {std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z)};
            high = {std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z)};
            unordered |= static_cast<unsigned>(std::isunordered(at.x, at.y)) | static_cast<unsigned>(std::isnan(at.z));
        }
        // Not a number: anywhere. A corner without end is not placed either.
        if (unordered != 0) return pass.scissor;
        for (std::size_t k = 0; k < box.size(); ++k) {
            box[k] = {k & 1 ? high.x : low.x, k & 2 ? high.y : low.y, k & 4 ? high.z : low.z};
        }
        corners = box;
    }
    const auto place = [&](const Vector3& position) {
        const Vector4 clip = toClip * Vector4(position.x, position.y, position.z, 1);
        // Behind the eye, or not a number: anywhere.
        if (!(clip.w > 1e-6f)) return false;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
        return true;
    };
    if (corners.empty()) {
        for (const Vertex& vertex : vertices) {
            if (!place(vertex.position)) return pass.scissor;
        }
    } else {
        for (const Vector3& corner : corners) {
            if (!place(corner)) return pass.scissor;
        }
    }
    if (left > right) return {};
    // Clamped to the scissor before rounding, so that no number is too great for an int.
    const auto toPixel = [](float ndc, int start, int length, int low, int high) {
        const float pixel = static_cast<float>(start) + (ndc + 1) / 2 * static_cast<float>(length);
        return static_cast<int>(std::floor(std::clamp(pixel, static_cast<float>(low), static_cast<float>(high))));
    };
    const RectInt& view = pass.viewport;
    const RectInt& scissor = pass.scissor;
    const int x0 = std::max(toPixel(left, view.x, view.width, scissor.x, scissor.XMax()) - 1, scissor.x);
    const int x1 = std::min(toPixel(right, view.x, view.width, scissor.x, scissor.XMax()) + 2, scissor.XMax());
    const int y0 = std::max(toPixel(bottom, view.y, view.height, scissor.y, scissor.YMax()) - 1, scissor.y);
    const int y1 = std::min(toPixel(top, view.y, view.height, scissor.y, scissor.YMax()) + 2, scissor.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

/// Covers of fewer pixels are not worth comparing with what lies below them.
constexpr double kSmallestCover = 1024;

double Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

/// The area of the triangle within the box.
double AreaWithin(const std::array<Vector2, 3>& corners, const Box& box) {
    const auto [left, right] = std::minmax({corners[0].x, corners[1].x, corners[2].x});
    const auto [low, high] = std::minmax({corners[0].y, corners[1].y, corners[2].y});
    if (right <= box.x0 || left >= box.x1 || high <= box.y0 || low >= box.y1) return 0;
    if (left >= box.x0 && right <= box.x1 && low >= box.y0 && high <= box.y1) {
        return std::abs(Cross(corners[0], corners[1], corners[2])) / 2;
    }
    // Cut by four lines, a triangle has at most seven corners.
    std::array<Vector2, 8> polygon{corners[0], corners[1], corners[2]};
    std::size_t count = 3;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const bool above = side % 2 == 1;
        const float bound = alongX ? (above ? box.x1 : box.x0) : (above ? box.y1 : box.y0);
        const auto value = [&](Vector2 at) { return alongX ? at.x : at.y; };
        const auto inside = [&](Vector2 at) { return above ? value(at) <= bound : value(at) >= bound; };
        std::array<Vector2, 8> kept;
        std::size_t keptCount = 0;
        for (std::size_t k = 0; k < count; ++k) {
            const Vector2 a = polygon[k];
            const Vector2 b = polygon[(k + 1) % count];
            if (inside(a)) kept[keptCount++] = a;
            if (inside(a) != inside(b)) kept[keptCount++] = a + (b - a) * ((bound - value(a)) / (value(b) - value(a)));
        }
        polygon = kept;
        count = keptCount;
        if (count < 3) return 0;
    }
    double area = 0;
    for (std::size_t k = 1; k + 1 < count; ++k) area += Cross(polygon[0], polygon[k], polygon[k + 1]);
    return std::abs(area) / 2;
}

/// Of a shape that has no band across the whole of its bounds, only one of so many loose edges or fewer is looked at
/// for bands between its ends.
constexpr std::size_t kMostSidesLookedBetween = 8;

}  // namespace

/// Of a shape, as far as it lies within `clip`: the widest bands across the whole width of that part of its bounds,
/// and across their whole height, that its triangles cover. Where two triangles meet along an edge with the same
/// ends, one on each side of it, the edge is crossed from one into the other, and the number of triangles over a point
/// stays the same; `loose` are the shape's other edges. So within a band that none of them enters, that number is the
/// same everywhere, and the area of the triangles within the band tells whether it is none. A shape turned a little,
/// as a rectangle that rocks, has no such band: its ends slant across all of its rows, and its top and bottom across
/// all of its columns. So the bands are also looked for between its ends: across the part of its width that the
/// upright edges at its sides leave, and likewise of its height.
void AddCoveredBands(std::span<const Placed> shape, std::span<const Edge* const> loose, const Box& clip,
                     std::vector<Box>& boxes) {
    Box bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Placed& triangle : shape) {
        for (const Vector2 at : triangle.at) {
            bounds = {std::min(bounds.x0, at.x), std::min(bounds.y0, at.y), std::max(bounds.x1, at.x),
                      std::max(bounds.y1, at.y)};
        }
    }
    bounds = {std::max(bounds.x0, clip.x0), std::max(bounds.y0, clip.y0), std::min(bounds.x1, clip.x1),
              std::min(bounds.y1, clip.y1)};
    if (!(bounds.x0 < bounds.x1 && bounds.y0 < bounds.y1 &&
          (static_cast<double>(bounds.x1) - bounds.x0) * (static_cast<double>(bounds.y1) - bounds.y0) >=
              kSmallestCover)) {
        return;
    }
    // An edge as the band sees it: the band runs along x, across `across0` to `across1`.
    const auto along = [](const Edge& edge, bool columns) {
        Vector2 a = edge.from;
        Vector2 b = edge.to;
        if (columns) {
            std::swap(a.x, a.y);
            std::swap(b.x, b.y);
        }
        if (a.x > b.x) std::swap(a, b);
        return std::pair{a, b};
    };
    // Kept from one shape to the next: the device draws from one thread.
    static Immortal<std::vector<std::pair<float, float>>> takenRoom;
    static Immortal<std::vector<std::pair<float, float>>> gapsRoom;
    const auto addBands = [&](bool columns, float across0, float across1) {
        // What of each edge lies within the bounds across the band, and how far along it reaches.
        std::vector<std::pair<float, float>>& taken = *takenRoom;
        taken.clear();
        for (const Edge* edge : loose) {
            const auto [a, b] = along(*edge, columns);
            if (b.x <= across0 || a.x >= across1) continue;
            if (a.x == b.x) {
                taken.push_back(std::minmax(a.y, b.y));
                continue;
            }
            const auto at = [&](float x) { return a.y + (b.y - a.y) * ((x - a.x) / (b.x - a.x)); };
            const float y0 = a.x < across0 ? at(across0) : a.y;
            const float y1 = b.x > across1 ? at(across1) : b.y;
            taken.push_back(std::minmax(y0, y1));
        }
        std::ranges::sort(taken);
        const float start = columns ? bounds.x0 : bounds.y0;
        const float end = columns ? bounds.x1 : bounds.y1;
        const bool whole = across0 == (columns ? bounds.y0 : bounds.x0) && across1 == (columns ? bounds.y1 : bounds.x1);
        // The few widest gaps between the edges, each as high as a pixel or more.
        constexpr std::size_t kMostBands = 4;
        std::vector<std::pair<float, float>>& gaps = *gapsRoom;
        gaps.clear();
        float free = start;
        for (const auto& [low, high] : taken) {
            if (std::min(low, end) - free >= 1) gaps.emplace_back(free, std::min(low, end));
            free = std::max(free, high);
        }
        if (end - free >= 1) gaps.emplace_back(free, end);
        std::ranges::sort(gaps, std::greater{}, [](const auto& gap) { return gap.second - gap.first; });
        gaps.resize(std::min(gaps.size(), kMostBands));
        for (const auto& [low, high] : gaps) {
            Box band = columns ? Box{low, across0, high, across1} : Box{across0, low, across1, high};
            band.edged = whole && low == start && high == end;
            band.first = std::ranges::min(shape, {}, &Placed::order).order;
            double area = 0;
            for (const Placed& triangle : shape) area += AreaWithin(triangle.at, band);
            const double bandArea = (static_cast<double>(band.x1) - band.x0) * (static_cast<double>(band.y1) - band.y0);
            if (area >= bandArea / 2) boxes.push_back(band);
        }
    };
    for (const bool columns : {false, true}) {
        const float across0 = columns ? bounds.y0 : bounds.x0;
        const float across1 = columns ? bounds.y1 : bounds.x1;
        const std::size_t before = boxes.size();
        addBands(columns, across0, across1);
        // Only a shape of a few sides is looked at again: a letter's outline of many, which moves in every frame and
        // so is looked at anew in each, seldom hides anything wide.
        if (boxes.size() > before || loose.size() > kMostSidesLookedBetween) continue;
        // Between the ends: the edges more upright than level that reach into the outer quarter on either side.
        const float quarter = (across1 - across0) / 4;
        float inner0 = across0;
        float inner1 = across1;
        for (const Edge* edge : loose) {
            const auto [a, b] = along(*edge, columns);
            if (std::abs(b.y - a.y) <= b.x - a.x) continue;
            if (a.x < across0 + quarter) inner0 = std::max(inner0, b.x);
            if (b.x > across1 - quarter) inner1 = std::min(inner1, a.x);
        }
        if ((inner0 > across0 || inner1 < across1) && inner1 - inner0 >= 1) addBands(columns, inner0, inner1);
    }
}

namespace {

/// What the search for rectangles keeps from one piece to the next, so that it takes no memory anew for each: the
/// device draws from one thread.
struct CoverSearch {
    std::vector<Placed> triangles;
    /// Each corner's position's bits, by its slot among the triangles' corners.
    std::vector<std::array<std::uint32_t, 3>> bits;
    /// Open tables of the slots of corners in distinct places, and of the edges with distinct ends; 0 is free, and
    /// else the slot or the edge's place plus one.
    std::vector<std::uint32_t> table;
    std::vector<Edge> edges;
    /// For each edge, the first of those with its ends, how many there are (as far as the first counts), and the
    /// second of them.
    std::vector<std::uint32_t> firstWithEnds;
    std::vector<std::uint32_t> withEnds;
    std::vector<std::uint32_t> secondWithEnds;
    std::vector<std::uint8_t> crossed;
    std::vector<std::uint32_t> shapeOf;
    /// Each triangle's shape, known by the first of its triangles.
    std::vector<std::uint32_t> firstOf;
    /// Each shape's triangles, and then its loose edges, in a row: those of the shape whose first triangle is `r`
    /// begin at `firstTriangle[r]` and at `firstLoose[r]`, and end where those of `r + 1` begin.
    std::vector<std::uint32_t> firstTriangle;
    std::vector<std::uint32_t> byShape;
    std::vector<std::uint32_t> firstLoose;
    std::vector<const Edge*> looseByShape;
    std::vector<std::uint32_t> next;
    std::vector<Placed> shape;
};

/// Where a key starts its search in an open table of that many places, a power of two.
std::size_t TablePlace(std::uint64_t key, std::size_t places) {
    key ^= key >> 31;
    key *= 0x9e3779b97f4a7c15;
    return static_cast<std::size_t>(key >> 32) & (places - 1);
}

}  // namespace

/// Upright rectangles that the first of the triangles cover, with every corner in front of the eye and within the
/// depth that the pass keeps: bands across the shapes that they make, the shapes in the order of their first
/// triangles.
std::vector<Box> UprightRectangles(const Pass& pass, std::span<const Vertex> vertices,
                                   std::span<const std::uint32_t> indices) {
    static Immortal<CoverSearch> search;
    CoverSearch& s = *search;
    const RectInt& view = pass.viewport;
    const auto pixel = [&](std::uint32_t index, Vector2& at) {
        const Vector3& position = vertices[index].position;
        const Vector4 clip = pass.viewProjection * Vector4(position.x, position.y, position.z, 1);
        // Not clipped away in depth, nor behind the eye.
        if (!(clip.w > 1e-6f) || !(std::abs(clip.z) <= clip.w)) return false;
        at = {static_cast<float>(view.x) + (clip.x / clip.w + 1) / 2 * static_cast<float>(view.width),
              static_cast<float>(view.y) + (clip.y / clip.w + 1) / 2 * static_cast<float>(view.height)};
        return std::isfinite(at.x) && std::isfinite(at.y);
    };
    // Only what the pass may touch counts, and a pixel beyond, so that a band cut there still reaches across it.
    const RectInt reach = Overlap(pass.scissor, pass.viewport);
    const Box clip{static_cast<float>(reach.x - 1), static_cast<float>(reach.y - 1),
                   static_cast<float>(reach.XMax() + 1), static_cast<float>(reach.YMax() + 1)};
    const std::size_t count = std::min(indices.size() / 3, kMostTrianglesLookedAt);
    std::vector<Placed>& triangles = s.triangles;
    triangles.clear();
    for (std::size_t t = 0; t < count; ++t) {
        Placed triangle{.order = static_cast<std::uint32_t>(t)};
        bool known = true;
        for (std::size_t k = 0; k < 3 && known; ++k) {
            triangle.vertex[k] = indices[3 * t + k];
            known = pixel(triangle.vertex[k], triangle.at[k]);
        }
        // One without area draws nothing, and tells nothing.
        if (known && Cross(triangle.at[0], triangle.at[1], triangle.at[2]) != 0) triangles.push_back(triangle);
    }
    const std::size_t n = triangles.size();
    const std::size_t slots = 3 * n;
    // Corners that lie in the same place are the same to the driver too: each is known by the first of them. They are
    // found in an open table by their positions' bits, in the order of their slots.
    const std::size_t places = std::bit_ceil(std::max<std::size_t>(2 * slots, 16));
    std::vector<std::array<std::uint32_t, 3>>& bits = s.bits;
    bits.resize(slots);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const Vector3& at = vertices[triangles[slot / 3].vertex[slot % 3]].position;
        bits[slot] = {std::bit_cast<std::uint32_t>(at.x), std::bit_cast<std::uint32_t>(at.y),
                      std::bit_cast<std::uint32_t>(at.z)};
    }
    std::vector<std::uint32_t>& table = s.table;
    table.assign(places, 0);
    for (std::size_t slot = 0; slot < slots; ++slot) {
        const auto& [x, y, z] = bits[slot];
        std::size_t place = TablePlace((std::uint64_t{x} << 32 | y) ^ (std::uint64_t{z} * 0xff51afd7ed558ccd), places);
        while (table[place] != 0 && bits[table[place] - 1] != bits[slot]) place = (place + 1) & (places - 1);
        if (table[place] == 0) table[place] = static_cast<std::uint32_t>(slot + 1);
        triangles[slot / 3].vertex[slot % 3] = table[place] - 1;
    }
    // The triangles of one shape meet along edges with the same ends, which they cross into each other; those of two
    // shapes that overlap do not. Edges with the same ends are found in an open table too.
    std::vector<Edge>& edges = s.edges;
    edges.clear();
    for (std::size_t t = 0; t < n; ++t) {
        const Placed& triangle = triangles[t];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t next = (k + 1) % 3;
            std::uint32_t a = triangle.vertex[k];
            std::uint32_t b = triangle.vertex[next];
            double side = Cross(triangle.at[k], triangle.at[next], triangle.at[(k + 2) % 3]);
            if (b < a) {
                std::swap(a, b);
                side = -side;
            }
            edges.push_back({std::uint64_t{a} << 32 | b, side, triangle.at[k], triangle.at[next], t});
        }
    }
    table.assign(places, 0);
    s.firstWithEnds.resize(edges.size());
    s.withEnds.assign(edges.size(), 0);
    s.secondWithEnds.resize(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        std::size_t place = TablePlace(edges[i].ends, places);
        while (table[place] != 0 && edges[table[place] - 1].ends != edges[i].ends) place = (place + 1) & (places - 1);
        if (table[place] == 0) table[place] = static_cast<std::uint32_t>(i + 1);
        const std::uint32_t first = table[place] - 1;
        s.firstWithEnds[i] = first;
        if (++s.withEnds[first] == 2) s.secondWithEnds[first] = static_cast<std::uint32_t>(i);
    }
    std::vector<std::uint32_t>& shapeOf = s.shapeOf;
    shapeOf.resize(n);
    for (std::size_t t = 0; t < n; ++t) shapeOf[t] = static_cast<std::uint32_t>(t);
    const auto root = [&](std::uint32_t t) {
        while (shapeOf[t] != t) t = shapeOf[t] = shapeOf[shapeOf[t]];
        return t;
    };
    std::vector<std::uint8_t>& crossed = s.crossed;
    crossed.assign(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (s.firstWithEnds[i] != i || s.withEnds[i] != 2) continue;
        const Edge& one = edges[i];
        const Edge& other = edges[s.secondWithEnds[i]];
        if (one.side != 0 && other.side != 0 && (one.side > 0) != (other.side > 0)) {
            crossed[i] = crossed[s.secondWithEnds[i]] = 1;
            shapeOf[root(static_cast<std::uint32_t>(one.triangle))] = root(static_cast<std::uint32_t>(other.triangle));
        }
    }
    // Each shape's triangles, and then its loose edges, in a row, the shapes in the order of their first triangles;
    // within one, the triangles and the edges in their order.
    std::vector<std::uint32_t>& firstOf = s.firstOf;
    firstOf.assign(n, static_cast<std::uint32_t>(n));
    for (std::size_t t = 0; t < n; ++t) {
        std::uint32_t& first = firstOf[root(static_cast<std::uint32_t>(t))];
        if (first == n) first = static_cast<std::uint32_t>(t);
    }
    for (std::size_t t = 0; t < n; ++t) firstOf[t] = firstOf[root(static_cast<std::uint32_t>(t))];
    const auto bucket = [&](std::size_t items, const auto& shapeOfItem, std::vector<std::uint32_t>& first,
                            const auto& put) {
        first.assign(n + 1, 0);
        for (std::size_t i = 0; i < items; ++i) {
            if (const std::int64_t r = shapeOfItem(i); r >= 0) ++first[static_cast<std::size_t>(r) + 1];
        }
        for (std::size_t r = 0; r < n; ++r) first[r + 1] += first[r];
        s.next.assign(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < items; ++i) {
            if (const std::int64_t r = shapeOfItem(i); r >= 0) put(s.next[static_cast<std::size_t>(r)]++, i);
        }
    };
    s.byShape.resize(n);
    bucket(
        n, [&](std::size_t t) { return std::int64_t{firstOf[t]}; }, s.firstTriangle,
        [&](std::uint32_t at, std::size_t t) { s.byShape[at] = static_cast<std::uint32_t>(t); });
    s.looseByShape.resize(static_cast<std::size_t>(std::ranges::count(crossed, 0)));
    bucket(
        edges.size(),
        [&](std::size_t i) { return crossed[i] ? std::int64_t{-1} : std::int64_t{firstOf[edges[i].triangle]}; },
        s.firstLoose, [&](std::uint32_t at, std::size_t i) { s.looseByShape[at] = &edges[i]; });
    std::vector<Box> boxes;
    std::vector<Placed>& shape = s.shape;
    const std::span<const Edge* const> looseByShape = s.looseByShape;
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t from = s.firstTriangle[r];
        const std::uint32_t to = s.firstTriangle[r + 1];
        if (from == to) continue;
        shape.clear();
        for (std::uint32_t i = from; i < to; ++i) shape.push_back(triangles[s.byShape[i]]);
        AddCoveredBands(shape, looseByShape.subspan(s.firstLoose[r], s.firstLoose[r + 1] - s.firstLoose[r]), clip,
                        boxes);
    }
    return boxes;
}

namespace {
/// Whether the triangles certainly cover every sample of `area`. Only shapes that are upright rectangles are known
/// to, and together they must leave no gap, which edges that are not the same number would. A backdrop is mostly a few
/// of them, drawn first, so only the first triangles are looked at.
bool CoversArea(const Pass& pass, std::span<const Vertex> vertices, std::span<const std::uint32_t> indices,
                RectInt area) {
    std::vector<Box> boxes = UprightRectangles(pass, vertices, indices);
    // A sample on a line where two rectangles meet is drawn by one of them only if both have an edge there.
    std::erase_if(boxes, [](const Box& box) { return !box.edged; });
    const RectInt& view = pass.viewport;
    // Nothing is drawn outside the viewport.
    if (boxes.empty() || area.x < view.x || area.y < view.y || area.XMax() > view.XMax() || area.YMax() > view.YMax()) {
        return false;
    }
    // Each piece of the area between the boxes' edges must lie within a box.
    const Box target{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.XMax()),
                     static_cast<float>(area.YMax())};
    std::vector<float> xs{target.x0, target.x1};
    std::vector<float> ys{target.y0, target.y1};
    for (const Box& box : boxes) {
        for (const float x : {box.x0, box.x1}) {
            if (x > target.x0 && x < target.x1) xs.push_back(x);
        }
        for (const float y : {box.y0, box.y1}) {
            if (y > target.y0 && y < target.y1) ys.push_back(y);
        }
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    for (std::size_t ix = 0; ix + 1 < xs.size(); ++ix) {
        for (std::size_t iy = 0; iy + 1 < ys.size(); ++iy) {
            if (xs[ix] == xs[ix + 1] || ys[iy] == ys[iy + 1]) continue;
            const float x = (xs[ix] + xs[ix + 1]) / 2;
            const float y = (ys[iy] + ys[iy + 1]) / 2;
            const bool inside = std::ranges::any_of(
                boxes, [&](const Box& box) { return x > box.x0 && x < box.x1 && y > box.y0 && y < box.y1; });
            if (!inside) return false;
        }
    }
    return true;
}

/// Mixes one word into a running key, so that keys of different sequences of words differ with near certainty.
std::uint64_t Mix(std::uint64_t key, std::uint64_t word) {
    key = (key ^ word) * 0x9e3779b97f4a7c15ull;
    return key ^ (key >> 29);
}

std::uint64_t MixBytes(std::uint64_t key, const void* data, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    std::uint64_t word = 0;
    for (; size >= sizeof word; size -= sizeof word, at += sizeof word) {
        std::memcpy(&word, at, sizeof word);
        key = Mix(key, word);
    }
    word = 0;
    std::memcpy(&word, at, size);
    return Mix(Mix(key, word), size);
}

/// Four running keys, mixed side by side: a processor mixes one word into each in about the time that it mixes one into
/// a single key, and the vertices of a frame's draws are megabytes.
struct Lanes {
    std::array<std::uint64_t, 4> keys;

    explicit Lanes(std::uint64_t key) : keys{Mix(key, 1), Mix(key, 2), Mix(key, 3), Mix(key, 4)} {}

    void Add(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
        keys[0] = Mix(keys[0], a);
        keys[1] = Mix(keys[1], b);
        keys[2] = Mix(keys[2], c);
        keys[3] = Mix(keys[3], d);
    }

    std::uint64_t Key() const { return Mix(Mix(Mix(Mix(0x1a9e5, keys[0]), keys[1]), keys[2]), keys[3]); }
};

/// As `MixBytes`, four words at a time.
std::uint64_t MixBytesInLanes(std::uint64_t key, const void* data, std::size_t size) {
    const auto* at = static_cast<const unsigned char*>(data);
    Lanes lanes(key);
    for (; size >= 4 * sizeof(std::uint64_t); size -= 4 * sizeof(std::uint64_t), at += 4 * sizeof(std::uint64_t)) {
        std::array<std::uint64_t, 4> words;
        std::memcpy(words.data(), at, sizeof words);
        lanes.Add(words[0], words[1], words[2], words[3]);
    }
    return MixBytes(lanes.Key(), at, size);
}

/// The vertices as far as `program` reads them: their UVs are left as they were when it reads none, so that only the
/// position and the tint of each, its first two words, are mixed then.
std::uint64_t MixVertices(std::uint64_t key, std::span<const Vertex> vertices, const Program& program) {
    if (program.readsUv || program.readsUv2 || program.readsLocal) {
        return MixBytesInLanes(key, vertices.data(), vertices.size_bytes());
    }
    static_assert(offsetof(Vertex, tint) + sizeof(Vertex::tint) == 2 * sizeof(std::uint64_t));
    const auto words = [&](std::size_t i) {
        std::array<std::uint64_t, 2> pair;
        std::memcpy(pair.data(), &vertices[i], sizeof pair);
        return pair;
    };
    Lanes lanes(key);
    std::size_t i = 0;
    for (; i + 2 <= vertices.size(); i += 2) {
        const auto [a, b] = words(i);
        const auto [c, d] = words(i + 1);
        lanes.Add(a, b, c, d);
    }
    key = lanes.Key();
    if (i < vertices.size()) {
        const auto [a, b] = words(i);
        key = Mix(Mix(key, a), b);
    }
    return Mix(key, vertices.size());
}

std::uint64_t RevisionOf(unsigned image) {
    const auto found = TheDevice().revisions.find(image);
    return found == TheDevice().revisions.end() ? 0 : found->second;
}

/// All that decides the pixels of triangles drawn in the pending pass and state: two draws with the same key draw
/// the same. `first` is the index of the first of `vertices`.
std::uint64_t KeyOf(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, std::uint32_t first,
                    bool opaque) {
    const Device& device = TheDevice();
    const Pass& pass = device.pass;
    const DrawState& state = device.state;
    std::uint64_t key = Mix(0x5bd1e995, opaque);
    key = MixBytes(key, &pass.viewport, sizeof pass.viewport);
    key = MixBytes(key, &pass.scissor, sizeof pass.scissor);
    key = MixBytes(key, pass.viewProjection.m, sizeof pass.viewProjection.m);
    key = Mix(key, reinterpret_cast<std::uintptr_t>(state.program));
    key = Mix(key, static_cast<std::uint64_t>(state.blend) << 8 | static_cast<std::uint64_t>(state.stencil));
    for (std::size_t unit = 0; unit < state.program->samplers.size(); ++unit) {
        key = Mix(Mix(key, state.images[unit]), RevisionOf(state.images[unit]));
    }
    key = MixBytes(key, state.uniforms.data(), state.program->uniforms.size() * sizeof(Vector4));
    key = MixVertices(key, vertices, *state.program);
    // The indices as counted from the first vertex, two to a word.
    const auto pair = [&](std::size_t i) {
        const std::uint64_t second = i + 1 < indices.size() ? indices[i + 1] - first : 0;
        return static_cast<std::uint64_t>(indices[i] - first) << 32 | second;
    };
    Lanes lanes(key);
    std::size_t i = 0;
    for (; i + 8 <= indices.size(); i += 8) lanes.Add(pair(i), pair(i + 2), pair(i + 4), pair(i + 6));
    key = lanes.Key();
    for (; i < indices.size(); i += 2) key = Mix(key, pair(i));
    return key;
}

/// Each call to `Queue` in the pending batch, about to be drawn, as a step of the picture that it is drawn into, and
/// of the buffer that holds it, either if any.
void NoteChanges(Changes* changes, StepsKey* steps, std::span<const Vertex> vertices,
                 std::span<const std::uint32_t> indices,
                 std::span<const std::pair<std::uint32_t, std::uint32_t>> pieces, bool clearsStencil) {
    const Device& device = TheDevice();
    const Vector2Int size = device.pass.surface->Size();
    if (clearsStencil) {
        if (changes) changes->StencilCleared({0, 0, size.x, size.y});
        if (steps) steps->StencilCleared();
    }
    // Only the letter mask's bit outlasts a batch: the stamps of batches painted once tell nothing of those before.
    if (device.state.stencil == StencilUse::OverLetterMask) {
        if (changes) changes->TestsStencil();
        if (steps) steps->TestsStencil();
    }
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const auto [firstVertex, firstIndex] = pieces[k];
        const std::size_t lastVertex = k + 1 < pieces.size() ? pieces[k + 1].first : vertices.size();
        const std::size_t lastIndex = k + 1 < pieces.size() ? pieces[k + 1].second : indices.size();
        const auto own = vertices.subspan(firstVertex, lastVertex - firstVertex);
        const std::uint64_t key =
            KeyOf(own, indices.subspan(firstIndex, lastIndex - firstIndex), firstVertex, !device.needsBlending);
        if (changes) changes->Add(key, AreaReached(device.pass, own));
        if (steps) steps->Add(key);
    }
}

/// The triangles of one call to `Queue`, kept to be drawn later or again.
struct Kept {
    Pass pass;
    DrawState state;
    bool blending = false;
    std::vector<Vertex> vertices;
    /// Counted from the first of `vertices`.
    std::vector<std::uint32_t> indices;
};

Kept Keep(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, std::uint32_t first) {
    const Device& device = TheDevice();
    Kept kept{device.pass, device.state, device.needsBlending, {vertices.begin(), vertices.end()}, {}};
    kept.indices.reserve(indices.size());
    for (const std::uint32_t index : indices) kept.indices.push_back(index - first);
    return kept;
}

/// The least storage of the vertex and index buffers.
constexpr std::size_t kLeastRoom = std::size_t{64} << 10;

/// Writes `size` bytes at `offset` of the buffer bound to `target`, whose storage holds `room` bytes. The storage is
/// made anew only when it is too small, up to twice as large as needed: made anew for each upload, as large as a
/// frame's vertices, it left the allocator holding ever more freed memory that it could not give back.
void Write(GLenum target, std::size_t& room, const void* data, std::size_t offset, std::size_t size) {
    if (offset + size > room) {
        room = std::bit_ceil(std::max(offset + size, kLeastRoom));
        glBufferData(target, static_cast<GLsizeiptr>(room), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size), data);
}

/// Writes the vertices from `firstVertex` on and the indices from `firstIndex` on into the buffers, each at its place
/// among them, for the draws that follow. What the buffers held before may be lost.
void Upload(std::span<const Vertex> vertices, std::span<const std::uint32_t> indices, std::size_t firstVertex = 0,
            std::size_t firstIndex = 0) {
    Device& device = TheDevice();
    ++device.rebinds;
    const auto vertexBytes = vertices.subspan(firstVertex).size_bytes();
    const auto indexBytes = indices.subspan(firstIndex).size_bytes();
    Write(GL_ARRAY_BUFFER, device.vertexRoom, vertices.data() + firstVertex, firstVertex * sizeof(Vertex), vertexBytes);
    Write(GL_ELEMENT_ARRAY_BUFFER, device.indexRoom, indices.data() + firstIndex, firstIndex * sizeof(std::uint32_t),
          indexBytes);
}

/// Indices from `start` to `end` of those uploaded last, which name vertices from `firstVertex` to `endVertex`.
void DrawUploaded(std::size_t firstVertex, std::size_t endVertex, std::size_t start, std::size_t end) {
    if (start == end) return;
    glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(firstVertex), static_cast<GLuint>(endVertex - 1),
                        static_cast<GLsizei>(end - start), GL_UNSIGNED_INT,
                        reinterpret_cast<void*>(start * sizeof(std::uint32_t)));
    if (settingUp) return;
    ++TheDevice().totals.drawCalls;
    TheDevice().totals.triangles += static_cast<std::int64_t>((end - start) / 3);
}

/// Draws what was kept into `framebuffer`, or into its own surface if that is 0. It never uses the stencil.
void DrawKept(const Kept& kept, GLuint framebuffer) {
    if (framebuffer == 0) {
        kept.pass.surface->Bind(false);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    const Pass& pass = kept.pass;
    glViewport(pass.viewport.x, pass.viewport.y, pass.viewport.width, pass.viewport.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pass.scissor.x, pass.scissor.y, pass.scissor.width, pass.scissor.height);
    ApplyBlend(kept.state.blend, kept.blending);
    Enable(GL_STENCIL_TEST, false);
    ApplyProgram(kept.state, pass.viewProjection);
    Upload(kept.vertices, kept.indices);
    DrawUploaded(0, kept.vertices.size(), 0, kept.indices.size());
}

/// Copies each pixel of an image of the surface's size to the same pixel.
Program& CopyProgram() {
    static Program& program =
        Program::For({.name = "copy",
                      .properties = {{.id = PropertyId::MainTexture(), .kind = PropertyKind::Picture}},
                      .fragment = "return texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);"},
                     0);
    return program;
}

/// A triangle that covers the whole of any pass.
const std::array<Vertex, 3> kCover{Vertex{{-1, -1, 0}}, Vertex{{3, -1, 0}}, Vertex{{-1, 3, 0}}};
const std::array<std::uint32_t, 3> kCoverOrder{0, 1, 2};

/// The driver lets go of a texture that it last sampled, as a multisampled picture is sampled as it is smoothed, only
/// as it next draws: so a buffer freed would stay beside the next one made. A draw into a picture of one pixel follows.
/// A software renderer also bins each run of draws into one of several queues of work, and a queue keeps its target's
/// buffers and the textures it sampled until it is next taken for a run; it takes the first whose work is drawn. So
/// after a frame in which runs of draws overlapped, as when a picture is drawn into a texture while the screen's frame
/// is still being drawn, a later queue keeps what its last run used, though nothing else holds it, as long as the
/// earlier ones are free whenever a run begins: a game that drew into the screen with its stencil so left both the
/// screen's buffer and its stencil with the driver. So where it `waits`, once all is drawn, runs of that draw follow,
/// each handed over at once while a longer draw before them is still being drawn, so that each takes the next queue;
/// and once they are drawn, what was freed has gone. A queue keeps the longer draw itself too, some 400 bytes a cover,
/// so each try begins once all is drawn: its longer draw then takes the first queue, which the next run takes again.
/// What the caller has bound, but for the program, stays.
void LetGoOfFreed(bool waits) {
    // As many queues as the driver is seen to fill with the app's frames, and a few more.
    constexpr int kQueues = 8;
    // The longer draw covers its picture this many times over, some tenths of a millisecond, and four times as many at
    // each try that was drawn before all the queues were taken, as on a machine whose processors are all busy.
    constexpr int kLongerDraw = 64;
    static GLuint framebuffer = 0;
    static GLuint longer = 0;
    static GLuint layout = 0;
    GLint keptLayout = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &keptLayout);
    if (framebuffer == 0) {
        for (const auto [target, size] : {std::pair{&framebuffer, 1}, std::pair{&longer, 64}}) {
            GLuint texture = 0;
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
            glGenFramebuffers(1, target);
            glBindFramebuffer(GL_FRAMEBUFFER, *target);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        }
        // A layout of its own, whose positions cover any pass, keeps the device's uploaded vertices as they are.
        GLint kept = 0;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &kept);
        glGenVertexArrays(1, &layout);
        glBindVertexArray(layout);
        GLuint cover = 0;
        glGenBuffers(1, &cover);
        glBindBuffer(GL_ARRAY_BUFFER, cover);
        glBufferData(GL_ARRAY_BUFFER, sizeof kCover, kCover.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(kept));
    }
    ++TheDevice().rebinds;
    glBindVertexArray(layout);
    Enable(GL_SCISSOR_TEST, false);
    Enable(GL_STENCIL_TEST, false);
    ApplyProgram({.program = &Program::Tint()}, Matrix4x4());
    const auto drawInto = [](GLuint target, int size, int times) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, size, size);
        for (int i = 0; i < times; ++i) glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    drawInto(framebuffer, 1, 1);
    if (waits) {
        for (int times = kLongerDraw, tries = 0; tries < 4; times *= 4, ++tries) {
            // A try that follows one still being drawn would leave its longer draw, 1.6 MB at the last, in a later
            // queue, which the frames after it may never take.
            glFinish();
            drawInto(longer, 64, times);
            GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            int taken = 0;
            for (; taken < kQueues; ++taken) {
                drawInto(framebuffer, 1, 1);
                glFlush();
                if (glClientWaitSync(drawn, 0, 0) != GL_TIMEOUT_EXPIRED) break;
            }
            glDeleteSync(drawn);
            if (taken == kQueues) break;
        }
        glFinish();
    }
    glBindVertexArray(static_cast<GLuint>(keptLayout));
}

void CoverWithTint(bool blending) {
    const Allocation room = Queue({.program = &Program::Tint()}, kCover.size(), kCoverOrder.size(), blending ? -1 : 1);
    std::ranges::copy(kCover, room.vertices);
    for (std::size_t i = 0; i < kCoverOrder.size(); ++i) room.indices[i] = room.first + kCoverOrder[i];
    Flush();
    Submit();
}

/// A software renderer also builds a program anew for each way of blending, and for each kind of picture it reads,
/// when it first draws so, which takes some milliseconds each time. The program that draws nearly everything, and
/// that of kept backdrops for pictures of `size`, are built here for a buffer like the screen's, blended and not.
void DrawOnce(Vector2Int size, bool hasAlpha) {
    // None of it is drawn for anybody.
    const Counters totals = TheDevice().totals;
    const bool drawingAhead = std::exchange(TheDevice().drawingAhead, true);
    for (const bool blending : {false, true}) {
        Surface surface(1, 1, hasAlpha);
        BeginWhole(surface, Color::Black());
        CoverWithTint(blending);
        // The first picture of a backdrop is opaque and has the surface's format; the others are blended and have
        // alpha.
        const Image picture(size.x, size.y, blending || hasAlpha, false);
        surface.Bind(false);
        DrawState state{.program = &CopyProgram()};
        state.images[0] = picture.Name();
        ApplyBlend(BlendMode::Over, blending);
        Enable(GL_STENCIL_TEST, false);
        ApplyProgram(state, Matrix4x4());
        Upload(kCover, kCoverOrder);
        DrawUploaded(0, kCover.size(), 0, kCoverOrder.size());
        surface.EndMultisampling();
        SetPass({});
    }
    TheDevice().totals = totals;
    TheDevice().drawingAhead = drawingAhead;
}

GLuint FramebufferOf(const Image& image) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image.Name(), 0);
    return framebuffer;
}

/// Where a triangle that covers the whole of a pass lies among the uploaded vertices and indices.
struct UploadedCover {
    std::size_t firstVertex = 0;
    std::size_t firstIndex = 0;
};

/// Multisampled pixels of the framebuffer `from`, whose colour is `color`, within `area`, smoothed into the pixels of
/// `to` that lie `at` further on, with the veil laid over them; `from` of that size. The program's cover is uploaded
/// for it unless it is among what was uploaded. Only the program lays a veil or smooths into other pixels.
void ResolvePart(GLuint from, GLuint color, GLuint to, Vector2Int size, RectInt area,
                 std::optional<Color32> veil = std::nullopt, Vector2Int at = {},
                 std::optional<UploadedCover> cover = std::nullopt) {
    Device& device = TheDevice();
    ++device.rebinds;
    if (device.resolveProgram == 0) {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(area.x, area.y, area.XMax(), area.YMax(), area.x, area.y, area.XMax(), area.YMax(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glViewport(at.x, at.y, size.x, size.y);
    Enable(GL_SCISSOR_TEST, at != Vector2Int() || area != RectInt{0, 0, size.x, size.y});
    glScissor(at.x + area.x, at.y + area.y, area.width, area.height);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(device.resolveProgram);
    const Color32 over = veil.value_or(Color32(0, 0, 0, 0));
    glUniform4f(device.resolveVeil, over.r / 255.f, over.g / 255.f, over.b / 255.f, over.a / 255.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    if (!cover) {
        Upload(kCover, kCoverOrder);
        cover.emplace();
    }
    glDrawRangeElements(GL_TRIANGLES, static_cast<GLuint>(cover->firstVertex),
                        static_cast<GLuint>(cover->firstVertex + kCover.size() - 1), kCoverOrder.size(),
                        GL_UNSIGNED_INT, reinterpret_cast<void*>(cover->firstIndex * sizeof(std::uint32_t)));
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

/// Multisampled pixels of `from`, whose colour is `color`, smoothed into `to`; both of that size.
void ResolveInto(GLuint from, GLuint color, GLuint to, Vector2Int size, std::optional<Color32> veil = std::nullopt) {
    ResolvePart(from, color, to, size, {0, 0, size.x, size.y}, veil);
}

}  // namespace

/// Fills `area` of the pass's surface. A picture to be drawn in parts makes a clear of all of it in each part.
void MakeClear(const Pass& pass, Color color, RectInt area) {
    ++TheDevice().rebinds;
    if (!settingUp) ++TheDevice().totals.clears;
    if (Surface& surface = *pass.surface;
        surface.drawnInParts_ && area == RectInt{0, 0, surface.Size().x, surface.Size().y}) {
        surface.partsClear_ = color;
        return;
    }
    BindPass(pass, false);
    if (area != pass.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.width, area.height);
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

namespace {

/// Makes the clear that was held back, if it is of that surface.
void ClearHeldBack(const Surface& surface) {
    Device& device = TheDevice();
    if (!device.heldClear || device.heldClear->pass.surface != &surface) return;
    const Device::HeldClear held = *std::exchange(device.heldClear, std::nullopt);
    // Nothing has been drawn into the buffer since the clear was held back, so all of it outside the area holds the
    // colour already. A part is cleared by drawing over it, which costs more a pixel than a clear of the whole: half of
    // the buffer or more is cleared whole.
    const Vector2Int size = held.pass.surface->Size();
    const auto pixels = [](Vector2Int extent) { return static_cast<std::int64_t>(extent.x) * extent.y; };
    const bool most = 2 * pixels({held.area.width, held.area.height}) >= pixels(size);
    MakeClear(held.pass, held.color, most ? RectInt{0, 0, size.x, size.y} : held.area);
}

/// A pixel lies within an upright rectangle's cover only if it is at least this far inside the rectangle's edges, so
/// that each of its samples is, wherever the driver puts them and however it rounds the corners.
constexpr float kCoverMargin = 1.f / 8;

/// The pixels whose every sample the rectangle covers, within what the pass may touch.
RectInt CoveredPixels(const Pass& pass, const Box& box) {
    const RectInt reach = Overlap(pass.scissor, pass.viewport);
    // Clamped before rounding, so that no number is too great for an int.
    const auto inward = [](float low, float high, int from, int to) {
        const float start = std::ceil(std::clamp(low + kCoverMargin, static_cast<float>(from), static_cast<float>(to)));
        const float end = std::floor(std::clamp(high - kCoverMargin, static_cast<float>(from), static_cast<float>(to)));
        return std::pair{static_cast<int>(start), static_cast<int>(end)};
    };
    const auto [x0, x1] = inward(box.x0, box.x1, reach.x, reach.XMax());
    const auto [y0, y1] = inward(box.y0, box.y1, reach.y, reach.YMax());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

double AreaOf(RectInt area) { return IsEmpty(area) ? 0 : static_cast<double>(area.width) * area.height; }

/// The area less the whole rows or columns of it that any of the covers hides.
RectInt Uncovered(RectInt area, std::span<const RectInt> covers) {
    for (bool changed = true; changed && !IsEmpty(area);) {
        changed = false;
        for (const RectInt& cover : covers) {
            if (IsEmpty(Overlap(area, cover))) continue;
            const bool rows = cover.x <= area.x && cover.XMax() >= area.XMax();
            const bool columns = cover.y <= area.y && cover.YMax() >= area.YMax();
            RectInt left = area;
            if (rows && cover.y <= area.y) {
                left = {area.x, cover.YMax(), area.width, area.YMax() - cover.YMax()};
            } else if (rows && cover.YMax() >= area.YMax()) {
                left.height = cover.y - area.y;
            } else if (columns && cover.x <= area.x) {
                left = {cover.XMax(), area.y, area.XMax() - cover.XMax(), area.height};
            } else if (columns && cover.XMax() >= area.XMax()) {
                left.width = cover.x - area.x;
            } else {
                continue;
            }
            if (IsEmpty(left)) return {};
            area = left;
            changed = true;
        }
    }
    return area;
}

/// What setting up a triangle once more is counted as, in pixels filled: the main thread sets up every triangle of a
/// draw call, while the pixels are shared among the renderer's threads.
constexpr double kPixelsATriangle = 128;

/// The area as scissors around the cover that hides most of it, where it lies within the area rather than across it:
/// the rows above and below that cover, and what lies beside it in its own rows. Each part sets up all of the draw's
/// `triangles` again, so that is done only where each part more spares more than it costs, and only for a cover that
/// hides a quarter of the area or more: a smaller one mostly lies where the draw has little to fill. No part is empty.
std::vector<RectInt> AroundCover(RectInt area, std::span<const RectInt> covers, std::size_t triangles) {
    if (IsEmpty(area)) return {};
    RectInt hole;
    for (const RectInt& cover : covers) {
        const RectInt hidden = Overlap(area, cover);
        if (!IsEmpty(hidden) && AreaOf(hidden) > AreaOf(hole)) hole = hidden;
    }
    if (IsEmpty(hole)) return {area};
    std::vector<RectInt> parts;
    const auto add = [&](RectInt part) {
        if (!IsEmpty(part)) parts.push_back(part);
    };
    add({area.x, hole.YMax(), area.width, area.YMax() - hole.YMax()});
    add({area.x, hole.y, hole.x - area.x, hole.height});
    add({hole.XMax(), hole.y, area.XMax() - hole.XMax(), hole.height});
    add({area.x, area.y, area.width, hole.y - area.y});
    if (parts.empty()) return {};
    const double partCost = kPixelsWorthADrawCall + kPixelsATriangle * static_cast<double>(triangles);
    if (4 * AreaOf(hole) < AreaOf(area) || AreaOf(hole) < static_cast<double>(parts.size() - 1) * partCost) {
        return {area};
    }
    return parts;
}

/// The upright rectangles that a piece's triangles cover, as `UprightRectangles` finds them, kept for the pieces looked
/// at lately: a backdrop's pieces are mostly the same from frame to frame. A piece is known by a key of all that the
/// rectangles depend on.
const std::vector<Box>& RectanglesOf(const Pass& pass, std::span<const Vertex> vertices,
                                     std::span<const std::uint32_t> indices, std::uint32_t firstVertex) {
    struct Known {
        std::uint64_t key = 0;
        std::vector<Box> boxes;
    };
    constexpr std::size_t kMostKnown = 64;
    static Immortal<std::vector<Known>> known;
    static std::size_t next = 0;
    std::uint64_t key = MixBytes(0x0cc1, &pass.viewport, sizeof pass.viewport);
    key = MixBytes(key, &pass.scissor, sizeof pass.scissor);
    key = MixBytes(key, pass.viewProjection.m, sizeof pass.viewProjection.m);
    // Only the positions of the corners of the triangles looked at count, and which of them are the same vertex.
    const auto looked = indices.first(std::min(indices.size(), 3 * kMostTrianglesLookedAt));
    static Immortal<std::vector<Box>> none;
    if (looked.empty()) return *none;
    const auto [low, high] = std::ranges::minmax(looked);
    key = Mix(key, static_cast<std::uint64_t>(low - firstVertex) << 32 | (high - low));
    // The triangles, wherever they lie: a piece that moves in every frame, as a letter that walks, is known by them.
    std::uint64_t triangles = Mix(0x0e71, looked.size());
    for (std::size_t i = 0; i < looked.size(); i += 2) {
        const std::uint64_t second = i + 1 < looked.size() ? looked[i + 1] - low : 0;
        triangles = Mix(triangles, static_cast<std::uint64_t>(looked[i] - low) << 32 | second);
    }
    key = Mix(key, triangles);
    for (const Vertex& vertex : vertices.subspan(low, high - low + 1)) {
        const Vector3& at = vertex.position;
        key = Mix(key, std::uint64_t{std::bit_cast<std::uint32_t>(at.x)} << 32 | std::bit_cast<std::uint32_t>(at.y));
        key = Mix(key, std::bit_cast<std::uint32_t>(at.z));
    }
    for (const Known& each : *known) {
        if (each.key == key) return each.boxes;
    }
    // Many triangles that covered no rectangle where they were last looked at seldom cover one where they have moved:
    // a letter's outline has none anywhere. They are looked at again only every so many times that they come. Fewer
    // are looked at each time: they cost little, and the two of every quad are the same as any other's.
    struct Bare {
        std::uint64_t triangles = 0;
        int skips = 0;
    };
    constexpr std::size_t kFewestSkipped = 32;
    constexpr int kSkipsAfterNone = 7;
    static Immortal<std::vector<Bare>> bare;
    static std::size_t nextBare = 0;
    const auto bareOnes =
        looked.size() / 3 >= kFewestSkipped ? std::ranges::find(*bare, triangles, &Bare::triangles) : bare->end();
    if (bareOnes != bare->end() && bareOnes->skips > 0) {
        --bareOnes->skips;
        return *none;
    }
    if (known->size() < kMostKnown) known->emplace_back();
    Known& slot = (*known)[next++ % known->size()];
    slot = {key, UprightRectangles(pass, vertices, indices)};
    if (!slot.boxes.empty()) {
        if (bareOnes != bare->end()) *bareOnes = {};
    } else if (bareOnes != bare->end()) {
        bareOnes->skips = kSkipsAfterNone;
    } else if (looked.size() / 3 >= kFewestSkipped) {
        if (bare->size() < kMostKnown) bare->emplace_back();
        (*bare)[nextBare++ % bare->size()] = {triangles, kSkipsAfterNone};
    }
    return slot.boxes;
}

/// One draw call of a held batch: a run of its indices, and the scissor to draw them in.
struct Segment {
    std::uint32_t firstIndex = 0;
    std::uint32_t endIndex = 0;
    RectInt scissor;
};

/// How to draw each of the held batches, in their order, so that pixels which later opaque shapes cover whole are left
/// out where a scissor can do it: the rows or columns of what an earlier batch reaches that a rectangle within such a
/// shape covers across their whole width or height, and, for a batch that blends nothing, the rectangle within it that
/// such a shape hides most of, which it is drawn around. A batch that uses the stencil draws all that it would, since
/// the stencil that it leaves may show later; a batch is split where a shape of its own that covers so much begins, if
/// that spares more than a draw call costs. A batch that nothing shows of is not drawn.
std::vector<std::vector<Segment>> PlanDraws(std::span<const HeldBatch> batches,
                                            std::span<const std::pair<std::uint32_t, std::uint32_t>> pieces,
                                            std::span<const Vertex> vertices, const std::uint32_t* indexData,
                                            std::int64_t& hidden) {
    std::vector<std::vector<Segment>> plans(batches.size());
    std::vector<RectInt> covers;
    for (std::size_t b = batches.size(); b-- > 0;) {
        const HeldBatch& batch = batches[b];
        const Pass& pass = batch.pass;
        const bool covering =
            (batch.state.blend == BlendMode::Replace || (batch.state.blend == BlendMode::Over && !batch.blending)) &&
            (batch.stencil.use == StencilUse::None || batch.stencil.use == StencilUse::MarkLetterMask);
        const bool narrowable = batch.stencil.use == StencilUse::None;
        // Drawn around covers within it rather than only without the rows and columns that they hide whole.
        const bool around = covering && narrowable;
        if (!covering && (!narrowable || covers.empty())) {
            plans[b].push_back({batch.firstIndex, batch.endIndex, pass.scissor});
            continue;
        }
        const auto firstVertexOf = [&](std::uint32_t k) {
            return k < batch.endPiece ? pieces[k].first : batch.endVertex;
        };
        const auto firstIndexOf = [&](std::uint32_t k) {
            return k < batch.endPiece ? pieces[k].second : batch.endIndex;
        };
        // The open segment runs from the triangles looked at to `end`, and the segments after it are done.
        struct Done {
            std::uint32_t begin;
            std::uint32_t end;
            RectInt reach;
            RectInt scissor;
            /// How many of the covers lie after it.
            std::size_t coversAfter;
        };
        std::vector<Done> done;
        std::vector<RectInt> own;
        RectInt reach;
        std::uint32_t end = batch.endIndex;
        // The scissors to draw the indices from `from` to `to` in.
        const auto partsOf = [&](RectInt scissor, std::size_t coversAfter, std::uint32_t from, std::uint32_t to) {
            return around ? AroundCover(scissor, std::span(covers).first(coversAfter), (to - from) / 3)
                          : std::vector<RectInt>{scissor};
        };
        // The pixels of `within` that a segment drawn in these scissors touches.
        const auto drawn = [](RectInt within, std::span<const RectInt> parts) {
            double area = 0;
            for (const RectInt& part : parts) area += AreaOf(Overlap(within, part));
            return area;
        };
        // Ends the open segment at `begin`: from then on, what it covers hides what lies below it.
        const auto close = [&](std::uint32_t begin) {
            const RectInt within = Overlap(reach, pass.scissor);
            Done segment{begin, end, reach, Uncovered(within, covers), covers.size()};
            if (!done.empty()) {
                // Drawn with the segment after it, unless that leaves out too little.
                Done& after = done.back();
                const RectInt both = Union(reach, after.reach);
                const RectInt joined =
                    Uncovered(Overlap(both, pass.scissor), std::span(covers).first(after.coversAfter));
                const std::vector<RectInt> joinedParts = partsOf(joined, after.coversAfter, begin, after.end);
                const double spared =
                    drawn(reach, joinedParts) - drawn(reach, partsOf(segment.scissor, covers.size(), begin, end)) +
                    drawn(after.reach, joinedParts) -
                    drawn(after.reach, partsOf(after.scissor, after.coversAfter, after.begin, after.end));
                if (spared < kPixelsWorthADrawCall) {
                    segment = {begin, after.end, both, joined, after.coversAfter};
                    done.pop_back();
                }
            }
            done.push_back(segment);
            covers.insert(covers.end(), own.begin(), own.end());
            own.clear();
            end = begin;
        };
        // Each cover with the index from which on its shape is drawn.
        std::vector<std::pair<std::uint32_t, RectInt>> found;
        for (std::uint32_t k = batch.endPiece; k-- > batch.firstPiece;) {
            const auto piece = vertices.subspan(firstVertexOf(k), firstVertexOf(k + 1) - firstVertexOf(k));
            const RectInt pieceReach = AreaReached(pass, piece);
            // A cover can spare no more than it covers, and one that reaches across less than a quarter of the pass
            // is rarely as wide or high as what lies below it.
            const RectInt shown = Overlap(pieceReach, pass.scissor);
            found.clear();
            if (covering && AreaOf(shown) >= kPixelsWorthADrawCall &&
                (4 * shown.width >= pass.scissor.width || 4 * shown.height >= pass.scissor.height)) {
                const auto indices = std::span(indexData, firstIndexOf(k + 1)).subspan(firstIndexOf(k));
                for (const Box& box : RectanglesOf(pass, vertices, indices, firstVertexOf(k))) {
                    const RectInt cover = CoveredPixels(pass, box);
                    if (AreaOf(cover) >= kSmallestCover) found.emplace_back(firstIndexOf(k) + 3 * box.first, cover);
                }
            }
            // A segment that ends within the piece, and the one that begins there, each reach as far as all of it.
            reach = Union(reach, pieceReach);
            // The covers of one shape, which begin at the same index, stay in the order in which they were found.
            std::ranges::stable_sort(found, std::greater{}, [](const auto& each) { return each.first; });
            for (const auto& [from, cover] : found) {
                own.push_back(cover);
                // A cover that spares more than a draw call costs gets a draw of its own, after what it hides.
                if (narrowable && from > batch.firstIndex && from < end && AreaOf(cover) >= kPixelsWorthADrawCall) {
                    close(from);
                    // What comes before it of the piece, if anything, is drawn with what lies before the piece.
                    reach = from > firstIndexOf(k) ? pieceReach : RectInt{};
                }
            }
        }
        if (!narrowable) {
            covers.insert(covers.end(), own.begin(), own.end());
            plans[b].push_back({batch.firstIndex, batch.endIndex, pass.scissor});
            continue;
        }
        close(batch.firstIndex);
        for (auto segment = done.rbegin(); segment != done.rend(); ++segment) {
            const RectInt within = Overlap(segment->reach, pass.scissor);
            const std::vector<RectInt> parts =
                partsOf(segment->scissor, segment->coversAfter, segment->begin, segment->end);
            hidden += static_cast<std::int64_t>(AreaOf(within) - drawn(within, parts));
            for (const RectInt& part : parts) {
                if (IsEmpty(part)) continue;
                const bool narrowed = part != within;
                plans[b].push_back({segment->begin, segment->end, narrowed ? part : pass.scissor});
            }
        }
    }
    return plans;
}

/// The held batches, taken to be drawn, how to draw each, and what they draw.
struct Planned {
    std::vector<HeldBatch> batches;
    std::vector<std::vector<Segment>> plans;
    std::span<const Vertex> vertices;
    std::span<const std::uint32_t> indices;
};

/// Takes the held batches and plans how to draw them.
Planned TakeHeld() {
    Device& device = TheDevice();
    Planned planned{.batches = std::exchange(device.held, {})};
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces = std::exchange(device.heldPieces, {});
    planned.vertices = device.vertices.Items().first(device.heldVertices);
    planned.indices = device.indices.Items().first(device.heldIndices);
    std::int64_t hidden = 0;
    planned.plans = PlanDraws(planned.batches, pieces, planned.vertices, planned.indices.data(), hidden);
    if (!settingUp) device.totals.hiddenPixels += hidden;
    return planned;
}

/// Once the batches taken are drawn: a batch may still be pending after them, which counts its indices with them.
void LetGoOfHeld() {
    Device& device = TheDevice();
    if (device.indices.Used() == device.heldIndices) {
        device.vertices.Truncate(0);
        device.indices.Truncate(0);
        device.heldVertices = device.heldIndices = 0;
    }
}

/// A part of a picture that is drawn in parts: the pixels of `framebuffer` up to `size` stand for those of the
/// picture from `at` on.
struct Part {
    GLuint framebuffer = 0;
    Vector2Int at;
    Vector2Int size;

    /// Of an area of the picture, what lies within the part, where the part has it.
    RectInt Within(RectInt area) const {
        return Overlap({area.x - at.x, area.y - at.y, area.width, area.height}, {0, 0, size.x, size.y});
    }
};

/// Draws the uploaded batches as planned, into their surfaces, or into the part of the picture that they are of: there
/// with the viewport and every scissor moved by the part's corner and kept within it, the stencil too.
void DrawPlanned(const Planned& planned, const Part* part = nullptr) {
    for (std::size_t b = 0; b < planned.batches.size(); ++b) {
        const HeldBatch& batch = planned.batches[b];
        if (planned.plans[b].empty()) continue;
        const Vector2Int size = batch.pass.surface->Size();
        RectInt scissor = batch.pass.scissor;
        if (!part) {
            BindPass(batch.pass, batch.stencil.use != StencilUse::None);
        } else {
            scissor = part->Within(scissor);
            if (IsEmpty(scissor)) continue;
            ++TheDevice().rebinds;
            glBindFramebuffer(GL_FRAMEBUFFER, part->framebuffer);
            const RectInt& view = batch.pass.viewport;
            glViewport(view.x - part->at.x, view.y - part->at.y, view.width, view.height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
        }
        ApplyBlend(batch.state.blend, batch.blending);
        ApplyStencil(batch.stencil);
        ApplyProgram(batch.state, batch.pass.viewProjection);
        for (const Segment& segment : planned.plans[b]) {
            const RectInt within = part ? part->Within(segment.scissor) : segment.scissor;
            if (IsEmpty(within)) continue;
            if (within != std::exchange(scissor, within)) {
                Enable(GL_SCISSOR_TEST, part || within != RectInt{0, 0, size.x, size.y});
                glScissor(within.x, within.y, within.width, within.height);
            }
            DrawUploaded(batch.firstVertex, batch.endVertex, segment.firstIndex, segment.endIndex);
        }
    }
}

}  // namespace

/// A surface's record of what it was drawn with since its last whole clear, and the pictures of runs of unchanged
/// steps that stand in for them. Steps are counted from the clear, which is step 0, and a run is known by where it
/// starts and ends and by the keys of its steps. The first picture starts at the clear and holds all of the surface;
/// the others hold only what their steps drew, with its coverage, and are laid over what is already there, which
/// gives the same as drawing their steps as long as all of them draw over.
struct Surface::Backdrop {
    struct Step {
        std::uint64_t key = 0;
        RectInt area;
        std::int64_t triangles = 0;
        /// May be part of a picture: it does not use the stencil.
        bool keepable = false;
        /// May be part of a picture above the first: it is also drawn over what lies below.
        bool layerable = false;
    };
    struct Layer {
        std::size_t begin = 0;
        std::vector<std::uint64_t> keys;
        RectInt area;
        std::unique_ptr<Image> image;
        GLuint framebuffer = 0;
        bool used = false;

        std::size_t End() const { return begin + keys.size(); }
        Layer() = default;
        Layer(Layer&& other) noexcept { *this = std::move(other); }
        Layer& operator=(Layer&& other) noexcept {
            std::swap(begin, other.begin);
            std::swap(keys, other.keys);
            std::swap(area, other.area);
            std::swap(image, other.image);
            std::swap(framebuffer, other.framebuffer);
            std::swap(used, other.used);
            return *this;
        }
        ~Layer() {
            if (framebuffer != 0 && !TheDevice().exiting) glDeleteFramebuffers(1, &framebuffer);
        }
    };
    /// A run to be taken as a picture when its last step is drawn again unchanged.
    struct Plan {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::vector<Kept> kept;
        bool failed = false;
    };

    /// Steps unchanged for so many frames in a row are worth a picture: few for the first, which costs little to
    /// take, and five seconds for the others, whose taking costs several frames' drawing and builds programs for
    /// their buffer: at most a few times in a scene, and not at all in a short one.
    static constexpr int kSteadyFramesFirst = 2;
    static constexpr int kSteadyFramesAbove = 300;
    static constexpr std::size_t kMostLayers = 3;

    bool streaming = false;
    std::vector<Step> steps;
    std::vector<Step> lastSteps;
    /// For each of the last steps, in how many frames in a row it was the same as in the frame before.
    std::vector<int> steadyFor;
    /// In the order of their steps.
    std::vector<Layer> layers;
    std::vector<Plan> plans;
    /// The layer whose steps are being compared: what they drew is held until they all match, or one does not.
    std::optional<std::size_t> matching;
    std::optional<std::pair<Pass, Color>> heldClear;
    std::vector<Kept> held;
    int uses = 0;
    /// While it makes or frees images of its own.
    bool busy = false;

    RectInt Whole(const Surface& surface) const { return {0, 0, surface.Size().x, surface.Size().y}; }

    /// Draws what was held back, as it would have been drawn. The layer that it was held for is given up if its
    /// steps changed, and else only not used in this frame.
    void Commit(bool changed) {
        if (!matching) return;
        if (heldClear) {
            const auto& [pass, color] = *heldClear;
            BindPass(pass, false);
            glClearColor(color.r, color.g, color.b, color.a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        for (const Kept& kept : held) DrawKept(kept, 0);
        held.clear();
        heldClear.reset();
        const auto layer = layers.begin() + static_cast<std::ptrdiff_t>(*std::exchange(matching, std::nullopt));
        if (changed) {
            Drop(layer, layer + 1);
        } else {
            layer->used = true;
        }
    }

    /// Frees layers, whose images are no steps' business.
    void Drop(std::vector<Layer>::iterator begin, std::vector<Layer>::iterator end) {
        busy = true;
        layers.erase(begin, end);
        busy = false;
    }

    void DrawLayer(Surface& surface, const Layer& layer) {
        surface.Bind(false);
        const Vector2Int size = surface.Size();
        glViewport(0, 0, size.x, size.y);
        Enable(GL_SCISSOR_TEST, false);
        Enable(GL_STENCIL_TEST, false);
        const bool first = layer.begin == 0;
        ApplyBlend(BlendMode::Over, !first);
        DrawState state{.program = &CopyProgram()};
        state.images[0] = layer.image->Name();
        ApplyProgram(state, Matrix4x4());
        const auto toClip = [](int pixel, int length) { return 2 * static_cast<float>(pixel) / length - 1; };
        const float x0 = toClip(layer.area.x, size.x);
        const float x1 = toClip(layer.area.XMax(), size.x);
        const float y0 = toClip(layer.area.y, size.y);
        const float y1 = toClip(layer.area.YMax(), size.y);
        const std::array<Vertex, 4> corners{Vertex{{x0, y0, 0}}, Vertex{{x0, y1, 0}}, Vertex{{x1, y1, 0}},
                                            Vertex{{x1, y0, 0}}};
        const std::array<std::uint32_t, 6> indices{0, 1, 2, 0, 2, 3};
        Upload(corners, indices);
        DrawUploaded(0, corners.size(), 0, indices.size());
        surface.Wrote(layer.area);
        ++uses;
    }

    /// Takes the picture of a plan whose steps have all been drawn again unchanged.
    void Build(Surface& surface, Plan& plan) {
        const bool first = plan.begin == 0;
        Layer layer;
        layer.begin = plan.begin;
        layer.used = true;
        for (std::size_t i = plan.begin; i < plan.end; ++i) {
            layer.keys.push_back(steps[i].key);
            layer.area = Union(layer.area, steps[i].area);
        }
        busy = true;
        layer.image =
            std::make_unique<Image>(surface.Size().x, surface.Size().y, first ? surface.HasAlpha() : true, false);
        layer.framebuffer = FramebufferOf(*layer.image);
        if (first) {
            layer.area = Whole(surface);
            ResolveInto(surface.multisampled_.name, surface.multisampled_.color, layer.framebuffer, surface.Size());
        } else {
            Framebuffer scratch;
            glGenFramebuffers(1, &scratch.name);
            glBindFramebuffer(GL_FRAMEBUFFER, scratch.name);
            scratch.color = AttachMultisampledColor(true, surface.Size());
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            for (const Kept& kept : plan.kept) DrawKept(kept, scratch.name);
            ResolveInto(scratch.name, scratch.color, layer.framebuffer, surface.Size());
            scratch.Delete();
        }
        busy = false;
        plan.kept.clear();
        const auto later = std::ranges::find_if(layers, [&](const Layer& each) { return each.begin > layer.begin; });
        layers.insert(later, std::move(layer));
    }

    /// Something that a held step may read has changed, so that it cannot be drawn later as it was.
    void Interrupt() {
        if (busy) return;
        Commit(false);
        for (Plan& plan : plans) {
            if (!plan.kept.empty()) plan.failed = true;
        }
    }

    /// Whether the step is held back, rather than drawn now, to be compared with a layer.
    bool Hold(Surface& surface, const Step& step, const std::function<void()>& flushLive,
              const std::function<Kept()>& keep) {
        const std::size_t index = steps.size() - 1;
        if (!matching) {
            const auto starts = std::ranges::find_if(layers, [&](const Layer& layer) { return layer.begin == index; });
            if (starts == layers.end()) return false;
            matching = static_cast<std::size_t>(starts - layers.begin());
        }
        Layer& layer = layers[*matching];
        if (step.key != layer.keys[index - layer.begin]) {
            flushLive();
            Commit(true);
            return false;
        }
        if (index == layer.begin) flushLive();
        if (index != 0) held.push_back(keep());
        if (index + 1 == layer.End()) {
            held.clear();
            heldClear.reset();
            matching.reset();
            layer.used = true;
            DrawLayer(surface, layer);
        }
        return true;
    }

    /// After a step that was drawn now: whether a plan ends with it, and the picture was taken.
    bool Follow(Surface& surface, const Step& step, const std::function<void()>& flushLive,
                const std::function<Kept()>& keep) {
        const std::size_t index = steps.size() - 1;
        bool built = false;
        for (Plan& plan : plans) {
            if (plan.failed || index < plan.begin || index >= plan.end) continue;
            if (index >= lastSteps.size() || lastSteps[index].key != step.key || !step.keepable) {
                plan.failed = true;
                plan.kept.clear();
                continue;
            }
            if (plan.begin != 0) plan.kept.push_back(keep());
            if (index + 1 == plan.end) {
                flushLive();
                Build(surface, plan);
                plan.failed = true;
                built = true;
            }
        }
        return built;
    }

    /// Whether the whole clear that begins the steps is held back.
    bool Begin(const Pass& pass, Color color) {
        if (streaming) End();
        streaming = true;
        const Step clear{.key = MixBytes(0xc1ea7, &color, sizeof color), .area = pass.scissor, .keepable = true};
        steps.push_back(clear);
        for (Plan& plan : plans) {
            if (plan.begin == 0 && (lastSteps.empty() || lastSteps[0].key != clear.key)) plan.failed = true;
        }
        if (layers.empty() || layers.front().begin != 0) return false;
        if (layers.front().keys.front() != clear.key) {
            Drop(layers.begin(), layers.begin() + 1);
            return false;
        }
        matching = 0;
        heldClear = {pass, color};
        return true;
    }

    /// Ends the steps since the clear, and plans the pictures worth taking in the next frame.
    void End() {
        if (!streaming) return;
        streaming = false;
        // Steps missing at the end are a change.
        Commit(true);
        // A layer whose steps did not all come again this frame is of no more use.
        Drop(std::stable_partition(layers.begin(), layers.end(), [](const Layer& layer) { return layer.used; }),
             layers.end());
        for (Layer& layer : layers) layer.used = false;
        plans.clear();
        std::vector<int> steady(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const bool same = i < lastSteps.size() && lastSteps[i].key == steps[i].key;
            steady[i] = same ? (i < steadyFor.size() ? steadyFor[i] : 0) + 1 : 0;
        }
        lastSteps = std::move(steps);
        steps.clear();
        steadyFor = std::move(steady);
        const auto inLayer = [&](std::size_t i) {
            return std::ranges::any_of(layers, [&](const Layer& layer) { return i >= layer.begin && i < layer.End(); });
        };
        const auto usable = [&](std::size_t i, bool first) {
            return steadyFor[i] >= (first ? kSteadyFramesFirst : kSteadyFramesAbove) && !inLayer(i) &&
                   (first ? lastSteps[i].keepable : lastSteps[i].layerable);
        };
        const RectInt whole = lastSteps.empty() ? RectInt{} : lastSteps.front().area;
        const double wholeArea = static_cast<double>(whole.width) * whole.height;
        for (std::size_t begin = 0; begin < lastSteps.size() && layers.size() + plans.size() < kMostLayers;) {
            const bool first = begin == 0;
            std::size_t end = begin;
            while (end < lastSteps.size() && usable(end, first)) ++end;
            double drawn = 0;
            std::int64_t triangles = 0;
            RectInt area;
            for (std::size_t i = first ? 1 : begin; i < end; ++i) {
                drawn += static_cast<double>(lastSteps[i].area.width) * lastSteps[i].area.height;
                triangles += lastSteps[i].triangles;
                area = Union(area, lastSteps[i].area);
            }
            const double covered = static_cast<double>(area.width) * area.height;
            // The first picture takes the place of the clear and of its steps, at the cost of one fill; another
            // costs a fill of its area.
            const bool worth =
                first ? drawn >= wholeArea : covered >= wholeArea / 8 && (drawn >= 2 * covered || triangles >= 1000);
            if (end > begin && worth) plans.push_back({.begin = begin, .end = end});
            begin = std::max(end, begin + 1);
        }
    }
};

namespace {}  // namespace

Image::Image(int width, int height, bool hasAlpha, bool mipmaps, AlphaOnly alphaOnly)
    : size_(width, height),
      hasAlpha_(hasAlpha || alphaOnly != AlphaOnly::No),
      mipmaps_(mipmaps),
      alphaOnly_(alphaOnly) {
    Start();
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    const int levels = mipmaps ? std::bit_width(static_cast<unsigned>(std::max(width, height))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, alphaOnly == AlphaOnly::No ? StorageFormat(hasAlpha) : GL_R8, width, height);
    if (alphaOnly != AlphaOnly::No) Swizzle();
    Touch(name_);
}

Image::Image(Taken, Vector2Int size, bool hasAlpha, unsigned name)
    : name_(name), size_(size), hasAlpha_(hasAlpha), mipmaps_(false) {
    Touch(name_);
}

Image::~Image() {
    if (TheDevice().exiting || name_ == 0) return;
    const unsigned name = Give();
    glDeleteTextures(1, &name);
}

unsigned Image::Give() {
    if (std::ranges::count(TheDevice().state.images, name_) > 0) Flush();
    Touch(name_);
    TheDevice().revisions.erase(name_);
    return std::exchange(name_, 0);
}

namespace {

/// The alpha of each pixel of an area whose rows lie `rowLength` pixels apart, row after row.
std::vector<std::uint8_t> AlphaOf(const Color32* pixels, int width, int height, int rowLength) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const Color32* row = pixels + static_cast<std::ptrdiff_t>(y) * rowLength;
        std::transform(row, row + width, alpha.begin() + static_cast<std::ptrdiff_t>(y) * width,
                       [](Color32 pixel) { return pixel.a; });
    }
    return alpha;
}

/// Writes a level of an image of alpha alone from a byte a pixel, in rows that lie `rowLength` bytes apart.
void SubImageAlpha(int level, RectInt area, const std::uint8_t* alpha, int rowLength) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, level, area.x, area.y, area.width, area.height, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

/// Writes a level of an image, of alpha alone or not.
void SubImage(int level, RectInt area, const Color32* pixels, int rowLength, bool alphaOnly) {
    if (!alphaOnly) {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glTexSubImage2D(GL_TEXTURE_2D, level, area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels);
        return;
    }
    const std::vector<std::uint8_t> alpha = AlphaOf(pixels, area.width, area.height, rowLength);
    SubImageAlpha(level, area, alpha.data(), 0);
}

}  // namespace

void Image::Upload(RectInt area, const Color32* pixels, int rowLength) {
    Flush();
    Touch(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    SubImage(0, area, pixels, rowLength, alphaOnly_ != AlphaOnly::No);
}

void Image::UploadAlpha(RectInt area, const std::uint8_t* alpha, int rowLength) {
    if (alphaOnly_ == AlphaOnly::No) throw InvalidOperationError("Only an image of alpha alone takes a byte a pixel");
    Flush();
    Touch(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    SubImageAlpha(0, area, alpha, rowLength);
}

void Image::UploadMipmaps(std::span<const Color32> picture) {
    if (!mipmaps_) return;
    if (picture.size() != static_cast<std::size_t>(size_.x) * size_.y) {
        throw ArgumentError(fmt::format("{} pixels are not a picture of {} x {}", picture.size(), size_.x, size_.y));
    }
    Flush();
    Touch(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    std::vector<Color32> level(picture.begin(), picture.end());
    Vector2Int size = size_;
    for (int index = 1; size.x > 1 || size.y > 1; ++index) {
        level = Mipmaps::NextLevel(level, size);
        size = {std::max(1, size.x / 2), std::max(1, size.y / 2)};
        SubImage(index, {0, 0, size.x, size.y}, level.data(), 0, alphaOnly_ != AlphaOnly::No);
    }
}

std::vector<Color32> Image::Read(RectInt area) {
    Flush();
    ++TheDevice().rebinds;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name_, 0);
    std::vector<Color32> pixels(static_cast<std::size_t>(area.width) * area.height);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // Read, an image of alpha alone has it in red: the swizzle applies to sampling only.
    if (alphaOnly_ == AlphaOnly::Straight) {
        for (Color32& pixel : pixels) pixel = {255, 255, 255, pixel.r};
    } else if (alphaOnly_ == AlphaOnly::Premultiplied) {
        for (Color32& pixel : pixels) pixel = {pixel.r, pixel.r, pixel.r, pixel.r};
    }
    return pixels;
}

void Image::SampleAlphaAs(AlphaOnly alphaOnly) {
    if (alphaOnly_ == AlphaOnly::No || alphaOnly == AlphaOnly::No) {
        throw InvalidOperationError("Only an image of alpha alone is sampled as its alpha");
    }
    if (std::exchange(alphaOnly_, alphaOnly) == alphaOnly) return;
    Flush();
    Touch(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    Swizzle();
}

void Image::Swizzle() const {
    const GLint colour = alphaOnly_ == AlphaOnly::Straight ? GL_ONE : GL_RED;
    for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B}) {
        glTexParameteri(GL_TEXTURE_2D, channel, colour);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

void Image::SetSampling(bool bilinear, bool repeat) {
    const int sampling = bilinear + 2 * repeat;
    if (std::exchange(sampling_, sampling) == sampling) return;
    Flush();
    Touch(name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    const GLint filter = bilinear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bilinear && mipmaps_ ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T}) {
        glTexParameteri(GL_TEXTURE_2D, axis, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
}

void Surface::Framebuffer::Delete() {
    glDeleteFramebuffers(1, &name);
    // Only a multisampled buffer has a colour of its own.
    if (TheDevice().resolveProgram == 0) {
        glDeleteRenderbuffers(1, &color);
    } else {
        glDeleteTextures(1, &color);
    }
    glDeleteRenderbuffers(1, &stencil);
    *this = {};
}

Surface::Surface(int width, int height, bool hasAlpha) : size_(width, height), hasAlpha_(hasAlpha) {
    Start();
    plain_.contents = {.clearedTo = Color::Clear()};
}

Image& Surface::Plain() {
    if (image_) return *image_;
    // A scene often takes several pictures of one size as it starts, each once: a new texture is cleared by the
    // driver, and its pages are new to the process.
    if (SpareBuffer& spare = SparePlain();
        spare.buffer.name != 0 && spare.size == Size() && spare.hasAlpha == HasAlpha()) {
        image_.emplace(Image::Taken{}, Size(), HasAlpha(), std::exchange(spare.image, 0));
        plain_.name = spare.buffer.name;
        plain_.stencil = spare.buffer.stencil;
        spare = {};
        glBindFramebuffer(GL_FRAMEBUFFER, plain_.name);
    } else {
        image_.emplace(size_.x, size_.y, hasAlpha_, false);
        glGenFramebuffers(1, &plain_.name);
        glBindFramebuffer(GL_FRAMEBUFFER, plain_.name);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image_->Name(), 0);
    }
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ++TheDevice().rebinds;
    return *image_;
}

void Surface::TouchImage() const {
    if (image_) Touch(image_->Name());
}

bool Surface::KeysSteps() const { return TheDevice().keysSteps && !backdrop_; }

void Surface::NameImage() {
    const std::optional<std::uint64_t> key = plain_.steps.Key();
    if (!image_ || !key || backdrop_) return;
    // Such a key never equals a counted revision, which stays far below its top bit.
    const std::uint64_t shape = static_cast<std::uint64_t>(size_.x) << 32 | static_cast<std::uint32_t>(size_.y);
    TheDevice().revisions[image_->Name()] =
        Mix(Mix(Mix(*key, shape), hasAlpha_ * 2 + image_->mipmaps_), static_cast<std::uint64_t>(image_->sampling_)) |
        std::uint64_t{1} << 63;
}

RectInt Surface::AreaToClear(RectInt area, Color color) {
    Contents& contents = Drawn().contents;
    const RectInt whole{0, 0, Size().x, Size().y};
    if (area == whole) {
        RectInt stale = contents.clearedTo == color ? contents.written : whole;
        // A part of a buffer is cleared by drawing over it, which costs several times as much a pixel as a clear of
        // the whole of a buffer that is not multisampled: a mask that its shapes mostly fill is cleared whole.
        const auto pixels = [](RectInt rect) { return static_cast<std::int64_t>(rect.width) * rect.height; };
        if (!multisampling_ && !IsEmpty(stale) && 4 * pixels(stale) >= pixels(whole)) stale = whole;
        contents = {.clearedTo = color};
        return stale;
    }
    if (contents.clearedTo != color) Wrote(area);
    return area;
}

bool Surface::TracksWrites() const {
    const Contents& contents = Drawn().contents;
    return contents.clearedTo && contents.written != RectInt{0, 0, Size().x, Size().y};
}

void Surface::Wrote(RectInt area) {
    Contents& contents = Drawn().contents;
    if (contents.clearedTo) contents.written = Union(contents.written, area);
}

Surface::~Surface() {
    if (TheDevice().lender == this) TheDevice().lender = nullptr;
    if (TheDevice().exiting) return;
    changes_.reset();
    if (TheDevice().pass.surface == this) SetPass({});
    if (!TheDevice().held.empty() && TheDevice().held.front().pass.surface == this) Submit();
    if (TheDevice().heldClear && TheDevice().heldClear->pass.surface == this) TheDevice().heldClear.reset();
    KeepBackdrop(false);
    // The next surface of its size takes its image and framebuffer, as they are, until the frame ends.
    if (image_) {
        SpareBuffer& spare = SparePlain();
        const unsigned image = image_->Give();
        spare.buffer.Delete();
        glDeleteTextures(1, &spare.image);
        spare = {.buffer = {.name = plain_.name, .stencil = plain_.stencil},
                 .size = Size(),
                 .hasAlpha = HasAlpha(),
                 .image = image};
        plain_ = {};
    }
    plain_.Delete();
    multisampled_.Delete();
}

void Surface::BeginMultisampling() {
    if (multisampling_) return;
    Flush();
    ResetStencil();
    multisampling_ = true;
    ++multisampledPasses_;
    if (changes_) changes_->Forget();
    multisampled_.steps.Forget();
    if (multisampled_.name == 0) MakeMultisampled(true);
}

void Surface::MakeMultisampled(bool mayDrawInParts) {
    // A scene often takes several pictures of one size as it starts, each once; a new buffer is cleared by the
    // driver, which costs as much as drawing into it.
    bool droppedSpare = false;
    if (SpareBuffer& spare = Spare(); spare.buffer.name != 0) {
        if (spare.size == Size() && spare.hasAlpha == HasAlpha()) {
            multisampled_ = std::exchange(spare.buffer, {});
            multisampled_.steps.Forget();
            return;
        }
        // One of another size or kind serves no picture of this one's, and held beside it until the frame ends, the
        // two would take four bytes a sample each at once.
        spare.buffer.Delete();
        spare = {};
        droppedSpare = true;
    }
    // Drawn in parts through the lender's buffer, a picture larger than that buffer takes none of its own: at 1280 x
    // 720 the strip puzzles' picture of their scene took 24 MB, and the screen's buffer was freed for it and made anew.
    if (mayDrawInParts && PartsLender()) {
        drawnInParts_ = true;
        partsClear_.reset();
        if (droppedSpare) LetGoOfFreed(true);
        return;
    }
    // A borrowed buffer is let go of with the driver's queues, and the spare with it: walking them takes some
    // milliseconds, once is enough.
    if (!BorrowBuffer() && droppedSpare) LetGoOfFreed(true);
    glGenFramebuffers(1, &multisampled_.name);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.name);
    multisampled_.color = AttachMultisampledColor(HasAlpha(), Size());
}

void Surface::LendBuffer(bool lend) {
    Surface*& lender = TheDevice().lender;
    if (lend) {
        lender = this;
    } else if (lender == this) {
        lender = nullptr;
    }
}

Surface* Surface::PartsLender() const {
    Surface* lender = TheDevice().lender;
    // The parts are smoothed by the device's program, into pixels of the image other than those of the buffer.
    if (!lender || lender == this || !lender->idle_ || lender->multisampled_.name == 0 || lender->backdrop_ ||
        backdrop_ || TheDevice().resolveProgram == 0) {
        return nullptr;
    }
    return Size().x > lender->Size().x || Size().y > lender->Size().y ? lender : nullptr;
}

void Surface::DrawInParts() {
    Device& device = TheDevice();
    if (device.pass.surface == this) Flush();
    drawnInParts_ = false;
    Surface* lender = PartsLender();
    const bool holdsOwn = !device.held.empty() && device.held.front().pass.surface == this;
    const bool heldClear = device.heldClear && device.heldClear->pass.surface == this;
    // Drawn into since it was shown, the lender's buffer holds its next picture; a clear held back of a part of this
    // one needs the pixels that the clear before it left.
    if (!lender || (heldClear && device.heldClear->area != RectInt{0, 0, Size().x, Size().y})) {
        Bind(false);
        return;
    }
    if (heldClear) partsClear_ = std::exchange(device.heldClear, std::nullopt)->color;
    // What the lender showed stays in its image, if a read made one.
    if (lender->unresolved_ && lender->image_) lender->Resolved();
    if (lender->changes_) lender->changes_->Forget();
    lender->unresolved_ = false;
    lender->veil_.reset();
    Framebuffer& through = lender->multisampled_;
    through.contents = {};
    through.steps.Forget();

    Plain();
    Touch(image_->Name());
    if (holdsOwn) TakeVeil();
    const Planned planned = holdsOwn && !device.held.empty() ? TakeHeld() : Planned{};
    const bool needsStencil = std::ranges::any_of(
        planned.batches, [](const HeldBatch& batch) { return batch.stencil.use != StencilUse::None; });
    const bool madeStencil = needsStencil && through.stencil == 0;
    if (madeStencil) {
        glBindFramebuffer(GL_FRAMEBUFFER, through.name);
        through.stencil = AttachRenderbuffer(GL_STENCIL_ATTACHMENT, GL_STENCIL_INDEX8, kSamples, lender->Size());
    }
    // The cover that smooths each part goes after the batches' vertices and indices, which are uploaded once.
    const UploadedCover cover{planned.vertices.size(), planned.indices.size()};
    std::array<std::uint32_t, kCoverOrder.size()> coverOrder{};
    for (std::size_t i = 0; i < coverOrder.size(); ++i) {
        coverOrder[i] = static_cast<std::uint32_t>(cover.firstVertex + kCoverOrder[i]);
    }
    Write(GL_ARRAY_BUFFER, device.vertexRoom, kCover.data(), cover.firstVertex * sizeof(Vertex), sizeof kCover);
    Write(GL_ELEMENT_ARRAY_BUFFER, device.indexRoom, coverOrder.data(), cover.firstIndex * sizeof(std::uint32_t),
          sizeof coverOrder);
    Upload(planned.vertices, planned.indices);
    const Vector2Int room = lender->Size();
    for (int y = 0; y < size_.y; y += room.y) {
        for (int x = 0; x < size_.x; x += room.x) {
            const Part part{through.name, {x, y}, {std::min(room.x, size_.x - x), std::min(room.y, size_.y - y)}};
            if (partsClear_) {
                glBindFramebuffer(GL_FRAMEBUFFER, through.name);
                glEnable(GL_SCISSOR_TEST);
                glScissor(0, 0, part.size.x, part.size.y);
                glClearColor(partsClear_->r, partsClear_->g, partsClear_->b, partsClear_->a);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            DrawPlanned(planned, &part);
            ResolvePart(through.name, through.color, plain_.name, room, {0, 0, part.size.x, part.size.y}, veil_,
                        part.at, cover);
        }
    }
    if (!planned.batches.empty()) LetGoOfHeld();
    if (madeStencil) {
        glBindFramebuffer(GL_FRAMEBUFFER, through.name);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &through.stencil);
        through.stencil = 0;
        LetGoOfFreed(false);
    }
    ++device.rebinds;
    partsClear_.reset();
    unresolved_ = false;
    plain_.contents = multisampled_.contents;
    plain_.steps = multisampled_.steps;
    NameImage();
    // The next picture begins with a buffer of unknown pixels.
    multisampled_.contents = {};
    multisampled_.steps.Forget();
}

bool Surface::BorrowBuffer() {
    Surface* lender = TheDevice().lender;
    if (!lender || lender == this || !lender->idle_ || lender->multisampled_.name == 0) return false;
    const auto pixels = [](Vector2Int size) { return static_cast<std::int64_t>(size.x) * size.y; };
    if (2 * pixels(Size()) < pixels(lender->Size())) return false;
    // A read has made the image, and may read it again before the next frame.
    if (lender->unresolved_ && lender->image_) lender->Resolved();
    if (lender->changes_) lender->changes_->Forget();
    lender->multisampled_.Delete();
    LetGoOfFreed(true);
#ifdef __GLIBC__
    // The buffer lay in the heap of the thread that made it, which keeps what is freed for the next frames.
    malloc_trim(0);
#endif
    lender->unresolved_ = false;
    lender->veil_.reset();
    lender->idle_ = false;
    return true;
}

void Surface::EndMultisampling() {
    if (!multisampling_) return;
    if (drawnInParts_) DrawInParts();
    Resolved();
    // The image holds it, and what is drawn next goes there.
    veil_.reset();
    ResetStencil();
    multisampling_ = false;
    // The buffer is four times the picture's size, and most pictures are taken only once. It is kept for the next
    // picture until the frame ends.
    if (multisampledPasses_ == 1 && multisampled_.name != 0) {
        DropSpareBuffer();
        Spare() = {std::exchange(multisampled_, {}), Size(), HasAlpha()};
    }
}

Surface::SpareBuffer& Surface::Spare() {
    static Immortal<SpareBuffer> spare;
    return *spare;
}

Surface::SpareBuffer& Surface::SparePlain() {
    static Immortal<SpareBuffer> spare;
    return *spare;
}

void Surface::DropSpareBuffer() {
    if (TheDevice().exiting) return;
    const bool held = Spare().buffer.name != 0;
    Spare().buffer.Delete();
    if (held) LetGoOfFreed(false);
    SpareBuffer& plain = SparePlain();
    plain.buffer.Delete();
    glDeleteTextures(1, &plain.image);
    plain = {};
}

void Surface::KeepBackdrop(bool keep) {
    if (keep == (backdrop_ != nullptr)) return;
    Flush();
    if (!TheDevice().held.empty() && TheDevice().held.front().pass.surface == this) Submit();
    ClearHeldBack(*this);
    // Kept pictures are of what the buffer holds.
    if (veil_) MakeVeil();
    Device& device = TheDevice();
    if (!keep) {
        if (device.keeper == this) device.keeper = nullptr;
        backdrop_->Interrupt();
        backdrop_.reset();
        return;
    }
    if (device.keeper) device.keeper->KeepBackdrop(false);
    // Its kept pictures stand in for steps, which are then not all told.
    changes_.reset();
    DrawOnce(Size(), HasAlpha());
    backdrop_ = std::make_unique<Backdrop>();
    device.keeper = this;
}

int Surface::BackdropUses() const { return backdrop_ ? backdrop_->uses : 0; }

void Surface::Settle() {
    if (TheDevice().pass.surface == this) Flush();
    if (!TheDevice().held.empty() && TheDevice().held.front().pass.surface == this) Submit();
    ClearHeldBack(*this);
    if (backdrop_) backdrop_->Interrupt();
}

void Surface::TakeVeil() {
    Device& device = TheDevice();
    // The driver's own smoothing lays nothing over, and a veil that is not last is drawn with the rest.
    if (device.resolveProgram == 0 || settingUp || device.drawingAhead || device.held.empty() || veil_ ||
        device.vertices.Used() != device.heldVertices || device.indices.Used() != device.heldIndices) {
        return;
    }
    HeldBatch& last = device.held.back();
    const RectInt whole{0, 0, size_.x, size_.y};
    if (last.pass.surface != this || last.state.program != &Program::Tint() || last.state.blend != BlendMode::Over ||
        !last.blending || last.stencil.use != StencilUse::None || last.endPiece == last.firstPiece ||
        last.pass.scissor != whole) {
        return;
    }
    const auto [firstVertex, firstIndex] = device.heldPieces[last.endPiece - 1];
    const std::span<const Vertex> vertices = device.vertices.Items();
    const std::span<const Vertex> piece = vertices.subspan(firstVertex, last.endVertex - firstVertex);
    const std::span<const std::uint32_t> indices =
        device.indices.Items().subspan(firstIndex, last.endIndex - firstIndex);
    if (piece.empty() || indices.empty()) return;
    // The tint program gives each pixel its vertices' tint, the same everywhere if theirs is.
    const Color32 tint = piece.front().tint;
    if (!std::ranges::all_of(piece, [&](const Vertex& vertex) { return vertex.tint == tint; }) ||
        !CoversArea(last.pass, vertices, indices, whole)) {
        return;
    }
    veil_ = tint;
    unresolved_ = true;
    if (last.endPiece - 1 == last.firstPiece) {
        device.held.pop_back();
    } else {
        last.endVertex = firstVertex;
        last.endIndex = firstIndex;
        --last.endPiece;
    }
    device.heldPieces.pop_back();
    device.heldVertices = firstVertex;
    device.heldIndices = firstIndex;
    device.vertices.Truncate(firstVertex);
    device.indices.Truncate(firstIndex);
}

void Surface::MakeVeil() {
    // Nothing has been drawn into the buffer since the veil was taken out, and nothing of it is held.
    const Color32 tint = *std::exchange(veil_, std::nullopt);
    Bind(false);
    glViewport(0, 0, size_.x, size_.y);
    Enable(GL_SCISSOR_TEST, false);
    ApplyBlend(BlendMode::Over, true);
    Enable(GL_STENCIL_TEST, false);
    ApplyProgram({.program = &Program::Tint()}, Matrix4x4());
    std::array<Vertex, kCover.size()> cover = kCover;
    for (Vertex& corner : cover) corner.tint = tint;
    Upload(cover, kCoverOrder);
    DrawUploaded(0, cover.size(), 0, kCoverOrder.size());
}

Image& Surface::Resolved() {
    Settle();
    // Read before its picture ends, a picture to be drawn in parts takes a buffer of its own after all.
    if (drawnInParts_) Bind(false);
    Plain();
    if (std::exchange(unresolved_, false)) {
        Touch(image_->Name());
        ResolveInto(multisampled_.name, multisampled_.color, plain_.name, Size(), veil_);
        plain_.contents = multisampled_.contents;
        plain_.steps = multisampled_.steps;
        NameImage();
    }
    return *image_;
}

std::vector<Color32> Surface::Read(RectInt area) {
    Resolved();
    std::vector<Color32> pixels(static_cast<std::size_t>(area.width) * area.height);
    glBindFramebuffer(GL_FRAMEBUFFER, plain_.name);
    glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (Color32& pixel : pixels) {
        if (pixel.a == 0 || pixel.a == 255) continue;
        for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
            *channel = static_cast<std::uint8_t>(std::min(255, (*channel * 255 + pixel.a / 2) / pixel.a));
        }
    }
    return pixels;
}

std::vector<RectInt> Surface::ShowInWindow(RectInt area, Vector2Int windowSize, bool showsParts, bool holdsLast) {
    // Draws that are held mark the picture as not yet smoothed only once they are made.
    Settle();
    idle_ = true;
    const Vector2Int size = Size();
    const RectInt whole{0, 0, size.x, size.y};
    if (showsParts && !changes_ && !backdrop_) {
        changes_ = std::make_unique<Changes>();
        TheDevice().keysSteps = true;
    }
    // A picture that fills the window at its own size is smoothed straight into it, which spares a copy of the whole
    // picture; the image is brought up to date only if something reads it. A driver may refuse to smooth into a
    // buffer of another format than the multisampled one, which the first try tells.
    std::optional<bool>& straight = TheDevice().smoothsIntoWindow;
    if (unresolved_ && straight != false && area == whole && windowSize == size) {
        std::vector<RectInt> parts = changes_ ? changes_->Show(whole) : std::vector<RectInt>{};
        if (!showsParts || !holdsLast || !changes_) parts = {whole};
        const bool first = !straight;
        if (first) {
            while (glGetError() != GL_NO_ERROR) {
            }
        }
        for (const RectInt part : parts) ResolvePart(multisampled_.name, multisampled_.color, 0, size, part, veil_);
        if (first) straight = glGetError() == GL_NO_ERROR;
        if (*straight) return parts;
    }
    // Shown otherwise, the next picture shown straight is shown whole.
    if (changes_) changes_->Forget();
    Resolved();
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (area != RectInt{0, 0, windowSize.x, windowSize.y}) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plain_.name);
    glBlitFramebuffer(0, 0, size.x, size.y, area.x, area.y, area.XMax(), area.YMax(), GL_COLOR_BUFFER_BIT,
                      size == Vector2Int(area.width, area.height) ? GL_NEAREST : GL_LINEAR);
    return {{0, 0, windowSize.x, windowSize.y}};
}

void Surface::Bind(bool needsStencil) {
    if (!multisampling_) Plain();
    // Lent while idle, or left out for a picture to be drawn in parts, the buffer is made as it is next drawn into,
    // which then holds all that has been drawn since the clear that began the picture.
    if (multisampling_ && multisampled_.name == 0) {
        const Contents contents = multisampled_.contents;
        drawnInParts_ = false;
        MakeMultisampled(false);
        multisampled_.contents = contents;
        if (const std::optional<Color> clear = std::exchange(partsClear_, std::nullopt)) {
            glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.name);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(clear->r, clear->g, clear->b, clear->a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    idle_ = false;
    Framebuffer& target = multisampling_ ? multisampled_ : plain_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.name);
    unresolved_ = multisampling_;
    neededStencil_ = neededStencil_ || needsStencil;
    if (needsStencil && target.stencil == 0) {
        target.stencil =
            AttachRenderbuffer(GL_STENCIL_ATTACHMENT, GL_STENCIL_INDEX8, multisampling_ ? kSamples : 0, Size());
    }
}

void Surface::ForgetUnusedStencil() {
    if (plain_.stencil == 0 && multisampled_.stencil == 0) {
        neededStencil_ = false;
        return;
    }
    // Batches held for it need the stencil as they are drawn.
    Flush();
    Submit();
    if (std::exchange(neededStencil_, false)) return;
    for (Framebuffer* buffer : {&plain_, &multisampled_}) {
        if (buffer->stencil == 0) continue;
        ++TheDevice().rebinds;
        // A renderbuffer stays attached to a framebuffer that is not bound as it is deleted, and keeps its storage.
        glBindFramebuffer(GL_FRAMEBUFFER, buffer->name);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &buffer->stencil);
        buffer->stencil = 0;
        ResetStencil();
    }
    // The driver's queues of work may still hold it.
    LetGoOfFreed(true);
}

void SetPass(const Pass& pass) {
    Device& device = TheDevice();
    if (pass.surface) pass.surface->idle_ = false;
    if (pass == device.pass) return;
    Flush();
    ResetStencil();
    device.pass = pass;
}

void Clear(Color color) {
    Flush();
    const Pass& pass = TheDevice().pass;
    Surface& surface = *pass.surface;
    if (surface.veil_ && pass.scissor == RectInt{0, 0, surface.Size().x, surface.Size().y}) {
        surface.veil_.reset();
    } else if (surface.veil_) {
        surface.MakeVeil();
    }
    if (!TheDevice().held.empty() && TheDevice().held.front().pass.surface == &surface) Submit();
    // What it says of the buffer's pixels holds only once it is made.
    ClearHeldBack(surface);
    if (surface.changes_ || surface.KeysSteps()) {
        const RectInt whole{0, 0, surface.Size().x, surface.Size().y};
        const std::uint64_t key = MixBytes(MixBytes(0xc1ea7, &color, sizeof color), &pass.scissor, sizeof pass.scissor);
        StepsKey* steps = surface.KeysSteps() ? &surface.Drawn().steps : nullptr;
        if (pass.scissor == whole) {
            if (surface.changes_) surface.changes_->Restart(key, whole, TheDevice().stencilIsStale);
            // A multisampled picture is smoothed when resolved, one drawn straight is not.
            if (steps) steps->Restart(Mix(key, surface.multisampling_), TheDevice().stencilIsStale);
        } else {
            if (surface.changes_) surface.changes_->Add(key, pass.scissor);
            if (steps) steps->Add(key);
        }
    } else {
        surface.Drawn().steps.Forget();
    }
    const RectInt area = surface.AreaToClear(pass.scissor, color);
    surface.TouchImage();
    if (!surface.multisampling_) surface.NameImage();
    if (surface.backdrop_ && surface.multisampling_) {
        if (pass.scissor == RectInt{0, 0, surface.Size().x, surface.Size().y}) {
            if (surface.backdrop_->Begin(pass, color)) return;
        } else if (surface.backdrop_->streaming) {
            // Held steps go first; a clear of a part is never part of a picture.
            surface.backdrop_->Commit(true);
            surface.backdrop_->steps.push_back(
                {.key = MixBytes(MixBytes(0xc1ea7, &color, sizeof color), &area, sizeof area), .area = area});
            surface.backdrop_->Follow(surface, surface.backdrop_->steps.back(), [] {}, [] { return Kept(); });
        }
    }
    if (IsEmpty(area)) return;
    // Only a multisampled buffer is out of reach until it is resolved, and its clear costs four times its pixels.
    if (!surface.backdrop_ && surface.multisampling_ &&
        pass.scissor == RectInt{0, 0, surface.Size().x, surface.Size().y}) {
        // Only one clear is held back at a time: one of another surface is made before this one takes its place.
        if (const auto& held = TheDevice().heldClear) ClearHeldBack(*held->pass.surface);
        TheDevice().heldClear = {pass, color, area};
        return;
    }
    MakeClear(pass, color, area);
}

void ResetStencil() {
    Flush();
    TheDevice().stencilIsStale = true;
}

Allocation Queue(const DrawState& state, std::size_t vertexCount, std::size_t indexCount, float opaquePixels) {
    Device& device = TheDevice();
    if (device.pass.surface && device.pass.surface->veil_) device.pass.surface->MakeVeil();
    if (device.indices.Used() == device.heldIndices || !CanJoin(device, state, opaquePixels)) {
        Flush();
        // Only one surface's batches are held at a time.
        if (!device.held.empty() && device.held.front().pass.surface != device.pass.surface &&
            Holds(*device.pass.surface)) {
            Submit();
        }
        device.state = state;
        device.needsBlending = false;
        device.opaquePixels = 0;
    }
    device.pieces.emplace_back(static_cast<std::uint32_t>(device.vertices.Used()),
                               static_cast<std::uint32_t>(device.indices.Used()));
    device.needsBlending |= opaquePixels < 0;
    device.opaquePixels += std::max(opaquePixels, 0.f);
    const auto first = static_cast<std::uint32_t>(device.vertices.Used());
    return {device.vertices.Take(vertexCount), device.indices.Take(indexCount), first};
}

void Touch(unsigned image) {
    Device& device = TheDevice();
    device.revisions[image] = ++device.lastRevision;
    Surface* keeper = device.keeper;
    if (keeper && keeper->backdrop_ && (!keeper->image_ || image != keeper->image_->Name()))
        keeper->backdrop_->Interrupt();
    // A held batch that samples the image must draw with what it holds now.
    if (device.held.empty()) return;
    const std::optional<Image>& drawnInto = device.held.front().pass.surface->image_;
    if ((!drawnInto || image != drawnInto->Name()) && std::ranges::any_of(device.held, [&](const HeldBatch& batch) {
            return std::ranges::count(batch.state.images, image) > 0;
        })) {
        Submit();
    }
}

void Flush() {
    Device& device = TheDevice();
    // The pending batch's indices count from the first held vertex, like those of the held batches before it.
    const std::span<const Vertex> vertices = device.vertices.Items();
    const std::span<const std::uint32_t> allIndices = device.indices.Items();
    const std::span<const std::uint32_t> indices = allIndices.subspan(device.heldIndices);
    const std::span<const Vertex> own = vertices.subspan(device.heldVertices);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pieces;
    std::swap(pieces, device.pieces);
    const auto release = [&] {
        device.pieces = std::move(pieces);
        device.pieces.clear();
        if (device.held.empty()) device.heldVertices = device.heldIndices = 0;
        device.vertices.Truncate(device.heldVertices);
        device.indices.Truncate(device.heldIndices);
    };
    // Nothing has marked the letter mask since it was last forgotten, so nothing shows over it.
    if (indices.empty() || (device.state.stencil == StencilUse::OverLetterMask && device.stencilIsStale)) {
        release();
        return;
    }

    Surface& surface = *device.pass.surface;
    if (device.heldClear && device.heldClear->pass.surface == &surface) {
        const DrawState& state = device.state;
        const RectInt area = device.heldClear->area;
        const bool replaces =
            state.blend == BlendMode::Replace || (state.blend == BlendMode::Over && !device.needsBlending);
        // Drawn unblended and past any stencil, the triangles replace every sample that they cover.
        const bool hides =
            replaces && (state.stencil == StencilUse::None || state.stencil == StencilUse::MarkLetterMask) &&
            Union(device.pass.scissor, area) == device.pass.scissor && CoversArea(device.pass, vertices, indices, area);
        if (hides) {
            device.heldClear.reset();
        } else {
            ClearHeldBack(surface);
        }
    }
    surface.TouchImage();
    if (surface.TracksWrites()) surface.Wrote(AreaReached(device.pass, own));
    StencilPlan stencil = PlanStencil(device.state.stencil);
    if (surface.changes_ || surface.KeysSteps()) {
        NoteChanges(surface.changes_.get(), surface.KeysSteps() ? &surface.Drawn().steps : nullptr, vertices,
                    allIndices, pieces, stencil.clearsAll);
    } else {
        surface.Drawn().steps.Forget();
    }
    if (!surface.multisampling_) surface.NameImage();
    if (Holds(surface)) {
        device.held.push_back({.pass = device.pass,
                               .state = device.state,
                               .blending = device.needsBlending,
                               .stencil = stencil,
                               .firstVertex = static_cast<std::uint32_t>(device.heldVertices),
                               .endVertex = static_cast<std::uint32_t>(vertices.size()),
                               .firstIndex = static_cast<std::uint32_t>(device.heldIndices),
                               .endIndex = static_cast<std::uint32_t>(allIndices.size()),
                               .firstPiece = static_cast<std::uint32_t>(device.heldPieces.size()),
                               .endPiece = static_cast<std::uint32_t>(device.heldPieces.size() + pieces.size())});
        device.heldPieces.insert(device.heldPieces.end(), pieces.begin(), pieces.end());
        device.heldVertices = vertices.size();
        device.heldIndices = allIndices.size();
        release();
        return;
    }
    const auto prepare = [&] {
        BindPass(device.pass, device.state.stencil != StencilUse::None);
        ApplyBlend(device.state.blend, device.needsBlending);
        ApplyStencil(stencil);
        // A batch drawn in several runs clears the stencil before the first only.
        stencil.clearsAll = stencil.clearsPaintOnce = false;
        ApplyProgram(device.state, device.pass.viewProjection);
        Upload(vertices, allIndices, device.heldVertices, device.heldIndices);
    };
    Surface::Backdrop* backdrop = surface.backdrop_.get();
    if (!backdrop || !backdrop->streaming || !surface.multisampling_) {
        prepare();
        DrawUploaded(device.heldVertices, vertices.size(), device.heldIndices, allIndices.size());
        release();
        return;
    }

    // Each piece is a step. Those that no picture stands in for are drawn in runs.
    std::optional<std::uint64_t> preparedAt;
    std::size_t runStart = 0;
    std::size_t runEnd = 0;
    const auto flushLive = [&] {
        if (runStart == runEnd) return;
        if (preparedAt != device.rebinds) {
            prepare();
            preparedAt = device.rebinds;
        }
        DrawUploaded(device.heldVertices, vertices.size(), runStart, runEnd);
        runStart = runEnd;
    };
    const bool opaque = !device.needsBlending;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const auto [firstVertex, firstIndex] = pieces[k];
        const std::size_t lastVertex = k + 1 < pieces.size() ? pieces[k + 1].first : vertices.size();
        const std::size_t lastIndex = k + 1 < pieces.size() ? pieces[k + 1].second : allIndices.size();
        const auto piece = vertices.subspan(firstVertex, lastVertex - firstVertex);
        const auto ownIndices = allIndices.subspan(firstIndex, lastIndex - firstIndex);
        const bool stencilFree = device.state.stencil == StencilUse::None;
        backdrop->steps.push_back({.key = KeyOf(piece, ownIndices, firstVertex, opaque),
                                   .area = AreaReached(device.pass, piece),
                                   .triangles = static_cast<std::int64_t>(ownIndices.size() / 3),
                                   .keepable = stencilFree,
                                   .layerable = stencilFree && device.state.blend == BlendMode::Over});
        const Surface::Backdrop::Step& step = backdrop->steps.back();
        const auto keep = [&] { return Keep(piece, ownIndices, firstVertex); };
        if (backdrop->Hold(surface, step, flushLive, keep)) {
            runStart = runEnd = lastIndex;
        } else {
            if (runStart == runEnd) runStart = firstIndex;
            runEnd = lastIndex;
            if (backdrop->Follow(surface, step, flushLive, keep)) runStart = runEnd = lastIndex;
        }
    }
    flushLive();
    release();
}

bool Holds(const Surface& surface) { return surface.multisampling_ && !surface.backdrop_; }

void Submit() {
    Device& device = TheDevice();
    if (device.held.empty()) return;
    device.held.front().pass.surface->TakeVeil();
    if (device.held.empty()) return;
    const Planned planned = TakeHeld();
    Upload(planned.vertices, planned.indices);
    DrawPlanned(planned);
    LetGoOfHeld();
}

void Finish() {
    if (!TheDevice().started) return;
    Flush();
    Submit();
    glFinish();
}

void EndFrame() {
    Device& device = TheDevice();
    if (!device.started) return;
    Flush();
    Submit();
    if (device.keeper && device.keeper->backdrop_) device.keeper->backdrop_->End();
    Surface::DropSpareBuffer();
    AwaitLastFrame();
    device.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void TrimBuffers() {
    Device& device = TheDevice();
    if (!device.started || device.exiting) return;
    Flush();
    Submit();
    // Frames of a scene at rest take less than a block of this many vertices.
    constexpr std::size_t kKeptVertices = kLeastRoom / sizeof(Vertex);
    device.vertices.Shrink(kKeptVertices);
    device.indices.Shrink(kKeptVertices * 3 / 2);
    for (auto [target, room] :
         {std::pair{GL_ARRAY_BUFFER, &device.vertexRoom}, std::pair{GL_ELEMENT_ARRAY_BUFFER, &device.indexRoom}}) {
        if (*room <= kLeastRoom) continue;
        glBufferData(target, 0, nullptr, GL_STREAM_DRAW);
        *room = 0;
    }
    ++device.rebinds;
}

void AwaitLastFrame() {
    Device& device = TheDevice();
    if (!device.lastFrame) return;
    glClientWaitSync(device.lastFrame, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    glDeleteSync(std::exchange(device.lastFrame, nullptr));
}

Image& BlankImage(bool white) {
    static Immortal<std::array<std::optional<Image>, 2>> images;
    std::optional<Image>& image = (*images)[white];
    if (!image) {
        const Color32 pixel = white ? Color::White() : Color::Clear();
        image.emplace(1, 1, true, false).Upload({0, 0, 1, 1}, &pixel, 1);
        image->SetSampling(false, true);
    }
    return *image;
}

void Prepare(Vector2Int screen) {
    settingUp = true;
    SetUp(screen, true);
    // The screen's multisampled buffer, which the driver clears as it makes it, is left for the first frame. It is
    // made first, in the room that `PrepareMemory` left, before the programs take of it, and kept aside while they are
    // built: a picture of another size frees the buffer left for the next picture.
    Surface::DropSpareBuffer();
    Surface::SpareBuffer screenBuffer{.size = screen, .hasAlpha = false};
    glGenFramebuffers(1, &screenBuffer.buffer.name);
    glBindFramebuffer(GL_FRAMEBUFFER, screenBuffer.buffer.name);
    screenBuffer.buffer.color = AttachMultisampledColor(false, screen);
    {
        // The screen's first frame draws with that program, blended and not, into a multisampled buffer like its own,
        // and is smoothed straight into a window of its size, which takes a program of its own for the window's
        // format. The window's buffer is not shown before the first frame fills it.
        const Vector2Int shape = ShapeOf(screen);
        Surface surface(shape.x, shape.y, false);
        BeginWhole(surface, Color::Black());
        CoverWithTint(false);
        CoverWithTint(true);
        surface.ShowInWindow({0, 0, shape.x, shape.y}, shape);
        SetPass({});
    }
    Surface::DropSpareBuffer();
    Surface::Spare() = screenBuffer;
    glFinish();
    settingUp = false;
}

#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
/// The largest block whose freeing still moves the allocator's bounds, with room for its own header.
constexpr std::size_t kLargestKeptBlock = std::size_t{31} << 20;

/// Once a mapped block is freed, the allocator takes blocks up to that size from the heaps, and keeps up to twice that
/// much free there (for blocks of up to 32 MB). So `bytes` in blocks of up to `block`, taken from this thread's heap
/// once such a block has been freed, written and freed again, leave its heap pages that later allocations of up to
/// that size find written, rather than pages that fault in one by one as they are first written. `block` must be at
/// least half of `bytes`.
void KeepWritten(std::size_t bytes, std::size_t block) {
    constexpr std::size_t kPage = 4096;
    void* volatile mapped = std::malloc(block);
    std::free(mapped);
    std::vector<volatile char*> blocks;
    for (std::size_t taken = 0; taken < bytes; taken += block) {
        const std::size_t size = std::min(block, bytes - taken);
        auto* const written = static_cast<volatile char*>(std::malloc(size));
        if (!written) break;
        for (std::size_t at = 0; at < size; at += kPage) written[at] = 0;
        blocks.push_back(written);
    }
    for (volatile char* written : blocks) std::free(const_cast<char*>(written));
}
#endif

void PrepareMemory(Vector2Int screen) {
#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
    // A software renderer keeps the screen's multisampled buffer in memory, 4 bytes a sample, which it has from the
    // allocator on this thread and clears as it makes it. A block that large would be mapped anew, and each of its
    // pages faulted in as the driver first writes it, as would those of the heap that the context and the programs
    // take: some 25 ms of this thread's time at 1280x720, while it readies the device.
    // What the context and the programs of the first frame take of the heap besides the buffer: with less, the
    // programs fault in pages of their own.
    constexpr std::size_t kRoomForTheContext = std::size_t{16} << 20;
    constexpr std::size_t kLarger = std::size_t{1} << 20;
    const std::size_t buffer = static_cast<std::size_t>(screen.x) * static_cast<std::size_t>(screen.y) * kSamples * 4;
    if (buffer == 0 || buffer + kLarger > kLargestKeptBlock) return;
    const std::size_t bytes = buffer + kRoomForTheContext;
    KeepWritten(bytes, std::max(buffer + kLarger, (bytes + 1) / 2));
#else
    (void)screen;
#endif
}

void PrepareFrameMemory() {
#if defined(__GLIBC__) && !defined(HEAP_IS_THE_SANITIZERS)
    // What the first drawn frame takes of the drawing thread's heap, as a software renderer bins its draws: with this
    // written ahead, it faulted in 9 pages of its own rather than 950.
    constexpr std::size_t kFirstFrame = std::size_t{4} << 20;
    KeepWritten(kFirstFrame, kFirstFrame + (std::size_t{1} << 20));
#endif
}

void DrawAhead(std::span<Program* const> programs) {
    Device& device = TheDevice();
    if (programs.empty() && device.tintDrawnAhead) return;
    const bool drawingAhead = std::exchange(device.drawingAhead, true);
    // A software renderer builds a program anew for each kind of buffer and of picture that it reads, too, whatever
    // their sizes. Each program is drawn into a small multisampled buffer of the screen's format, blended, and reads
    // pictures as large as a font's pages and a mask drawn into a texture are, with alpha, smoothed and clamped; the
    // tint is drawn into such a texture, which is not multisampled.
    if (!programs.empty()) {
        Image picture(512, 512, true, false);
        picture.SetSampling(true, false);
        Surface surface(64, 64, false);
        BeginWhole(surface, Color::Black());
        for (Program* program : programs) {
            // One that cannot be built fails where it is drawn, as it would have.
            try {
                program->Use();
            } catch (const Error&) {
                continue;
            }
            DrawState state{.program = program};
            state.images.fill(picture.Name());
            const Allocation room = Queue(state, kCover.size(), kCoverOrder.size(), -1);
            std::ranges::copy(kCover, room.vertices);
            for (std::size_t i = 0; i < kCoverOrder.size(); ++i) room.indices[i] = room.first + kCoverOrder[i];
            Flush();
            Submit();
        }
        SetPass({});
    }
    if (!std::exchange(device.tintDrawnAhead, true)) {
        Surface texture(1, 1, true);
        SetPass({.surface = &texture, .viewport = {0, 0, 1, 1}, .scissor = {0, 0, 1, 1}});
        Clear(Color::Clear());
        CoverWithTint(false);
        SetPass({});
    }
    device.drawingAhead = drawingAhead;
}

bool Started() { return TheDevice().started; }

const Counters& Totals() { return TheDevice().totals; }

std::span<const Vector2> SamplePoints() {
    Start();
    static Immortal<std::vector<Vector2>> points([] {
        GLint major = 0;
        GLint minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        // Before version 3.1 a context cannot say where it samples.
        if (major * 10 + minor < 31) return std::vector<Vector2>();
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint drawn = 0;
        GLint bound = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        const GLuint color = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, StorageFormat(true), kSamples, {1, 1});
        bool known = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        GLint samples = 0;
        if (known) glGetIntegerv(GL_SAMPLES, &samples);
        known &= samples > 0;
        std::vector<Vector2> found{{0.5f, 0.5f}};
        for (GLint sample = 0; known && sample < samples; ++sample) {
            std::array<GLfloat, 2> at{-1, -1};
            glGetMultisamplefv(GL_SAMPLE_POSITION, static_cast<GLuint>(sample), at.data());
            known = at[0] >= 0 && at[0] <= 1 && at[1] >= 0 && at[1] <= 1;
            found.emplace_back(at[0], at[1]);
        }
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawn));
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(bound));
        glDeleteRenderbuffers(1, &color);
        glDeleteFramebuffers(1, &framebuffer);
        if (glGetError() != GL_NO_ERROR || !known) found.clear();
        return found;
    }());
    return *points;
}

}  // namespace Engine::Gpu
