#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/math/geometry.h"

namespace Engine::Gpu {

/// Which parts of a picture may differ from the one shown before, told from the steps that drew each: every clear and
/// every call that added triangles, each known by a key of all that decides its pixels and by the area that it may
/// reach. Each pixel's colour comes from the steps that reach it alone, in their order, so where both pictures were
/// drawn by the same steps in the same order from a whole clear, they are the same; the steps of one that the other
/// lacks, wherever they lie, are what may have changed. Most frames of a scene change only where something moves.
class Changes {
public:
    /// At most so many parts are told apart; more are joined, the nearest first. A part costs little more than its
    /// pixels to smooth, and the window is given one rectangle around them all, so they need not be few.
    static constexpr std::size_t kMostParts = 16;

    /// A whole clear: the steps before it no longer show. `stencilKnown` says whether the stencil that later steps
    /// may test was cleared since, or will be before it is tested.
    void Restart(std::uint64_t key, RectInt whole, bool stencilKnown);
    void Add(std::uint64_t key, RectInt area);
    /// The stencil was cleared whole. That is a step, since steps that test the stencil read it.
    void StencilCleared(RectInt whole);
    /// A step tests a stencil that steps before the whole clear may have marked.
    void TestsStencil();
    /// The picture is unlike the steps say, or was shown otherwise, so that the next is shown whole.
    void Forget();

    /// The parts of the picture drawn since the last whole clear that may differ from the one last shown, at most
    /// `kMostParts` and none overlapping, and the whole if that picture is not known. The steps are kept as those of
    /// the picture shown, and the next picture's begin.
    std::vector<RectInt> Show(RectInt whole);

private:
    struct Step {
        std::uint64_t key;
        RectInt area;
    };

    std::vector<Step> steps_;
    std::vector<Step> shown_;
    /// The steps begin with a whole clear, and say what the picture holds.
    bool known_ = false;
    bool stencilKnown_ = false;
    bool shownKnown_ = false;
};

/// What a buffer holds, known by one key of its steps since its last whole clear, told as `Changes` tells them: two
/// buffers of one size and format that the same steps drew in the same order hold the same pixels. A draw that samples
/// a texture drawn into is keyed by this, so that it stays the same while the texture is drawn again alike.
class StepsKey {
public:
    void Restart(std::uint64_t key, bool stencilKnown);
    void Add(std::uint64_t key);
    void StencilCleared();
    void TestsStencil();
    void Forget();

    /// None while what the buffer holds is not told by its steps.
    std::optional<std::uint64_t> Key() const;

private:
    std::uint64_t key_ = 0;
    bool known_ = false;
    bool stencilKnown_ = false;
};

}  // namespace Engine::Gpu
