/*
 * Turns JSON into plain engine values and back. ReadPlain and WritePlain look a type up in a table
 * that pairs its Read and Write overloads behind untyped pointers, and the overloads build on one
 * another: vectors, rectangles and keys go member by member through ReadMembers, down to the
 * number readers. The functions at the end serve readers and writers of whole numbers, enums,
 * lists, maps and derived types. Readers take several spellings of a value where writers give one.
 * Code after a call to ReadContext::Fail counts on that call not returning.
 */
#include <fmt/format.h>

#include <charconv>
#include <typeindex>
#include <unordered_map>

#include "engine/base/ascii.h"
#include "engine/base/immortal.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/geometry.h"
#include "engine/base/reflection.h"

namespace Engine::Detail {
namespace {

using Names = std::initializer_list<std::string_view>;

// The whole text has to be the number: "12px", " 5" and an empty text give nothing, and so does a
// number too large for the type.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

// A number may also come as text, such as "1.5". A null inside a list or an object fails here,
// while ReadPlain lets a null at the top leave the value alone.
void Read(double& value, const Json& json, ReadContext& context) {
    if (json.IsNumber()) {
        value = json.AsDouble();
    } else if (const auto number = json.IsString() ? ParseNumber<double>(json.AsString()) : std::nullopt) {
        value = *number;
    } else {
        context.Fail(fmt::format("expected a number, found {}", json.KindName()));
    }
}

void Read(float& value, const Json& json, ReadContext& context) {
    double number = 0;
    Read(number, json, context);
    value = static_cast<float>(number);
}

// Lets ReadMembers fill whole-number members by the same call as the others.
void Read(int& value, const Json& json, ReadContext& context) { ReadValue(value, json, context); }

// Takes true and false, whole numbers, of which all but 0 are true, and the two words in upper or
// lower case. The text "1" is refused.
void Read(bool& value, const Json& json, ReadContext& context) {
    const auto says = [&](std::string_view word) {
        return json.IsString() && Ascii::Equal(json.AsString(), word, true);
    };
    if (json.IsBool()) {
        value = json.AsBool();
    } else if (json.IsInteger()) {
        value = json.AsInt64() != 0;
    } else if (says("true") || says("false")) {
        value = says("true");
    } else {
        context.Fail(fmt::format("expected true or false, found {}", json.KindName()));
    }
}

// Numbers and booleans are kept as their JSON text, so 12 becomes "12", and null becomes an empty
// text.
void Read(std::string& value, const Json& json, ReadContext& context) {
    if (json.IsArray() || json.IsObject()) context.Fail(fmt::format("expected text, found {}", json.KindName()));
    value = json.IsString() ? json.AsString() : json.IsNull() ? "" : json.ToString();
}

// Declared ahead of ReadMembers, which reads the centre and size of Bounds through it: the
// template finds just the overloads that stand above it.
void Read(Vector3& v, const Json& json, ReadContext& context);

/// Members given as a list of at least `fewest`, or as an object.
template <class T>
void ReadMembers(const Json& json, ReadContext& context, Names names, std::initializer_list<T*> members,
                 std::size_t fewest) {
    // A list goes by position. Members beyond its end keep the values they had, so a caller that
    // wants a default sets it first.
    if (json.IsArray() && json.Size() >= fewest && json.Size() <= members.size()) {
        for (std::size_t index = 0; index < json.Size(); ++index) Read(*members.begin()[index], json[index], context);
        return;
    }
    // A list of the wrong length ends here too, which is why the message shows the JSON itself and
    // not its kind.
    if (!json.IsObject()) context.Fail(fmt::format("expected [{}], found {}", fmt::join(names, ", "), json.ToString()));
    // An object may leave out members, whatever `fewest` says, and those keep their values. Names
    // match in upper or lower case, and an unknown one is passed over unless the context is
    // strict.
    for (const auto& [key, value] : json.Members()) {
        const auto name = std::ranges::find_if(names, [&](auto each) { return Ascii::Equal(each, key, true); });
        if (name != names.end()) {
            Read(*members.begin()[name - names.begin()], value, context);
        } else if (context.strict) {
            context.Fail(fmt::format("expected {}, found \"{}\"", fmt::join(names, ", "), key));
        }
    }
}

// Both lists go in the same order, and there must be a value for each name. The values share one
// type, so callers with mixed ones turn them into Json first.
template <class T>
Json WriteMembers(Names names, std::initializer_list<T> values) {
    Json json;
    for (std::size_t index = 0; index < names.size(); ++index) json.Set(names.begin()[index], values.begin()[index]);
    return json;
}

void Read(Vector2& v, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y"}, {&v.x, &v.y}, 2);
}
void Read(Vector2Int& v, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y"}, {&v.x, &v.y}, 2);
}
// Two numbers are enough: [3, 4] sets x and y and leaves z as it was.
void Read(Vector3& v, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y", "z"}, {&v.x, &v.y, &v.z}, 2);
}
void Read(Vector4& v, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y", "z", "w"}, {&v.x, &v.y, &v.z, &v.w}, 2);
}
void Read(Rect& r, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y", "width", "height"}, {&r.x, &r.y, &r.width, &r.height}, 4);
}
void Read(RectInt& r, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"x", "y", "width", "height"}, {&r.x, &r.y, &r.width, &r.height}, 4);
}

/// A turn about z, Euler angles, or the four members.
void Read(Quaternion& q, const Json& json, ReadContext& context) {
    if (json.IsNumber()) {
        q = Quaternion::Euler(0, 0, json.AsFloat());
    } else if (json.IsArray() && json.Size() == 3) {
        // Three numbers are angles and have to be caught here, as ReadMembers below takes a list
        // of four and would refuse them.
        Vector3 angles;
        Read(angles, json, context);
        q = Quaternion::Euler(angles);
    } else {
        ReadMembers(json, context, {"x", "y", "z", "w"}, {&q.x, &q.y, &q.z, &q.w}, 4);
    }
}

void Read(Color& c, const Json& json, ReadContext& context) {
    if (json.IsString()) {
        const std::optional<Color> parsed = Color::Parse(json.AsString());
        if (!parsed) context.Fail(fmt::format("\"{}\" is no colour", json.AsString()));
        c = *parsed;
        return;
    }
    // A colour given without alpha is opaque and doesn't keep the alpha that was there before.
    c.a = 1;
    ReadMembers(json, context, {"r", "g", "b", "a"}, {&c.r, &c.g, &c.b, &c.a}, 3);
}

void Read(Color32& bytes, const Json& json, ReadContext& context) {
    // Members count from 0 to 255 and are divided at the end, so those left out start from white
    // on that scale. A text is read as a Color, which is on the scale of 0 to 1 already, and skips
    // the division.
    Color color = Color::White() * 255;
    if (json.IsString()) {
        Read(color, json, context);
        bytes = color;
        return;
    }
    ReadMembers(json, context, {"r", "g", "b", "a"}, {&color.r, &color.g, &color.b, &color.a}, 3);
    bytes = color / 255;
}

void Read(Bounds& bounds, const Json& json, ReadContext& context) {
    // Starts from the present size, so that an object with a centre alone keeps it.
    Vector3 size = bounds.Size();
    ReadMembers(json, context, {"center", "size"}, {&bounds.center, &size}, 2);
    bounds.SetSize(size);
}

/// Sixteen numbers, column by column.
void Read(Matrix4x4& matrix, const Json& json, ReadContext& context) {
    if (!json.IsArray() || json.Size() != std::size(matrix.m)) context.Fail("expected a list of 16 numbers");
    for (std::size_t index = 0; index < json.Size(); ++index) Read(matrix.m[index], json[index], context);
}

// A time and a value are enough; the tangents then stay as they are in the key.
void Read(Keyframe& key, const Json& json, ReadContext& context) {
    ReadMembers(json, context, {"time", "value", "inTangent", "outTangent"},
                {&key.time, &key.value, &key.inTangent, &key.outTangent}, 2);
}

/// A constant, a list of keys, or {keys, preWrap, postWrap}.
void Read(Curve& curve, const Json& json, ReadContext& context) {
    if (json.IsNumber()) {
        curve = Curve::Constant(0, 1, json.AsFloat());
        return;
    }
    std::vector<Keyframe> keys;
    // The keys are replaced as a whole, while a wrap mode that isn't given stays as it was.
    ReadValue(keys, json.IsObject() ? json["keys"] : json, context);
    curve.SetKeys(std::move(keys));
    if (const Json* wrap = json.Find("preWrap")) ReadValue(curve.preWrap, *wrap, context);
    if (const Json* wrap = json.Find("postWrap")) ReadValue(curve.postWrap, *wrap, context);
}

/// A list of [time, colour] or of evenly spread colour texts, or {colorKeys, alphaKeys, mode} with such pairs.
void Read(Gradient& gradient, const Json& json, ReadContext& context) {
    // The stops are appended below, so the old ones have to go first.
    gradient = {};
    const Json& stops = json.IsObject() ? json["colorKeys"] : json;
    ReadItems(stops, context, [&](const Json& stop, std::size_t index) {
        // The time of a stop that is a bare text: three stops get 0 / 2, 1 / 2 and 2 / 2, which is
        // 0, 0.5 and 1. The lower bound of 1 keeps a single stop from dividing by zero and puts it
        // at 0.
        GradientColorKey key{.time = static_cast<float>(index) / std::max(1.f, static_cast<float>(stops.Size() - 1))};
        if (!stop.IsString()) Read(key.time, stop[0], context);
        Read(key.color, stop.IsString() ? stop : stop[1], context);
        gradient.colorKeys.push_back(key);
        // Without a list of alpha keys, the alpha of each colour makes one at the same time.
        if (!json.Find("alphaKeys")) gradient.alphaKeys.push_back({key.color.a, key.time});
    });
    ReadItems(json["alphaKeys"], context, [&](const Json& stop, std::size_t) {
        GradientAlphaKey& key = gradient.alphaKeys.emplace_back();
        ReadMembers(stop, context, {"time", "alpha"}, {&key.time, &key.alpha}, 2);
    });
    if (const Json* mode = json.Find("mode")) ReadValue(gradient.mode, *mode, context);
}

Json Write(const Json& value) { return value; }
Json Write(Vector2 v) { return WriteMembers({"x", "y"}, {v.x, v.y}); }
Json Write(Vector2Int v) { return WriteMembers({"x", "y"}, {v.x, v.y}); }
Json Write(Vector3 v) { return WriteMembers({"x", "y", "z"}, {v.x, v.y, v.z}); }
Json Write(Vector4 v) { return WriteMembers({"x", "y", "z", "w"}, {v.x, v.y, v.z, v.w}); }
// Written as four members, since a list of three or a single number would be read as angles.
Json Write(Quaternion q) { return Write(Vector4(q.x, q.y, q.z, q.w)); }
Json Write(Color c) { return WriteMembers({"r", "g", "b", "a"}, {c.r, c.g, c.b, c.a}); }
// Written from 0 to 255, the scale on which the reader takes members.
Json Write(Color32 c) { return WriteMembers({"r", "g", "b", "a"}, {c.r, c.g, c.b, c.a}); }
Json Write(Rect r) { return WriteMembers({"x", "y", "width", "height"}, {r.x, r.y, r.width, r.height}); }
Json Write(RectInt r) { return WriteMembers({"x", "y", "width", "height"}, {r.x, r.y, r.width, r.height}); }
Json Write(Bounds b) { return WriteMembers({"center", "size"}, {Write(b.center), Write(b.Size())}); }
Json Write(const Matrix4x4& matrix) { return Json::Array(std::begin(matrix.m), std::end(matrix.m)); }
// In the order in which the reader takes a list, so that the tangents come back too.
Json Write(Keyframe key) { return Json::Array{key.time, key.value, key.inTangent, key.outTangent}; }
Json Write(const Curve& curve) {
    return WriteMembers({"keys", "preWrap", "postWrap"},
                        {WriteValue(curve.Keys()), WriteValue(curve.preWrap), WriteValue(curve.postWrap)});
}
// The alpha keys are written even if there are none, so that reading back doesn't make them up
// from the colours.
Json Write(const Gradient& gradient) {
    Json::Array colors, alphas;
    for (const auto& key : gradient.colorKeys) colors.emplace_back(Json::Array{key.time, Write(key.color)});
    for (const auto& key : gradient.alphaKeys) alphas.emplace_back(Json::Array{key.time, key.alpha});
    return WriteMembers({"colorKeys", "alphaKeys", "mode"}, {Json(colors), Json(alphas), WriteValue(gradient.mode)});
}

// The pointers carry no type, so `value` must point to an object of the very type under which the
// codec was found.
struct PlainCodec {
    void (*read)(void* value, const Json& json, ReadContext& context);
    Json (*write)(const void* value);
};
using PlainCodecs = std::unordered_map<std::type_index, PlainCodec>;

// Makes one entry for each type. The overloads are chosen as this is compiled, so it has to stand
// below them, and a type that lacks one doesn't compile.
template <class... T>
PlainCodecs MakeCodecs() {
    return {{typeid(T),
             {[](void* value, const Json& json, ReadContext& context) { Read(*static_cast<T*>(value), json, context); },
              [](const void* value) { return Write(*static_cast<const T*>(value)); }}}...};
}

// The table is built at the first call. A new plain type needs a Read, a Write and a place in this
// list; a type that isn't in it is refused by name.
const PlainCodec& CodecOf(const std::type_info& type) {
    static Immortal<PlainCodecs> codecs(
        MakeCodecs<bool, float, double, std::string, Vector2, Vector2Int, Vector3, Vector4, Quaternion, Color, Color32,
                   Rect, RectInt, Bounds, Matrix4x4, Keyframe, Curve, Gradient>());
    const auto found = codecs->find(type);
    if (found == codecs->end()) throw NotSupportedError(fmt::format("{} has no `Describe`", QualifiedName(type)));
    return found->second;
}

}  // namespace

void ReadPlain(void* value, const std::type_info& type, const Json& json, ReadContext& context) {
    // Null leaves the value as it is, except for a text, whose reader makes it empty.
    if (json.IsNull() && type != typeid(std::string)) return;
    CodecOf(type).read(value, json, context);
}

Json WritePlain(const void* value, const std::type_info& type) { return CodecOf(type).write(value); }

std::int64_t ReadInteger(const Json& json, std::int64_t lowest, std::uint64_t highest, ReadContext& context) {
    // The keys of a map arrive as text.
    const std::optional<std::int64_t> parsed =
        json.IsString() ? ParseNumber<std::int64_t>(json.AsString()) : std::nullopt;
    const std::int64_t value = parsed ? *parsed : json.AsInt64();
    // The upper limit is unsigned, so the comparison has to go by value: with limits of -128 and
    // 127, a plain one would turn -1 into a huge number and refuse it.
    if (value < lowest || std::cmp_greater(value, highest)) context.Fail(fmt::format("{} is out of range", value));
    return value;
}

// A number is taken as it stands, without a look at the enum's names.
std::int64_t ReadEnum(const Json& json, const EnumInfo& info, ReadContext& context) {
    if (!json.IsString()) return json.AsInt64();
    const std::optional<std::int64_t> exact = info.Parse(json.AsString());
    // The looser search comes second, so an exact name wins, and a strict context goes without it.
    const std::optional<std::int64_t> value = exact || context.strict ? exact : info.Parse(json.AsString(), true);
    if (!value) context.Fail(fmt::format("\"{}\" is no {}", json.AsString(), info.name));
    return *value;
}

// Null counts as an empty list. Each item is read within its index, which the context is told.
void ReadItems(const Json& json, ReadContext& context, FunctionRef<void(const Json&, std::size_t)> read) {
    if (json.IsNull()) return;
    if (!json.IsArray()) context.Fail(fmt::format("expected a list, found {}", json.KindName()));
    for (std::size_t index = 0; index < json.Size(); ++index) context.Within(index, [&] { read(json[index], index); });
}

void ReadEntries(const Json& json, ReadContext& context, FunctionRef<void(const Json&, const Json&)> read) {
    if (json.IsNull()) return;
    for (const auto& [keysName, valuesName] : {std::pair("keys", "values"), std::pair("keyData", "valueData")}) {
        const Json& keys = json[keysName];
        const Json& values = json[valuesName];
        // Two lists of keys and values are told from a plain map by having just these two members,
        // both lists. So {"keys": 5, "values": 6} is a map with two entries, while {"keys": [1,
        // 2], "values": ["a", "b"]} pairs 1 with "a" and 2 with "b".
        if (json.Size() != 2 || !keys.IsArray() || !values.IsArray()) continue;
        if (keys.Size() != values.Size())
            context.Fail(fmt::format("{} keys but {} values", keys.Size(), values.Size()));
        return ReadItems(keys, context, [&](const Json& key, std::size_t index) { read(key, values[index]); });
    }
    if (!json.IsObject()) context.Fail(fmt::format("expected an object, found {}", json.KindName()));
    for (const auto& [key, value] : json.Members()) context.Within(key, [&] { read(key, value); });
}

// The keys and values go in step and must be equally many. The record style keeps the keys as they
// are, in the form that ReadEntries knows; otherwise they become member names, so 7 turns into
// "7".
Json JoinEntries(Json::Array keys, Json::Array values, const WriteContext& context) {
    if (context.recordStyle) return WriteMembers({"keys", "values"}, {Json(std::move(keys)), Json(std::move(values))});
    Json::Object members;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        members.emplace_back(keys[index].IsString() ? keys[index].AsString() : keys[index].ToString(),
                             std::move(values[index]));
    }
    return members;
}

const TypeInfo& ChooseType(const TypeInfo& declared, const Json& json, ReadContext& context) {
    const Json& name = json["type"];
    if (!name.IsString()) return declared;
    // The declared type is settled by its name alone, without a search among the known types.
    if (name.AsString() == declared.name) return declared;
    const TypeInfo* chosen = Types::Find(name.AsString());
    // A type that exists but doesn't derive from the declared one is refused too, as the caller
    // expects an object of the declared kind.
    if (!chosen || !DerivesFrom(*chosen->type, *declared.type)) {
        context.Fail(fmt::format("\"{}\" is no known kind of {}", name.AsString(), declared.name));
    }
    return *chosen;
}

}  // namespace Engine::Detail
