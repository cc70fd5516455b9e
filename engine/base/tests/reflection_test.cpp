/*
 * Exercises the JSON parser, enum naming, the two record serializers and reflection on a few small
 * described types. The static Describe of a type lists its fields and methods, and the later tests
 * write, read, copy and call through those lists. Two of the parser tests work by comparison: one
 * text goes through two routes and both must come to the same end, whether a value or a fault.
 * Their random texts come from generators with fixed seeds, so a round that fails can be met again
 * by running the test again.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/math/curve.h"
#include "engine/base/ordered_map.h"
#include "engine/base/serializer.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The values are far apart and one is negative, so a listing has to cope with gaps. Pear (7) and
// Melon (512) share no bits, so the two together make 519, which has no name of its own.
enum class Fruit { None = -1, Apple, Pear = 7, Melon = 512, Far = 1000 };
// The unnamed parameter only picks the overload for this enum. Far is the one value given here;
// the listing test expects it after the others.
constexpr auto ExtraEnumValues(Fruit) { return std::array{Fruit::Far}; }

// Holds a field of each kind the serializers are tried on: text, optional text, an enum, a list, a
// keyed map and a narrow integer. The default values matter, since tests check that a member
// absent from the JSON keeps its own.
struct Basket {
    std::string label = "plain";
    std::optional<std::string> note;
    Fruit fruit = Fruit::Apple;
    std::vector<float> weights;
    OrderedMap<Fruit, int> counts;
    // Eight bits hold at most 255, which is what makes 256 a value to refuse.
    std::uint8_t small = 0;

    // The order of these calls is the order in which members are written, and the strings are the
    // keys. Moving or renaming a line changes the exact text that the RecordJson test expects.
    static void Describe(Type<Basket>& type) {
        type.Field("label", &Basket::label)
            .Field("note", &Basket::note)
            .Field("fruit", &Basket::fruit)
            .Field("weights", &Basket::weights)
            .Field("counts", &Basket::counts)
            .Field("small", &Basket::small);
    }
};

// Comes first among Disc's bases and has data of its own, so the Shape part of a Disc does not
// begin where the Disc does. A base pointer passed on without adjustment would land here.
struct Padding {
    virtual ~Padding() = default;
    int unused = 0;
};

// The virtual destructor makes the type polymorphic, which dynamic_pointer_cast needs. grown is
// not described as a field, so it changes only through Grow.
struct Shape {
    virtual ~Shape() = default;
    Color color;
    float grown = 0;

    void Grow(float amount) { grown += amount; }
    static void Describe(Type<Shape>& type) { type.Field("color", &Shape::color).Method("Grow", &Shape::Grow); }
};

// Only Shape is named as a base to reflection; Padding stays unknown to it. The colour of a Disc
// is therefore reached by way of Shape's description.
struct Disc : Padding, Shape {
    Curve edge;
    static void Describe(Type<Disc>& type) { type.Base<Shape>().Field("edge", &Disc::edge); }
};

// Holds its shapes by pointer to the base, so reading has to choose the concrete type from the
// text, and copying has to make new objects of that type.
struct Drawing {
    std::vector<std::shared_ptr<Shape>> shapes;
    static void Describe(Type<Drawing>& type) { type.Field("shapes", &Drawing::shapes); }
};

TEST(Json, KeepsOrderAndEscapesThroughARoundTrip) {
    // The members are out of alphabetical order, and the control character has to come back as an
    // escape while the Cyrillic letter stays as it is.
    const std::string text = R"({"z":[1,2.5,true,null],"a":"q\"\n\u0001я","e":{}})";
    EXPECT_EQ(Json::Parse(text).ToString(), text);
    // As a double, 0.1f is about 0.100000001, so the short form appears only if the number is
    // written with the precision of a float.
    EXPECT_EQ(Json(0.1f).ToString(), "0.1");
}

TEST(Json, RefusesBadTextAndSaysWhere) {
    EXPECT_THAT([] { Json::Parse("{\n\"a\": }", "a.json"); }, ThrowsMessage<FormatError>(HasSubstr("a.json")));
    EXPECT_THAT([] { Json::Parse("{\n\"a\": }"); }, ThrowsMessage<FormatError>(HasSubstr("line 2")));
    // Nesting this deep has to end in an ordinary fault, not in a stack used up by recursion.
    EXPECT_THROW(Json::Parse(std::string(100000, '[')), FormatError);
    EXPECT_THROW(Json(1.5).AsInt(), FormatError);
}

/// What `Json::Parse` reads a text as, in the compact form that tells whole numbers from others; none for a fault.
std::optional<std::string> ReadAs(const std::string& text) {
    try {
        return Json::Parse(text).ToString();
    } catch (const FormatError&) {
        // Only a FormatError counts as a refusal. Another kind of exception passes through and
        // fails the test that called.
        return std::nullopt;
    }
}

// Each text is read twice, as it stands and behind a mark, and both readings must give the same
// compact form or both refuse. Messages are not compared, because ReadAs drops them.
TEST(Json, ReadsEveryTextAsTheGeneralParserDoes) {
    // After a byte-order mark, a text is always left to the general parser, which skips the mark.
    const auto generally = [](const std::string& text) { return ReadAs("\xEF\xBB\xBF" + text); };
    // Texts of every kind that files hold, then others and faults.
    const std::vector<std::string> plain = {
        R"({"a": [1, -2, 3.25, -0, -0.0, 1e3, 2E-2, 0.1, 9223372036854775807, 9223372036854775808,
            -9223372036854775808, 5e-324], "b": {}, "c": [ ], "a": null, "d": [true, false, [[]], {"e": {"f": "g"}}]})",
        R"(["\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20AC \u0000", ""])",
        "[0.1, 0.30000000000000004, -17.9, 0.000000000000001, 123456789012345.6, 12345678901234.56, 999999999999999.9, "
        "1.7976931348623157, 0.1234567890123456789, 4.35, 1.005, 100.0, -0.5]",
        "{\"\xD1\x8F\": [\"\xC3\xBC \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\", 0]}",
    };
    std::vector<std::string> texts = {
        "[-9223372036854775809, 18446744073709551616, 1e-400]",
        "[1e400]",
        R"(["\uD83D\uDE00", "\uDE00 \uD83D"])",
        "\"\xC0\x80\"",
        "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"",
        "\"\xE0\x9F\xBF\"",
        "\"\xC2\"",
        "\"\x7F\x01\"",
        " true ",
        "false",
        "null",
        "nul",
        "tru",
        "[1,]",
        "[,1]",
        "{\"a\"}",
        "{\"a\":1,}",
        "{1:2}",
        "01",
        "-",
        "1.",
        ".5",
        "1e",
        "1e+",
        "+1",
        "[1 2]",
        "",
        " ",
        "{} {}",
        "[\"\n\"]",
        "\t[ 1 , { \"k\" : [ ] } ]\r\n",
        "NaN",
        "'a'",
        "[1]x",
        "\"open",
        "\"\\x\"",
        "\"\\u12\"",
        "\"\\u12G4\"",
        "[-]",
        "[1.5e]",
        "[0x10]",
        "{\"a\" 1}",
        "[1}",
    };
    // The readable texts are copied in rather than moved, since the mangling further down picks
    // its starting texts from them.
    texts.insert(texts.begin(), plain.begin(), plain.end());
    for (const std::string& text : texts) EXPECT_EQ(ReadAs(text), generally(text)) << text;
    // Agreement alone would miss a mistake that both routes share, so a few results are fixed
    // here: the largest 64-bit integer stays whole, one more turns into a floating-point number,
    // and -0 is read as the integer 0.
    EXPECT_EQ(ReadAs("[9223372036854775807, 9223372036854775808, -0]"),
              "[9223372036854775807,9.223372036854776e+18,0]");

    // The same texts, mangled a byte or three at a time.
    const std::vector<char> bytes = {'{',    '}',    '[',    ']',    ',',    ':',    '"',    '\\',   'u',    '0',   '1',
                                     '9',    'a',    'F',    '-',    '+',    '.',    'e',    ' ',    '\n',   't',   'n',
                                     '\x01', '\x7F', '\x80', '\xBF', '\xC2', '\xE0', '\xED', '\xF0', '\xF4', '\xFF'};
    std::mt19937 random(5);
    // Gives an index from 0 to end - 1. An end of 0 would wrap around, so callers pass a size that
    // is at least 1.
    const auto below = [&](std::size_t end) { return std::uniform_int_distribution<std::size_t>(0, end - 1)(random); };
    for (int round = 0; round < 20000; ++round) {
        std::string text = plain[below(plain.size())];
        // Starting at 0, 1 or 2 and stopping at 3 gives three, two or one changes.
        for (std::size_t change = below(3); change < 3; ++change) {
            const char byte = bytes[below(bytes.size())];
            const std::size_t at = below(text.size() + 1);
            // The position may be one past the last byte, where there is nothing to replace or
            // erase, so a byte is inserted there whatever the kind. This also covers a text that
            // has become empty.
            if (const std::size_t kind = below(3); kind == 0 || at == text.size()) {
                text.insert(at, 1, byte);
            } else if (kind == 1) {
                text[at] = byte;
            } else {
                text.erase(at, 1);
            }
        }
        // A text of its own that starts with a mark is not the same text after another.
        if (text.starts_with('\xEF')) continue;
        ASSERT_EQ(ReadAs(text), generally(text)) << text;
    }
    // Decimals of up to 18 digits, with the point anywhere, as the keys of clips are written.
    for (int round = 0; round < 20000; ++round) {
        std::string number = below(4) == 0 ? "-" : "";
        const std::size_t digits = 1 + below(18);
        const std::size_t point = below(digits);
        for (std::size_t digit = 0; digit < digits; ++digit) {
            // A leading zero may stand only right before the point, so the first digit is drawn
            // from 1 to 9 when more whole digits follow. With three digits and the point at 1, the
            // loop can give 45.6, and the digit added after it makes 45.67.
            number += static_cast<char>('0' + (digit == 0 && point > 0 ? 1 + below(9) : below(10)));
            if (digit == point) number += '.';
        }
        // The point may have come after the last digit of the loop, and JSON refuses a number that
        // ends in a point, so one more digit closes it.
        number += static_cast<char>('0' + below(10));
        ASSERT_EQ(ReadAs("[" + number + "]"), generally("[" + number + "]")) << number;
    }
}

/// What a parse gives, in the compact form, or its fault's message.
template <class ParseText>
std::string Outcome(const ParseText& parse, const std::string& text) {
    try {
        return parse(text).ToString();
    } catch (const FormatError& fault) {
        // The prefix keeps a fault apart from a value, as no compact JSON begins with it. The
        // message is kept, so two routes agree only if they word and place the fault alike.
        return std::string("fault: ") + fault.what();
    }
}

TEST(Json, ALargeObjectReadInPiecesIsWhatItIsReadInOneGo) {
    // Laid out as a controller is: a few members around a large object of clips, whose values hold lists, numbers,
    // and names with brackets, quotes and escapes in them.
    std::string clips;
    for (int clip = 0; clip < 400; ++clip) {
        // Every seventh separator has white space around its comma, so clips are not all divided
        // by the same bytes.
        if (clip > 0) clips += clip % 7 == 0 ? " ,\n " : ",";
        // Doubled braces come out single, so the first key is written C0\"}{[ and holds a quote,
        // braces and a bracket that are text, not structure. A reader looking for places to divide
        // the object must not be misled by them.
        clips +=
            fmt::format(R"("C{}\"}}{{[": {{"length": {}, "ease": "Lin]ear\\", "tracks": {{"A/B": {{"position.x": [)",
                        clip, clip % 3 == 0 ? "2" : "1.5");
        // Clip 3 and key 12 give the pair [12, -3.12], with a comma before it because it is not
        // the first.
        for (int key = 0; key < 30; ++key) clips += fmt::format("{}[{}, {}.{}]", key ? "," : "", key, -clip, key);
        clips += fmt::format(R"(]}}, "t\u00e9": [true, null, {{}}, []]}}, "n": "{{"}})");
    }
    const std::string controller = R"( {"parameters": {"JOY": "trigger", "x": "}"}, "clips": {)" + clips +
                                   R"(}, "layers": [{"states": {}}], "e": {}} )";
    // Checks the input, not the parser: a change to the generator that made the text small would
    // fail here.
    ASSERT_GT(controller.size(), 200U * 1024);
    // Both routes are given the same file name, so that their messages can be equal to the letter.
    const auto inPieces = [](const std::string& text) { return Json::ParseInPieces(text, "a.controller"); };
    const auto inOneGo = [](const std::string& text) { return Json::Parse(text, "a.controller"); };
    const Json read = Json::ParseInPieces(controller);
    EXPECT_EQ(read, Json::Parse(controller));
    // The written form is compared too, because it shows the order of the members.
    EXPECT_EQ(read.ToString(), Json::Parse(controller).ToString());
    EXPECT_EQ(read["clips"].Size(), 400U);

    // A list nested as deep as a file may hold, and one deeper, within a clip.
    for (const std::size_t depth : {195, 196, 197}) {
        std::string deep = controller;
        // The insertion goes into a list that already lies five levels deep: document, clips,
        // clip, tracks and the list itself. So 195 more brackets reach a depth of 200, and the
        // next two depths go beyond it.
        deep.insert(deep.find("[true") + 1, std::string(depth, '[') + std::string(depth, ']') + ",");
        EXPECT_EQ(Outcome(inPieces, deep), Outcome(inOneGo, deep)) << depth;
    }

    // The same text, mangled a byte or three at a time anywhere: its faults are told as they are in one go.
    const std::vector<char> bytes = {'{', '}', '[', ']', ',', ':', '"', '\\', '1', '.', 'e', ' ', '\x80', 'n'};
    std::mt19937 random(7);
    const auto below = [&](std::size_t end) { return std::uniform_int_distribution<std::size_t>(0, end - 1)(random); };
    int faults = 0;
    for (int round = 0; round < 100; ++round) {
        std::string text = controller;
        for (std::size_t change = below(3); change < 3; ++change) {
            const char byte = bytes[below(bytes.size())];
            // The text stays far from empty, so this is the position of an existing byte and all
            // three kinds of change can be made at it.
            const std::size_t at = below(text.size());
            if (const std::size_t kind = below(3); kind == 0) {
                text.insert(at, 1, byte);
            } else if (kind == 1) {
                text[at] = byte;
            } else {
                text.erase(at, 1);
            }
        }
        const std::string outcome = Outcome(inPieces, text);
        faults += outcome.starts_with("fault: ") ? 1 : 0;
        ASSERT_EQ(outcome, Outcome(inOneGo, text)) << round;
    }
    // Without enough broken texts the comparison of faults would prove little, so more than 30 of
    // the 100 rounds have to give one.
    EXPECT_GT(faults, 30);
}

TEST(Enums, AreNamedListedAndParsedWithoutATable) {
    EXPECT_THAT(EnumValues<Fruit>(), ElementsAre(Fruit::None, Fruit::Apple, Fruit::Pear, Fruit::Melon, Fruit::Far));
    EXPECT_EQ(EnumName(Fruit::Melon), "Melon");
    // A value without a name is written as its number.
    EXPECT_EQ(EnumName(Fruit{3}), "3");
    EXPECT_EQ(ParseEnum<Fruit>("pear"), std::nullopt);
    // The flag lets case differ; without it "pear" is no match. Spaces around the name are passed
    // over.
    EXPECT_EQ(ParseEnum<Fruit>(" pear ", true), Fruit::Pear);
    EXPECT_EQ(ParseEnum<Fruit>("7"), Fruit::Pear);
    // Names joined by commas are combined: 7 and 512 give 519, although no single name stands for
    // it.
    EXPECT_EQ(ParseEnum<Fruit>("Pear, Melon"), Fruit{519});
}

TEST(RecordJson, WritesInDeclaredOrderAndOverwritesInPlace) {
    Basket basket{.fruit = Fruit::Pear, .weights = {0.5f}};
    basket.counts[Fruit::Melon] = 2;
    const std::string text = RecordJson::ToJson(basket);
    // An absent note is written as empty text, an enum as its number, and a map as two lists in
    // which equal positions belong together.
    EXPECT_EQ(text, R"({"label":"plain","note":"","fruit":7,"weights":[0.5],)"
                    R"("counts":{"keys":[512],"values":[2]},"small":0})");
    EXPECT_EQ(RecordJson::FromJson<Basket>(text)->counts[Fruit::Melon], 2);

    // Keys have to match in case here: "FRUIT" is not "fruit", so the basket keeps Pear and does
    // not become Apple. Unknown members are passed over.
    RecordJson::Overwrite(R"({"label":"new","FRUIT":0,"unknown":1})", basket);
    EXPECT_EQ(basket.label, "new");
    EXPECT_EQ(basket.fruit, Fruit::Pear);
}

TEST(DataJson, IgnoresCaseKeepsKeyOrderAndTakesEnumsEitherWay) {
    const auto basket = DataJson::Deserialize<Basket>(R"({"FRUIT":"melon","Counts":{"Pear":1,"0":2}})");
    EXPECT_EQ(basket->fruit, Fruit::Melon);
    EXPECT_EQ(basket->label, "plain");
    // The key "0" was read as Apple and is written back by name. It still follows Pear, though its
    // value is smaller, because the map keeps the order of insertion.
    EXPECT_THAT(DataJson::Serialize(*basket), HasSubstr(R"("counts":{"Pear":1,"Apple":2})"));
    // Blank text gives an empty result, not a fault.
    EXPECT_FALSE(DataJson::Deserialize<Basket>(" "));
}

TEST(DataJson, NamesThePlaceOfABadValue) {
    // The place is a path from the root, with list positions in brackets and map keys after a
    // point. It is looked for within the message, so the third case can leave out the file name.
    for (const auto& [text, place] : {std::pair(R"({"weights":[1,{}]})", "b.json: weights[1]: expected a number"),
                                      std::pair(R"({"small":256})", "b.json: small: 256 is out of range"),
                                      std::pair(R"({"counts":{"Plum":1}})", "counts.Plum: \"Plum\" is no Fruit")}) {
        EXPECT_THAT([&] { DataJson::Deserialize<Basket>(text, "b.json"); },
                    ThrowsMessage<FormatError>(HasSubstr(place)));
    }
}

TEST(Reflection, ReadsCopiesAndCallsThroughASecondBase) {
    // Has to come before the reading, which finds the concrete type by the name "Disc" in the
    // text.
    Types::Register<Disc>();
    const auto drawing =
        DataJson::Deserialize<Drawing>(R"({"shapes":[{"type":"Disc","color":"#ff0000","edge":[[0,0],[1,4]]}]})");
    Drawing copy;
    CopyValue(*drawing, copy);

    const auto disc = std::dynamic_pointer_cast<Disc>(copy.shapes.at(0));
    ASSERT_TRUE(disc);
    // The copy must own a shape of its own; sharing the pointer would let a change to one drawing
    // show in the other.
    EXPECT_NE(disc, drawing->shapes[0]);
    EXPECT_EQ(disc->color, Color::Red());
    EXPECT_EQ(disc->edge.Evaluate(0.5f), 2);

    // The object is described through its second base. Grow then has to reach the Shape part
    // inside the Disc, and the check on grown shows whether it did.
    const Described whole = Described::Of<Shape>(*disc);
    whole.type->FindMethod("Grow")->Invoke(whole.object, 3);
    EXPECT_EQ(disc->grown, 3);
    // The whole number 3 was accepted for a float parameter, but text is refused.
    EXPECT_THROW(whole.type->FindMethod("Grow")->Invoke(whole.object, "text"), ArgumentError);
    EXPECT_THAT(Types::Subclasses<Shape>(), ElementsAre(&TypeOf<Disc>()));
}

}  // namespace
}  // namespace Engine
