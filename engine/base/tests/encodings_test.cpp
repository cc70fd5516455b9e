/*
 * Checks text encodings, digests, identifiers, version numbers and the XML reader, largely by
 * known pairs of input and output. Lists of malformed input show how each parser refuses: Base64,
 * Guid and Version give an empty optional, while the XML reader throws FormatError. Book and Shelf
 * are the records that the XML test fills through their field descriptions.
 */
#include "engine/base/text/encodings.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/base/text/digest.h"
#include "engine/base/text/guid.h"
#include "engine/base/text/version.h"
#include "engine/base/text/xml.h"

namespace Engine {
namespace {

TEST(EncodingsTest, Base64IsStrictAboutPadding) {
    // One byte left over needs two padding signs, two bytes need one. The bytes fb ff fe split
    // into the digits 62, 63, 63, 62, which covers both signs of the alphabet.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo\xfb\xff\xfe", "Zm9v+//+"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), ToBytes(plain));
    }
    EXPECT_EQ(Base64::Decode("Zm\r\n9v "), ToBytes("foo"));
    // Each digit in its place spells six bits of its own.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::optional<Bytes> every = Base64::Decode(alphabet);
    ASSERT_TRUE(every);
    // A, B, C and D stand for 0 to 3, whose 24 bits pack into 00 10 83; the 64 digits make 48
    // bytes in all.
    EXPECT_EQ(Hex::Encode(*every),
              "00108310518720928b30d38f41149351559761969b71d79f8218a39259a7a29aabb2dbafc31cb3d35db7e39ebbf3dfbf");
    EXPECT_EQ(Base64::Encode(*every), alphabet);
    // Refused in turn: padding left out, too much padding, digits after the padding, and a sign
    // from outside the alphabet.
    for (const char* bad : {"Zg", "Z===", "Zg==Zg==", "Zm9-"}) EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(EncodingsTest, AddressesAreEscapedByteByByte) {
    EXPECT_EQ(Url::Escape("a b/é~"), "a%20b%2F%C3%A9~");
    EXPECT_EQ(Url::EscapeAddress("http://h/a b?q=1&r"), "http://h/a%20b?q=1&r");
    EXPECT_EQ(Url::EscapeForm("a b+/"), "a+b%2b%2f");
    // Hex digits are read in either case, and a percent sign without two of them after it stays as
    // it stands.
    EXPECT_EQ(Url::UnescapeForm("a+b%2B%C3%a9%zz%4"), "a b+é%zz%4");
}

TEST(EncodingsTest, DigestsMatchThePublishedVectors) {
    EXPECT_EQ(Hex::Encode(Digest::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex::Encode(Digest::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex::Encode(Digest::HmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Hex::Encode(Digest::HmacSha256(Bytes(), "")),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(EncodingsTest, GuidsAreFreshAndReadBack) {
    const Guid guid = Guid::NewGuid();
    EXPECT_NE(guid, Guid::NewGuid());
    // Character 13 is the hyphen before the third group, whose first digit, 4, marks a randomly
    // made identifier.
    EXPECT_EQ(guid.ToString().substr(13, 2), "-4");
    for (const char* pattern : {"", "N", "B"}) EXPECT_EQ(Guid::Parse(guid.ToString(pattern)), guid);
    EXPECT_FALSE(Guid::Parse("-" + guid.ToString("N")));
}

TEST(EncodingsTest, AMissingVersionNumberIsBelowZero) {
    // With its third number absent, 1.2 sorts before 1.2.0, so the two are not equal.
    EXPECT_LT(*Version::Parse("1.2"), *Version::Parse("1.2.0"));
    // The parts compare as numbers, 9 below 10; compared as text they would sort the other way.
    EXPECT_LT(*Version::Parse("1.9.5"), *Version::Parse("1.10"));
    EXPECT_EQ(Version::Parse("1.2.0")->ToString(), "1.2.0");
    for (const char* bad : {"1", "1.2.3.4.5", "1.-2", "1..2", "1.2b"}) EXPECT_FALSE(Version::Parse(bad)) << bad;
}

struct Book {
    std::string title;
    bool lent = false;
    std::vector<int> marks;

    static void Describe(Type<Book>& type) {
        type.Field("Title", &Book::title).Field("Lent", &Book::lent).Field("Marks", &Book::marks);
    }
};

struct Shelf {
    std::string label = "none";
    float width = 0;
    std::vector<Book> books;

    static void Describe(Type<Shelf>& type) {
        type.Field("Label", &Shelf::label).Field("Width", &Shelf::width).Field("Books", &Shelf::books);
    }
};

TEST(XmlTest, RecordsAreReadByTheirShape) {
    // The root matches despite its prefix, the unknown element is skipped, and Lent is read from
    // an attribute. Space around a number is ignored but kept in a title, where the CDATA section
    // joins the text before it.
    const Shelf shelf = Xml::Deserialize<Shelf>(R"(<?xml version="1.0"?>
        <s:Shelf xmlns:s="urn:shelves"><Width> 1.5 </Width><Unknown/><Books>
            <Book Lent="true"><Title> A &amp; <![CDATA[<B>]]></Title><Marks><int>7</int></Marks></Book>
            <Book><Title>007</Title><Marks/></Book>
        </Books></s:Shelf>)");
    // No Label element is present, so the record's own default stays.
    EXPECT_EQ(shelf.label, "none");
    EXPECT_EQ(shelf.width, 1.5f);
    ASSERT_EQ(shelf.books.size(), 2u);
    EXPECT_EQ(shelf.books[0].title, " A & <B>");
    EXPECT_TRUE(shelf.books[0].lent);
    EXPECT_EQ(shelf.books[0].marks, std::vector{7});
    EXPECT_EQ(shelf.books[1].title, "007");

    // In turn: no document, an element left open, a root of another name, and text where a number
    // belongs.
    for (const char* bad : {"", "<Shelf>", "<Book/>", "<Shelf><Width>wide</Width></Shelf>"}) {
        EXPECT_THROW(Xml::Deserialize<Shelf>(bad), FormatError) << bad;
    }
}

}  // namespace
}  // namespace Engine
