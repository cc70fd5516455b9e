/*
 * Holds one process-wide set of services and hands them out through free functions. `Initialize`
 * makes the language's data and begins to listen for a new reading mode; such a change runs
 * `ReloadCharacterData`, which replaces the cache inside the character storage. The setters take
 * in what others have made, and the getters of the shared services throw while their slot is
 * empty. The sound engine, the ad service and the navigator are instead made by the first call of
 * their getter. After `CleanUp` the dropped services stay absent until their slots are filled
 * again.
 */
#include "app/core/app.h"

#include "app/core/assets/assets.h"
#include "app/core/language/character_data.h"
#include "app/core/language/palette.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/services/ad_engine.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sound_engine.h"
#include "app/core/ui/app_ui.h"
#include "engine/base/log.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Quorvane {
namespace App {
namespace {

/// What the locator holds. The services that are made on first use outlive `CleanUp`.
struct Services {
    // One object stands behind both `LanguageProvider` and `AppTagProvider`. It is held by value,
    // so it is there before any of the language's data.
    ToolkitSettingsProvider settingsProvider;
    Quorvane::RandomSeed randomSeed;
    std::shared_ptr<Quorvane::Assets> assets;
    std::shared_ptr<CharacterDataStorage> characterData;
    std::shared_ptr<Quorvane::StringData> stringData;
    std::shared_ptr<Quorvane::Palette> palette;
    std::shared_ptr<QuorvaneProjectSettings> quorvaneSettings;
    std::shared_ptr<Quorvane::UserCharacterSettings> userCharacterSettings;
    Ref<Component> soundController;
    std::unique_ptr<Quorvane::SoundEngine> soundEngine;
    std::unique_ptr<QuorvaneNavigation> navigator;
    std::unique_ptr<Quorvane::AdService> adService;
    /// While `Initialize` listens to changes of the reading mode.
    std::optional<SubscriptionId> readingModeListener;
};

// Gives the holder without making the language's data. It is allocated once and never deleted, so
// static destruction at exit cannot take a service away from code that still uses it.
Services& Made() {
    static auto* services = new Services;
    return *services;
}

/// The data of the language are made on the first touch, once the locator can answer what that language is.
Services& The() {
    Services& services = Made();
    static bool touched = false;
    // The flag is set before the data are made, so a constructor that asks for a service through
    // `The` gets the holder as it stands and does not enter this block again. It stays set after
    // `CleanUp`, so what is dropped there is not made again here.
    if (!std::exchange(touched, true)) {
        services.characterData = std::make_shared<CharacterDataStorage>();
        services.stringData = std::make_shared<Quorvane::StringData>();
    }
    return services;
}

// Turns an empty slot into an exception that names the service. The reference is to the object
// that the slot holds now; putting another object in the slot can destroy the old one and leave
// the reference dangling.
template <class T>
T& Present(const std::shared_ptr<T>& service, std::string_view name) {
    if (!service) throw InvalidOperationError(fmt::format("App has no {}: the logo scene has not started it", name));
    return *service;
}

void OnReadingModeChanged(TolvaneAppUILang language, WordsReadingMode readingMode) {
    ReloadCharacterData(language, readingMode);
}

}  // namespace

void Initialize() {
    Services& services = The();
    // A cache put in by `SetAssets` or left by an earlier call is kept, along with what it has
    // loaded.
    if (!services.assets) services.assets = std::make_shared<LoggingUsagesAssets>();
    // New objects take the place of the old ones, so nothing held in them for an earlier language
    // carries over.
    services.characterData = std::make_shared<CharacterDataStorage>();
    services.settingsProvider = ToolkitSettingsProvider();
    services.stringData = std::make_shared<Quorvane::StringData>();
    services.palette = std::make_shared<Quorvane::Palette>(Quorvane::Palette::CreateLoaded());
    // A listener for the whole run, added once however often the language changes.
    if (!services.readingModeListener) {
        // The id is stored so that `CleanUp` can take the listener off again. A second listener
        // would load the characters twice for one change.
        services.readingModeListener = QrvSettings::OnReadingModeChanged().Add(Owner::RunLong(), &OnReadingModeChanged);
    }
}

// Takes both values from the current settings. The listener calls the other overload instead, with
// the values that the event carries.
void ReloadCharacterData() { ReloadCharacterData(GameplayLanguage(), QrvSettings::ReadingMode()); }

void ReloadCharacterData(TolvaneAppUILang language, WordsReadingMode readingMode) {
    // A reference to the slot, not a copy of the pointer, so that a storage made below also fills
    // the locator.
    auto& characterData = The().characterData;
    // After the clean-up there is none until the next start-up, which may begin with this.
    if (!characterData) characterData = std::make_shared<CharacterDataStorage>();
    // The storage object stays and just its cache is replaced, so references to the storage remain
    // valid.
    characterData->SetCache(CharacterDataStorage::Load(language, readingMode));
}

void CleanUp() {
    Services& services = The();
    // If the listener stayed, a later change of the reading mode would make a new character
    // storage after the clean-up.
    if (services.readingModeListener) QrvSettings::OnReadingModeChanged().Remove(*services.readingModeListener);
    // With the id empty, the next `Initialize` adds the listener again.
    services.readingModeListener.reset();
    services.assets.reset();
    services.characterData.reset();
    services.stringData.reset();
    services.quorvaneSettings.reset();
    services.userCharacterSettings.reset();
    services.palette.reset();
}

// Goes through `Made`, not `The`, so the language can be asked for while the language's data are
// still being made.
ILanguageProvider& LanguageProvider() { return Made().settingsProvider; }
IAppTagProvider& AppTagProvider() { return Made().settingsProvider; }

// The language is matched by its name. A current language without an enumerator of that name falls
// back to `en`.
TolvaneAppUILang GameplayLanguage() {
    return ParseEnum<TolvaneAppUILang>(LanguageProvider().CurrentLanguage()).value_or(TolvaneAppUILang::en);
}

bool HasAssets() { return static_cast<bool>(The().assets); }
Quorvane::Assets& Assets() { return Present(The().assets, "asset cache"); }
// Setting null empties the slot: `HasAssets` then answers false, and the next `Initialize` makes a
// new cache.
void SetAssets(std::shared_ptr<Quorvane::Assets> assets) { The().assets = std::move(assets); }
bool HasCharacterData() { return static_cast<bool>(The().characterData); }
CharacterDataStorage& CharacterData() { return Present(The().characterData, "character data"); }
void SetCharacterData(std::shared_ptr<CharacterDataStorage> characterData) {
    The().characterData = std::move(characterData);
}
Quorvane::StringData& StringData() { return Present(The().stringData, "string data"); }
void SetStringData(std::shared_ptr<Quorvane::StringData> stringData) { The().stringData = std::move(stringData); }
Quorvane::Palette& Palette() { return Present(The().palette, "palette"); }
void SetPalette(std::shared_ptr<Quorvane::Palette> palette) { The().palette = std::move(palette); }

bool HasQuorvaneSettings() { return static_cast<bool>(The().quorvaneSettings); }
QuorvaneProjectSettings& QuorvaneSettings() { return Present(The().quorvaneSettings, "project settings"); }
void SetQuorvaneSettings(std::shared_ptr<QuorvaneProjectSettings> settings) {
    The().quorvaneSettings = std::move(settings);
}
bool HasUserCharacterSettings() { return static_cast<bool>(The().userCharacterSettings); }
Quorvane::UserCharacterSettings& UserCharacterSettings() {
    return Present(The().userCharacterSettings, "user character settings");
}
void SetUserCharacterSettings(std::shared_ptr<Quorvane::UserCharacterSettings> settings) {
    The().userCharacterSettings = std::move(settings);
}

// Gives the slot itself, so a caller can assign to it as well as read it, and must expect it to be
// empty. `CleanUp` leaves it as it is.
Ref<Component>& SoundController() { return The().soundController; }

Quorvane::RandomSeed& RandomSeed() { return The().randomSeed; }

Quorvane::SoundEngine& SoundEngine() {
    auto& engine = The().soundEngine;
    if (!engine) engine = std::make_unique<Quorvane::SoundEngine>();
    return *engine;
}

// The first call needs the project settings and throws if they are not set; the slot then stays
// empty and the next call tries again. Once made, the service is returned without a look at the
// settings, so it can still be asked for after `CleanUp` has dropped them.
Quorvane::AdService& AdService() {
    auto& service = The().adService;
    if (!service) service = std::make_unique<Quorvane::AdService>(QuorvaneSettings().projectSettings.adSettings);
    return *service;
}

QuorvaneNavigation& Navigator() {
    auto& navigator = The().navigator;
    if (!navigator) {
        const AppUI::Provider& ui = AppUI::Slot();
        // Both functions have to be in the slot before the first call. A navigator made without
        // them is kept, even if the slot is filled later.
        if (ui.Controller && ui.YouWin) {
            navigator = std::make_unique<QuorvaneNavigation>(ui.Controller(), ui.YouWin());
        } else {
            Log::Warning("The navigator starts without the overlay and the win menu");
            navigator = std::make_unique<QuorvaneNavigation>();
        }
    }
    return *navigator;
}

// Compares the height less the top and bottom insets with the full height. With a height of 2400
// and a top inset of 80, 2320 differs from 2400 and the answer is true. Insets at the sides do not
// count.
bool IsDeviceHaveCurtain() {
    const ::Engine::Services::SafeInsets insets = ::Engine::Services::Device().SafeArea();
    // The cast drops the fraction, so even a small inset counts: 2400 less 0.5 becomes 2399.
    const auto safeHeight = static_cast<int>(static_cast<float>(Screen::Height()) - insets.top - insets.bottom);
    return safeHeight != Screen::Height();
}

}  // namespace App

// Nothing is stored here: each call asks the manager, and `GameplayLanguage` turns the name back
// into an enumerator.
std::string ToolkitSettingsProvider::CurrentLanguage() const {
    return EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
}

std::string ToolkitSettingsProvider::Tag() const { return ToolKit::AppSettings::instance().appInfo.appTag; }

}  // namespace Zelk::Quorvane
