/*
 * Checks the path from shader text to material state: text is cut into tokens and values, records
 * become typed properties, and those write values and keywords to materials. The parser tests need
 * no engine, while the rest share a fixture with one filled shader info and one material. Later
 * tests look properties up through a material's shader, build and take apart combined shader
 * names, and read the global values a light publishes.
 */
#include <gmock/gmock.h>

#include "engine/render/light.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/module.h"
#include "toolkit/visual/shaders/basic_parser.h"
#include "toolkit/visual/shaders/shader_info.h"
#include "toolkit/visual/shaders/uber_shader.h"

namespace Zelk::ToolKit::Effects::UberShaders {
namespace {

using namespace Parsing;
using namespace Metadata;
using namespace Metadata::Properties;
using ::testing::ElementsAre;

// Collects the text of each token until one of type None arrives, which marks the end of the
// input. By default nothing is skipped, so blanks and line breaks are listed as well.
std::vector<std::string> Tokens(const std::string& text, std::vector<BlockToken> blocks = {},
                                TokenType skip = TokenType::None) {
    std::vector<std::string> found;
    auto tokens = BasicParser::EnumerateTokens(text, 0, std::move(blocks), skip);
    for (Token token = BasicParser::NextToken(tokens); token.Type != TokenType::None;
         token = BasicParser::NextToken(tokens)) {
        found.push_back(token.ToString());
    }
    return found;
}

TEST(BasicParserTest, CutsNumbersLineBreaksAndBlocks) {
    EXPECT_THAT(Tokens("1e5"), ElementsAre("1e5"));
    EXPECT_THAT(Tokens("1e"), ElementsAre("1e"));
    EXPECT_THAT(Tokens("1e+x"), ElementsAre("1e+", "x"));
    // A second point ends a number that began with a digit and starts a new one, but a number that
    // began with a point keeps it.
    EXPECT_THAT(Tokens("3.14.15"), ElementsAre("3.14", ".15"));
    EXPECT_THAT(Tokens(".5.3"), ElementsAre(".5.3"));
    // A carriage return and a line feed count as one break in either order, while two line feeds
    // are two breaks.
    EXPECT_THAT(Tokens("a\r\nb\n\rc\n\nd"), ElementsAre("a", "\r\n", "b", "\n\r", "c", "\n", "\n", "d"));

    const BlockToken quoted("\"", "", "\\\"");
    EXPECT_EQ(quoted.Type, TokenType::String);
    EXPECT_THAT(Tokens(R"(x = "say \"hi\"" y)", {quoted}),
                ElementsAre("x", " ", "=", " ", R"("say \"hi\"")", " ", "y"));
    // An unclosed string stops before the line break, which stays a token of its own, so one
    // missing quote cannot swallow the next line.
    EXPECT_THAT(Tokens("\"open\nnext", {quoted}), ElementsAre("\"open", "\n", "next")) << "ends at its line";

    const BlockToken block("/*", "*/");
    EXPECT_EQ(block.Type, TokenType::Comment);
    auto tokens = BasicParser::EnumerateTokens("a/* note */b", 0, {block}, TokenType::None);
    // Passes over the a, so that the next token is the comment.
    BasicParser::NextToken(tokens);
    const Token comment = BasicParser::NextToken(tokens);
    EXPECT_EQ(comment.Type, TokenType::Comment);
    EXPECT_EQ(comment.Body(), " note ");
    EXPECT_EQ(comment.Data(), "/* note */");
    EXPECT_EQ(Token().Data(), std::nullopt) << "the empty token has no source";

    // The block decides what a comment is. With it, everything up to the line break is dropped;
    // without it, the slashes and the b are ordinary tokens and only blanks and breaks are
    // skipped.
    EXPECT_THAT(Tokens("a // b\nc", {BlockToken("//", "")}, TokenType::Skippable), ElementsAre("a", "c"));
    EXPECT_THAT(Tokens("a // b\nc", {}, TokenType::Skippable), ElementsAre("a", "/", "/", "b", "c"));
}

TEST(BasicParserTest, ReadsAndPrintsValuesWhateverTheCulture) {
    const Vector4 fallback(0, 0, 0, 1);
    // The fallback fills in by component: the text gives x and y, and z and w come from the
    // fallback.
    EXPECT_EQ(BasicParser::ParseVector("1,2", fallback), Vector4(1, 2, 0, 1));
    EXPECT_EQ(BasicParser::ParseVector("", fallback), fallback);
    EXPECT_EQ(BasicParser::ParseVector(std::nullopt, fallback), fallback);
    EXPECT_EQ(BasicParser::ParseVector("a,2", fallback), Vector4(0, 2, 0, 1));
    EXPECT_EQ(BasicParser::PrintVector({1, 0.5f, 0, 1}), "1,0.5,0,1");
    // Floats are printed with at most seven significant digits and an exponent of at least two
    // digits, so 123456789 is rounded to 1.234568E+08.
    for (const auto& [value, text] :
         std::vector<std::pair<float, std::string>>{{0.1f, "0.1"},
                                                    {1e-5f, "1E-05"},
                                                    {123456789.f, "1.234568E+08"},
                                                    {std::numeric_limits<float>::quiet_NaN(), "NaN"},
                                                    {-std::numeric_limits<float>::infinity(), "-Infinity"}}) {
        EXPECT_EQ(BasicParser::PrintFloat(value), text);
    }
    EXPECT_TRUE(std::isinf(BasicParser::ParseFloat("-Infinity", 0))) << "what it prints it reads";
    EXPECT_TRUE(BasicParser::ParseBool(" tRUE ", false));
    EXPECT_FALSE(BasicParser::ParseBool("yes", false));
    // Integers may have blanks around them, grouping commas, a sign on either side and a fraction
    // of zeros. A fraction that would be lost, as in 3.5, gives the fallback.
    for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{
             {" 12 ", 12}, {"1,234", 1234}, {"5-", -5}, {"+7", 7}, {"3.00", 3}, {"3.5", -1}, {"x", -1}, {"", -1}}) {
        EXPECT_EQ(BasicParser::ParseInt(text, -1), value) << text;
    }
    EXPECT_FLOAT_EQ(BasicParser::ParseFloat("-2.5e1", 0), -25);
    // A comma groups digits for integers but is refused here, so 1,5 becomes neither 15 nor 1.5.
    EXPECT_FLOAT_EQ(BasicParser::ParseFloat("1,5", 9), 9);
}

PropertyInfo Record(std::string name, PropertyContext context, std::string value, std::string meta = {}) {
    // Designated initialisers have to follow the order of the members, which is why the context
    // comes last here although it is the second argument.
    return {.Name = std::move(name), .Value = std::move(value), .Meta = std::move(meta), .Context = context};
}

class ShaderInfoTest : public EngineTest {
protected:
    ShaderInfoTest() {
        Visual::RegisterTypes();
        info_->shaderName = "ZelkUber/RGBA/TC/Blend: Alpha";
        // Only raw records are stored here; the typed properties appear once a test looks one up.
        // Several records are odd on purpose: a list with a value missing, a default outside its
        // range and a vector with an unreadable part.
        info_->propertyInfos = {Record("_Outline", PropertyContext::Toggle, "0.002"),
                                Record("_Mode", PropertyContext::KeywordEnum, "1", "A,B,C"),
                                Record("_Look", PropertyContext::Enum, "1", "Off,0,On,1"),
                                Record("_Half", PropertyContext::Enum, "0", "Off,0,On"),
                                Record("_Amount", PropertyContext::Range, "1.5", "0,1"),
                                Record("_Tint", PropertyContext::Color, "1,0,0"),
                                Record("_Shift", PropertyContext::Vector, "x,2"),
                                Record("_Mask", PropertyContext::Tex2D, "white")};
    }

    std::shared_ptr<ShaderInfo> info_ = CreateSettings<ShaderInfo>();
    std::shared_ptr<Material> material_ = Material::Create("ZelkUber/RGBA/TC/Blend: Alpha");
};

TEST_F(ShaderInfoTest, MakesTypedPropertiesFromTheRecords) {
    const auto* outline = dynamic_cast<BoolProperty*>((*info_)["_Outline"]);
    ASSERT_TRUE(outline);
    EXPECT_EQ(outline->Keyword, "_OUTLINE_ON");
    // The toggle's text is a number, and the limit for on lies between 0.0005 and 0.002, so a tiny
    // value counts as off.
    EXPECT_TRUE(outline->Value);
    EXPECT_FALSE(BoolProperty(Record("_Off", PropertyContext::Toggle, "0.0005")).Value);

    const auto* mode = dynamic_cast<EnumProperty*>((*info_)["_Mode"]);
    ASSERT_TRUE(mode);
    // A keyword enumeration lists names only and numbers them from 0, so value 1 is B. A plain one
    // lists names and values in turn: four pieces make two items, and a name left without its
    // value makes none.
    ASSERT_EQ(mode->Items().size(), 3u);
    EXPECT_EQ(mode->Items()[2].Keyword, "_MODE_C");
    EXPECT_EQ(mode->ValueName, "B");
    EXPECT_EQ(dynamic_cast<EnumProperty*>((*info_)["_Look"])->Items().size(), 2u);
    EXPECT_EQ(dynamic_cast<EnumProperty*>((*info_)["_Half"])->Items().size(), 1u) << "an odd last piece is left";
    EXPECT_EQ((*dynamic_cast<EnumProperty*>((*info_)["_Look"]))["On"], 1);
    EXPECT_EQ((*dynamic_cast<EnumProperty*>((*info_)["_Look"]))["Maybe"], -1);

    EXPECT_EQ(dynamic_cast<ColorProperty*>((*info_)["_Tint"])->Value, Color(1, 0, 0, 1));
    EXPECT_EQ(dynamic_cast<VectorProperty*>((*info_)["_Shift"])->Value, Vector4(0, 2, 0, 1));
    EXPECT_EQ(dynamic_cast<TextureProperty*>((*info_)["_Mask"])->Value, "white");
    EXPECT_EQ((*info_)["_Missing"], nullptr);
    EXPECT_EQ(info_->PropertiesList().size(), 8u);
    EXPECT_TRUE(info_->propertyInfos.empty()) << "the records are let go";
}

TEST_F(ShaderInfoTest, WritesValuesAndKeywords) {
    const auto* mode = dynamic_cast<EnumProperty*>((*info_)["_Mode"]);
    // Setting an item turns its keyword on and the previous one off, so two modes are not active
    // together.
    mode->Set(*material_, 1);
    EXPECT_TRUE(material_->IsKeywordEnabled("_MODE_B"));
    mode->Set(*material_, 2);
    EXPECT_FALSE(material_->IsKeywordEnabled("_MODE_B"));
    EXPECT_TRUE(material_->IsKeywordEnabled("_MODE_C"));
    EXPECT_EQ(mode->GetName(*material_), "C");

    const auto* amount = dynamic_cast<FloatProperty*>((*info_)["_Amount"]);
    amount->Set(*material_, 2);
    EXPECT_FLOAT_EQ(amount->Get(*material_), 1) << "a range clamps what is set";
    // Reset writes the record's default of 1.5 as it stands, although the range ends at 1.
    amount->Reset(*material_);
    EXPECT_FLOAT_EQ(amount->Get(*material_), 1.5f) << "but not its default";

    PropertyBlock block;
    const auto* outline = dynamic_cast<BoolProperty*>((*info_)["_Outline"]);
    outline->Set(block, true);
    EXPECT_TRUE(outline->Get(block));
    outline->Set(*material_, true);
    EXPECT_TRUE(material_->IsKeywordEnabled("_OUTLINE_ON"));
}

TEST_F(ShaderInfoTest, LetsMaterialsBeAskedByPropertyName) {
    Resources::Provide("ShaderInfos/Blend.asset",
                       R"({"type": "ShaderInfo", "shaderName": "ZelkUber/RGBA/TC/Blend: Alpha",
        "propertyInfos": [{"Name": "_Mode", "Value": "0", "Meta": "A,B", "Context": "KeywordEnum"},
                          {"Name": "_Glow", "Value": "0", "Context": "Toggle"}]})");
    Resources::Provide("ShaderInfos/Unknown.asset", R"({"type": "ShaderInfo", "shaderName": "No/Such"})");
    // The assets provided above are taken up by this call. The material functions below then find
    // the right info by the material's shader, so a material whose shader has no info gets -1 or
    // no name.
    ShaderInfo::Refresh();
    EXPECT_EQ(ShaderInfo::Count(), 1) << "assets of missing shaders are left out";
    using namespace ShaderInfoMaterialExtensions;
    SetEnumName(*material_, "_Mode", "B");
    EXPECT_EQ(GetEnum(*material_, "_Mode"), 1);
    EXPECT_TRUE(material_->IsKeywordEnabled("_MODE_B"));
    SetBool(*material_, "_Glow", true);
    EXPECT_TRUE(GetBool(*material_, "_Glow"));
    EXPECT_EQ(GetEnum(*material_, "_Glow"), -1) << "a toggle is no enumeration";
    const auto plain = Material::Create("Sprites/Default");
    EXPECT_EQ(GetEnum(*plain, "_Mode"), -1);
    EXPECT_EQ(GetEnumName(*plain, "_Mode"), std::nullopt);
    EXPECT_THAT(UberShader::Names(), ElementsAre("Blend: Alpha"));
}

TEST_F(ShaderInfoTest, ParsesAndComposesCombinedShaderNames) {
    const UberShaderInfo info = UberShaderInfo::FromName("ZelkUber/RGB+A/TVC/Blend: Alpha");
    EXPECT_EQ(info.Name, "Blend: Alpha");
    EXPECT_TRUE(info.UseSeparateAlpha && info.UseConstantColor && info.UseVertexColor);
    EXPECT_EQ(info.ToName(), "ZelkUber/RGB+A/TVC/Blend: Alpha");
    // These fail in different ways: the letters are in the wrong order, the last part has no name,
    // the family is another one, or parts are missing. In the accepted names V stands before C.
    for (const char* name : {"ZelkUber/RGBA/CT/X", "ZelkUber/RGBA/T/", "Sprites/Default", "ZelkUber/RGBA"}) {
        EXPECT_FALSE(UberShaderInfo::FromName(name)) << name;
    }
    // The separate alpha is readable in this text, but the name as a whole is refused, so nothing
    // read so far may be kept.
    EXPECT_FALSE(UberShaderInfo::FromName("ZelkUber/RGB+A/TV/").UseSeparateAlpha) << "the empty info has no options";
    EXPECT_EQ(UberShaderInfo().ToName(), std::nullopt);
}

TEST_F(ShaderInfoTest, SwitchesMaterialsBetweenVariants) {
    const auto material = Material::Create("ZelkUber/RGBA/TC/Blend: Alpha");
    // Each call changes one part of the name and keeps the others: V joins TC to make TVC, then
    // RGBA becomes RGB+A, then C is dropped and TV is left.
    UberShader::UseVertexColor(material.get(), true);
    EXPECT_EQ(material->GetShader().Name(), "ZelkUber/RGBA/TVC/Blend: Alpha");
    UberShader::UseSeparateAlpha(material.get(), true);
    EXPECT_EQ(material->GetShader().Name(), "ZelkUber/RGB+A/TVC/Blend: Alpha");
    UberShader::UseConstantColor(material.get(), false);
    EXPECT_EQ(material->GetShader().Name(), "ZelkUber/RGB+A/TV/Blend: Alpha");

    const auto plain = Material::Create("Sprites/Default");
    UberShader::UseVertexColor(plain.get(), true);
    EXPECT_EQ(plain->GetShader().Name(), "Sprites/Default") << "outside the family nothing changes";
    UberShader::Set(plain.get(), "Blend: Alpha");
    EXPECT_EQ(plain->GetShader().Name(), "ZelkUber/RGBA/TC/Blend: Alpha") << "it has a _Color";
    // Nothing is compared here; the test passes if a null material is accepted without a crash.
    UberShader::Set(nullptr, "Blend: Alpha");
}

TEST_F(ShaderInfoTest, ConvertsGreyscaleModes) {
    for (const GrayscaleMode mode : {GrayscaleMode::Lightness, GrayscaleMode::Luminosity, GrayscaleMode::Average,
                                     GrayscaleMode::Perceived, GrayscaleMode::W3C}) {
        // Going there and back only works if each of these modes has a vector of its own.
        EXPECT_EQ(UberShader::Vector4ToGrayscaleMode(UberShader::GrayscaleModeToVector4(mode)), mode);
    }
}

TEST_F(ShaderInfoTest, FeedsAPointLightToTheShaders) {
    const Ref<SceneObject> lamp = Spawn(R"({"name": "Lamp", "position": [1, 2, 3],
        "components": [{"type": "Light", "range": 2, "color": "#ff0000", "intensity": 0.5}, {"type": "ZelkUberLight"}]})");
    Step();
    EXPECT_EQ(Shader::GetGlobalVector("_LightPosSize"), Vector4(1, 2, 3, 0.25f));
    EXPECT_EQ(Shader::GetGlobalVector("_LightColor"), Vector4(1, 0, 0, 0.5f));

    lamp->GetComponent<Light>()->lightType = LightType::Spot;
    // The global still holds the point light's value from the first step. It is cleared so that a
    // write during the next step would show.
    Shader::SetGlobalVector("_LightPosSize", {});
    Step();
    EXPECT_EQ(Shader::GetGlobalVector("_LightPosSize"), Vector4()) << "a spot light feeds nothing";
}

}  // namespace
}  // namespace Zelk::ToolKit::Effects::UberShaders
