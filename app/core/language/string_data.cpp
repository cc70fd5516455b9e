/*
 * Links the language tables to the app's current language and to one tag provider.
 */
#include "app/core/language/string_data.h"

#include "app/core/app.h"
#include "app/core/settings/language_provider.h"

namespace Zelk::Quorvane {

namespace LanguageDetail {

std::string CurrentLanguage() { return App::LanguageProvider().CurrentLanguage(); }

const IAppTagProvider* AppTagProvider() {
    // Made at the first call and shared by all later ones.
    static const ToolkitSettingsProvider provider;
    return &provider;
}

}  // namespace LanguageDetail

StringData::StringData() = default;
StringData::~StringData() = default;

}  // namespace Zelk::Quorvane
