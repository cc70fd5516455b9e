/*
 * Looks up interface texts by term in one JSON table per language and keeps labels in step with
 * the chosen language. A single shared state holds the current tag, the tables read so far and the
 * change event. Setting a language first settles the wanted tag on a shipped one, then refreshes
 * the enabled `Localize` components, and raises the event last. Every lookup of a term goes
 * through `Find`, which tries the current table before the English one.
 */
#include "engine/text/localization.h"

#include "engine/base/ascii.h"
#include "engine/base/immortal.h"
#include "engine/scene/resources.h"
#include "engine/text/text_label.h"

namespace Engine {
namespace {

constexpr std::string_view kFolder = "Localization/";
constexpr std::string_view kEnglish = "en";

struct LocalizationState {
    std::string language{kEnglish};
    std::map<std::string, Json, std::less<>> tables;
    Event<> changed;
};

LocalizationState& State() {
    static Immortal<LocalizationState> state;
    return *state;
}

const Json& TableOf(std::string_view tag) {
    // The entry is made before the file is looked for, so a tag without a file keeps its default
    // value and is not looked for again. Entries of a map stay in place, so the returned reference
    // outlives the loading of other languages.
    const auto [entry, isNew] = State().tables.try_emplace(std::string(tag));
    if (isNew) {
        const std::string path = std::string(kFolder).append(tag);
        if (const auto file = Resources::Find<TextAsset>(path))
            Guard(path, [&] { entry->second = Json::Parse(file->text); });
    }
    return entry->second;
}

std::string_view FirstSubtag(std::string_view tag) { return tag.substr(0, tag.find('-')); }

std::string ClosestLanguage(std::string_view tag) {
    std::string closest(kEnglish);
    for (const std::string& shipped : Localization::Languages()) {
        // A full match ends the search, while a match of the first subtag is only remembered,
        // since a full one may still follow. With "en" and "pt-BR" shipped, "pt-PT" gives "pt-BR"
        // and "xx" gives "en".
        if (Ascii::Equal(shipped, tag, true)) return shipped;
        if (Ascii::Equal(FirstSubtag(shipped), FirstSubtag(tag), true)) closest = shipped;
    }
    return closest;
}

}  // namespace

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> tags = Resources::Store().List(kFolder, typeid(TextAsset));
    for (std::string& tag : tags) tag.erase(0, kFolder.size());
    return tags;
}

void Localization::SetLanguage(std::string_view tag) {
    const std::string closest = ClosestLanguage(tag);
    if (std::exchange(State().language, closest) == closest) return;
    // Disabled components are passed over here and catch up in `OnEnabled`.
    for (const Ref<Localize>& localize : FindObjectsOfType<Localize>()) {
        if (localize->Enabled()) localize->Apply();
    }
    State().changed();
}

const std::string& Localization::Language() { return State().language; }

std::string Localization::LanguageName() {
    const Json& name = TableOf(Language())["name"];
    return name.IsString() ? name.AsString() : Language();
}

Event<>& Localization::Changed() { return State().changed; }

std::optional<std::string> Localization::Find(std::string_view term) {
    for (const std::string_view tag : {std::string_view(Language()), kEnglish}) {
        if (const Json& text = TableOf(tag)["terms"][term]; text.IsString()) return text.AsString();
    }
    return std::nullopt;
}

std::string Localization::AllTexts() {
    std::string texts;
    // Reads the current table alone, so texts that would come from English are not among them.
    if (const Json& terms = TableOf(Language())["terms"]; terms.IsObject()) {
        for (const auto& [term, text] : terms.Members()) {
            if (text.IsString()) texts += text.AsString();
        }
    }
    return texts;
}

std::string Localization::Translate(std::string_view term) {
    const std::optional<std::string> text = Find(term);
    if (!text) Resources::ReportMissing(fmt::format("the text {}", term));
    return text.value_or("");
}

void Localize::Describe(Type<Localize>& type) {
    type.Field("term", &Localize::term).Field("fontTerm", &Localize::fontTerm);
}

void Localize::SetTerm(std::string newTerm, std::string newFontTerm) {
    term = std::move(newTerm);
    if (!newFontTerm.empty()) fontTerm = std::move(newFontTerm);
    Apply();
}

void Localize::Apply() {
    const Ref<TextLabel> label = GetComponent<TextLabel>();
    if (!label) return;
    if (!term.empty()) label->text = Localization::Translate(term);
    // Asks `Find` rather than `Translate`, so a font term without a translation is not reported
    // and leaves the font as it is.
    if (const std::optional<std::string> path = Localization::Find(fontTerm))
        label->font = Resources::Load<Font>(*path);
}

}  // namespace Engine
