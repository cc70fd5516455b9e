/*
 * Holds the reader and the writer against bytes spelled out by hand, against each other and
 * against damaged input. Stream builds the bytes record by record, and SampleProgress builds the
 * value tree that both the round trip and the corruption test start from. Write has to match the
 * expected bytes exactly; Read has to return the right values or throw FormatError.
 */
#include "engine/base/nrbf/nrbf.h"

#include <gtest/gtest.h>

#include <random>

namespace Engine::Nrbf {
namespace {

/// Spells a stream out by hand, so that the reader and the writer are each held against the standard.
struct Stream {
    std::string data;

    // Keeps the low eight bits of each number, which lets Int pass shifted values unmasked.
    Stream& Byte(std::initializer_list<int> bytes) {
        for (const int byte : bytes) {
            data.push_back(static_cast<char>(byte));
        }
        return *this;
    }
    // Lowest byte first: 300 becomes 2C 01 00 00.
    Stream& Int(int value) { return Byte({value, value >> 8, value >> 16, value >> 24}); }
    Stream& Text(const std::string& text) {
        // The length counts bytes and is written as one byte, so the text must stay under 128
        // bytes; longer ones need a length of several bytes.
        Byte({static_cast<int>(text.size())});
        data += text;
        return *this;
    }
    Stream& Record(int type, int id) { return Byte({type}).Int(id); }
    // Appends the closing record to the stream itself, so call it once, last.
    std::string End() { return Byte({11}).data; }
};

Stream Header(int rootId) { return Stream().Record(0, rootId).Int(-1).Int(1).Int(0); }

// Returns an equal tree on each call, so a test can compare against a second call. The 200-byte
// text needs a two-byte length, 300 nulls exceed a run counted in one byte, and 1 << 40 does not
// fit in 32 bits.
Value SampleProgress() {
    const std::string library = LibraryName("Game");
    const TypeName level{"Flow.Level", library};
    const TypeName game{"Flow.Level+Game", library};
    const TypeName mode{"Flow.Mode", LibraryName("Toolkit")};
    std::vector<Value> levels;
    for (int id = 0; id < 5; ++id) {
        const Value first =
            Value::Record(game, {{"Locked", id > 1}, {"Name", "Буква"}, {"Mode", Value::Enum(mode, id)}});
        const Value second =
            Value::Record(game, {{"Locked", true}, {"Name", Value()}, {"Mode", Value::Enum(mode, -1)}});
        levels.push_back(Value::Record(level, {{"levelId", id}, {"Games", Value::Array(game, {first, second})}}));
    }
    return Value::Record({"Flow.Container", library},
                         {{"percent", 12.5f},
                          {"Levels", Value::List(level, levels)},
                          {"Syllables", Value::List(StringType(), {"ma", std::string(200, 'x')})},
                          {"Scores", Value::List(TypeOf(PrimitiveType::Int32), {7})},
                          {"Mixed", Value::Array(ObjectType(), {1.5, Value(), "text", std::int64_t{1} << 40})},
                          {"Gaps", Value::Array(StringType(), std::vector<Value>(300))},
                          {"Empty", Value::List(level, {})}});
}

TEST(Nrbf, WritesTheRecordsThatTheStandardLaysDown) {
    const TypeName unit{"G.Unit", "G"};
    const Value root = Value::Record(
        {"G.Root", "G"}, {{"Units", Value::List(unit, {Value::Record(unit, {{"Name", "a"}, {"On", true}}),
                                                       Value::Record(unit, {{"Name", "b"}, {"On", false}})})}});

    const std::string list = "System.Collections.Generic.List`1[[G.Unit, G]]";
    // Ids follow the order in which things are met: root 1, library 2, list 3, its array 4, the
    // units 5 and 6, their names 7 and 8.
    Stream expected = Header(1);
    expected.Record(12, 2).Text("G");
    expected.Record(5, 1).Text("G.Root").Int(1).Text("Units").Byte({3}).Text(list).Int(2).Record(9, 3);
    expected.Record(4, 3).Text(list).Int(3).Text("_items").Text("_size").Text("_version").Byte({4, 0, 0});
    expected.Text("G.Unit[]").Int(2).Byte({8, 8}).Record(9, 4).Int(2).Int(2);
    expected.Record(7, 4).Byte({0}).Int(1).Int(4).Byte({4}).Text("G.Unit").Int(2);
    // The two items sit in an array of four, so a run of two nulls fills the rest.
    expected.Record(9, 5).Record(9, 6).Byte({13, 2});
    expected.Record(5, 5).Text("G.Unit").Int(2).Text("Name").Text("On").Byte({1, 0, 1}).Int(2);
    expected.Record(6, 7).Text("a").Byte({1});
    // The second unit names object 5 as its layout and does not repeat the class and member names.
    expected.Record(1, 6).Int(5).Record(6, 8).Text("b").Byte({0});
    EXPECT_EQ(Write(root), expected.End());
}

TEST(Nrbf, ReadsBackWhatItWrote) {
    const Value read = Read(Write(SampleProgress()));
    EXPECT_EQ(read, SampleProgress());

    const std::vector<Value> levels = read["Levels"].Items();
    ASSERT_EQ(levels.size(), 5U);
    // The backing array is larger than the list: five items lie in eight slots, and Items on the
    // list leaves out the spare ones.
    EXPECT_EQ(read["Levels"]["_items"].Items().size(), 8U);
    const std::vector<Value> games = levels[3]["Games"].Items();
    EXPECT_EQ(games[0].Type().name, "Flow.Level+Game");
    EXPECT_TRUE(games[0]["Locked"].AsBool());
    EXPECT_EQ(games[0]["Name"].AsString(), "Буква");
    EXPECT_EQ(games[0]["Mode"].AsInt32(), 3);
    // A null text reads as an empty one.
    EXPECT_EQ(games[1]["Name"].AsString(), "");
    EXPECT_EQ(read["percent"].AsFloat(), 12.5f);
    // Numbers are not converted: a float, or a 64-bit integer as below, refuses to be read as an
    // Int32.
    EXPECT_THROW(read["percent"].AsInt32(), FormatError);
    EXPECT_THROW(read["absent"], FormatError);
    EXPECT_THROW(read["Mixed"].Items()[3].AsInt32(), FormatError);
}

TEST(Nrbf, ReadsTheChoicesOfOtherWriters) {
    // The root comes last; a text is shared; a class lies in place after a late library; types are left out.
    Stream stream = Header(40);
    stream.Record(6, 9).Text("shared");
    // A 1 by 2 array of characters whose indexes start at 5; Items still counts from 0. The
    // characters differ in width, one byte for the first and two for the second.
    stream.Record(7, 10).Byte({5}).Int(2).Int(1).Int(2).Int(5).Int(5).Byte({0, 3}).Byte({'a', 0xD0, 0x91});
    // Seven slots: the text twice, the character array, a run of two nulls, then two objects in
    // place. The library record between them takes no slot.
    stream.Record(16, 40).Int(7).Record(9, 9).Record(9, 9).Record(9, 10).Byte({14}).Int(2);
    stream.Record(12, 77).Text("Other").Record(3, -3).Text("Stars").Int(1).Text("Count").Int(77).Int(6);
    stream.Record(1, -4).Int(-3).Int(9);

    ReadOptions options;
    // Record type 3 names its members without their types, so the reader has to ask how to read
    // the bytes of Count.
    options.primitiveMember = [](const TypeName&, const std::string&) { return PrimitiveType::Int32; };
    const std::vector<Value> items = Read(stream.End(), options).Items();
    ASSERT_EQ(items.size(), 7U);
    EXPECT_EQ(items[1].AsString(), "shared");
    EXPECT_EQ(items[2].Items()[1].AsPrimitive(), (Primitive{PrimitiveType::Char, "Б"}));
    EXPECT_TRUE(items[4].IsNull());
    EXPECT_EQ(items[5].Type(), (TypeName{"Stars", "Other"}));
    EXPECT_EQ(items[6]["Count"].AsInt32(), 9);
}

TEST(Nrbf, RefusesHostileStreams) {
    // Each array holds the next one in place, almost 100,000 deep; this must end in an error and
    // not in an exhausted stack.
    Stream nested = Header(1);
    for (int id = 1; id < 100'000; ++id) {
        nested.Record(16, id).Int(1);
    }
    // Each array refers twice to the next, so under a thousand bytes would unfold into 2^49 texts.
    Stream doubling = Header(1);
    for (int id = 1; id < 50; ++id) {
        doubling.Record(16, id).Int(2).Record(9, id + 1).Record(9, id + 1);
    }
    // Lengths in the stream are only claims: "huge array" asks for 0x7fffffff slots in a few
    // bytes, and "long null run" puts three nulls into two slots.
    const std::pair<const char*, std::string> cases[] = {
        {"cycle", Header(1).Record(16, 1).Int(1).Record(9, 1).End()},
        {"missing root", Header(1).End()},
        {"repeated id", Header(1).Record(6, 1).Text("a").Record(6, 1).Text("b").End()},
        {"huge array", Header(1).Record(16, 1).Int(0x7fffffff).Byte({14}).Int(0x7fffffff).End()},
        {"negative length", Header(1).Record(17, 1).Int(-1).End()},
        {"long null run", Header(1).Record(16, 1).Int(2).Byte({13, 3}).End()},
        {"huge text", Header(1).Record(6, 1).Byte({0xff, 0xff, 0xff, 0xff, 0x07}).End()},
        {"unknown class", Header(1).Record(1, 1).Int(1).End()},
        {"deep nesting", nested.End()},
        {"exponential sharing", doubling.Record(6, 50).Text("x").End()},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(Read(bytes), FormatError) << name;
    }
    // The size claims two items while the array holds one. Read is not involved here; Items itself
    // has to notice.
    const Value overfull = Value::Record({"System.Collections.Generic.List`1[[X, G]]", ""},
                                         {{"_items", Value::Array(StringType(), {"a"})}, {"_size", 2}});
    EXPECT_THROW(overfull.Items(), FormatError);
}

TEST(Nrbf, EveryCutIsAnErrorAndNoCorruptionCrashes) {
    const std::string whole = Write(SampleProgress());
    // Even the longest cut, which lacks just the closing record, has to be refused.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ASSERT_THROW(Read(whole.substr(0, length)), FormatError) << length;
    }

    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(1);
    int refused = 0;
    constexpr int kRounds = 10'000;
    for (int round = 0; round < kRounds; ++round) {
        std::string bytes = whole;
        // Changes one to three bytes, depending on the round.
        for (int change = 0; change <= round % 3; ++change) {
            // Small numbers are record types and ids, so they reach further into the reader.
            bytes[random() % bytes.size()] = static_cast<char>(random() % (round % 2 == 0 ? 18 : 256));
        }
        try {
            // Walks on into the levels and games, since damage may show only there. An exception
            // other than FormatError fails the test.
            for (const Value& level : Read(bytes)["Levels"].Items()) {
                level["Games"].Items();
            }
        } catch (const FormatError&) {
            ++refused;
        }
    }
    // Some damage merely changes a value, such as a letter in a text, so not every round may be
    // refused.
    EXPECT_GT(refused, kRounds / 4);
    EXPECT_LT(refused, kRounds);
}

}  // namespace
}  // namespace Engine::Nrbf
