/*
 * Keeps the lists of promoted apps by user type and language, turns them into bundles to show, and
 * holds the one current State. The first CurrentState or GetBundles call subscribes to updates and
 * loads the saved bundles, then the saved State. Tags asks the storage for a pick, converts it and
 * caches it by language until the icons return. An opened store page runs through
 * ChangeCrossPromos and the storage's Update to a save. Storage and State belong together, as the
 * storage refers back to its State.
 */
#include "toolkit/crosspromo/lists/state.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "toolkit/crosspromo/lists/algorithms.h"
#include "toolkit/crosspromo/lists/updaters.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/storage/remote/file_loader.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::ColorLogger::MessageType;

namespace {

/// A list whose conversion keeps giving fewer apps than picked is accepted after so many tries.
constexpr int kPickAttempts = 8;

void StateLog(MessageType type, std::string_view text) {
    PromoLogs::Write(PromoLogs::Settings().crossPromoStateLog.processing, type, "CrossPromoState", text);
}

}  // namespace

void TagInfo::Describe(Type<TagInfo>& type) { type.Field("tag", &TagInfo::tag_).Field("weight", &TagInfo::weight_); }

// Both 0 and 100 are accepted. A refused weight leaves the old one in place, and the weighted
// storage stops sharing out on false.
bool TagInfo::SetWeight(double weight) {
    if (weight < 0 || weight > 100) {
        ::Engine::Log::Error("Weight must be in scope [0; 100]. Please, set a correct value.");
        return false;
    }
    weight_ = weight;
    return true;
}

void PriorityListEntry::Describe(Type<PriorityListEntry>& type) {
    type.Field("language", &PriorityListEntry::language).Field("tags", &PriorityListEntry::tags);
}

void UserTypeList::Describe(Type<UserTypeList>& type) {
    type.Field("userType", &UserTypeList::userType).Field("languages", &UserTypeList::languages);
}

void State::Describe(Type<State>& type) {
    type.Field("codeVersion", &State::codeVersion)
        .Field("priorities", &State::priorities)
        .Field("inappPriorities", &State::inappPriorities);
}

std::string State::AssetName() { return Text::Format("{0}-crosspromostate-{1}", StoreValueName(), Revision); }

// Gives the reason to turn this state down, or an empty text. Exactly as many lists or tags as the
// limit still pass. Null entries are skipped when tags are counted but do count as lists: user
// types with 3 and 4 languages plus 5 in-app lists make 12.
std::string State::Refusal() const {
    std::size_t lists = inappPriorities.size();
    for (const auto& priority : priorities) lists += priority ? priority->languages.size() : 0;
    if (lists > kMostLists) return Text::Concat("it holds ", lists, " lists, more than the ", kMostLists, " it may");
    const auto tooLong = [](const auto& entry) { return entry && entry->tags.size() > kMostTagsOfAList; };
    for (const auto& priority : priorities) {
        if (!priority) continue;
        if (const auto found = std::ranges::find_if(priority->languages, tooLong); found != priority->languages.end()) {
            return Text::Concat("a list of it names ", (*found)->tags.size(), " apps, more than the ", kMostTagsOfAList,
                                " it may");
        }
    }
    if (const auto found = std::ranges::find_if(inappPriorities, tooLong); found != inappPriorities.end()) {
        return Text::Concat("a list of it names ", (*found)->tags.size(), " apps, more than the ", kMostTagsOfAList,
                            " it may");
    }
    return {};
}

std::filesystem::path State::LocalUri() { return Files::ProfileFolder() / NestedFolder / AssetNameWithExtension(); }

std::string State::BuildRemoteABUri(int version, std::string_view appTag) {
    std::string path = ToolKit::StorageServices::Client::AppConfigContainer() + "/release/";
    if (!appTag.empty()) path += std::string(appTag) + "/";
    return path + Text::Format("{0}-{1}.json", AssetName(), version);
}

std::shared_ptr<State> State::CreateInstanceFromSavedData() {
    std::string source;
    auto state = CreateFromSavedData(LocalUri(), ResourcePath(), source);
    if (source.empty()) {
        ToolKit::ColorLogger::WriteLine(MessageType::Error, "CrossPromoState",
                                        "cannot find source file; init empty instance, v 0");
    } else {
        StateLog(MessageType::Info, Text::Concat("init v ", state->codeVersion, " from ", source));
    }
    return state;
}

bool State::SaveToFile() {
    fileContent_.clear();
    return SaveToFile(LocalUri());
}

TolvaneAppUILang State::CurrentLanguage() const { return CrossManager::instance()->CurrentLanguage(); }

std::shared_ptr<UserTypeList> State::CurrentUserTypeList() const {
    for (const auto& list : priorities) {
        if (list && list->userType == UserType) return list;
    }
    return nullptr;
}

// Callers change the entry through the shared pointer, so it matters which object comes back: the
// first one with the current language, else a new one made from the language 0 entry and added to
// the list, else an empty one that belongs to no list.
std::shared_ptr<PriorityListEntry> State::CurrentIconsPriorityEntry() {
    const auto list = CurrentUserTypeList();
    if (!list) return std::make_shared<PriorityListEntry>();
    const int language = static_cast<int>(CurrentLanguage());
    for (const auto& entry : list->languages) {
        if (entry && entry->language == language) return entry;
    }
    for (const auto& entry : list->languages) {
        if (!entry || entry->language != 0) continue;
        // The records are copied, since sharing them would let weight changes in this language
        // alter the language 0 list too.
        TagList copies;
        for (const auto& tag : entry->tags) {
            if (tag) copies.push_back(tag->Copy());
        }
        auto made = std::make_shared<PriorityListEntry>(language, std::move(copies));
        list->languages.push_back(made);
        return made;
    }
    return std::make_shared<PriorityListEntry>();
}

TagList State::CurrentTags() { return CurrentIconsPriorityEntry()->tags; }

// Not a plain read, as it can set weights to zero and save. Tags of zero weight are left out
// before the bundles are looked up, so the call after such a wipe finds no candidates and does not
// save again.
std::vector<std::string> State::ValidTags() {
    const auto entry = CurrentIconsPriorityEntry();
    std::vector<std::string> weighted;
    for (const auto& tag : entry->tags) {
        if (tag && tag->Weight() > 0) weighted.push_back(tag->Tag());
    }
    std::vector<std::string> valid;
    const auto bundles = ConvertToBundles(weighted, CurrentLanguage());
    for (const auto& bundle : bundles) {
        if (!bundle->IsInstalled() && bundle->IsAvailableInCurrentCountry()) valid.push_back(bundle->AppTag());
    }
    // The weights go only when the listed apps are all installed or barred here, not when the bundle list that this
    // state was given does not know them yet: that would wipe a fresh list for good.
    if (valid.empty() && !bundles.empty()) {
        bool changed = false;
        for (const auto& tag : entry->tags) {
            if (tag && tag->Weight() != 0) {
                tag->SetWeight(0);
                changed = true;
            }
        }
        if (changed) SaveToFile();
    }
    return valid;
}

// Keeps the order of the tags and drops those unknown, invalid or without this language, so the
// result can be shorter than the input.
std::vector<std::shared_ptr<AppBundleInfo>> State::ConvertToBundles(const std::vector<std::string>& tags,
                                                                    TolvaneAppUILang language) const {
    std::vector<std::shared_ptr<AppBundleInfo>> converted;
    if (!Bundles) return converted;
    for (const std::string& tag : tags) {
        const auto record = Bundles->GetBundleWithTag(tag);
        if (record && record->ItemIsValid() && record->IsLanguageAvailable(language)) converted.push_back(record);
    }
    return converted;
}

std::vector<std::shared_ptr<AppBundleInfo>> State::Tags(int count) {
    const TolvaneAppUILang language = CurrentLanguage();
    // A cached list is returned whatever count is asked for, so the count matters just for the
    // first call after ClearTags in this language.
    if (const auto found = cache_.find(language); found != cache_.end()) return found->second;
    const int n = std::min(AvailableIconsCount(), count);
    std::vector<std::shared_ptr<AppBundleInfo>> bundles;
    // A pick can contain apps that the conversion drops, so another is tried. With n at 4 and
    // three convertible apps in each of eight picks, the last three are kept. Repeated picks also
    // spend and add owed places in the weighted storage.
    for (int attempt = 0; attempt < kPickAttempts && CrossPromoStorage; ++attempt) {
        std::vector<std::string> picked;
        for (const auto& tag : CrossPromoStorage->Pick(n)) picked.push_back(tag->Tag());
        bundles = ConvertToBundles(picked, language);
        if (static_cast<int>(bundles.size()) == n) break;
    }
    cache_[language] = bundles;
    return bundles;
}

void State::ClearTags() { cache_.erase(CurrentLanguage()); }

// Takes the language 0 list when the language has none, but without adding an entry as
// CurrentIconsPriorityEntry does. Weights and installed apps play no part here.
std::vector<std::shared_ptr<AppBundleInfo>> State::GetPromoTagsListForLanguage(TolvaneAppUILang lang) const {
    const auto list = CurrentUserTypeList();
    if (!list || list->languages.empty()) return {};
    std::shared_ptr<PriorityListEntry> chosen;
    for (const auto& entry : list->languages) {
        if (entry && entry->language == static_cast<int>(lang)) {
            chosen = entry;
            break;
        }
    }
    if (!chosen) {
        for (const auto& entry : list->languages) {
            if (entry && entry->language == 0) {
                chosen = entry;
                break;
            }
        }
    }
    if (!chosen || chosen->tags.empty()) return {};
    std::vector<std::string> tags;
    for (const auto& tag : chosen->tags) {
        if (tag) tags.push_back(tag->Tag());
    }
    return ConvertToBundles(tags, lang);
}

std::string State::GetBannerBundleName(std::string_view appTag, TolvaneAppUILang lang) const {
    return Bundles ? Bundles->GetBannerBundleName(appTag, lang) : std::string();
}

void State::ChangeCrossPromos(const ToolKit::AppIdentifierInfo& appIdentifier) {
    const auto entry = CurrentIconsPriorityEntry();
    if (!CrossPromoStorage) return;
    if (auto tags = CrossPromoStorage->Update(appIdentifier)) {
        // An entry found in priorities is shared, so this changes the State's own list. The cached
        // icons stay as they are until ClearTags.
        entry->tags = std::move(*tags);
        SaveToFile();
    }
}

namespace StateProvider {
namespace {

struct Provider {
    bool started = false;
    SwitchingListAlgorithm algorithm = SwitchingListAlgorithm::Shifting;
    std::shared_ptr<State> state;
    std::shared_ptr<Bundles> bundles;
    Tracked token;
};

Provider& The() {
    static Provider provider;
    return provider;
}

// The handlers hold a plain pointer to the state, so this has to run before the provider lets go
// of it; SetCurrentState and Reset do so.
void Unsubscribe(State& state) {
    CrossManager::IconsReturned().RemoveAll(&state.subscriptions);
    AppStoreProxy::StoreOpened().RemoveAll(&state.subscriptions);
}

}  // namespace

// A value written here takes effect with the next SetCurrentState, and EnsureStarted replaces it
// with the remote setting on start.
SwitchingListAlgorithm& SwitchingAlgorithm() { return The().algorithm; }
int CurrentUserType() { return 0; }

void EnsureStarted() {
    Provider& p = The();
    // The flag is set before the work, so a call that comes back here while the state loads
    // returns at once instead of starting again.
    if (std::exchange(p.started, true)) return;
    CrossPromoStateController::CrossPromoStateUpdated().Add(
        &p.token, [](std::shared_ptr<State> state) { SetCurrentState(std::move(state)); });
    CrossPromoStateController::CrossPromoBundlesUpdated().Add(
        &p.token, [](std::shared_ptr<Bundles> bundles) { SetBundles(std::move(bundles)); });
    std::string source;
    // Loaded before the state, since SetCurrentState hands these bundles to the new state.
    p.bundles = Bundles::CreateFromSavedData(Bundles::LocalUri(),
                                             State::NestedFolder + std::string("/") + Bundles::AssetName(), source);
    BundlesUpdater::Log("init v ", p.bundles->codeVersion, " from ", source);
    p.algorithm = static_cast<SwitchingListAlgorithm>(CPRemoteSettings::GetChangeListAlgorithmValue());
    SetCurrentState(State::CreateInstanceFromSavedData());
}

const std::shared_ptr<State>& CurrentState() {
    EnsureStarted();
    return The().state;
}

void SetCurrentState(std::shared_ptr<State> state) {
    Provider& p = The();
    if (p.state) Unsubscribe(*p.state);
    p.state = std::move(state);
    if (!p.state) return;
    // UserType and Bundles must be set before Create: the WeightedStorage constructor already
    // reads the current entry and its valid tags. Without bundles no tag would be valid, and
    // moving the weight off invalid tags would leave the list at zero.
    p.state->UserType = CurrentUserType();
    p.state->Bundles = p.bundles;
    try {
        p.state->CrossPromoStorage = PriorityListStorages::Create(p.algorithm, *p.state);
    } catch (const ArgumentError& error) {
        ::Engine::Log::Error(error.what());
        p.state->CrossPromoStorage = PriorityListStorages::Create(SwitchingListAlgorithm::Shifting, *p.state);
    }
    State* raw = p.state.get();
    CrossManager::IconsReturned().Add(&raw->subscriptions, [raw] { raw->ClearTags(); });
    AppStoreProxy::StoreOpened().Add(&raw->subscriptions,
                                     [raw](const ToolKit::AppIdentifierInfo& info) { raw->ChangeCrossPromos(info); });
}

const std::shared_ptr<Bundles>& GetBundles() {
    EnsureStarted();
    return The().bundles;
}

// The current state keeps the bundles it was given; the new ones reach a state with the next
// SetCurrentState.
void SetBundles(std::shared_ptr<Bundles> bundles) { The().bundles = std::move(bundles); }

void Reset() {
    Provider& p = The();
    if (p.state) Unsubscribe(*p.state);
    CrossPromoStateController::CrossPromoStateUpdated().RemoveAll(&p.token);
    CrossPromoStateController::CrossPromoBundlesUpdated().RemoveAll(&p.token);
    // Lets the next CurrentState or GetBundles call load state and bundles anew, with the
    // algorithm read from the settings again.
    p.started = false;
    p.state.reset();
    p.bundles.reset();
}

}  // namespace StateProvider

}  // namespace Zelk::Legacy::CrossPromotion
