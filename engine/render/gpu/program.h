#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/shader.h"

namespace Engine::Gpu {

/// The two fragment programs that nearly everything is drawn with.
inline constexpr std::string_view kTintFragment = "return tint;";
inline constexpr std::string_view kTexturedFragment = "return texture(_MainTex, uv, kSharpen) * tint;";

inline constexpr std::size_t kMostUniforms = 20;
inline constexpr std::size_t kMostSamplers = 4;

/// Links a program of these two stages, with the context current: 0, with the compiler's words added to `log`, if
/// they do not link. Where the driver can give out what it linked, that is kept in the folder that
/// `KeepLinkedProgramsIn` names, and a later process links the same sources from it without compiling them: once a
/// software renderer has compiled any program, its compiler keeps some 6 MB for the rest of the process, which it
/// does not build while programs are only loaded. Kept bytes that the driver refuses, as after an update of it, are
/// compiled and kept anew.
unsigned LinkProgram(const char* vertex, const char* fragment, std::string& log);
/// Names the folder, before the device starts; without one, every program is compiled. The files that processes which
/// have ended left there half made go.
void KeepLinkedProgramsIn(std::filesystem::path folder);

/// A linked GL program. Shaders whose fragment programs read the same share one, and so share batches.
class Program {
public:
    enum class Source { Value, PremultipliedColor, Global, TextureTiling, TextureView };
    struct Uniform {
        PropertyId id;
        Source source;
        bool isFloat;
        std::string name;
        int location = -1;
    };
    struct Sampler {
        PropertyId id;
        bool premultiplied;
    };

    static Program& For(const ShaderDefinition& shader, unsigned keywordBits);
    /// The program that draws `tint` alone.
    static Program& Tint();

    /// Only what the fragment program mentions.
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
    /// Whether it is `kTexturedFragment`, which is the same as `Tint` while no texture is set.
    bool isPlainTextured = false;
    bool readsUv = false;
    bool readsUv2 = false;
    /// The mesh's own x and y travel in place of the second UV set.
    bool readsLocal = false;
    /// The fragment program applies the main texture's scale and offset itself.
    bool tilesMainTexture = false;

    /// Makes it current, compiling it first if need be. Throws with the compiler's words if that fails.
    void Use();
    int ViewProjectionLocation() const { return viewProjection_; }
    bool IsLinked() const { return name_ != 0; }

    /// As the scene changes into `coming`: lets go of the linked programs that none of these drew on its last visit:
    /// `coming`, the scene that ends, and those of the six scenes before it that have been visited more than once.
    /// So a way that goes out from one scene to others and back, through a loading scene each way, keeps that scene's
    /// programs once it has been back there, and another scene's, visited once, only until the next scene after the
    /// one that follows it. Each is linked again when next used, as it was when first used. Draws held meanwhile link
    /// theirs again as they are made. Until the device has `started` it only notes the change.
    static void ForgetUnused(std::string_view coming, bool started);
    /// Keeps it linked for the run, as the programs built ahead for the first frames of most later scenes are.
    void StayLinked() { staysLinked_ = true; }
    /// Keeps it linked until it is next used, as a program built ahead for the first frames of some later scene is:
    /// from then on it is let go as any other is.
    void StayLinkedUntilUsed() { staysUntilUsed_ = true; }

private:
    void Link();

    std::string shaderName_;
    std::string source_;
    unsigned name_ = 0;
    int viewProjection_ = -1;
    /// The count of scene changes when it was last used: those used since the latest change are the ending scene's.
    int lastUsed_ = 0;
    bool staysLinked_ = false;
    bool staysUntilUsed_ = false;
};

}  // namespace Engine::Gpu
