/*
 * Defines the remotely settable values of the prompt as three plain groups gathered in one struct.
 * Each field carries a default, so a freshly made object is complete before anything is read into
 * it, and each struct lists its fields by name in `Describe` for the reflection system.
 */
#pragma once

#include <string>

#include "engine/base/reflection.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {
namespace RateAppSections {

/// After how many games the prompt is due.
struct Periodicity {
    int First = 3;
    int FinishedGame = 3;
    int NotFinishedGame = 5;
    int MaxCount = 5;

    // The quoted names are separate from the C++ members. Renaming a member leaves the described
    // name as it was, while changing the string changes the name that reflection sees. A new field
    // needs a line here as well as its declaration.
    static void Describe(Type<Periodicity>& type) {
        type.Field("First", &Periodicity::First)
            .Field("FinishedGame", &Periodicity::FinishedGame)
            .Field("NotFinishedGame", &Periodicity::NotFinishedGame)
            .Field("MaxCount", &Periodicity::MaxCount);
    }
};

/// Which steps follow the prompt.
struct Settings {
    bool Shutdown = false;
    bool Parental = true;
    bool SharingMenuLink = true;
    bool ContactUs = true;
    bool InfoShowing = false;
    bool MenuShowing = false;

    static void Describe(Type<Settings>& type) {
        type.Field("Shutdown", &Settings::Shutdown)
            .Field("Parental", &Settings::Parental)
            .Field("SharingMenuLink", &Settings::SharingMenuLink)
            .Field("ContactUs", &Settings::ContactUs)
            .Field("InfoShowing", &Settings::InfoShowing)
            .Field("MenuShowing", &Settings::MenuShowing);
    }
};

/// The design of each form.
struct MenuType {
    std::string RateUs = "yes_no_panda";
    std::string Parental = "standard";
    std::string SharingMenuLink = "share_panda";
    std::string ContactUs = "contact_now_rabbit";

    static void Describe(Type<MenuType>& type) {
        type.Field("RateUs", &MenuType::RateUs)
            .Field("Parental", &MenuType::Parental)
            .Field("SharingMenuLink", &MenuType::SharingMenuLink)
            .Field("ContactUs", &MenuType::ContactUs);
    }
};

}  // namespace RateAppSections

/// What remote configuration can set about the rate-the-app prompt.
struct RateAppRemoteSettings {
    // The types are written with their namespace because each member bears the name of its type,
    // and inside this struct the bare name means the member.
    RateAppSections::Periodicity Periodicity;
    RateAppSections::Settings Settings;
    RateAppSections::MenuType MenuType;

    static void Describe(Type<RateAppRemoteSettings>& type) {
        type.Field("Periodicity", &RateAppRemoteSettings::Periodicity)
            .Field("Settings", &RateAppRemoteSettings::Settings)
            .Field("MenuType", &RateAppRemoteSettings::MenuType);
    }
};

}  // namespace Zelk::ToolKit
