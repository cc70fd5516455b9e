#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/render/gpu/changes.h"
#include "engine/render/gpu/program.h"

/// The thin layer over OpenGL ES. Only engine/render uses it. Whatever needs the context makes it.
namespace Engine::Gpu {

struct Vertex {
    Vector3 position;
    /// Multiplied by its alpha.
    Color32 tint;
    Vector2 uv;
    Vector2 uv2;
};

/// Pixels on the device that a program can sample.
class Image {
    struct Taken {};

public:
    /// An image of alpha alone keeps a byte a pixel, a quarter of the memory, and is sampled as white of that alpha,
    /// or, multiplied by its alpha, as the alpha in every channel. Its uploads take the alpha of each pixel.
    enum class AlphaOnly : std::uint8_t { No, Straight, Premultiplied };

    Image(int width, int height, bool hasAlpha, bool mipmaps, AlphaOnly alphaOnly = AlphaOnly::No);
    /// Takes over a texture of that size that nothing else holds: only a surface has one to give.
    Image(Taken, Vector2Int size, bool hasAlpha, unsigned name);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// `pixels` is the area's first pixel, in rows that lie `rowLength` pixels apart. Only the image itself: an image
    /// with mipmaps takes them from `UploadMipmaps`.
    void Upload(RectInt area, const Color32* pixels, int rowLength);
    /// As `Upload`, for an image of alpha alone: a byte of alpha a pixel, taken as it is. Throws for another image.
    void UploadAlpha(RectInt area, const std::uint8_t* alpha, int rowLength);
    /// The pixels of that area as the image holds them, bottom row first.
    std::vector<Color32> Read(RectInt area);
    /// Makes the smaller pictures of an image with mipmaps from the whole of the image as it now is, `picture`, row
    /// by row: each is filtered from the one before as the driver's own would, and none is compiled for.
    void UploadMipmaps(std::span<const Color32> picture);
    void SetSampling(bool bilinear, bool repeat);
    /// Samples an image of alpha alone as white of that alpha or as multiplied by it; throws for another image.
    void SampleAlphaAs(AlphaOnly alphaOnly);

    unsigned Name() const { return name_; }
    Vector2Int Size() const { return size_; }
    bool HasAlpha() const { return hasAlpha_; }

private:
    friend class Surface;

    /// Stops being the image, which may have changed from now on, and gives up its texture, to be drawn into anew.
    unsigned Give();
    /// Sets how the bound image of alpha alone is sampled.
    void Swizzle() const;

    unsigned name_ = 0;
    Vector2Int size_;
    bool hasAlpha_;
    bool mipmaps_;
    AlphaOnly alphaOnly_ = AlphaOnly::No;
    int sampling_ = -1;
};

struct Allocation;
struct DrawState;
struct Pass;

/// An image that can be drawn into. It holds colours multiplied by their alpha, and begins cleared. The image itself
/// is made when first drawn into, resolved into or read: a multisampled picture that only ever goes to the window, as
/// the screen's does, needs none.
class Surface {
public:
    Surface(int width, int height, bool hasAlpha);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    /// Draws go to a multisampled buffer from now on. That starts undefined, so clear all of it next.
    void BeginMultisampling();
    /// Brings the image up to date and sends further draws straight to it.
    void EndMultisampling();
    /// The image, with all that has been drawn so far.
    Image& Resolved();
    /// With straight alpha and the bottom row first.
    std::vector<Color32> Read(RectInt area);
    /// Scales the picture into `area` of the window, with black around it, and gives the parts of the window that it
    /// changed, from its bottom left. A multisampled picture that fills the window at its own size goes there
    /// straight, and the image is brought up to date only when next read. Once shown in a window that `showsParts`,
    /// what changed is told from the steps drawn since each whole clear, and while that window `holdsLast` picture
    /// shown, such a picture goes there only where it may differ from that one: nowhere if it is the same, and whole if
    /// the last is not known.
    std::vector<RectInt> ShowInWindow(RectInt area, Vector2Int windowSize, bool showsParts = false,
                                      bool holdsLast = false);

    /// Makes it the target of GL's draws.
    void Bind(bool needsStencil);
    /// As the scene changes: lets go of the stencil if no pass has needed it since the last change. A stencil holds
    /// nothing from one pass to the next, and one is made again when next needed.
    void ForgetUnusedStencil();
    Vector2Int Size() const { return size_; }
    bool HasAlpha() const { return hasAlpha_; }

    /// Frees the multisampled buffer that a picture taken once left for the next of its size, and the image that a
    /// surface left as it went.
    static void DropSpareBuffer();
    /// Whether its multisampled buffer may be freed, once its picture has been shown in the window and nothing has been
    /// drawn into it since, as soon as another picture at least half its size needs a buffer of its own: the screen,
    /// which draws each frame whole, then makes its buffer anew for its next frame rather than hold it beside the
    /// other's. A picture larger than the buffer on either side, where the device smooths pictures itself, takes no
    /// buffer of its own at all: it is drawn as it ends in parts of the buffer's size, one after another through that
    /// buffer, each smoothed into its place in the picture's image, unless something needs its pixels sooner. Freed or
    /// drawn through so, the picture stays in the image if the surface has one, which a read made; else, until drawn
    /// again, it shows and reads as cleared. At most one surface lends its buffer so; off at first.
    void LendBuffer(bool lend);

    /// Whether to keep, from frame to frame, pictures of runs of draws that have not changed for some frames, and to
    /// draw such a picture in place of its draws while they stay the same. It holds only while multisampling, where
    /// drawing costs most, and only from one whole clear to the next. Off at first.
    void KeepBackdrop(bool keep);
    /// How many kept pictures stood in for their draws since the surface was made.
    int BackdropUses() const;

    /// Of the pixels that a clear of `area` to that colour covers, those that may not hold the colour already; the
    /// buffer drawn into counts as cleared from now on. Only the area that draws have touched since a whole clear to
    /// the same colour needs clearing again; of a buffer that is not multisampled, all of it once that area is a
    /// quarter of it or more, which costs less.
    RectInt AreaToClear(RectInt area, Color color);
    /// Whether `Wrote` would keep anything, which spares working out where a draw lands.
    bool TracksWrites() const;
    /// Pixels of the buffer drawn into may have changed within that area.
    void Wrote(RectInt area);

    struct Backdrop;

private:
    friend void Flush();
    friend void Submit();
    friend void MakeClear(const Pass& pass, Color color, RectInt area);
    friend bool Holds(const Surface& surface);
    friend void Clear(Color color);
    friend void SetPass(const Pass& pass);
    friend void EndFrame();
    friend void Touch(unsigned image);
    friend void Prepare(Vector2Int screen);
    friend Allocation Queue(const DrawState& state, std::size_t vertexCount, std::size_t indexCount,
                            float opaquePixels);

    /// What is known of a buffer's pixels: all of them hold `clearedTo`, but for those within `written`.
    struct Contents {
        std::optional<Color> clearedTo;
        RectInt written;
    };

    struct Framebuffer {
        unsigned name = 0;
        unsigned color = 0;
        unsigned stencil = 0;
        Contents contents;
        StepsKey steps;

        void Delete();
    };
    struct SpareBuffer {
        Framebuffer buffer;
        Vector2Int size;
        bool hasAlpha = false;
        /// Of a buffer that is not multisampled, its image.
        unsigned image = 0;
    };
    static SpareBuffer& Spare();
    /// The image and its framebuffer that the last surface to go left for the next of its size, until the frame ends.
    static SpareBuffer& SparePlain();

    /// Makes what is pending for it, as a read of it needs.
    void Settle();
    /// The multisampled buffer, taken from the spare one if that is of its size and kind, else made; or, as its
    /// multisampling begins, where it `mayDrawInParts` and the lender's buffer serves, none.
    void MakeMultisampled(bool mayDrawInParts);
    /// The surface whose idle buffer it may be drawn through in parts, if any.
    Surface* PartsLender() const;
    /// Draws what is held for it, from the clear that began its picture on, in parts through the lender's buffer,
    /// and smooths each into its place in the image; or, where the lender's buffer no longer serves, makes its own.
    void DrawInParts();
    /// Frees the multisampled buffer of the surface that lends it, if it is idle, for a picture of this one's size, and
    /// lets the driver go of it with all else freed: whether it did.
    bool BorrowBuffer();
    /// Of the batches held for it, about to be drawn: takes a last cover of one tint over all of it, blended, out of
    /// them to be laid over as the picture is smoothed, which blends each pixel once rather than each sample.
    void TakeVeil();
    /// Draws the veil into the buffer, as something more is drawn over it.
    void MakeVeil();
    /// The image and its framebuffer, made and cleared if they are not yet.
    Image& Plain();
    /// What is drawn into it may have changed what its image holds, once there is one.
    void TouchImage() const;
    /// Whether the steps drawn into it are told, which they are once a picture is shown in parts, but for one that
    /// keeps its backdrop, whose kept pictures stand in for steps.
    bool KeysSteps() const;
    /// Its image holds what `plain_` holds: draws that sample it are keyed by its steps, while they are known.
    void NameImage();
    Framebuffer& Drawn() { return multisampling_ ? multisampled_ : plain_; }
    const Framebuffer& Drawn() const { return multisampling_ ? multisampled_ : plain_; }

    Vector2Int size_;
    bool hasAlpha_;
    std::optional<Image> image_;
    Framebuffer plain_;
    Framebuffer multisampled_;
    bool multisampling_ = false;
    bool unresolved_ = false;
    bool neededStencil_ = false;
    /// Its picture has been shown in the window, and nothing has been drawn into it or cleared since.
    bool idle_ = false;
    int multisampledPasses_ = 0;
    /// Multisampling, it has no buffer of its own: its picture is to be drawn in parts as it ends.
    bool drawnInParts_ = false;
    /// The clear of all of it that such a picture begins with, made in each part.
    std::optional<Color> partsClear_;
    std::unique_ptr<Backdrop> backdrop_;
    /// Once it is shown in parts: what its steps since the last whole clear changed.
    std::unique_ptr<Changes> changes_;
    /// A tint laid over all of the multisampled buffer, as drawn last, that is not drawn into it but laid over as it
    /// is smoothed.
    std::optional<Color32> veil_;
};

/// Where draws land and how world positions get there.
struct Pass {
    Surface* surface = nullptr;
    RectInt viewport;
    RectInt scissor;
    Matrix4x4 viewProjection;

    friend bool operator==(const Pass&, const Pass&) = default;
};

enum class StencilUse { None, PaintOnce, MarkLetterMask, OverLetterMask };

/// All that triangles must have in common to be drawn in one call.
struct DrawState {
    Program* program = nullptr;
    BlendMode blend = BlendMode::Over;
    StencilUse stencil = StencilUse::None;
    std::array<unsigned, kMostSamplers> images{};
    std::array<Vector4, kMostUniforms> uniforms;
};

/// Room for triangles in the pending batch. `first` is what the indices must add.
struct Allocation {
    Vertex* vertices;
    std::uint32_t* indices;
    std::uint32_t first;
};

/// Blending this many pixels on a software renderer costs about as much as a further draw call.
inline constexpr float kPixelsWorthADrawCall = 4000;

void SetPass(const Pass& pass);
/// Fills the pass's scissor rectangle with a colour that is multiplied by its alpha. Of a multisampled buffer, the
/// clear of the whole is held back until the next draw into it, and left out if that draw hides all that it clears.
void Clear(Color color);
/// Forgets which pixels the letter mask has covered.
void ResetStencil();
/// Joins the pending batch if it can, else draws that first. `opaquePixels` is about how many pixels the triangles
/// cover if they hide all below them, and negative if they need blending.
Allocation Queue(const DrawState& state, std::size_t vertexCount, std::size_t indexCount, float opaquePixels);
/// Ends the pending batch. Batches of a multisampled picture are held, in order, until something reads the picture,
/// clears it, changes a texture that one of them samples, or the frame ends; then the rows and columns of each that
/// later opaque shapes hide whole are left out.
void Flush();
/// What the image holds, or how it is sampled, may have changed.
void Touch(unsigned image);
/// Waits until everything is drawn.
void Finish();
/// Hands the frame's draws to the driver, to be drawn while the next frame's logic runs.
void EndFrame();
/// Lets go of the room that the vertices and indices of past frames took beyond their first block, held by the
/// device and by the driver, as a scene change does: the frames of the next scene take what they need anew, while
/// those of a scene whose frames were the largest so far would keep it for the rest of the run. Queued draws are
/// drawn first.
void TrimBuffers();
/// Waits until the last frame handed over is drawn. A software renderer queues the work of frames that nobody waits
/// for, and holds the memory of every one of them until it is drawn.
void AwaitLastFrame();

/// Readies the device on the context that is current on this thread, for a screen of that size shown in a window of
/// the same size: what the first draw would do, and the programs built that a screen's first frame draws with and is
/// shown with, and the screen's multisampled buffer made, which the first frame takes if the screen keeps that size.
/// Unlike the first draw, it leaves out the resolve of multisampled pictures into images, the screen's with or without
/// alpha: the app's screen goes straight to the window, and its image is smoothed only for a shot or a read, which
/// builds that program when first done.
/// The thread that made the context may do it while another loads, as long as nothing else draws or makes textures
/// meanwhile; the context is then handed over.
void Prepare(Vector2Int screen);
/// On the thread that will make the context and ready the device for a screen of that size, before it does, while it
/// has nothing else to do: the memory that a software renderer takes for the screen's multisampled buffer, and for
/// what the context and the first programs need, is had from the system here, page by page, and left free in this
/// thread's heap, where the driver's allocations then find it.
void PrepareMemory(Vector2Int screen);
/// On the thread that will take the context over and draw, while it waits for it: as `PrepareMemory`, for the memory
/// that the first frame takes there.
void PrepareFrameMemory();
/// On the started device, between frames: builds the programs that the first frames of scenes draw with, `programs`,
/// by drawing each once, blended, into a small buffer of the screen's kind, and, the first time, the one that pictures
/// and masks drawn into textures of their own are drawn with. Nothing is drawn where nothing is left to build.
void DrawAhead(std::span<Program* const> programs);
/// Whether the context has been made current on this thread for drawing.
bool Started();

/// One pixel, to stand in for a texture that is not set.
Image& BlankImage(bool white);

struct Counters {
    std::int64_t drawCalls = 0;
    std::int64_t triangles = 0;
    /// Of colours: a clear that the draws after it hide is not made.
    std::int64_t clears = 0;
    /// Pixels within the bounds of draws into a multisampled picture that were left out, as opaque shapes drawn later
    /// hide them.
    std::int64_t hiddenPixels = 0;
};
/// Since the process began.
const Counters& Totals();

/// Where, within a pixel whose lowest corner is at 0, 0 and with y upwards, a triangle must cover a point for its
/// colour to land there: the centre, as in a buffer that is not multisampled, and each sample of a multisampled one.
/// Empty if the driver does not say.
std::span<const Vector2> SamplePoints();

}  // namespace Engine::Gpu
