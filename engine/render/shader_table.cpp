/*
 * Builds the list of shader definitions that fills the shader registry: fragment bodies in GLSL,
 * small helpers that make property entries, and rows that join the two. The bodies rely on names
 * given to them, such as `uv`, `tint`, `Over` and `Inside`, and return a colour already multiplied
 * by its alpha. Some are pieces to be joined, where the first declares a variable that the next
 * reads, so their order matters. `BuiltInShaders` writes its own rows and then passes the same
 * vector to three functions that append families with shared properties.
 */
#include "engine/render/shader_table.h"

#include <fmt/format.h>

#include "engine/base/math/color.h"
#include "engine/render/gpu/program.h"

namespace Engine {
namespace {

constexpr bool kVertexColors = true;
constexpr bool kFlat = false;

// A single number travels in x of the four-part initial value; the other parts stay zero.
ShaderProperty Number(PropertyId id, float initial = 0) { return {id, PropertyKind::Float, {initial, 0, 0, 0}}; }
ShaderProperty Vector(PropertyId id, Vector4 initial = {}) { return {id, PropertyKind::Vector, initial}; }
ShaderProperty Tone(PropertyId id, Color initial = Color::White()) {
    return {id, PropertyKind::Color, initial.ToVector4()};
}
// The initial value of one in all parts makes an unset picture white, so that multiplying by it
// changes nothing.
ShaderProperty Picture(PropertyId id) { return {id, PropertyKind::Picture, Vector4::One()}; }
// For textures that the fragment must see as stored, because their channels are not a colour
// multiplied by alpha. Passing zero for `unset` makes a missing one read as clear instead of
// white.
ShaderProperty Data(PropertyId id, Vector4 unset = Vector4::One()) { return {id, PropertyKind::DataTexture, unset}; }

// A row turns these into `std::string`, which reads up to a terminator, so the text behind both
// views must end in one.
constexpr const char* kTint = Gpu::kTintFragment.data();
constexpr const char* kTextured = Gpu::kTexturedFragment.data();

// `_PosSize` is a rectangle in the world, its corner in xy and its size in zw. With a corner at x
// = 2 and a width of 4, the world's x = 3 samples the mask at 0.25. The mask's alpha scales all
// four channels, which keeps the colour multiplied by its alpha.
constexpr const char* kWorldMask = R"(
    vec2 at = (world - _PosSize.xy) / _PosSize.zw;
    return tint * (texture(_MaskTex, at).a * Inside(at));)";

// Here zw is a scale on the texture's own size in pixels, not a size. At scale 1 a texture 200
// pixels wide spans 200 local units, so 50 units from the corner samples at 0.25. Only the alpha
// of `tint` counts; its colour is ignored.
constexpr const char* kMaskViewer = R"(
    vec2 at = (local - _PosScale.xy) / (_PosScale.zw * vec2(textureSize(_MaskedTex, 0)));
    return texture(_MaskedTex, at) * (tint.a * Inside(at));)";

// The same mapping as in `kWorldMask`, but with the rectangle in `_MaskTex_View`.
constexpr const char* kDirtPatch = R"(
    vec2 at = (world - _MaskTex_View.xy) / _MaskTex_View.zw;
    return tint * (texture(_MaskTex, at).a * Inside(at));)";

// Grey comes from a `tint` already multiplied by alpha, so only the constant bluish part needs
// `tint.a`. Opaque black gives (0.20, 0.22, 0.30) and opaque white (0.55, 0.57, 0.65), so the
// whole range is squeezed between those two.
constexpr const char* kDim = R"(
    float grey = dot(tint.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(vec3(0.35 * grey) + vec3(0.20, 0.22, 0.30) * tint.a, tint.a);)";

constexpr const char* kSilhouette = "return tint * texture(_AlphaMap, uv).a;";

// `_TexInfluence` goes from a flat silhouette at 0 to the picture at 1. The outline takes the
// highest cover of four diagonal neighbours, `_OutlineSize` texels away on each axis, less the
// cover here, so it shows only where the shape itself is thinner than its surroundings. One value
// in all four channels is white at that opacity. At an outline size of 0 the neighbours are the
// pixel itself and no outline remains.
constexpr const char* kHighlightedSilhouette = R"(
    float cover = texture(_AlphaMap, uv).a;
    vec4 body = mix(tint * cover, texture(_MainTex, uv) * tint.a, _TexInfluence);
    vec2 reach = _OutlineSize / vec2(textureSize(_AlphaMap, 0));
    float around = max(max(texture(_AlphaMap, uv + reach).a, texture(_AlphaMap, uv - reach).a),
                       max(texture(_AlphaMap, uv + vec2(reach.x, -reach.y)).a,
                           texture(_AlphaMap, uv - vec2(reach.x, -reach.y)).a));
    return Over(body, vec4(max(around - cover, 0.0) * tint.a));)";

// The colour is stored without its alpha, so it is given an alpha of 1 and then all four channels
// are multiplied by the second texture's alpha. That is what makes the result multiplied by alpha.
constexpr const char* kSeparateAlpha = R"(
    return vec4(texture(_MainTex, uv).rgb, 1.0) * texture(_MainTex_Alpha, uv).a * tint;)";

/// A picture of a byte a pixel, each naming its colour in "_Palette", filtered bilinearly and clamped as the device
/// filters a picture of four bytes a pixel: the place between texels in 256ths of a texel, rounded to the nearest, and
/// each lerp of two neighbours in whole steps of colour, rounded to the nearest.
constexpr const char* kIndexed = R"(
    precision highp int;
#define ENTRY(at) ivec4(texelFetch(_Palette, ivec2(int(texelFetch(_MainTex, at, 0).a * 255.0 + 0.5), 0), 0) * 255.0 + 0.5)
#define LERP(a, b, w) ((a) + ((((b) - (a)) * (w) + 128) >> 8))
    ivec2 size = textureSize(_MainTex, 0);
    ivec2 place = ivec2(roundEven(uv * vec2(size) * 256.0)) - 128;
    ivec2 w = place & 255;
    ivec2 low = clamp(place >> 8, ivec2(0), size - 1);
    ivec2 high = clamp((place >> 8) + 1, ivec2(0), size - 1);
    ivec4 below = LERP(ENTRY(low), ENTRY(ivec2(high.x, low.y)), w.x);
    ivec4 above = LERP(ENTRY(ivec2(low.x, high.y)), ENTRY(high), w.x);
    return vec4(LERP(below, above, w.y)) * (1.0 / 255.0) * tint;)";

/// The mask's coverage is the channel that "_MaskChannel" picks, green unless told otherwise.
constexpr const char* kMaskedCanvas = R"(
    float cover = dot(texture(_MaskTex, (uv2 - _OffsetSize.xy) / _OffsetSize.zw), _MaskChannel);
    return texture(_MainTex, uv) * tint * cover;)";

// `uv` runs from the centre here, so `point` is in pixels from the middle and textures are sampled
// at `uv + 0.5`. `RoundBox` counts as negative inside. With a border of 4 and a blur of 2, the
// border starts to show 6 pixels inside the rim and is full from 4, while the shape fades out over
// the last 2. A linear gradient runs from -0.5 to 0.5 of its extent, and a radial one ends at half
// of it; if both keywords are on, linear wins. The floors of 1e-3 keep a blur of zero from
// dividing by zero.
constexpr const char* kRoundRect = R"(
    vec2 size = _QuadXYWH.zw;
    vec2 point = uv * size;
    float grow = 0.0;
#ifdef USE_DISPLACE
    grow = (texture(_DisplaceTex, uv + 0.5 + _DisplaceUVCF.xy).r - _DisplaceUVCF.z) * _DisplaceUVCF.w;
#endif
    vec4 fill = texture(_MainTex, (uv + 0.5) * _MainTex_ST.xy + _MainTex_ST.zw);
#if defined(_GRADIENT_LINEAR) || defined(_GRADIENT_RADIAL)
    vec2 offset = mix(point, uv, step(0.5, _GradientRelative)) - _GradientXYWH.xy;
    vec2 along = vec2(cos(radians(_GradientAngle)), sin(radians(_GradientAngle)));
    offset = vec2(dot(offset, along), dot(offset, vec2(-along.y, along.x))) / _GradientXYWH.zw;
#ifdef _GRADIENT_LINEAR
    float share = offset.x + 0.5;
#else
    float share = 2.0 * length(offset);
#endif
    fill *= mix(_GradientColor0, _GradientColor1, clamp(share, 0.0, 1.0));
#else
    fill *= _GradientColor0;
#endif
    float blur = max(_BorderBlur, 1e-3);
    float outside = RoundBox(point, 0.5 * size, _BorderRadius) - grow;
    float border = _BorderSize > 0.0 ? clamp((outside + _BorderSize) / blur + 1.0, 0.0, 1.0) : 0.0;
    vec4 shape = mix(fill, _BorderColor, border) * tint * clamp(-outside / blur, 0.0, 1.0);
    float shadow = RoundBox(point - _ShadowXYSB.xy, 0.5 * size * (1.0 + _ShadowXYSB.z), _BorderRadius) - grow;
    return Over(shape, _ShadowColor * smoothstep(0.0, 1.0, -shadow / max(blur + _ShadowXYSB.w, 1e-3)));)";

/// The band fades in towards the rim, where the vertex colour shows through the outline's colour.
constexpr const char* kOutlinedPiece = R"(
    vec4 band = _outlineColor * tint * smoothstep(0.0, 0.8, uv2.y);
    return Over(band, texture(_MainTex, uv)) * _alpha;)";

/// The mask lies across the strip's edge in x and repeats along it in y. It is sampled with the gradients of the
/// unwrapped place, so that the mipmap does not change where it wraps, and never so near its sides in x that the
/// texels of the mipmap in use take in the other side. Its channels come multiplied by its alpha: in the mask, green
/// is the strip and red its edge, both opaque, and blue, with a soft alpha, the glow outside it. So the glow is blue
/// and the strip's cover alpha less blue, both of which blend between texels as they are.
constexpr const char* kStripMask = R"(
    vec2 texels = vec2(textureSize(_MaskTex, 0));
    float footprint = max(length(dFdx(uv2) * texels), length(dFdy(uv2) * texels));
    float rim = max(0.01, 0.75 * footprint / texels.x);
    vec4 mask = textureGrad(_MaskTex, vec2(clamp(uv2.x, rim, 1.0 - rim), fract(uv2.y)), dFdx(uv2), dFdy(uv2));)";

// Needs `mask` from `kStripMask` in front of it. `_darkness` scales the colour but not the alpha,
// so the strip turns black at 1 without becoming transparent.
constexpr const char* kStripEdge = R"(
    vec4 edge = _outlineColor * tint * (mask.r + mask.b);
    vec4 strip = Over(edge, texture(_MainTex, uv) * (mask.a - mask.b));
    return vec4(strip.rgb * (1.0 - _darkness), strip.a);)";

// The edge and glow of `kStripEdge` alone, without the textured strip under them.
constexpr const char* kStripOutline = R"(
    vec4 edge = _outlineColor * tint * (mask.r + mask.b);
    return vec4(edge.rgb * (1.0 - _darkness), edge.a);)";

/// The main texture's four channels as coverage: as they are, or from distance fields whose edge lies at a half.
constexpr const char* kLayers = R"(
    vec4 layers = texture(_MainTex, uv);
#if defined(VECTOR_AA)
    layers = clamp((layers - 0.5) / max(_AA_Size, 1e-4) + 0.5, 0.0, 1.0);
#elif defined(VECTOR_ON)
    layers = clamp((layers - 0.5) / max(fwidth(layers), 1e-4) + 0.5, 0.0, 1.0);
#endif)";

/// The painting over the filling, and the contour over both.
constexpr const char* kFilling = R"(
    vec4 filling = _ColorR * (layers.r * _FillingAlpha);
    vec4 painted = Over(texture(_PaintingTex, uv) * _PaintingAlpha, filling);
    return Over(_ColorB * layers.b, painted) * tint;)";

// From the bottom up the layers are green, red, blue and alpha, each a coverage that scales its
// own colour.
constexpr const char* kColoredLayers = R"(
    vec4 ground = Over(_ColorR * layers.r, _ColorG * layers.g);
    return Over(_ColorA * layers.a, Over(_ColorB * layers.b, ground)) * tint;)";

/// Without distance fields the main texture is a baked picture of the zone.
constexpr const char* kBakedZone = R"(
#if !defined(VECTOR_ON) && !defined(VECTOR_AA)
    return vec4(layers.rgb, 1.0) * layers.a * tint;
#endif)";

/// Every mix of separate alpha, vertex colour and constant colour.
void AddCombinedShaders(std::vector<ShaderDefinition>& table) {
    // Gives eight rows, from "ZelkUber/RGBA/T/Blend: Alpha" to "ZelkUber/RGB+A/TVC/Blend: Alpha".
    // The reference into the vector holds only until the next row is added, so a row is finished
    // before the loop goes on.
    for (const bool separateAlpha : {false, true}) {
        for (const std::string_view colors : {"T", "TV", "TC", "TVC"}) {
            ShaderDefinition& shader = table.emplace_back();
            shader.name = fmt::format("ZelkUber/{}/{}/Blend: Alpha", separateAlpha ? "RGB+A" : "RGBA", colors);
            // With separate alpha the main texture must arrive as stored, since `kSeparateAlpha`
            // does the multiplying.
            shader.properties = {separateAlpha ? Data("_MainTex") : Picture("_MainTex"),
                                 {"_LightPosSize", PropertyKind::Global},
                                 {"_LightColor", PropertyKind::Global}};
            if (separateAlpha) shader.properties.push_back(Data("_MainTex_Alpha"));
            // The letters decide both switches: "T" has neither colour, "TV" the vertex colour,
            // "TC" the constant one and "TVC" both.
            if (colors.ends_with('C')) shader.properties.push_back(Tone("_Color"));
            shader.vertexColors = colors.starts_with("TV");
            shader.fragment = separateAlpha ? kSeparateAlpha : kTextured;
        }
    }
}

// The two strip shaders share one property list and differ only in the body that follows
// `kStripMask`. That piece declares `mask` and returns nothing, so it has to come first.
void AddPuzzleShaders(std::vector<ShaderDefinition>& table) {
    const ShaderProperty picture = Picture("_MainTex");
    const ShaderProperty outline = Tone("_outlineColor");
    const std::vector strip{picture, outline, Number("_darkness"), Picture("_MaskTex")};
    table.push_back({"Puzzle/Default", {picture}, kFlat, kTextured});
    table.push_back({"Puzzle/Rotater_Color",
                     {picture, outline, Number("_outlineSize"), Number("_alpha", 1)},
                     kVertexColors,
                     kOutlinedPiece});
    const std::string mask = kStripMask;
    table.push_back({"Puzzle/Stroke_Color", strip, kVertexColors, mask + kStripEdge});
    table.push_back({"Puzzle/StrokeOutline", strip, kVertexColors, mask + kStripOutline});
}

// The keywords take bits 0, 1 and 2 in the order listed, so `VECTOR_AA` alone is 4. In `kLayers`
// it is tested before `VECTOR_ON` and wins if both are set; `VECTOR_OFF` alone, or no keyword,
// leaves the layers as sampled.
void AddColoringShaders(std::vector<ShaderDefinition>& table) {
    const std::string layers = kLayers;
    const std::vector<std::string> keywords{"VECTOR_ON", "VECTOR_OFF", "VECTOR_AA"};
    // The main texture holds four separate coverages, so it is read as data: multiplying by alpha
    // would spoil the other three.
    const std::vector common{Data("_MainTex"), Tone("_Color"), Tone("_ColorR"), Number("_AA_Size", 0.05f)};

    std::vector filling = common;
    // `_PaintingTex` is written out instead of made by `Picture` so that its initial value is zero
    // and an unset painting is clear, not white. Both alphas begin at 0 and `_ColorB` is clear, so
    // a new material shows nothing until they are set.
    filling.insert(filling.end(), {{"_PaintingTex", PropertyKind::Picture},
                                   Number("_FillingAlpha"),
                                   Number("_PaintingAlpha"),
                                   Tone("_ColorB", Color::Clear())});
    table.push_back({"Custom/FillingShader", filling, kFlat, layers + kFilling, keywords});
    table.push_back({"Custom/FadingFillingShader", filling, kFlat, layers + kFilling, keywords});

    std::vector zone = common;
    zone.insert(zone.end(), {Tone("_ColorG"), Tone("_ColorB", Color::Black()), Tone("_ColorA", Color::Black())});
    // `kBakedZone` returns early when neither distance field keyword is on, so it must stand
    // between the layers and their colouring. The row after this one leaves it out and colours its
    // layers in either case.
    table.push_back({"Custom/DrawingZone", zone, kFlat, layers + kBakedZone + kColoredLayers, keywords});
    table.push_back({"Custom/UserTexturesNotFound", zone, kFlat, layers + kColoredLayers, keywords});
}

}  // namespace

std::vector<ShaderDefinition> BuiltInShaders() {
    const ShaderProperty color = Tone("_Color");
    const ShaderProperty picture = Picture("_MainTex");
    const ShaderProperty influence = Number("_TexInfluence");
    const ShaderProperty outlineSize = Number("_OutlineSize");
    const ShaderProperty mask = Data("_MaskTex");
    // A rectangle of two million units a side about the world's origin, which maps to the middle
    // of the mask. Together with the white of an unset mask it leaves artwork unmasked until a
    // material sets a place.
    const ShaderProperty maskPlace = Vector("_PosSize", {-1e6f, -1e6f, 2e6f, 2e6f});
    // Corner 0 and size 1, which leaves coordinates unchanged where they are divided by it.
    constexpr Vector4 kUnitSquare(0, 0, 1, 1);

    // Each row follows the field order of `ShaderDefinition`, so one that sets a blend mode or
    // coverage needs an empty `{}` for its keywords first. The indexed shader reads its main
    // texture as data because the alpha there is a palette index. `_EraseTex` starts at zero, so
    // snow is whole until something is erased. The bodies written in this file take their colour
    // from `tint` and do not read `_Color` by name.
    std::vector<ShaderDefinition> table = {
        {"Sprites/Default", {picture, color}, kVertexColors, kTextured},
        {"UI/Default", {picture, color}, kVertexColors, kTextured},
        {"Unlit/TintedTextureShader", {picture, color}, kVertexColors, kTextured},
        {"Unlit/Transparent", {picture}, kFlat, kTextured},
        {"Unlit/IndexedTextureShader", {Data("_MainTex"), Picture("_Palette"), color}, kVertexColors, kIndexed},

        {"SVG/Color", {color, influence, outlineSize}, kFlat, kTint},
        {"SVG/Complex/Default", {}, kVertexColors, kTint},
        {"SVG/Complex/Alpha", {Number("_Alpha", 1)}, kVertexColors, kTint},
        {"SVG/Complex/Mask", {mask, maskPlace}, kVertexColors, kWorldMask},
        {"SVG/Complex/Mask_Color", {mask, maskPlace, color}, kVertexColors, kWorldMask},
        {"SVG/LinearAtlas/Mask", {mask, maskPlace}, kVertexColors, kWorldMask},
        {"SVG/LinearAtlas/Mask_Color", {mask, maskPlace, color}, kVertexColors, kWorldMask},

        {"Custom/MaskViewer", {Picture("_MaskedTex"), Vector("_PosScale", kUnitSquare)}, kVertexColors, kMaskViewer},
        {"Custom/DirtPatch", {color, mask}, kFlat, kDirtPatch},
        {"Custom/Shine", {picture, color}, kVertexColors, kTextured, {}, BlendMode::Over, Coverage::OverLetterMask},
        {"Custom/Snow",
         {picture, color, Data("_EraseTex", {})},
         kVertexColors,
         "return texture(_MainTex, uv) * tint * (1.0 - texture(_EraseTex, uv).a);"},
        {"Custom/Dim", {}, kVertexColors, kDim},
        {"Custom/SiluetteShader", {picture, color, Data("_AlphaMap")}, kFlat, kSilhouette},
        {"Custom/OutlineShader2",
         {picture, color, Data("_AlphaMap"), influence, outlineSize},
         kFlat,
         kHighlightedSilhouette},

        {"Calligraphy/TexturedDot", {picture, color}, kVertexColors, kTextured},
        {"Calligraphy/Color_Depth", {color}, kFlat, kTint, {}, BlendMode::Over, Coverage::Once},
        {"Calligraphy/UntexturedDot", {color}, kFlat, kTint, {}, BlendMode::Over, Coverage::Once},

        {"Painter/CanvasTransparentShader", {picture, color}, kVertexColors, kTextured},
        {"Painter/CanvasMaskedShader",
         {picture, color, mask, Vector("_OffsetSize", kUnitSquare), Vector("_MaskChannel", {0, 1, 0, 0})},
         kFlat,
         kMaskedCanvas},
        {"Painter/PaintShader", {picture, color}, kVertexColors, kTextured},
        {"Painter/EraseShader", {picture, color}, kVertexColors, kTextured, {}, BlendMode::Erase},
        {"Painter/CanvasSolidShader", {picture}, kFlat, kTextured, {}, BlendMode::Replace},

        {"ZelkUI/RoundRect",
         {picture, Vector("_QuadXYWH", {0, 0, 100, 100}), Number("_GradientRelative"), Tone("_GradientColor0"),
          Tone("_GradientColor1"), Vector("_GradientXYWH", kUnitSquare), Number("_GradientAngle"),
          Tone("_BorderColor", Color::Black()), Number("_BorderRadius"), Number("_BorderSize"), Number("_BorderBlur"),
          Data("_DisplaceTex"), Vector("_DisplaceUVCF"), Tone("_ShadowColor", Color::Clear()), Vector("_ShadowXYSB")},
         kVertexColors,
         kRoundRect,
         {"_GRADIENT_LINEAR", "_GRADIENT_RADIAL", "USE_DISPLACE"}},
    };
    // The order of rows becomes the order of `Shader::All`, and if a name came twice the registry
    // would keep the earlier row.
    AddCombinedShaders(table);
    AddPuzzleShaders(table);
    AddColoringShaders(table);
    return table;
}

}  // namespace Engine
