#include "engine/render/gpu/device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/base/immortal.h"
#include "engine/host/window.h"

namespace Engine::Gpu {
namespace {

constexpr GLsizei kSamples = 4;
/// Blending this many pixels on a software renderer costs about as much as a further draw call.
constexpr float kPixelsWorthADrawCall = 4000;
constexpr GLuint kLetterMaskBit = 0x80;
constexpr GLuint kPaintOnceBits = 0x7f;

/// Grows, never shrinks, and does not clear what it hands out.
template <class T>
class Arena {
public:
    T* Take(std::size_t count) {
        if (used_ + count > items_.size()) items_.resize(2 * (used_ + count));
        return items_.data() + std::exchange(used_, used_ + count);
    }
    std::size_t Used() const { return used_; }
    std::span<const T> Release() { return {items_.data(), std::exchange(used_, 0)}; }

private:
    std::vector<T> items_;
    std::size_t used_ = 0;
};

struct Device {
    bool started = false;
    /// The driver may be gone by the time that the last textures are freed.
    bool exiting = false;
    Counters totals;
    Pass pass;

    DrawState state;
    Arena<Vertex> vertices;
    Arena<std::uint32_t> indices;
    bool needsBlending = false;
    float opaquePixels = 0;

    bool stencilIsStale = true;
    GLuint paintOnceStamp = 0;

    /// Passed once the last frame is drawn.
    GLsync lastFrame = nullptr;
};

Device& TheDevice() {
    static Immortal<Device> device;
    return *device;
}

/// A software renderer builds its program for smoothing a multisampled picture when it first does so, which takes
/// tens of milliseconds. It is done here, at start-up, rather than in the middle of a scene's first frame.
void ResolveOnce() {
    for (const bool hasAlpha : {false, true}) {
        Surface surface(1, 1, hasAlpha);
        surface.BeginMultisampling();
        SetPass({.surface = &surface, .viewport = {0, 0, 1, 1}, .scissor = {0, 0, 1, 1}});
        Clear(Color::Clear());
        surface.EndMultisampling();
        SetPass({});
    }
}

void Start() {
    if (TheDevice().started) return;
    Window::EnsureContext();
    TheDevice().started = true;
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
    ResolveOnce();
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
    TheDevice().paintOnceStamp = 0;
}

/// The top bit marks the letter mask. The others hold the stamp of the last paint-once batch that touched the pixel.
void ApplyStencil(StencilUse use) {
    Enable(GL_STENCIL_TEST, use != StencilUse::None);
    if (use == StencilUse::None) return;
    Device& device = TheDevice();
    if (std::exchange(device.stencilIsStale, false)) ClearStencil(kLetterMaskBit | kPaintOnceBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    if (use == StencilUse::PaintOnce) {
        if (device.paintOnceStamp == kPaintOnceBits) ClearStencil(kPaintOnceBits);
        glStencilFunc(GL_NOTEQUAL, static_cast<GLint>(++device.paintOnceStamp), kPaintOnceBits);
        glStencilMask(kPaintOnceBits);
    } else {
        const bool marking = use == StencilUse::MarkLetterMask;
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
    for (const Vertex& vertex : vertices) {
        const Vector4 clip = toClip * Vector4(vertex.position.x, vertex.position.y, vertex.position.z, 1);
        // Behind the eye, or not a number: anywhere.
        if (!(clip.w > 1e-6f)) return pass.scissor;
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        if (!std::isfinite(x) || !std::isfinite(y)) return pass.scissor;
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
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

}  // namespace

Image::Image(int width, int height, bool hasAlpha, bool mipmaps)
    : size_(width, height), hasAlpha_(hasAlpha), mipmaps_(mipmaps) {
    Start();
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    const int levels = mipmaps ? std::bit_width(static_cast<unsigned>(std::max(width, height))) : 1;
    glTexStorage2D(GL_TEXTURE_2D, levels, StorageFormat(hasAlpha), width, height);
}

Image::~Image() {
    if (TheDevice().exiting) return;
    if (std::ranges::count(TheDevice().state.images, name_) > 0) Flush();
    glDeleteTextures(1, &name_);
}

void Image::Upload(RectInt area, const Color32* pixels, int rowLength) {
    Flush();
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
}

void Image::SetSampling(bool bilinear, bool repeat) {
    const int sampling = bilinear + 2 * repeat;
    if (std::exchange(sampling_, sampling) == sampling) return;
    Flush();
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
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &stencil);
    *this = {};
}

Surface::Surface(int width, int height, bool hasAlpha) : image_(width, height, hasAlpha, false) {
    glGenFramebuffers(1, &plain_.name);
    glBindFramebuffer(GL_FRAMEBUFFER, plain_.name);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image_.Name(), 0);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    plain_.contents = {.clearedTo = Color::Clear()};
}

RectInt Surface::AreaToClear(RectInt area, Color color) {
    Contents& contents = Drawn().contents;
    const RectInt whole{0, 0, Size().x, Size().y};
    if (area == whole) {
        const RectInt stale = contents.clearedTo == color ? contents.written : whole;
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
    if (TheDevice().exiting) return;
    if (TheDevice().pass.surface == this) SetPass({});
    plain_.Delete();
    multisampled_.Delete();
}

void Surface::BeginMultisampling() {
    if (multisampling_) return;
    Flush();
    ResetStencil();
    multisampling_ = true;
    ++multisampledPasses_;
    if (multisampled_.name != 0) return;
    // A scene often takes several pictures of one size as it starts, each once; a new buffer is cleared by the
    // driver, which costs as much as drawing into it.
    if (SpareBuffer& spare = Spare(); spare.buffer.name != 0 && spare.size == Size() && spare.hasAlpha == HasAlpha()) {
        multisampled_ = std::exchange(spare.buffer, {});
        return;
    }
    glGenFramebuffers(1, &multisampled_.name);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_.name);
    multisampled_.color = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, StorageFormat(HasAlpha()), kSamples, Size());
}

void Surface::EndMultisampling() {
    if (!multisampling_) return;
    Resolved();
    ResetStencil();
    multisampling_ = false;
    // The buffer is four times the picture's size, and most pictures are taken only once. It is kept for the next
    // picture until the frame ends.
    if (multisampledPasses_ == 1) {
        DropSpareBuffer();
        Spare() = {std::exchange(multisampled_, {}), Size(), HasAlpha()};
    }
}

Surface::SpareBuffer& Surface::Spare() {
    static Immortal<SpareBuffer> spare;
    return *spare;
}

void Surface::DropSpareBuffer() {
    if (TheDevice().exiting) return;
    Spare().buffer.Delete();
}

Image& Surface::Resolved() {
    if (TheDevice().pass.surface == this) Flush();
    if (std::exchange(unresolved_, false)) {
        const Vector2Int size = Size();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.name);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plain_.name);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        plain_.contents = multisampled_.contents;
    }
    return image_;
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

void Surface::ShowInWindow(RectInt area, Vector2Int windowSize) {
    Resolved();
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (area != RectInt{0, 0, windowSize.x, windowSize.y}) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const Vector2Int size = Size();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plain_.name);
    glBlitFramebuffer(0, 0, size.x, size.y, area.x, area.y, area.XMax(), area.YMax(), GL_COLOR_BUFFER_BIT,
                      size == Vector2Int(area.width, area.height) ? GL_NEAREST : GL_LINEAR);
}

void Surface::Bind(bool needsStencil) {
    Framebuffer& target = multisampling_ ? multisampled_ : plain_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.name);
    unresolved_ = multisampling_;
    if (needsStencil && target.stencil == 0) {
        target.stencil =
            AttachRenderbuffer(GL_STENCIL_ATTACHMENT, GL_STENCIL_INDEX8, multisampling_ ? kSamples : 0, Size());
    }
}

void SetPass(const Pass& pass) {
    Device& device = TheDevice();
    if (pass == device.pass) return;
    Flush();
    ResetStencil();
    device.pass = pass;
}

void Clear(Color color) {
    Flush();
    const Pass& pass = TheDevice().pass;
    const RectInt area = pass.surface->AreaToClear(pass.scissor, color);
    if (IsEmpty(area)) return;
    BindPass(pass, false);
    if (area != pass.scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(area.x, area.y, area.width, area.height);
    }
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ResetStencil() {
    Flush();
    TheDevice().stencilIsStale = true;
}

Allocation Queue(const DrawState& state, std::size_t vertexCount, std::size_t indexCount, float opaquePixels) {
    Device& device = TheDevice();
    if (device.indices.Used() == 0 || !CanJoin(device, state, opaquePixels)) {
        Flush();
        device.state = state;
        device.needsBlending = false;
        device.opaquePixels = 0;
    }
    device.needsBlending |= opaquePixels < 0;
    device.opaquePixels += std::max(opaquePixels, 0.f);
    const auto first = static_cast<std::uint32_t>(device.vertices.Used());
    return {device.vertices.Take(vertexCount), device.indices.Take(indexCount), first};
}

void Flush() {
    Device& device = TheDevice();
    const std::span<const Vertex> vertices = device.vertices.Release();
    const std::span<const std::uint32_t> indices = device.indices.Release();
    if (indices.empty()) return;

    Surface& surface = *device.pass.surface;
    if (surface.TracksWrites()) surface.Wrote(AreaReached(device.pass, vertices));
    BindPass(device.pass, device.state.stencil != StencilUse::None);
    ApplyBlend(device.state.blend, device.needsBlending);
    ApplyStencil(device.state.stencil);
    ApplyProgram(device.state, device.pass.viewProjection);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(vertices.size() - 1), static_cast<GLsizei>(indices.size()),
                        GL_UNSIGNED_INT, nullptr);
    ++device.totals.drawCalls;
    device.totals.triangles += static_cast<std::int64_t>(indices.size() / 3);
}

void Finish() {
    if (!TheDevice().started) return;
    Flush();
    glFinish();
}

void EndFrame() {
    Device& device = TheDevice();
    if (!device.started) return;
    Flush();
    Surface::DropSpareBuffer();
    AwaitLastFrame();
    device.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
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

const Counters& Totals() { return TheDevice().totals; }

}  // namespace Engine::Gpu
