/*
 * Tests how meshes, textures, materials and sprites are read, shared, copied and refused when
 * malformed. The mesh tests build a tiny binary file by hand and then cut it short or overwrite
 * single words, so they depend on its exact byte layout. Others provide files in memory under a
 * path and load them through `Resources` or a scene. Tests on the `RenderAssets` fixture use the
 * engine's services, while the plain ones work on single objects.
 */
#include <cstring>
#include <functional>

#include "engine/base/thread_pool.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {

using RenderAssets = EngineTest;

// Copies the values' memory as it lies, so the type must be plain data without pointers or padding
// that matters.
template <class T>
void Append(Bytes& bytes, std::initializer_list<T> values) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(values.begin());
    bytes.insert(bytes.end(), first, first + values.size() * sizeof(T));
}

/// One coloured triangle on one bone, with its outline.
Bytes MeshFile() {
    // The parts lie at fixed offsets that the malformed cases below use: header words from 4,
    // positions from 28, colours from 64, bones from 76, the sub-mesh size at 136, indices from
    // 140, the bind pose from 152, the outline's counts at 216 and 220 and its points from 224 to
    // the end at 248. Changing any part moves those that follow.
    Bytes bytes = ToBytes("QMSH");
    Append<std::uint32_t>(bytes, {1, 3, 3, 1, 1, 1 | 4 | 256});
    Append<float>(bytes, {0, 0, 0, 4, 0, 0, 0, 2, 0});
    Append<Color32>(bytes, {Color::Red(), Color::Green(), Color::Blue()});
    // The first word is the bone's index, and zero has the same bits as a float and as an integer.
    // The weights follow, with the first at 1.
    for (int vertex = 0; vertex < 3; ++vertex) Append<float>(bytes, {0, 1, 0, 0, 0});
    Append<std::uint32_t>(bytes, {3, 0, 1, 2});
    Append<Matrix4x4>(bytes, {Matrix4x4::Translate({7, 0})});
    Append<std::uint32_t>(bytes, {1, 3});
    Append<float>(bytes, {0, 0, 4, 0, 0, 2});
    return bytes;
}

// Catches only `FormatError`; an exception of another type escapes and fails the test. The text
// "no error" makes a missing exception show up in the comparison.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const FormatError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(RenderAssets, MeshFilesLoad) {
    // Found by itself, and decoded on a worker as the template that names it is read ahead.
    for (const bool ahead : {false, true}) {
        Resources::Provide("Test/Triangle.mesh", AsText(MeshFile()));
        Resources::Provide("Test/Holder.template",
                           R"({"components": [{"type": "MeshFilter", "mesh": "Test/Triangle"}]})");
        if (ahead) {
            Resources::Store().ReadAhead("Test/Holder");
            // Lets the worker finish, so that the load below meets the mesh that was read ahead.
            ThreadPool::WaitUntilIdle();
        }
        const auto mesh = Resources::Load<Mesh>("Test/Triangle");
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh->name, "Triangle");
        EXPECT_GT(mesh->InstanceId(), 0);
        EXPECT_EQ(mesh->GetBounds().ToRect(), Rect(0, 0, 4, 2));
        EXPECT_EQ(mesh->Colors().at(2), Color::Blue());
        EXPECT_EQ(mesh->BoneWeights().at(1).weights[0], 1);
        EXPECT_EQ(mesh->BoneWeights().capacity(), 3) << "no more room than its vertices take";
        EXPECT_EQ(mesh->BindPoses().at(0).Position(), Vector3(7, 0));
        EXPECT_EQ(mesh->Triangles(), std::vector<int>({0, 1, 2}));
        EXPECT_EQ(mesh->Outline(), (std::vector<std::vector<Vector2>>{{{0, 0}, {4, 0}, {0, 2}}}));
        // A mesh that changes may no longer fill it.
        const auto moved = mesh->Clone();
        // The same triangle shifted by 1 in x, so the vertex count still matches the colours and
        // bones.
        moved->SetVertices({{1, 0, 0}, {5, 0, 0}, {1, 2, 0}});
        EXPECT_TRUE(moved->Outline().empty());
    }
}

TEST_F(RenderAssets, MalformedMeshesNameThePlace) {
    const Bytes sound = MeshFile();
    // Cuts the file at each length from 0 to 247 bytes; none of these may pass as a whole mesh.
    for (std::size_t size = 0; size < sound.size(); ++size) {
        EXPECT_THROW(Mesh::Decode(std::span(sound).first(size)), FormatError) << size;
    }
    // Each case overwrites one four-byte word of a sound file. The byte in the message is where
    // the decoder noticed, which may not be where the word was: a vertex count spoiled at 8 shows
    // when the positions at 28 run out, and a bad y at 228 is reported for its point at 224.
    // 0x7fc00000 is the bit pattern of a NaN and 0x7f800000 that of infinity.
    const std::tuple<std::size_t, std::uint32_t, const char*> cases[] = {
        {0, 0, "at byte 0: not a mesh file"},
        {4, 9, "at byte 0: unknown version 9"},
        {8, 0xffffffff, "at byte 28: the file ends inside the positions"},
        {28, 0x7fc00000, "at byte 28: a position is not a number"},
        {76, 1, "at byte 76: a bone has no bind pose"},
        {136, 6, "at byte 136: the sub-meshes do not add up to the triangles"},
        {140, 3, "at byte 140: a triangle names a vertex that the mesh lacks"},
        {220, 2, "at byte 224: a ring of the outline has fewer than three points"},
        {228, 0x7f800000, "at byte 224: a point of the outline is not a number"},
    };
    for (const auto& [offset, word, message] : cases) {
        // A fresh copy each time, so that one case's damage does not reach the next.
        Bytes bytes = sound;
        std::memcpy(&bytes[offset], &word, sizeof word);
        EXPECT_EQ(ErrorOf([&] { Mesh::Decode(bytes); }), message);
        EXPECT_EQ(ErrorOf([&] { Mesh::DecodeElsewhere(bytes); }), message) << "the half that may run on a worker";
    }
}

TEST_F(RenderAssets, MalformedFilesAreNamedAndGiveNone) {
    const Bytes png = Texture(4, 4).EncodePng();
    // The third case cuts the last 20 bytes off a real PNG, so its beginning is sound and only the
    // end is missing.
    const std::tuple<const char*, std::string_view, const char*> cases[] = {
        {"Bad/A.mesh", "QMSH", "the file ends inside the header"},
        {"Bad/B.png", "not a picture at all", "not a sound PNG picture"},
        {"Bad/C.png", AsText(png).substr(0, png.size() - 20), "not a sound PNG picture"},
        {"Bad/D.png", "", "not a sound PNG picture"},
        {"Bad/E.material", R"({"shader": "Nope"})", "shader: there is no shader \"Nope\""},
        {"Bad/F.material", R"({"shader": "SVG/Color", "properties": {"_Alpha": 1}})", "_Alpha: the shader"},
        {"Bad/G.sprite", "{}", "either a texture or a mesh"},
    };
    for (const auto& [file, content, reason] : cases) {
        Resources::Provide(file, content);
        // Announced before the look-up, since that is what causes the error.
        ExpectBoundaryErrors(1);
        // Five characters leave the path without its extension, "Bad/A" from "Bad/A.mesh". Asking
        // for the base type lets one call serve every kind of file.
        EXPECT_FALSE(Resources::Find<Asset>(std::string_view(file).substr(0, 5))) << file;
        EXPECT_TRUE(Logged(file) && Logged(reason)) << file;
    }
}

TEST_F(RenderAssets, ComponentsMaterialsAndSpritesAreReadAndCopied) {
    Resources::Provide("Test/Sheet.png", AsText(Texture(40, 20).EncodePng()));
    const auto original = Spawn(R"({"name": "A", "components": [
        {"type": "Camera", "cullingMask": {"except": ["UI", 10]}, "aspect": 2},
        {"type": "SpriteRenderer", "sortingLayer": "SPRAY_END",
         "sprite": {"texture": "Test/Sheet", "rect": [20, 0, 20, 10], "pivot": [0, 1], "pixelsPerUnit": 2},
         "material": {"shader": "Sprites/Default", "queue": 5001, "keywords": ["X"], "properties": {
             "_Color": "#00ff00", "_MainTex": {"texture": "Test/Sheet", "scale": [2, 3], "wrap": "Repeat"}}}}]})");
    const auto copy = Instantiate(original);

    // Layers left out of the mask have their bits cleared: "UI" is layer 5, and 10 is given by
    // number.
    EXPECT_EQ(copy->GetComponent<Camera>()->cullingMask, ~(1 << 5 | 1 << 10));
    EXPECT_EQ(copy->GetComponent<Camera>()->Aspect(), 2);
    const auto renderer = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(renderer->sortingLayer, SortingLayer::SPRAY_END);
    // 20 x 10 pixels at 2 a unit are 10 x 5 units. The pivot (0, 1) is the top left corner, so the
    // sprite hangs below the origin, from y = -5 to 0.
    EXPECT_EQ(renderer->WorldBounds().ToRect(), Rect(0, -5, 10, 5));
    // The area covers x from 20 to 40 of 40 and y from 0 to 10 of 20, so its top left corner is at
    // (0.5, 0.5) of the texture.
    EXPECT_EQ(renderer->sprite->GetMesh().Uvs().at(1), Vector2(0.5f, 0.5f));
    const auto material = renderer->SharedMaterial();
    EXPECT_EQ(material->GetColor(), Color::Green());
    EXPECT_EQ(material->GetTextureScale(), Vector2(2, 3));
    EXPECT_EQ(material->MainTexture()->wrapMode, TextureWrapMode::Repeat);
    EXPECT_EQ(material->renderQueue, 5001);
    EXPECT_TRUE(material->IsKeywordEnabled("X"));
}

TEST_F(RenderAssets, AMaterialEditedInPlaceByAFinishedSceneIsReadAfreshButOneStillHeldIsShared) {
    Resources::Provide("Test/Snow.material", R"({"shader": "Sprites/Default", "properties": {"_Color": "#ffffff"}})");
    Resources::Provide("Test/Hub.material", R"({"shader": "Sprites/Default", "properties": {"_Color": "#ffffff"}})");
    // Doubled braces are literal ones to the formatter; only the single pair takes the material's
    // path.
    const auto rendered = [](std::string_view material) {
        return fmt::format(R"({{"objects": [{{"name": "patch", "components": [
            {{"type": "MeshRenderer", "material": "{}"}}]}}]}})",
                           material);
    };
    const auto patch = [] { return SceneObject::Find("patch")->GetComponent<MeshRenderer>()->SharedMaterial(); };
    LoadScene("Game", rendered("Test/Snow"));
    patch()->SetColor(Color::Clear());
    // A weak pointer, so that the test itself does not keep the material alive. `hub` below is
    // held strongly for the opposite reason.
    const std::weak_ptr<Material> edited = patch();
    const std::shared_ptr<Material> hub = Resources::Load<Material>("Test/Hub");
    hub->SetColor(Color::Red());

    LoadScene("Between");
    EXPECT_FALSE(edited.expired()) << "kept through the scene between, for the game played again";
    LoadScene("Map");
    EXPECT_TRUE(edited.expired()) << "gone once a scene has loaded without it";
    LoadScene("Game", rendered("Test/Snow"));
    EXPECT_EQ(patch()->GetColor(), Color::White()) << "the next visit sees the material as the first did";
    LoadScene("Hub", rendered("Test/Hub"));
    EXPECT_EQ(patch(), hub) << "what is still held is the one that the next scene finds, edits included";
    EXPECT_EQ(patch()->GetColor(), Color::Red());
}

// The first request for an own material or mesh makes a copy, and later ones give the same copy.
// The asset and the quad that were assigned keep their white colour and their width of 1.
TEST_F(RenderAssets, OwnCopiesAreMadeOnceAndSharedWithCopiesOfTheObject) {
    const auto asset = Material::Create("SVG/Color");
    const auto quad = Mesh::Quad();
    const auto renderer = SceneObject::Create()->AddComponent<MeshRenderer>();
    renderer->SetMaterial(asset);
    renderer->mesh = quad;

    const auto own = renderer->OwnMaterial();
    own->SetColor(Color::Red());
    EXPECT_EQ(renderer->OwnMaterial(), own);
    EXPECT_EQ(asset->GetColor(), Color::White());
    EXPECT_EQ(renderer->WorldBounds().Size().x, 1);
    renderer->OwnMesh()->SetVertices({{0, 0}, {5, 0}, {0, 5}, {1, 1}});
    EXPECT_EQ(renderer->WorldBounds().Size().x, 5);
    EXPECT_EQ(quad->GetBounds().Size().x, 1);

    // The copied object starts out with the first one's material and mesh. They are not its own,
    // so asking for its own makes new ones.
    const auto copy = Instantiate(renderer);
    EXPECT_EQ(copy->SharedMaterial(), own);
    EXPECT_EQ(copy->mesh, renderer->OwnMesh());
    EXPECT_NE(copy->OwnMaterial(), own);
    EXPECT_NE(copy->OwnMesh(), renderer->mesh);
}

// The red outlives a shader that has no `_Color`: `HasProperty` denies it in between, yet the
// value returns with the next shader that knows it. `_Alpha` was never set, so its 1 is the
// initial value from the shader table.
TEST(Material, AShaderSwapKeepsValuesAndResetsTheQueue) {
    const auto material = Material::Create("SVG/Color");
    material->SetColor(Color::Red());
    material->renderQueue = 5000;
    material->SetShader("SVG/Complex/Alpha");
    EXPECT_FALSE(material->HasProperty("_Color"));
    EXPECT_EQ(material->GetFloat("_Alpha"), 1);
    EXPECT_EQ(material->renderQueue, 3000);
    material->SetShader("Sprites/Default");
    EXPECT_EQ(material->GetColor(), Color::Red());
    EXPECT_THROW(material->SetShader("Nope"), ArgumentError);
}

TEST(Mesh, CombinesUnlikePartsAndEditsSubMeshes) {
    const auto coloured = Mesh::Quad();
    coloured->SetColors(std::vector<Color32>(4, Color::Red()));
    // The second quad is shifted by 5, so the two span 6 units. The first has no colours and gets
    // white for vertices 0 to 3, while 4 to 7 keep their red. Passing `false` keeps the parts as
    // two sub-meshes.
    const auto whole =
        Mesh::Combine(std::vector<MeshPart>{{Mesh::Quad()}, {coloured, Matrix4x4::Translate({5, 0})}}, false);
    EXPECT_EQ(whole->GetBounds().Size().x, 6);
    EXPECT_EQ(whole->Colors().at(3), Color::White());
    EXPECT_EQ(whole->Colors().at(4), Color::Red());

    // Sub-mesh 0 shrinks from six indices to three, and the second must follow directly after it
    // with its own indices unchanged.
    whole->SetTriangles({3, 2, 1}, 0);
    EXPECT_EQ(whole->Triangles(), (std::vector{3, 2, 1, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(whole->Triangles(1).front(), 4);
    EXPECT_THROW(whole->Triangles(2), RangeError);
    EXPECT_THROW(whole->SetTriangles({0, -1, 2}), ArgumentError);

    // Only vertices 0 to 3 remain, while sub-mesh 1 still names 4 to 7, so it must give nothing to
    // draw.
    whole->SetVertices({{}, {}, {}, {}});
    EXPECT_TRUE(whole->DrawingOrder(1).empty()) << "its vertices are gone";
}

TEST(Texture, ReadsRawLayouts) {
    // Each row has the stored bytes and the expected red, green, blue and alpha. The 16-bit
    // formats have their low byte first: 0x34, 0x12 is 0x1234, and each four-bit part is
    // multiplied by 17, so 1 becomes 17. For RGB565, 0xf821 is red 31 of 31, green 1 of 63 and
    // blue 1 of 31, which gives 255, 4 and 8.
    const std::tuple<TextureFormat, Bytes, Color32> cases[] = {
        {TextureFormat::RGBA32, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {TextureFormat::ARGB32, {1, 2, 3, 4}, {2, 3, 4, 1}},
        {TextureFormat::BGRA32, {1, 2, 3, 4}, {3, 2, 1, 4}},
        {TextureFormat::RGB24, {1, 2, 3}, {1, 2, 3}},
        {TextureFormat::RGBA4444, {0x34, 0x12}, {17, 34, 51, 68}},
        {TextureFormat::ARGB4444, {0x34, 0x12}, {34, 51, 68, 17}},
        {TextureFormat::RGB565, {0x21, 0xf8}, {255, 4, 8}},
    };
    for (const auto& [format, bytes, pixel] : cases) {
        Texture texture(1, 1, format);
        texture.LoadRawData(bytes);
        EXPECT_EQ(texture.Pixels().front(), pixel) << EnumName(format);
        // One byte too few is refused.
        EXPECT_THROW(texture.LoadRawData(std::span(bytes).subspan(1)), ArgumentError);
    }
}

TEST(Texture, SamplesByItsWrapModeAndRefusesBadBlocks) {
    Texture texture(2, 1);
    texture.SetPixels(std::vector{Color::Black(), Color::White()});
    // The texture repeats until told otherwise: x = -1 wraps to the white texel at 1, and y = 7 to
    // the only row.
    EXPECT_EQ(texture.GetPixel(-1, 7), Color::White());
    // The left border lies half a texel before the first centre, so it blends black equally with
    // the neighbour on its left. Repeating makes that the white texel and the result grey;
    // clamping, below, makes it black again.
    EXPECT_EQ(texture.GetPixelBilinear(0, 0.5f), Color::Gray());
    texture.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(texture.GetPixelBilinear(0, 0.5f), Color::Black());

    // 1 + INT_MAX does not fit in an int, so a bounds check that simply added the two could be
    // fooled.
    EXPECT_THROW(texture.GetPixels({1, 0, INT_MAX, 1}), RangeError);
    EXPECT_THROW(texture.SetPixels(std::vector{Color::Red()}), ArgumentError);
    EXPECT_THROW(Texture(0, 1), ArgumentError);
    EXPECT_THROW(Texture(4, 4, TextureFormat::DXT1), NotSupportedError);
    EXPECT_THROW(RenderTexture(1, 1).Fill({}), NotSupportedError);
}

TEST(Texture, OnceNoLongerReadableRefusesItsPixelsUntilMadeAnew) {
    Texture texture(2, 2);
    texture.name = "kept";
    texture.Fill(Color::Red());
    texture.Apply();
    EXPECT_TRUE(texture.IsReadable());
    EXPECT_EQ(texture.GetPixel(1, 1), Color::Red()) << "an applied texture still gives its pixels";

    // The argument gives up the readable pixels, unlike the plain `Apply` before it.
    texture.Apply(true);
    EXPECT_FALSE(texture.IsReadable());
    // The rectangles lie inside the 2 x 2 texture and the 16 raw bytes are exactly its size, so
    // the refusal can only come from the lost pixels.
    const std::vector<std::pair<std::string, std::function<void()>>> refused{
        {"GetPixel", [&] { texture.GetPixel(0, 0); }},
        {"GetPixelBilinear", [&] { texture.GetPixelBilinear(0.5f, 0.5f); }},
        {"Pixels", [&] { texture.Pixels(); }},
        {"GetPixels", [&] { texture.GetPixels({0, 0, 1, 1}); }},
        {"EncodePng", [&] { texture.EncodePng(); }},
        {"SetPixel", [&] { texture.SetPixel(0, 0, Color::Blue()); }},
        {"SetPixels", [&] { texture.SetPixels({0, 0, 1, 1}, std::vector{Color::Blue()}); }},
        {"Fill", [&] { texture.Fill(Color::Blue()); }},
        {"LoadRawData", [&] { texture.LoadRawData(Bytes(16)); }},
        {"ReadPixels", [&] { texture.ReadPixels({0, 0, 1, 1}); }},
    };
    for (const auto& [what, action] : refused) {
        try {
            action();
            // Records the failure without ending the loop, so the remaining calls are still tried.
            ADD_FAILURE() << what << " was allowed";
        } catch (const InvalidOperationError& error) {
            // The message must quote the texture's name, so that a log tells which one was meant.
            EXPECT_NE(std::string_view(error.what()).find("\"kept\""), std::string_view::npos) << what;
        }
    }
    texture.Apply();
    EXPECT_FALSE(texture.IsReadable()) << "only a new picture makes it readable again";

    texture.Reinitialize(3, 1);
    EXPECT_TRUE(texture.IsReadable());
    EXPECT_EQ(texture.GetPixel(2, 0), Color::Clear());
}

TEST(Formats, TheTableIsWholeAndConsistent) {
    // Starts at 1 and takes `ASTC6x6_SRGB` as the last format; one added after it would not be
    // covered.
    for (int number = 1; number <= static_cast<int>(GraphicsFormat::ASTC6x6_SRGB); ++number) {
        const FormatInfo& info = Formats::Info(static_cast<GraphicsFormat>(number));
        // Stops the test at once, because a row out of place would make the checks after it
        // compare the wrong formats.
        ASSERT_EQ(static_cast<int>(info.format), number);
        EXPECT_EQ(info.srgb, EnumName(info.format).ends_with("SRGB")) << number;
        // A format and its sRGB twin must lead to the same linear format, whichever of the two one
        // starts from.
        EXPECT_EQ(Formats::Info(info.srgbTwin).linearTwin, info.linearTwin) << number;
    }
    // Blocks of 6 x 6 are counted in whole: 7 pixels need two across and 6 need one down, at 16
    // bytes each.
    EXPECT_EQ(Formats::ByteSize(GraphicsFormat::ASTC6x6_UNorm, 7, 6), 32);
    EXPECT_EQ(Formats::ToTextureFormat(Formats::ToGraphicsFormat(TextureFormat::RGB24, true)), TextureFormat::RGB24);
}

}  // namespace
}  // namespace Engine
