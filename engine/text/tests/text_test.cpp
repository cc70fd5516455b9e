/*
 * Checks text from markup to pixels: the runs of rich text, the layout and drawing of labels,
 * translation, and the pages on which fonts file their glyphs. The font tests share one method:
 * two fonts are made from the same bytes, their glyphs are requested by different routes, and
 * `ExpectSamePlaces` demands equal places and equal pictures. Since a glyph's place depends on
 * what was filed before it, the order of the requests is part of each of those tests.
 */
#include "engine/render/gpu/device.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/testing/heap_in_use.h"
#include "engine/text/localization.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_label.h"

namespace Engine {
namespace {

class Labels : public PixelTest {
protected:
    // The object has neither a canvas nor a `RectTransform`, so the label is laid out in its own
    // `size` at 0.1 units a point: 400 points make an em of 40 units.
    static Ref<TextLabel> NewLabel(std::string text, float fontSize = 400) {
        const Ref<TextLabel> label = SceneObject::Create()->AddComponent<TextLabel>();
        label->text = std::move(text);
        label->fontSize = fontSize;
        return label;
    }
};

TEST(RichText, TagsNestMayStayOpenAndUnknownOnesAreText) {
    const auto runs = ParseRichText("a<b <size=50%>b<color=#ff0000><u>c</size><link=\"x\"><voffset=0.5em>d");
    // The runs are "a<b ", "b", "c" and "d". The colour and underline tags stand side by side and
    // so start one run, as do the closing size tag, the link and the offset. Closing the size
    // leaves the later underline open, which is why the last run still has it.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "a<b ");
    EXPECT_EQ(runs[1].sizeFactor, 0.5f);
    EXPECT_TRUE(runs[2].underlined && runs[2].color == Color::Red());
    EXPECT_TRUE(runs[3].sizeFactor == 1 && runs[3].underlined && runs[3].link == "x" && runs[3].raise == 0.5f);
}

TEST_F(Labels, ACapitalIsDrawnCentredAtItsSizeAndGrowsByItsOutline) {
    const Ref<TextLabel> label = NewLabel("<color=#00ff00>Н", 800);
    Shoot();
    const RectInt plain = DrawnArea();
    EXPECT_NEAR(plain.height, 57, 4);
    EXPECT_NEAR(plain.y, -plain.height / 2, 2);
    EXPECT_NEAR(plain.x, -plain.width / 2, 2);
    EXPECT_GT(CountPixels(Color::Green()), 800);

    label->OwnMaterial()->SetFloat("_OutlineWidth", 0.4f);
    label->OwnMaterial()->SetColor("_OutlineColor", Color::Red());
    Shoot();
    // The distance field reaches 10/64 of an em, which is 12.5 units at an em of 80. An outline of
    // 0.4 of that adds 5 on each side, hence 10 to the height.
    EXPECT_NEAR(DrawnArea().height, plain.height + 10, 2);
    EXPECT_GT(CountPixels(Color::Red()), 400);
    EXPECT_GT(CountPixels(Color::Green()), 800);
}

TEST_F(Labels, LinesBreakBetweenWordsAndAutoSizeFindsTheLargestFit) {
    const Ref<TextLabel> label = NewLabel("one two three\nfour");
    EXPECT_EQ(label->Layout().LineCount(), 2);
    const float wholeWidth = label->TextBounds().Size().x;

    // One unit less than the wider line needs, so "one two three" must break and two lines become
    // three.
    label->size = {wholeWidth - 1, 60};
    label->alignment = TextAlignment::TopLeft;
    EXPECT_EQ(label->Layout().LineCount(), 3);
    // The box is centred on the origin, so a height of 60 puts its top at 30.
    EXPECT_FLOAT_EQ(label->TextBounds().Max().y, 30);
    const float height = label->PreferredHeight();
    label->lineSpacing = 50;
    // Spacing counts in hundredths of an em: 50 is half of 40 units, added at each of the two gaps
    // between three lines.
    EXPECT_NEAR(label->PreferredHeight(), height + 2 * 20, 0.01f);

    label->autoSize = true;
    // The upper limit lies well above the 400 points set before, so a result below 400 comes from
    // the box and not from the limit.
    label->fontSizeMax = 900;
    EXPECT_LT(label->ShownFontSize(), 400);
    // The size found has to fill the box height of 60 nearly, not merely fit into it.
    EXPECT_NEAR(label->PreferredHeight(), 59.8f, 0.2f);
}

TEST_F(Labels, ALinkIsFoundUnderThePointer) {
    const Ref<TextLabel> label = NewLabel("read <link=\"terms\">this");
    // Both points are at the same height, so only the word under them decides.
    EXPECT_EQ(label->FindLinkAt({150, 50}, camera.Get()), "terms");
    EXPECT_EQ(label->FindLinkAt({50, 50}, camera.Get()), std::nullopt);
}

TEST_F(Labels, ALocalisedLabelFollowsTheLanguageAndFallsBackOnEnglish) {
    Resources::Provide("Localization/en.json", R"({"name": "English", "terms": {"hi": "Hello", "only": "Only"}})");
    Resources::Provide("Localization/pt-BR.json", R"({"name": "Portuguese", "terms": {"hi": "Olá"}})");
    const Ref<TextLabel> label = NewLabel("");
    label->AddComponent<Localize>()->SetTerm("hi");
    EXPECT_EQ(label->text, "Hello");

    // No such tag is provided, but "pt-BR" shares its first subtag and is chosen.
    Localization::SetLanguage("pt-PT");
    EXPECT_EQ(label->text, "Olá");
    // "Only" exists in English alone, so it is absent here although `Translate` finds it below.
    EXPECT_EQ(Localization::AllTexts(), "Olá");
    EXPECT_EQ(Localization::LanguageName(), "Portuguese");
    EXPECT_EQ(Localization::Translate("only"), "Only");
    Localization::SetLanguage("xx");
    EXPECT_EQ(label->text, "Hello");
}

Bytes FontFile() { return Files::ReadBytes(Files::DataFolder() / "assets/Fonts/Andika-Bold.ttf").value(); }

// Keeps the order of the text and its repeats, on which the filing tests rely.
std::vector<unsigned> GlyphsOf(const Font& font, std::string_view text) {
    std::vector<unsigned> glyphs;
    for (const Font::ShapedGlyph& shaped : font.Shape(text)) glyphs.push_back(shaped.glyph);
    return glyphs;
}

/// A page's picture on the device, as stored or multiplied by its alpha: a page keeps no other.
std::vector<Color32> Picture(Texture& page, bool premultiplied) {
    return page.DeviceImage(premultiplied).Read({0, 0, page.Width(), page.Height()});
}

void ExpectSamePlaces(Font& font, Font& expected, std::span<const unsigned> glyphs) {
    std::vector<std::pair<Texture*, Texture*>> pages;
    for (const unsigned glyph : glyphs) {
        // Asking for an image makes it if it is missing, so this loop also files glyphs, in the
        // order of the list, in both fonts.
        const Font::GlyphImage& wanted = expected.Image(glyph);
        const Font::GlyphImage& image = font.Image(glyph);
        ASSERT_EQ(image.page == nullptr, wanted.page == nullptr) << glyph;
        if (!wanted.page) continue;
        EXPECT_EQ(image.uvs, wanted.uvs) << glyph;
        EXPECT_EQ(image.quad, wanted.quad) << glyph;
        // The fonts have pages of their own, so pages are paired through a glyph they both hold.
        // Each pair is kept once, as reading a picture back takes in the whole page.
        if (std::ranges::count(pages, std::pair(image.page, wanted.page)) == 0)
            pages.emplace_back(image.page, wanted.page);
    }
    for (const auto& [page, wanted] : pages) {
        for (const bool premultiplied : {false, true})
            EXPECT_TRUE(Picture(*page, premultiplied) == Picture(*wanted, premultiplied)) << premultiplied;
    }
}

TEST_F(Labels, AFontThatReadsItsFileAgainShapesAndDrawsAsOneThatKeepsItAndHoldsItOnlyWhileItDraws) {
    // Besides plain letters this has accented Latin, Cyrillic, combining marks, and sequences that
    // fonts often join or kern, so that shaping from the copied tables is tried on more than
    // single glyphs.
    const std::string text =
        "The quick brown fox jumps over the lazy dog 0123456789 .,;:!?'\"()-–—«»… "
        "ÀÁÂÄÅÆÇÈÉÊËÎÏÑÓÔÖØÙÚÛÜßàáâäåæçèéêëîïñóôöøùúûüÿ "
        "ĄąĆćĘęŁłŃńŚśŹźŻż ĞğİıŞş АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя ЄєІіЇїҐґ "
        "a\u0301 e\u0301 o\u0308 y\u0306 ffi fl AV To Wa";
    for (const char* name : {"Andika-Bold", "Andika-Regular", "Quicksand-Bold", "Quicksand-Medium"}) {
        const Bytes file = Files::ReadBytes(Files::DataFolder() / fmt::format("assets/Fonts/{}.ttf", name)).value();
        const Font kept(file), reading(file, [&file] { return std::optional(file); });
        const std::vector<Font::ShapedGlyph> wanted = kept.Shape(text), shaped = reading.Shape(text);
        ASSERT_EQ(shaped.size(), wanted.size()) << name;
        for (std::size_t index = 0; index < wanted.size(); ++index) {
            EXPECT_EQ(shaped[index].glyph, wanted[index].glyph) << name << " " << index;
            EXPECT_EQ(shaped[index].source, wanted[index].source) << name << " " << index;
            EXPECT_EQ(shaped[index].advance, wanted[index].advance) << name << " " << index;
            EXPECT_EQ(shaped[index].offset, wanted[index].offset) << name << " " << index;
        }
    }

    const Bytes file = FontFile();
    int reads = 0;
    bool gone = false;
    // Captures by reference, so that the test can count the reads and later make the file vanish.
    Font kept(file), reading(file, [&] {
        ++reads;
        return gone ? std::nullopt : std::optional(file);
    });
    const auto draw = [&](std::string_view letters) {
        // The glyph numbers come from one font and serve both, which holds because both were made
        // from the same bytes.
        const std::vector<unsigned> glyphs = GlyphsOf(kept, letters);
        kept.Prepare(glyphs);
        reading.Prepare(glyphs);
        ExpectSamePlaces(reading, kept, glyphs);
    };
    kept.PrepareAhead("Level 1 Ёж");
    reading.PrepareAhead("Level 1 Ёж");
    draw("Level 1 Ёж");
    EXPECT_EQ(reads, 0) << "the file read at the load is drawn from";
    // 60 steps of the 120 allowed. The drawing that follows starts the count anew, so only the 121
    // steps after it go past the limit.
    Step(Font::kIdleFrames / 2);
    draw("Ab");
    EXPECT_EQ(reads, 0) << "kept while it draws";
    Step(Font::kIdleFrames + 1);
    draw("Quorvane, жук!");
    EXPECT_EQ(reads, 1) << "let go once it has drawn nothing for a while, and read again";

    // A file that has gone leaves a new glyph without ink, and the rest as they were.
    Step(Font::kIdleFrames + 1);
    gone = true;
    // "X" has not been drawn before and needs the file, whereas "Q" got its image in the draw
    // above.
    EXPECT_FALSE(reading.Image(GlyphsOf(reading, "X")[0]).page);
    EXPECT_TRUE(reading.Image(GlyphsOf(reading, "Q")[0]).page);
}

TEST_F(Labels, GlyphsPreparedTogetherAreFiledAsIfAskedForOneByOne) {
    const Bytes file = FontFile();
    Font together(file), alone(file);
    const std::vector<unsigned> glyphs = GlyphsOf(alone, "Quorvane, жук! ABBA");
    // One glyph has its image before the batch, so `Prepare` has to skip it, along with the
    // letters that come twice. The other font makes the same glyph first to keep the orders alike.
    together.Image(glyphs[2]);
    together.Prepare(glyphs);

    alone.Image(glyphs[2]);
    for (const unsigned glyph : glyphs) alone.Image(glyph);
    ExpectSamePlaces(together, alone, glyphs);
}

TEST_F(Labels, GlyphsPreparedAheadAreFiledInTheirOrderBeforeTheNextNewOneAndNotMadeAgain) {
    const Bytes file = FontFile();
    Font ahead(file), alone(file);
    ahead.Image(GlyphsOf(ahead, "Z")[0]);
    // With a glyph that has its image already and letters that come again.
    ahead.PrepareAhead("Level Z 1 Ёж");
    // Only "q" is new here; the others were begun ahead. Making it must first file all that was
    // begun, so it comes last.
    const std::vector<unsigned> later = GlyphsOf(ahead, "ж1qe");
    ahead.Prepare(later);

    // The leading "Z" stands for the glyph made before the rest, so this font files in the order
    // expected of the other.
    std::vector<unsigned> glyphs = GlyphsOf(alone, "ZLevel Z 1 Ёж");
    for (const unsigned glyph : glyphs) alone.Image(glyph);
    glyphs.insert(glyphs.end(), later.begin(), later.end());
    ExpectSamePlaces(ahead, alone, glyphs);

    // A font may go while its glyphs are still being made.
    Font dropped(file);
    // The font is destroyed at the end of the test, perhaps with helpers still at work; they share
    // ownership of the faces and outlines they use.
    dropped.PrepareAhead("abcdefghijklmnopqrstuvwxyz");
}

TEST_F(Labels, APageTakesTheGlyphsFiledAfterItIsDrawnAndKeepsNoCopyOfItsPixels) {
    const Bytes file = FontFile();
    Font drawn(file), undrawn(file);
    const std::vector<unsigned> glyphs = GlyphsOf(drawn, "Quorvane, жук! ABBA");
    const auto middle = glyphs.begin() + std::ssize(glyphs) / 2;
    // The first half is filed before the page has a device image and the second half after, so the
    // page has to take glyphs in both conditions.
    for (auto glyph = glyphs.begin(); glyph != middle; ++glyph) drawn.Image(*glyph);
    Texture& page = *drawn.Image(glyphs.front()).page;
    // As the text is drawn, both ways.
    page.DeviceImage(false);
    page.DeviceImage(true);
    EXPECT_FALSE(page.IsReadable());
    EXPECT_THROW(page.Pixels(), InvalidOperationError);
    for (auto glyph = middle; glyph != glyphs.end(); ++glyph) drawn.Image(*glyph);

    for (const unsigned glyph : glyphs) undrawn.Image(glyph);
    ExpectSamePlaces(drawn, undrawn, glyphs);
}

// Begun where the device has started, a page is the device's from the first: it keeps no copy of its pixels while
// nothing has drawn it, a megabyte for one of 512 x 512, and takes its glyphs as any page does.
TEST_F(Labels, APageBegunOnAStartedDeviceKeepsNoCopyOfItsPixelsBeforeItIsDrawn) {
    // Drawing once starts the device, without which the page would not begin there.
    Shoot();
    ASSERT_TRUE(Gpu::Started());
    const Bytes file = FontFile();
    Font font(file), other(file);
    const std::vector<unsigned> glyphs = GlyphsOf(font, "Quorvane");
    GlyphsOf(other, "Quorvane");
    // The other font makes its first glyph before the count begins, so memory that is taken only
    // once is not charged to the page measured below.
    other.Image(glyphs.front());
    const double before = HeapInUse();
    const Texture& page = *font.Image(glyphs.front()).page;
    // A copy of 512 x 512 pixels at four bytes each would take a whole megabyte, so half of one
    // tells the two cases apart.
    EXPECT_LT(HeapInUse() - before, 0.5) << "a copy of the page's pixels";
    EXPECT_FALSE(page.IsReadable());
    for (const unsigned glyph : glyphs) font.Image(glyph);
    ExpectSamePlaces(font, other, glyphs);
}

TEST_F(Labels, AMalformedFontIsAnErrorThatNamesItsFile) {
    Resources::Provide("Bad.ttf", "no font");
    // The failure to decode reaches the caller as a null result, with the file named in the log.
    EXPECT_FALSE(Resources::Find<Font>("Bad"));
    EXPECT_TRUE(Logged("Bad.ttf"));
    ExpectBoundaryErrors(1);
}

}  // namespace
}  // namespace Engine
