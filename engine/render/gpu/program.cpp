#include "engine/render/gpu/program.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"

namespace Engine::Gpu {
namespace {

constexpr const char* kVertexSource = R"(#version 300 es
uniform mat4 viewProjection;
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec4 inTint;
layout(location = 2) in vec2 inUv;
layout(location = 3) in vec2 inUv2;
out vec4 tint;
out vec2 uv, uv2, world;
void main() {
    tint = inTint;
    uv = inUv;
    uv2 = inUv2;
    world = inPosition.xy;
    gl_Position = viewProjection * vec4(inPosition, 1.0);
})";

constexpr const char* kFragmentPrelude = R"(#version 300 es
precision highp float;
precision highp sampler2D;
in vec4 tint;
in vec2 uv, uv2, world;
#define local uv2
out vec4 fragment;
const float kSharpen = -0.5;
vec4 Over(vec4 top, vec4 bottom) { return top + bottom * (1.0 - top.a); }
float Inside(vec2 at) { return step(max(abs(at.x - 0.5), abs(at.y - 0.5)), 0.5); }
float RoundBox(vec2 point, vec2 halfSize, float radius) {
    radius = clamp(radius, 0.0, min(halfSize.x, halfSize.y));
    vec2 corner = abs(point) - halfSize + radius;
    return length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0) - radius;
}
)";

bool Mentions(std::string_view text, std::string_view word) {
    const auto isWordAt = [&](std::size_t at) {
        return at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_');
    };
    for (std::size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
        if ((at == 0 || !isWordAt(at - 1)) && !isWordAt(at + word.size())) return true;
    }
    return false;
}

Program::Source SourceOf(PropertyKind kind) {
    if (kind == PropertyKind::Color) return Program::Source::PremultipliedColor;
    return kind == PropertyKind::Global ? Program::Source::Global : Program::Source::Value;
}

/// Notes in `program` which properties the fragment program reads, and gives their declarations.
std::string DeclareProperties(const ShaderDefinition& shader, Program& program) {
    std::string text;
    const auto addIfMentioned = [&](Program::Uniform uniform) {
        if (!Mentions(shader.fragment, uniform.name)) return;
        // The source is part of the text, so that only programs that are fed alike are shared.
        text += fmt::format("uniform {} {}; // {}\n", uniform.isFloat ? "float" : "vec4", uniform.name,
                            static_cast<int>(uniform.source));
        program.uniforms.push_back(std::move(uniform));
    };
    for (const ShaderProperty& property : shader.properties) {
        const std::string& name = property.id.Name();
        if (!property.IsTexture()) {
            addIfMentioned({property.id, SourceOf(property.kind), property.kind == PropertyKind::Float, name});
        } else if (Mentions(shader.fragment, name)) {
            const bool premultiplied = property.kind == PropertyKind::Picture;
            text += fmt::format("uniform sampler2D {}; // {}\n", name, premultiplied);
            program.samplers.push_back({property.id, premultiplied});
            addIfMentioned({property.id, Program::Source::TextureTiling, false, name + "_ST"});
            addIfMentioned({property.id, Program::Source::TextureView, false, name + "_View"});
        }
    }
    if (program.uniforms.size() > kMostUniforms || program.samplers.size() > kMostSamplers) {
        throw ArgumentError(fmt::format("Shader {} reads too many properties", shader.name));
    }
    return text;
}

void Attach(GLuint program, GLenum stage, const char* source, std::string& log) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    std::array<char, 1024> words{};
    glGetShaderInfoLog(shader, words.size(), nullptr, words.data());
    log += words.data();
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

struct LinkedStore {
    std::mutex mutex;
    std::filesystem::path folder;
};

LinkedStore& TheLinkedStore() {
    static Immortal<LinkedStore> store;
    return *store;
}

/// A kept program's file: this line, the driver's format and the length of the sources, four bytes each, the
/// sources, each ended by a zero, then the driver's bytes. Only the very sources are taken from it.
constexpr std::string_view kLinkedHeader = "linked program 1\n";

void DropErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

/// The program linked from the file kept for these sources, or 0.
GLuint LinkKept(const std::filesystem::path& file, std::string_view sources) {
    const std::optional<Bytes> bytes = Files::ReadBytes(file);
    const std::size_t fixed = kLinkedHeader.size() + 2 * sizeof(std::uint32_t);
    if (!bytes || bytes->size() < fixed || AsText(*bytes).substr(0, kLinkedHeader.size()) != kLinkedHeader) return 0;
    std::uint32_t format = 0;
    std::uint32_t length = 0;
    std::memcpy(&format, bytes->data() + kLinkedHeader.size(), sizeof(format));
    std::memcpy(&length, bytes->data() + kLinkedHeader.size() + sizeof(format), sizeof(length));
    if (length != sources.size() || bytes->size() <= fixed + length ||
        AsText(*bytes).substr(fixed, length) != sources) {
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes->data() + fixed + length,
                    static_cast<GLsizei>(bytes->size() - fixed - length));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return program;
    glDeleteProgram(program);
    DropErrors();
    return 0;
}

/// Whether the file could be written, if the driver gave the program out.
bool Keep(const std::filesystem::path& file, std::string_view sources, GLuint program) {
    GLint size = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &size);
    if (size <= 0) return true;
    const std::size_t fixed = kLinkedHeader.size() + 2 * sizeof(std::uint32_t);
    Bytes bytes(fixed + sources.size() + static_cast<std::size_t>(size));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, size, &written, &format, bytes.data() + fixed + sources.size());
    if (glGetError() != GL_NO_ERROR || written != size) return true;
    const auto format32 = static_cast<std::uint32_t>(format);
    const auto length = static_cast<std::uint32_t>(sources.size());
    std::memcpy(bytes.data(), kLinkedHeader.data(), kLinkedHeader.size());
    std::memcpy(bytes.data() + kLinkedHeader.size(), &format32, sizeof(format32));
    std::memcpy(bytes.data() + kLinkedHeader.size() + sizeof(format32), &length, sizeof(length));
    std::memcpy(bytes.data() + fixed, sources.data(), sources.size());
    // Processes that keep the same program at once write files of their own, and the last one to end gives it.
    const std::filesystem::path own = std::filesystem::path(file) += fmt::format(".{}", ::getpid());
    if (!Files::Save(own, bytes)) return false;
    std::error_code failure;
    std::filesystem::rename(own, file, failure);
    if (failure) std::filesystem::remove(own, failure);
    return true;
}

/// The process that was writing `name`, a kept program's file in the making ("<name>.<process>", before that with
/// ".tmp" after it), or 0 where it is not one.
pid_t WriterOf(std::string_view name) {
    constexpr std::size_t kNameLength = 16;
    if (name.ends_with(".tmp")) name.remove_suffix(4);
    if (name.size() <= kNameLength + 1 || name[kNameLength] != '.') return 0;
    const auto isHex = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); };
    if (!std::ranges::all_of(name.substr(0, kNameLength), isHex)) return 0;
    const std::string_view digits = name.substr(kNameLength + 1);
    pid_t process = 0;
    const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), process);
    return failure == std::errc() && end == digits.data() + digits.size() ? process : 0;
}

/// Removes the files that processes which ended before they were done left in the making: one that ends between
/// writing its own file and giving it the program's name leaves it behind. Those of processes still running may be in
/// the making now; this one has written none yet.
void RemoveUnfinished(const std::filesystem::path& folder) {
    std::error_code failure;
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
        const pid_t writer = WriterOf(entry->path().filename().native());
        if (writer <= 0 || (writer != ::getpid() && (::kill(writer, 0) == 0 || errno != ESRCH))) continue;
        std::error_code ignored;
        if (entry->is_regular_file(ignored) && !entry->is_symlink(ignored))
            std::filesystem::remove(entry->path(), ignored);
    }
}

struct Programs {
    // The context may be readied on another thread while scenes load here.
    std::mutex mutex;
    std::map<std::string, Program> bySource;
    /// Scene changes so far.
    std::atomic<int> changes = 0;
    /// What a scene drew on its latest visit that has ended, and how many of its visits have ended.
    struct Visits {
        std::vector<const Program*> drew;
        int count = 0;
    };
    std::map<std::string, Visits, std::less<>> scenes;
    /// The scenes of the latest changes, the scene now beginning last.
    std::vector<std::string> path;
};

Programs& ThePrograms() {
    static Immortal<Programs> programs;
    return *programs;
}

}  // namespace

void KeepLinkedProgramsIn(std::filesystem::path folder) {
    LinkedStore& store = TheLinkedStore();
    const std::scoped_lock lock(store.mutex);
    RemoveUnfinished(folder);
    store.folder = std::move(folder);
}

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& log) {
    const std::string sources = std::string(vertex) + '\0' + fragment + '\0';
    LinkedStore& store = TheLinkedStore();
    std::filesystem::path file;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats > 0) {
        const std::scoped_lock lock(store.mutex);
        if (!store.folder.empty()) file = store.folder / fmt::format("{:016x}", std::hash<std::string>{}(sources));
    }
    if (!file.empty()) {
        if (const GLuint kept = LinkKept(file, sources)) return kept;
    }
    const GLuint program = glCreateProgram();
    Attach(program, GL_VERTEX_SHADER, vertex, log);
    Attach(program, GL_FRAGMENT_SHADER, fragment, log);
    if (!file.empty()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        DropErrors();
        return 0;
    }
    // A folder that cannot be written is said to be so once, and then left alone.
    if (!file.empty() && !Keep(file, sources, program)) {
        const std::scoped_lock lock(store.mutex);
        store.folder.clear();
    }
    return program;
}

Program& Program::For(const ShaderDefinition& shader, unsigned keywordBits) {
    Program program;
    program.shaderName_ = shader.name;
    program.isPlainTextured = shader.fragment == kTexturedFragment;
    program.readsUv = Mentions(shader.fragment, "uv");
    program.readsUv2 = Mentions(shader.fragment, "uv2");
    program.readsLocal = Mentions(shader.fragment, "local");
    program.tilesMainTexture = Mentions(shader.fragment, "_MainTex_ST");

    std::string source = kFragmentPrelude + DeclareProperties(shader, program);
    for (std::size_t i = 0; i < shader.keywords.size(); ++i) {
        if (keywordBits >> i & 1) source += fmt::format("#define {}\n", shader.keywords[i]);
    }
    source += "vec4 Shade() {\n#line 1\n" + shader.fragment + "\n}\nvoid main() { fragment = Shade(); }\n";
    program.source_ = source;

    Programs& programs = ThePrograms();
    const std::scoped_lock lock(programs.mutex);
    return programs.bySource.try_emplace(source, std::move(program)).first->second;
}

void Program::ForgetUnused(std::string_view coming, bool started) {
    Programs& programs = ThePrograms();
    const std::scoped_lock lock(programs.mutex);
    std::vector<std::string>& path = programs.path;
    // The scene that ends is the process's empty one at the first change.
    const std::string ending = path.empty() ? std::string() : path.back();
    Programs::Visits& ended = programs.scenes[ending];
    ended.drew.clear();
    ++ended.count;
    const int changes = programs.changes;
    for (const auto& [source, program] : programs.bySource) {
        if (program.name_ != 0 && program.lastUsed_ == changes) ended.drew.push_back(&program);
    }
    ++programs.changes;

    path.emplace_back(coming);
    // The scene that begins and the six before it: the way out from the hub to a game and back passes six.
    constexpr std::size_t kPath = 7;
    if (path.size() > kPath) path.erase(path.begin());
    const auto lastVisit = [&](const std::string& scene) -> const Programs::Visits* {
        const auto found = programs.scenes.find(scene);
        return found == programs.scenes.end() ? nullptr : &found->second;
    };
    std::vector<const Programs::Visits*> kept{lastVisit(path.back()), &ended};
    // Of the scenes before the one that ends, those that the way has come back to: a scene visited once is gone by.
    for (std::size_t i = 0; i + 2 < path.size(); ++i) {
        const Programs::Visits* visits = lastVisit(path[i]);
        if (visits && visits->count > 1) kept.push_back(visits);
    }
    // Before the device has started nothing is linked, and the context may be in the making on another thread.
    if (!started) return;
    std::set<const Program*> keep;
    for (const Programs::Visits* visits : kept) {
        if (visits) keep.insert(visits->drew.begin(), visits->drew.end());
    }
    for (auto& [source, program] : programs.bySource) {
        if (program.name_ == 0 || program.staysLinked_ || program.staysUntilUsed_ || keep.contains(&program)) continue;
        glDeleteProgram(std::exchange(program.name_, 0));
    }
}

Program& Program::Tint() {
    static Program& program = For({.name = "tint", .fragment = std::string(kTintFragment)}, 0);
    return program;
}

void Program::Use() {
    lastUsed_ = ThePrograms().changes.load(std::memory_order_relaxed);
    staysUntilUsed_ = false;
    if (name_ == 0) Link();
    glUseProgram(name_);
}

void Program::Link() {
    std::string log;
    const GLuint program = LinkProgram(kVertexSource, source_.c_str(), log);
    if (program == 0) throw Error(fmt::format("Shader {} does not compile: {}", shaderName_, log));

    name_ = program;
    glUseProgram(name_);
    viewProjection_ = glGetUniformLocation(name_, "viewProjection");
    for (Uniform& uniform : uniforms) uniform.location = glGetUniformLocation(name_, uniform.name.c_str());
    for (std::size_t unit = 0; unit < samplers.size(); ++unit) {
        glUniform1i(glGetUniformLocation(name_, samplers[unit].id.Name().c_str()), static_cast<GLint>(unit));
    }
}

}  // namespace Engine::Gpu
