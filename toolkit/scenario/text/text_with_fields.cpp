/*
 * Backs a script text with its side tables, splits its lines into plain characters and fields, and
 * exports a tree of entries as a table. The text view keeps nothing of its own beyond a fallback
 * line: reads and writes go to one text asset, and when it is absent reads give defaults and
 * writes are dropped. Object references are held as strings and resolved against a root on each
 * lookup. A line is first cut into elements, and the field helpers then test an element and
 * separate its tag from its data. Export walks the entry tree depth first and emits one row per
 * entry.
 */
#include "toolkit/scenario/text/text_with_fields.h"

#include <typeinfo>

#include "engine/base/type_name.h"

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "toolkit/scenario/objects/scene_object_extensions.h"

namespace Zelk::ToolKit::Scenario {
// The object table

Object SerializableObjectArray::Item(int index, Ref<SceneObject> root) const {
    if (index < 0 || index >= Length()) return {};
    const std::optional<std::string>& patch = patches[static_cast<std::size_t>(index)];
    if (!patch) return {};
    // A slot has two forms: the asset mark followed by an index into objects, or a scene path
    // resolved from root. The mark followed by 2 therefore needs at least three entries in
    // objects; an index that does not parse or is out of range gives an empty Object.
    if (patch->starts_with(AssetMarkChar)) {
        const std::optional<int> asset = Text::ParseInt(std::string_view(*patch).substr(AssetMarkChar.size()));
        if (!asset || *asset < 0 || *asset >= static_cast<int>(objects.size())) return {};
        return Object(objects[static_cast<std::size_t>(*asset)].get());
    }
    return Object(SceneObjectExtensions::RestorePath(root, patch).Get());
}

// Stores a scene object as its path from root, so the same root is needed to read it back through
// Item. A value that does not convert to a scene object clears the slot. The table never grows
// here: an index out of range is ignored.
void SerializableObjectArray::SetItem(int index, Ref<SceneObject> root, const Object& value) {
    if (index < 0 || index >= Length()) return;
    const Ref<SceneObject> sceneObject = value.As<SceneObject>();
    patches[static_cast<std::size_t>(index)] =
        sceneObject ? SceneObjectExtensions::GeneratePath(sceneObject, root) : std::nullopt;
}

void TextWithFieldsAsset::Describe(Type<TextWithFieldsAsset>& type) {
    type.Field("DisplayedLinesCount", &TextWithFieldsAsset::DisplayedLinesCount)
        .Field("Lines", &TextWithFieldsAsset::Lines)
        .Field("CaretL", &TextWithFieldsAsset::CaretL)
        .Field("CaretE", &TextWithFieldsAsset::CaretE)
        .Field("Objects", &TextWithFieldsAsset::Objects)
        .Field("Curves", &TextWithFieldsAsset::Curves)
        .Field("Colors", &TextWithFieldsAsset::Colors)
        .Field("Toggles", &TextWithFieldsAsset::Toggles)
        .Field("Percentages", &TextWithFieldsAsset::Percentages);
}

void TextWithFieldsOld::Describe(Type<TextWithFieldsOld>& type) {
    type.Field("Lines", &TextWithFieldsOld::Lines)
        .Field("Objects", &TextWithFieldsOld::Objects)
        .Field("Curves", &TextWithFieldsOld::Curves)
        .Field("Colors", &TextWithFieldsOld::Colors)
        .Field("Toggles", &TextWithFieldsOld::Toggles)
        .Field("Percentages", &TextWithFieldsOld::Percentages);
}

// The text view

void TextWithFields::SetDisplayedLinesCount(float value) {
    if (textWithFieldsInstance) textWithFieldsInstance->DisplayedLinesCount = value;
}

std::vector<std::optional<std::string>>& TextWithFields::Lines() {
    if (textWithFieldsInstance) return textWithFieldsInstance->Lines;
    // The fallback is reset to a single null line on every call, so edits made to it do not last
    // and references to its earlier element become invalid.
    noLines_.assign(1, std::nullopt);
    return noLines_;
}

// Returns a copy, so changes must go back through SetCode. Without an asset it is empty, unlike
// Lines, which then holds one null line.
std::vector<std::optional<std::string>> TextWithFields::Code() const {
    return textWithFieldsInstance ? textWithFieldsInstance->Lines : std::vector<std::optional<std::string>>();
}

void TextWithFields::SetCode(const std::vector<std::optional<std::string>>& code) {
    if (textWithFieldsInstance) textWithFieldsInstance->Lines = code;
}

void TextWithFields::SetCaretL(int value) {
    if (textWithFieldsInstance) textWithFieldsInstance->CaretL = value;
}

void TextWithFields::SetCaretE(int value) {
    if (textWithFieldsInstance) textWithFieldsInstance->CaretE = value;
}

// The pointer leads into the asset's own table, so edits take effect directly and it must not
// outlive the asset. Callers have to handle null.
SerializableObjectArray* TextWithFields::Objects() {
    return textWithFieldsInstance ? &textWithFieldsInstance->Objects : nullptr;
}

// This getter and the three after it return copies; a change reaches the asset only through the
// matching setter.
std::vector<CurveContainer> TextWithFields::Curves() const {
    return textWithFieldsInstance ? textWithFieldsInstance->Curves : std::vector<CurveContainer>();
}
std::vector<Color> TextWithFields::Colors() const {
    return textWithFieldsInstance ? textWithFieldsInstance->Colors : std::vector<Color>();
}
std::vector<bool> TextWithFields::Toggles() const {
    return textWithFieldsInstance ? textWithFieldsInstance->Toggles : std::vector<bool>();
}
std::vector<float> TextWithFields::Percentages() const {
    return textWithFieldsInstance ? textWithFieldsInstance->Percentages : std::vector<float>();
}

void TextWithFields::SetObjects(SerializableObjectArray objects) {
    if (textWithFieldsInstance) textWithFieldsInstance->Objects = std::move(objects);
}
void TextWithFields::SetCurves(std::vector<CurveContainer> curves) {
    if (textWithFieldsInstance) textWithFieldsInstance->Curves = std::move(curves);
}
void TextWithFields::SetColors(std::vector<Color> colors) {
    if (textWithFieldsInstance) textWithFieldsInstance->Colors = std::move(colors);
}
void TextWithFields::SetToggles(std::vector<bool> toggles) {
    if (textWithFieldsInstance) textWithFieldsInstance->Toggles = std::move(toggles);
}
void TextWithFields::SetPercentages(std::vector<float> percentages) {
    if (textWithFieldsInstance) textWithFieldsInstance->Percentages = std::move(percentages);
}

std::vector<std::string> TextWithFields::ParseElements(std::string_view line) {
    std::vector<std::string> result;
    if (line.empty()) return result;
    const std::vector<std::string> graphemes = Text::Graphemes(line);
    std::size_t i = 0;
    while (i < graphemes.size()) {
        // A prefix test is used because a grapheme may carry combining marks after the mark
        // character.
        if (!graphemes[i].starts_with(MetaStart)) {
            result.push_back(graphemes[i++]);
            continue;
        }
        // A field runs to the last end mark before the next start mark.
        std::size_t last = i;
        // Starting with last at i covers a start mark with no end mark: it becomes an element by
        // itself and the text after it is split normally. With S and E as the marks, aSxEyEb gives
        // a, SxEyE and b.
        for (std::size_t j = i + 1; j < graphemes.size() && !graphemes[j].starts_with(MetaStart); ++j) {
            if (graphemes[j].starts_with(MetaEnd)) last = j;
        }
        std::string element;
        for (std::size_t j = i; j <= last; ++j) element += graphemes[j];
        result.push_back(std::move(element));
        i = last + 1;
    }
    return result;
}

bool TextWithFields::IsMeta(std::string_view text) {
    return text.size() >= 2 && text.starts_with(MetaStart) && text.ends_with(MetaEnd);
}

bool TextWithFields::IsTag(std::string_view text, std::string_view tag) {
    // The tag is matched as a prefix, so "ab" also accepts a field that begins with "abc".
    // Including the '=' in the tag makes the match exact.
    return IsMeta(text) && text.substr(MetaStart.size()).starts_with(tag);
}

// Returns the tag with its '=' and overwrites field with the data, or leaves field alone and
// returns null when there is no '='. For a seven-byte field with the inner text ab=12, '=' is at
// index 3, the tag is "ab=" and field becomes "12". Only the first '=' splits, so later ones stay
// in the data.
std::optional<std::string> TextWithFields::TagAndData(std::string& field) {
    const std::size_t equals = field.find('=', 1);
    if (equals == std::string::npos) return std::nullopt;
    std::string tag = field.substr(1, equals);
    const std::size_t end = field.size() - 1;
    field = end > equals ? field.substr(equals + 1, end - equals - 1) : std::string();
    return tag;
}

std::optional<std::string> TextWithFields::GetMetaData(std::string_view field) {
    // TagAndData overwrites its argument, hence the copy. Null means there was no '=', while an
    // empty string means nothing followed it.
    std::string copy(field);
    if (!TagAndData(copy)) return std::nullopt;
    return copy;
}

std::string TextWithFields::MakeMeta(std::string_view text) {
    return std::string(MetaStart) + std::string(text) + std::string(MetaEnd);
}

// The entry tree

void ScenarioEntry::Duplicate(int i) {
    if (i < 0 || i >= SubentriesCount()) return;
    // The copy takes the whole subtree along and is made before the insert shifts or reallocates
    // the vector.
    ScenarioEntry copy = Subentries[static_cast<std::size_t>(i)];
    Subentries.insert(Subentries.begin() + i + 1, std::move(copy));
}

void ScenarioEntry::Remove(int i) {
    if (i >= 0 && i < SubentriesCount()) Subentries.erase(Subentries.begin() + i);
}

void ScenarioEntry::MoveUp(int i) {
    if (i >= 1 && i < SubentriesCount()) std::swap(Subentries[i], Subentries[i - 1]);
}

void ScenarioEntry::MoveDown(int i) {
    // The last entry has nothing below it: with three entries, i may be at most 1. With none, the
    // bound is -2 and nothing passes.
    if (i >= 0 && i <= SubentriesCount() - 2) std::swap(Subentries[i], Subentries[i + 1]);
}

std::string ScenarioEntry::ToText(bool ignoreLevel0) const {
    std::vector<std::string> lines;
    CollectText(lines, "", !ignoreLevel0);
    return Text::Join("\n", lines);
}

// A row is three object columns, then one tab per exported ancestor, then the value. The
// indentation stays outside the escaping so that its tabs still act as column separators. When
// this entry is skipped, its children start without indentation.
void ScenarioEntry::CollectText(std::vector<std::string>& lines, const std::string& indentation, bool exported) const {
    std::string childIndentation = indentation;
    if (exported) {
        lines.push_back(ObjDataToText() + "\t" + indentation + TableProcssorEscape(ValueData));
        childIndentation += "\t";
    }
    for (const ScenarioEntry& child : Subentries) child.CollectText(lines, childIndentation, true);
}

std::string ScenarioEntry::ObjDataToText() const {
    // Two tabs keep the three object columns present but empty, so the value still starts in the
    // fourth.
    if (!ObjectData) return "\t\t";
    const EngineObject* object = ObjectData.Get();
    // Dereferencing inside typeid yields the dynamic class rather than EngineObject, and relies on
    // the null check above.
    std::string className = UnqualifiedName(typeid(*object));
    std::string folder;
    std::string name;
    if (const Ref<SceneObject> sceneObject = ObjectData.As<SceneObject>()) {
        className += "#" + std::to_string(sceneObject.Hash());
        folder = StripFilename(sceneObject->Path(), false);
        name = sceneObject->name;
    } else if (const Ref<Component> component = ObjectData.As<Component>()) {
        name = component->Name();
    } else if (const auto* asset = dynamic_cast<const Asset*>(object)) {
        name = asset->name;
    }
    return TableProcssorEscape(className) + "\t" + TableProcssorEscape(folder) + "\t" + TableProcssorEscape(name);
}

// Text with a quote or line break is wrapped in quotes and its inner quotes are doubled, so a"b
// becomes "a""b". Other text passes unchanged.
std::string ScenarioEntry::TableProcssorEscape(std::string_view text) {
    if (text.find_first_of("\"\r\n") == std::string_view::npos) return std::string(text);
    return "\"" + Text::Replace(text, "\"", "\"\"") + "\"";
}

std::string ScenarioEntry::StripFilename(std::string_view path, bool normalizeSeparator) {
    if (path.empty()) return {};
    const std::size_t last = path.find_last_of("/\\");
    std::string folder = last == std::string_view::npos ? std::string() : std::string(path.substr(0, last));
    if (normalizeSeparator) folder = Text::Replace(folder, "\\", "/");
    // A non-empty folder ends in exactly the separator it had or an added slash: A/B gives A/,
    // while a bare A and /A both give an empty string.
    if (folder.empty() || folder.ends_with('/') || folder.ends_with('\\')) return folder;
    return folder + "/";
}

namespace StringExtensions {

bool IsScenarioComment(std::string_view text) {
    const std::string trimmed = Text::TrimStart(text);
    // Blank text is not a comment, and this check must precede front(), which is undefined on an
    // empty string.
    if (trimmed.empty()) return false;
    return std::string_view("@!'/*\\\"$%^;&~").find(trimmed.front()) != std::string_view::npos;
}

}  // namespace StringExtensions

// Editor records

std::string DisplayLine::IndentationText() const {
    std::string text;
    // Indentation counts elements, not characters, and the second bound guards against a count
    // larger than the line.
    for (int i = 0; i < Indentation && i < static_cast<int>(Elements.size()); ++i) text += Elements[i].Text;
    return text;
}

bool DisplayLine::IsComment() const {
    for (const DisplayElement& element : Elements) {
        if (element.Text.empty() || element.Text == "\t") continue;
        // The first element that is neither empty nor a tab decides for the whole line; a line
        // without one is not a comment.
        return StringExtensions::IsScenarioComment(element.Text);
    }
    return false;
}

}  // namespace Zelk::ToolKit::Scenario
