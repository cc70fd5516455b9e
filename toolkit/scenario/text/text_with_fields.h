#pragma once

// The stored form of a script: lines of text with inline fields, and the table of the objects that fields name. Both
// generations of the scenario engine read it the same way.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/geometry.h"
#include "engine/scene/behaviour.h"

namespace Zelk::ToolKit::Scenario {

using namespace ::Engine;

/// Whatever a script can name: a scene object, a component or an asset.
using Object = Ref<EngineObject>;

/// A curve for the "&curve=" fields.
struct CurveContainer {
    Curve ccurve;

    CurveContainer() = default;
    explicit CurveContainer(std::optional<Curve> curve) : ccurve(curve ? std::move(*curve) : Curve()) {}

    static void Describe(Type<CurveContainer>& type) { type.Field("ccurve", &CurveContainer::ccurve); }
};

/// The objects that the fields of a script name: assets by index, scene objects by a path from the player's object.
class SerializableObjectArray {
public:
    /// Marks a slot that indexes `objects`.
    static constexpr std::string_view AssetMarkChar = "\xE2\x99\xA5";  // U+2665

    /// One a slot; none is no object.
    std::vector<std::optional<std::string>> patches;
    std::vector<std::shared_ptr<Asset>> objects;

    static void Describe(Type<SerializableObjectArray>& type) {
        type.Field("patches", &SerializableObjectArray::patches).Field("objects", &SerializableObjectArray::objects);
    }

    int Length() const { return static_cast<int>(patches.size()); }
    /// The slot resolved: an asset, or the scene object that the path leads to from `root`.
    Object Item(int index, Ref<SceneObject> root) const;
    /// Scene objects enter as paths from `root`; anything else as none.
    void SetItem(int index, Ref<SceneObject> root, const Object& value);
    void Insert(Ref<SceneObject> root) { patches.emplace_back(); }
    void SetDirty(const Object&) {}
};

/// The script as it is stored: its lines, the object table and the values that the editor's fields refer to.
class TextWithFieldsAsset final : public SettingsAsset {
public:
    float DisplayedLinesCount = 30;
    std::vector<std::optional<std::string>> Lines{std::nullopt};
    int CaretL = 0;
    int CaretE = 0;
    SerializableObjectArray Objects;
    std::vector<CurveContainer> Curves;
    std::vector<Color> Colors;
    std::vector<bool> Toggles;
    std::vector<float> Percentages;

    static void Describe(Type<TextWithFieldsAsset>& type);
};

/// A script in the earlier stored form, with a plain list of objects. Nothing reads it.
class TextWithFieldsOld final : public SettingsAsset {
public:
    std::vector<std::optional<std::string>> Lines;
    std::vector<std::shared_ptr<Asset>> Objects;
    std::vector<CurveContainer> Curves;
    std::vector<Color> Colors;
    std::vector<bool> Toggles;
    std::vector<float> Percentages;

    static void Describe(Type<TextWithFieldsOld>& type);
};

/// What the text view reads.
class ITextWithFieldsAsset {
public:
    virtual ~ITextWithFieldsAsset() = default;
    virtual std::vector<std::optional<std::string>>& Lines() = 0;
    virtual SerializableObjectArray* Objects() = 0;
};

/// Reads a stored script. Without an asset it answers with defaults and ignores writes.
class TextWithFields final : public ITextWithFieldsAsset {
public:
    static constexpr std::string_view MetaStart = "\x03";
    static constexpr std::string_view MetaEnd = "\x02";
    static constexpr std::string_view TagFold = "#fold=";
    static constexpr std::string_view TagObject = "&object=";
    static constexpr std::string_view TagCurve = "&curve=";
    static constexpr std::string_view TagColor = "&color=";
    static constexpr std::string_view TagToggle = "&toggle=";
    static constexpr std::string_view TagPercentage = "&percentage=";

    std::shared_ptr<TextWithFieldsAsset> textWithFieldsInstance;
    Ref<SceneObject> SceneObject;

    float DisplayedLinesCount() const {
        return textWithFieldsInstance ? textWithFieldsInstance->DisplayedLinesCount : 0;
    }
    void SetDisplayedLinesCount(float value);
    /// The asset's own lines.
    std::vector<std::optional<std::string>>& Lines() override;
    /// A copy of the lines; setting stores a copy of the list.
    std::vector<std::optional<std::string>> Code() const;
    void SetCode(const std::vector<std::optional<std::string>>& code);
    int CaretL() const { return textWithFieldsInstance ? textWithFieldsInstance->CaretL : 0; }
    int CaretE() const { return textWithFieldsInstance ? textWithFieldsInstance->CaretE : 0; }
    void SetCaretL(int value);
    void SetCaretE(int value);
    SerializableObjectArray* Objects() override;
    void SetObjects(SerializableObjectArray objects);
    std::vector<CurveContainer> Curves() const;
    void SetCurves(std::vector<CurveContainer> curves);
    std::vector<Color> Colors() const;
    void SetColors(std::vector<Color> colors);
    std::vector<bool> Toggles() const;
    void SetToggles(std::vector<bool> toggles);
    std::vector<float> Percentages() const;
    void SetPercentages(std::vector<float> percentages);

    /// The elements of a line: each field whole, each other character (with its marks) alone.
    static std::vector<std::string> ParseElements(std::string_view line);
    /// Begins with the field start and ends with the field end.
    static bool IsMeta(std::string_view text);
    static bool IsTag(std::string_view text, std::string_view tag);
    /// The tag up to and including its "=", with the field replaced by its data; none, untouched, without "=".
    static std::optional<std::string> TagAndData(std::string& field);
    static std::optional<std::string> GetMetaData(std::string_view field);
    static std::string MakeMeta(std::string_view text);

private:
    std::vector<std::optional<std::string>> noLines_;
};

/// One line of a script tree, with the lines indented under it.
class ScenarioEntry {
public:
    std::string ValueData;
    Object ObjectData;
    std::optional<int> Line = 0;
    bool ShowSubentries = false;
    std::vector<ScenarioEntry> Subentries;

    ScenarioEntry() = default;
    explicit ScenarioEntry(std::string text) : ValueData(std::move(text)) {}
    explicit ScenarioEntry(Object object) : ObjectData(std::move(object)) {}

    int SubentriesCount() const { return static_cast<int>(Subentries.size()); }
    void Add(std::string text) { Subentries.emplace_back(std::move(text)); }
    void Add(Object object) { Subentries.emplace_back(std::move(object)); }
    void Duplicate(int i);
    void Remove(int i);
    void MoveUp(int i);
    void MoveDown(int i);

    /// The tree as tab-separated lines, for a spreadsheet.
    std::string ToText(bool ignoreLevel0) const;
    std::string ObjDataToText() const;
    static std::string TableProcssorEscape(std::string_view text);
    static std::string StripFilename(std::string_view path, bool normalizeSeparator);

private:
    void CollectText(std::vector<std::string>& lines, const std::string& indentation, bool exported) const;
};

/// Holds a script as a tree rather than as text; the player runs it when it finds one beside itself.
class Scenario final : public Behaviour {
public:
    /// Filled by whoever builds the tree; not stored with the scene.
    std::optional<ScenarioEntry> RootEntry;
    bool CompactView = false;
    bool CdvancedView = false;
    bool Multiline = false;

    static void Describe(Type<Scenario>& type) {
        type.Field("CompactView", &Scenario::CompactView)
            .Field("CdvancedView", &Scenario::CdvancedView)
            .Field("Multiline", &Scenario::Multiline);
    }
};

namespace StringExtensions {

/// Whether the first character that is not white space marks a comment line.
bool IsScenarioComment(std::string_view text);

}  // namespace StringExtensions

// What a script editor keeps for display. Nothing reads these at run time.

struct DisplayElement {
    std::string Style;
    std::string Text;
    ::Engine::Rect Rect;
    std::shared_ptr<void> State;
    int YMinL = 0;
    int YMaxL = 0;

    ::Engine::Rect RectL() const { return ::Engine::Rect::MinMax(Rect.x, float(YMinL), Rect.XMax(), float(YMaxL)); }
    bool IsMeta() const { return TextWithFields::IsMeta(Text); }
    const std::string& ToString() const { return Text; }
};

struct DisplayLine {
    std::vector<DisplayElement> Elements;
    ::Engine::Rect Rect;
    std::string ZeroStyle;
    std::shared_ptr<void> ZeroState;
    bool CanFold = false;
    int FoldLevel = 0;
    int FoldCount = 0;
    int IL = 0;
    int IE = 0;
    int Indentation = 0;
    bool IsAllWhitespace = false;

    bool IsFolded() const { return static_cast<int>(Rect.height) < 1; }
    std::string IndentationText() const;
    bool IsComment() const;
};

struct SerializerState {
    DisplayLine* DLine = nullptr;
    std::string Line;
    std::string BaseStyle;
    std::vector<std::pair<Object, std::string>> Styles;
    std::shared_ptr<void> State;
    int IL0 = 0;
    int IE0 = 0;
    int IL1 = 0;
    int IE1 = 0;
    std::vector<std::string> Lines;
    std::vector<DisplayLine> DLines;
    bool ForClipboard = false;
    std::string Newline;
    std::string Result;
};

}  // namespace Zelk::ToolKit::Scenario
