/*
 * Builds analytics keys from parts, turns them into text and reads them back. A key holds either a
 * fixed array of optional parts or one flat legacy text, and the legacy text, when set, decides
 * both what the setters allow and what comes out. Parts are written through one checked setter,
 * and parsing goes through the same factory that picks between the two forms.
 */
#include "toolkit/core/analytics/analytics_key.h"

#include "engine/base/enums.h"
#include "engine/base/error.h"
#include "engine/base/text/strings.h"

namespace Zelk::ToolKit {
namespace {

std::string OrUnknown(std::string_view text) {
    return std::string(text.empty() ? AnalyticsKey::EmptyParameterValue : text);
}

const char* GetStoreShortName(TolvaneAppStore store) {
    switch (store) {
        case TolvaneAppStore::apple: return "app";
        case TolvaneAppStore::google: return "goo";
        case TolvaneAppStore::amazon: return "ama";
        default: return AnalyticsKey::DefaultStoreValue;
    }
}

}  // namespace

AnalyticsKey::AnalyticsKey(std::string_view module, std::string_view topic, std::string_view action,
                           std::string_view store) {
    Set(KeyParameters::Module, OrUnknown(module)).Set(KeyParameters::Store, OrUnknown(store));
    Set(KeyParameters::Topic, OrUnknown(topic)).Set(KeyParameters::Action, OrUnknown(action));
}

AnalyticsKey AnalyticsKey::Create(std::string_view module, std::string_view topic, std::string_view action,
                                  std::string_view store) {
    // The topic alone becomes the flat text; action and store are dropped.
    if (module == "legacy") return AnalyticsKey(std::string(topic));
    // An empty store turns into "all" here, since the constructor would turn it into "unknown".
    return {module, topic, action, store.empty() ? DefaultStoreValue : store};
}

AnalyticsKey& AnalyticsKey::Set(KeyParameters part, std::optional<std::string> text) {
    // Checked before the write, so a legacy key's parts stay unset.
    if (legacyKey_) throw NotSupportedError("The legacy key '" + *legacyKey_ + "' has no parts to change");
    parameters_.at(static_cast<std::size_t>(part)) = std::move(text);
    return *this;
}

AnalyticsKey& AnalyticsKey::SetStore(TolvaneAppStore store) {
    return Set(KeyParameters::Store, GetStoreShortName(store));
}

AnalyticsKey& AnalyticsKey::SetCountry(TolvaneAppCountryCode countryCode) { return SetCountry(EnumName(countryCode)); }

std::string AnalyticsKey::Joined(bool withStore) const {
    if (legacyKey_) return *legacyKey_;
    const auto wanted = [=](int index) { return withStore || KeyParameters{index} != KeyParameters::Store; };
    std::string text;
    // Array order gives text order: exp, vexa, all, menu and open give "exp_vexa_all_menu_open",
    // or "exp_vexa_menu_open" without the store.
    for (const auto& part : AnalyticsKeyExtensions::WhereIndex(parameters_, wanted)) {
        if (part && !part->empty()) text += (text.empty() ? "" : "_") + *part;
    }
    return text;
}

AnalyticsKey StringExtensions::AsAnalyticsKey(std::string_view text) {
    std::vector<std::string> pieces = Text::Split(text, "_");
    // Doubled or outer underscores don't count as pieces, so "app__shop_buy" has three.
    std::erase(pieces, "");
    const bool knownModule = !pieces.empty() && (pieces[0] == "vexa" || pieces[0] == "app");
    if (knownModule && pieces.size() == 4) return AnalyticsKey::Create(pieces[0], pieces[2], pieces[3], pieces[1]);
    if (knownModule && pieces.size() == 3) return AnalyticsKey::Create(pieces[0], pieces[1], pieces[2], {});
    // Keeps the text as given, underscores included. A text that starts with a mode, such as
    // "exp_app_all_shop_buy", ends up here too.
    return LegacyAnalyticsKey(std::string(text));
}

}  // namespace Zelk::ToolKit
