/*
 * Takes promo bundle names apart, builds scene object names from the pieces, and turns storage
 * addresses and request failures into short labels. A name is read around its type marker: the app
 * tag before it, the version after it and the language behind the last dash. The revision inside
 * the version can then be checked against a table of supported revisions. Storage labels combine a
 * region and an account, and fall back to a fixed word when either cannot be read. Parsers report
 * bad input through empty strings, -1 or none.
 */
#include "toolkit/crosspromo/utils/names.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/base/math/random.h"
#include "engine/base/reflection.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/services/device.h"
#include "toolkit/core/enums/enum_extensions.h"
#include "toolkit/storage/remote/file_loader.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::Legacy::CrossPromotion {

// Enum names may hold capitals, so zhTW becomes "zhtw" in object names.
std::string LowerLanguageName(TolvaneAppUILang language) { return Text::ToLower(EnumName(language)); }

std::string StoreValueName() { return EnumName(ToolKit::EnumExtensions::AutoDetect(ToolKit::TolvaneAppStore::std)); }

namespace StringUtils {
namespace {

constexpr std::string_view kIco = "ico";
constexpr std::string_view kBanner = "banner";

// Gives the position just behind the prefix, or 0 when the name has none, so names with and
// without it are read alike.
std::size_t StartAfterPrefix(std::string_view name) {
    const int index = LastLetterInWordIndex(name, PrefabBundlePrefix);
    return index < 0 ? 0 : static_cast<std::size_t>(index);
}

/// The first "ico", else the first "banner": where it starts and its length.
std::optional<std::pair<std::size_t, std::size_t>> TypeMarker(std::string_view name) {
    // The whole name is searched and "ico" wins even behind a "banner", so an app tag must contain
    // neither word.
    if (const auto at = name.find(kIco); at != name.npos) return std::pair(at, kIco.size());
    if (const auto at = name.find(kBanner); at != name.npos) return std::pair(at, kBanner.size());
    return std::nullopt;
}

// An empty or reversed range gives an empty string. The check on start also keeps substr from
// throwing when it lies beyond the end.
std::string Between(std::string_view name, std::size_t start, std::size_t end) {
    return end <= start || start >= name.size() ? std::string() : std::string(name.substr(start, end - start));
}

std::string_view WithoutSuffix(std::string_view name) {
    if (name.ends_with(CrossConstants::AssetBundleSuffix))
        name.remove_suffix(std::string_view(CrossConstants::AssetBundleSuffix).size());
    return name;
}

}  // namespace

// Returns the index just behind the first match, not that of its last letter: "AUTH_" in
// "v1/AUTH_ab" gives 3 + 5 = 8. Empty input and no match both give -1.
int LastLetterInWordIndex(std::string_view sentence, std::string_view word) {
    if (sentence.empty() || word.empty()) return -1;
    const auto at = sentence.find(word);
    return at == sentence.npos ? -1 : static_cast<int>(at + word.size());
}

std::string GetAppTag(std::string_view name) {
    if (name.empty()) return {};
    const std::size_t start = StartAfterPrefix(name);
    const auto marker = TypeMarker(name);
    if (!marker) return Between(name, start, name.size());
    // One is taken off to drop the separator before the marker: in "demo-ico-12-2-ja" the marker
    // is at 5, so the tag is characters 0 to 3, "demo". A marker at 0 is handled apart because the
    // unsigned subtraction would wrap.
    return marker->first == 0 ? std::string() : Between(name, start, marker->first - 1);
}

std::string GetBundleNameWithoutAppTag(std::string_view name) {
    const std::string tag = GetAppTag(name);
    // An empty tag returns the name unchanged, so Replace is not asked to search for nothing.
    // Otherwise "demo-ico-12-2-ja" becomes "#-ico-12-2-ja".
    return tag.empty() ? std::string(name) : Text::Replace(name, tag, "#");
}

std::string GetAppTagAndBundleType(std::string_view name) {
    if (name.empty()) return {};
    const std::size_t start = StartAfterPrefix(name);
    const auto marker = TypeMarker(name);
    // The end lies behind the marker, so "demo-ico-12-2-ja" gives "demo-ico". Without a marker,
    // everything after the prefix is kept.
    return Between(name, start, marker ? marker->first + marker->second : name.size());
}

TolvaneAppUILang GetLangFromBundleName(std::string_view bundleName) {
    const auto dash = bundleName.rfind('-');
    if (bundleName.empty() || dash == bundleName.npos) return TolvaneAppUILang::none;
    // The file suffix has to go first, or neither the number nor the name would parse.
    const std::string_view part = WithoutSuffix(bundleName.substr(dash + 1));
    // A number is taken as the enum's value as it stands; other text is looked up by name, and an
    // unknown name gives none.
    if (const auto number = Text::ParseInt(part)) return static_cast<TolvaneAppUILang>(*number);
    return ParseEnum<TolvaneAppUILang>(part, true).value_or(TolvaneAppUILang::none);
}

std::string GetBundleVersion(std::string_view name) {
    const auto marker = TypeMarker(name);
    const auto dash = name.rfind('-');
    if (name.empty() || !marker || dash == name.npos) return {};
    // Skips the separator behind the marker and stops at the last dash: "demo-ico-12-2-ja" gives
    // "12-2". In "demo-ico-ja" that dash comes before the start, so the version is empty.
    return Between(name, marker->first + marker->second + 1, dash);
}

// The revision is the second piece: "12-2" gives 2. A code with fewer than two pieces gives -1 and
// a second piece that is not a number gives 0; neither is in the revision table, so both count as
// unsupported.
int GetBundleRevisionFromBundleCode(std::string_view bundleCode) {
    const auto pieces = Text::Split(bundleCode, '-', Text::kRemoveEmpty);
    if (pieces.size() < 2) return -1;
    return Text::ParseInt(pieces[1]).value_or(0);
}

int GetBundleRevisionFromBundleName(std::string_view name) {
    return GetBundleRevisionFromBundleCode(GetBundleVersion(name));
}

// Cuts off everything through the prefix but keeps version and language, unlike
// GetAppTagAndBundleType.
std::string GetAnalyticsBundleName(std::string_view name) {
    const int index = LastLetterInWordIndex(name, PrefabBundlePrefix);
    return index < 0 ? std::string(name) : std::string(name.substr(static_cast<std::size_t>(index)));
}

// The version is left out, so different versions of one bundle in the same language share an
// object name.
std::string GetBundleLoaderSceneObjectName(std::string_view name) {
    return GetBundleLoaderSceneObjectName(GetAppTagAndBundleType(name), GetLangFromBundleName(name));
}

std::string GetBundleLoaderSceneObjectName(std::string_view bundleAppAndType, TolvaneAppUILang lang) {
    return Text::Concat(CrossConstants::BundleLoaderSceneObjectName, "_", bundleAppAndType, "-",
                        LowerLanguageName(lang));
}

// For "demo", type "ico" and ja this gives "demo-ico-ja", again without a version.
std::string GetPrefabObjName(std::string_view appTag, TolvaneAppUILang lang, std::string_view bundleType) {
    return Text::Concat(appTag, "-", bundleType, "-", LowerLanguageName(lang));
}

std::string GetIconObjName(std::string_view appTag, TolvaneAppUILang lang) {
    return GetPrefabObjName(appTag, lang, CrossConstants::DefaultIcoBundleName);
}

std::string GetBannerObjName(std::string_view appTag, TolvaneAppUILang lang) {
    return GetPrefabObjName(appTag, lang, CrossConstants::DefaultBannerBundleName);
}

bool IsSafePathPart(std::string_view part) {
    // Two dots in a row are refused anywhere, even in "a..b", so the part cannot name a parent
    // directory. Single dots pass.
    if (part.empty() || part.find("..") != part.npos) return false;
    for (const char c : part) {
        // Slashes and spaces fail this list. The cast is needed because isalnum is undefined for
        // negative char values.
        const bool allowed = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        if (!allowed) return false;
    }
    return true;
}

}  // namespace StringUtils

void FloatInterval::Describe(Type<FloatInterval>& type) {
    type.Field("_min", &FloatInterval::_min).Field("_max", &FloatInterval::_max);
}

float FloatInterval::GetRandomValue() const { return Random::Range(_min, _max); }

std::string FloatInterval::ToString() const { return Text::Format("[{0}, {1}]", _min, _max); }

namespace PromoBundleRevisions {
namespace {

// Revision 1 has no list of scenario versions, and revision 2 lists version 1. A revision absent
// from this map is refused by both checks below, so a new one must be added here.
const std::map<int, RevisionRelations>& Table() {
    static const std::map<int, RevisionRelations> table{{1, {std::nullopt}}, {2, {std::vector<int>{1}}}};
    return table;
}

}  // namespace

// A missing list gives false, the same as a list without the current version.
bool RevisionRelations::supportsCurrentScenario() const {
    return _supportedScenarioVersions &&
           std::ranges::find(*_supportedScenarioVersions, CurrentScenarioVersion) != _supportedScenarioVersions->end();
}

// A known revision without scenario support passes with no version check; one with it must list
// the current version.
bool IsRevisionSupported(int bundleRevision) {
    const auto found = Table().find(bundleRevision);
    if (found == Table().end()) return false;
    return !found->second.providesScenarioSupport() || found->second.supportsCurrentScenario();
}

// Stricter than IsRevisionSupported: revision 1 is refused here because it has no list to match.
bool DoesRevisionSupportScenario(int bundleRevision) {
    const auto found = Table().find(bundleRevision);
    return found != Table().end() && found->second.providesScenarioSupport() && found->second.supportsCurrentScenario();
}

}  // namespace PromoBundleRevisions

namespace CrossStorageUtils {
namespace {

bool HasWhiteSpace(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool IsOnline() {
    return ::Engine::Services::Device().InternetReachability() != ::Engine::Services::Reachability::NotReachable;
}

}  // namespace

// Returned by reference so that callers can set it. While it is empty, ParseOvhAccount compares
// with the client's configured account.
std::string& MakersAccount() {
    static std::string account;
    return account;
}

// The region is read from the endpoint, so an endpoint without "AUTH_" gives "Unknown" even when
// the account is readable.
std::string GetCurrentStorageType() {
    const auto& client = ToolKit::StorageServices::Client::ovhClient();
    const std::string account = ParseOvhAccount(client.Account());
    const std::string region = ParseOvhStorage(client.PrimaryEndpoint());
    if (account.empty() || region.empty()) return "Unknown";
    return BuildOvhString(region, account);
}

std::string GetStorageTypeFromUrl(std::string_view url) {
    if (url.empty()) return "Unknown";
    const int index = StringUtils::LastLetterInWordIndex(url, "AUTH_");
    if (index < 0) return "Unknown";
    const auto slash = url.find('/', static_cast<std::size_t>(index));
    // The index already lies behind "AUTH_", so a slash right there means an empty account.
    if (slash == url.npos || slash <= static_cast<std::size_t>(index)) return "Unknown";
    const std::string account = ParseOvhAccount(url.substr(index, slash - index));
    if (account.empty()) return "Unknown";
    const std::string region = ParseOvhStorage(url);
    if (region.empty()) return "Unknown";
    return BuildOvhString(region, account);
}

std::string ParseOvhAccount(std::string_view input) {
    if (input.empty() || HasWhiteSpace(input)) return {};
    // Short input is returned whole before the comparison with the maker's account, so an account
    // under six characters is never replaced by a brand name.
    if (input.size() < 6) return std::string(input);
    // The maker's own account is the object store's configured one unless another is set.
    const std::string& makers =
        MakersAccount().empty() ? ToolKit::StorageServices::Client::ovhClient().Account() : MakersAccount();
    // The full input is compared before it is shortened, since different accounts may share their
    // first five characters.
    if (!makers.empty() && input == makers) return GetStorageAccount();
    return std::string(input.substr(0, 5));
}

std::string ParseOvhStorage(std::string_view input) {
    if (input.empty() || HasWhiteSpace(input)) return {};
    return GetOvhStorage(input);
}

std::string BuildOvhString(std::string_view storage, std::string_view account) {
    return Text::Concat("OVH_", storage, "_", account);
}

// Reads the region from the text before "AUTH_", which must contain "//" with something behind it.
// Reading starts after "storage." if present, else after the slashes, and stops at ".cloud." or at
// the end of that text. At most five characters are kept, so "storage.abcdefg.cloud." gives
// "abcde".
std::string GetOvhStorage(std::string_view input) {
    const auto auth = input.find("AUTH_");
    if (auth == input.npos || auth == 0) return {};
    std::string_view text = input.substr(0, auth);
    const auto slashes = text.find("//");
    if (slashes == text.npos || slashes + 2 >= text.size()) return {};
    std::size_t start = slashes + 2;
    // 8 is the length of "storage.".
    if (const auto storage = text.find("storage."); storage != text.npos) start = storage + 8;
    if (start >= text.size()) return {};
    const auto cloud = text.find(".cloud.", start);
    const std::string_view region = text.substr(start, cloud == text.npos ? text.npos : cloud - start);
    return std::string(region.substr(0, 5));
}

std::string GetStorageAccount() {
    return ToolKit::PrjSettings::instance().Brand == ToolKit::TolvaneAppBrand::PLIXDORVILA ? "Dorvila" : "Zelk";
}

// Success and redirect codes are listed too, so 200 gives "OK". A code that is not listed, such as
// 418, gives no value and leaves the decision to the caller.
std::optional<std::string> GetFailureByStatusCode(int statusCode) {
    static const std::map<int, const char*> names{{100, "Continue"},
                                                  {101, "SwitchingProtocols"},
                                                  {200, "OK"},
                                                  {201, "Created"},
                                                  {202, "Accepted"},
                                                  {203, "NonAuthoritativeInformation"},
                                                  {204, "NoContent"},
                                                  {205, "ResetContent"},
                                                  {206, "PartialContent"},
                                                  {300, "MultipleChoices"},
                                                  {301, "MovedPermanently"},
                                                  {302, "Found"},
                                                  {303, "SeeOther"},
                                                  {304, "NotModified"},
                                                  {305, "UseProxy"},
                                                  {306, "Unused"},
                                                  {307, "TemporaryRedirect"},
                                                  {400, "BadRequest"},
                                                  {401, "Unauthorized"},
                                                  {402, "PaymentRequired"},
                                                  {403, "Forbidden"},
                                                  {404, "NotFound"},
                                                  {405, "MethodNotAllowed"},
                                                  {406, "NotAcceptable"},
                                                  {407, "ProxyAuthenticationRequired"},
                                                  {408, "RequestTimeout"},
                                                  {409, "Conflict"},
                                                  {410, "Gone"},
                                                  {411, "LengthRequired"},
                                                  {412, "PreconditionFailed"},
                                                  {413, "RequestEntityTooLarge"},
                                                  {414, "RequestUriTooLong"},
                                                  {415, "UnsupportedMediaType"},
                                                  {416, "RequestedRangeNotSatisfiable"},
                                                  {417, "ExpectationFailed"},
                                                  {426, "UpgradeRequired"},
                                                  {500, "InternalServerError"},
                                                  {501, "NotImplemented"},
                                                  {502, "BadGateway"},
                                                  {503, "ServiceUnavailable"},
                                                  {504, "GatewayTimeout"},
                                                  {505, "HttpVersionNotSupported"}};
    const auto found = names.find(statusCode);
    return found == names.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// The order sets the priority: being offline outranks any status, and a listed status outranks the
// message. The message is examined only for an unlisted code such as 0.
std::string GetFailureReason(int statusCode, std::string_view errorMessage) {
    if (!IsOnline()) return "NoInternet";
    if (auto name = GetFailureByStatusCode(statusCode)) return *name;
    if (errorMessage.empty()) return "Unknown";
    if (errorMessage.find("Exception message: ") != errorMessage.npos) return "Exception";
    // This text must match exactly, while the exception marker above may stand anywhere in the
    // message.
    if (errorMessage == "Response has empty body") return "EmptyResponceBody";
    return "UnidentifiedError";
}

// Code and reason are joined without a separator: 404 while online gives "404NotFound", and 0 with
// an empty message gives "0Unknown".
std::string ParseErrorFromServerResponse(int statusCode, std::string_view errorMessage) {
    return std::to_string(statusCode) + GetFailureReason(statusCode, errorMessage);
}

}  // namespace CrossStorageUtils

}  // namespace Zelk::Legacy::CrossPromotion
