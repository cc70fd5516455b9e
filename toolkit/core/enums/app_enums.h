#pragma once

#include <array>

#include "toolkit/core/zelk.h"

/// The enumerations that the toolkit and the app share. Their names are used in asset paths and saved data.
namespace Zelk::ToolKit {
inline namespace Enums {

/// A regional variant is numbered 100 times its base language, plus one or two.
enum class TolvaneAppUILang {
    none = 0,
    en = 1,
    ru = 2,
    ja = 3,
    fr = 4,
    es = 5,
    it = 6,
    pt = 7,
    de = 8,
    zh = 9,
    ko = 10,
    tr = 11,
    uk = 12,
    hi = 13,
    id = 14,
    ms = 15,
    ar = 16,
    enGB = 101,
    enAU = 102,
    esMX = 501,
    ptBR = 701,
    deAT = 801,
    zhTW = 901,
    msMY = 1501,
};
constexpr auto ExtraEnumValues(TolvaneAppUILang) {
    using enum TolvaneAppUILang;
    return std::array{esMX, ptBR, deAT, zhTW, msMY};
}

/// The views that are up, as flags.
enum class TolvaneAppUIViewMode {
    InfoView = 1,
    HelpView = 2,
    SettingsView = 4,
    CrossPromotionView = 8,
    ParentalGateView = 16,
    FadingView = 64,
    ReviewView = 128,
    SceneObjectView = 2048,
    ScriptedView = 4096,
    DummyView = 8192,
    AppLinksView = 16384,
    ContactUsView = 32768,
    ShareMenuView = 65536,
};
constexpr TolvaneAppUIViewMode operator|(TolvaneAppUIViewMode a, TolvaneAppUIViewMode b) {
    return static_cast<TolvaneAppUIViewMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr TolvaneAppUIViewMode operator&(TolvaneAppUIViewMode a, TolvaneAppUIViewMode b) {
    return static_cast<TolvaneAppUIViewMode>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr TolvaneAppUIViewMode operator~(TolvaneAppUIViewMode a) {
    return static_cast<TolvaneAppUIViewMode>(~static_cast<int>(a));
}
constexpr TolvaneAppUIViewMode& operator|=(TolvaneAppUIViewMode& a, TolvaneAppUIViewMode b) { return a = a | b; }
constexpr TolvaneAppUIViewMode& operator&=(TolvaneAppUIViewMode& a, TolvaneAppUIViewMode b) { return a = a & b; }
constexpr bool HasFlag(TolvaneAppUIViewMode modes, TolvaneAppUIViewMode flag) { return (modes & flag) == flag; }

enum class TolvaneAppAspectRatio {
    AspectOthers = -2,
    Aspect5by4 = -1,
    Aspect4by3 = 0,
    Aspect3by2 = 1,
    Aspect16by10 = 2,
    Aspect16by9 = 3,
    Aspect195by90 = 4,
};

enum class TolvaneAppPlatform { engineeditor = 0, ios = 8, android = 11, wsa = 18, tvos = 31 };

/// `std` stands for the store of this build.
enum class TolvaneAppStore { std = 1, apple = 2, google = 3, amazon = 5, appletv = 4 };

/// The edition of a build.
enum class TolvaneAppType { freemium = 0, paid = 1, free = 2, paywall = 4 };

enum class TolvaneAppBrand { ZELK = 2, ZELKACAD = 20, PLIXDORVILA = 40, ZELKOU = 50 };

/// `In` uncovers the screen and `Out` covers it. The continued forms hold their last picture.
enum class TolvaneAppFadingMode { In = 0, InContinued = 1, Out = 2, OutContinued = 3 };

/// Where a store link was issued from.
enum class TolvaneAppReferalsSource { Push = 0, Cross = 1, Other = 5 };

// clang-format off
/// ISO 3166-1: the alpha-2 code and its number. `UN` is no or an unknown country.
enum class TolvaneAppCountryCode {
    UN = 0,   AU = 36,  AT = 40,  BR = 76,  BE = 56,  BY = 112, CA = 124, CN = 156, TW = 158, FR = 250, DE = 276,
    HK = 344, IL = 376, IN = 356, ID = 360, IT = 380, JP = 392, KZ = 398, KR = 410, MY = 458, MX = 484, PT = 620,
    RU = 643, SG = 702, ES = 724, CH = 756, TH = 764, TR = 792, UA = 804, US = 840, GB = 826, UZ = 860, CL = 152,
    PE = 604, PL = 616, AR = 32,  ZA = 710, CO = 170, PH = 608, LV = 428, NL = 528, IE = 372, CZ = 203, CR = 188,
    NZ = 554, HU = 348, SK = 703, RO = 642, FI = 246, BO = 68,  UY = 858, SE = 752, NO = 578,
};
// clang-format on
constexpr auto ExtraEnumValues(TolvaneAppCountryCode) {
    using enum TolvaneAppCountryCode;
    return std::array{CN, TW, FR, DE, HK, IL, IN, ID, IT, JP, KZ, KR, MY, MX, PT, RU, SG, ES, CH, TH, TR, UA,
                      US, GB, UZ, CL, PE, PL, ZA, CO, PH, LV, NL, IE, CZ, CR, NZ, HU, SK, RO, FI, UY, SE, NO};
}

}  // namespace Enums
}  // namespace Zelk::ToolKit

namespace Zelk {
using namespace ToolKit::Enums;
}
