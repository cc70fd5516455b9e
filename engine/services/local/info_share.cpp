// The info-share channel as a folder with one file for each app: PACKAGE.json.

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/text/date_time.h"
#include "engine/services/local/settings.h"
#include "engine/services/other_apps.h"

namespace Engine::Services {
namespace {

namespace fs = std::filesystem;

// For each recipient; Deliver drops the oldest messages beyond it.
constexpr std::size_t kMostMessages = 1000;

using Info = std::map<std::string, std::string>;

// What one app's file holds: the messages sent to it, the info that it offers to others, and its
// copies of other apps' info by package. Describe fixes the names used in the file, so changing
// one there would leave existing data under the old name.
struct Member {
    std::vector<std::string> messages;
    Info info;
    std::map<std::string, Info> cached;

    static void Describe(Type<Member>& type) {
        type.Field("messages", &Member::messages).Field("info", &Member::info).Field("cached", &Member::cached);
    }
};

// A relative setting lies within the profile, but an absolute one replaces the profile's path
// altogether, which lets several profiles share one folder.
fs::path Folder() { return Files::ProfileFolder() / LocalSettings::Current().apps.infoShareFolder; }

fs::path FileOf(const std::string& package) { return Folder() / (package + ".json"); }

std::string OwnPackage() { return Device().App().identifier; }

// A missing file reads as an empty member. One that cannot be parsed is set aside with the reason,
// and the app goes on with an empty member.
Member Read(const std::string& package) {
    try {
        return DataJson::Deserialize<Member>(Files::ReadText(FileOf(package)).value_or("")).value_or(Member());
    } catch (const FormatError& error) {
        Files::SetAside(FileOf(package), error.what());
        return {};
    }
}

// Reads the member, lets `change` edit it and saves the whole of it. No member is kept between
// calls, so what other apps wrote is taken in each time.
void Change(const std::string& package, const std::function<void(Member&)>& change) {
    Member member = Read(package);
    change(member);
    Files::SaveInBackground(FileOf(package), DataJson::Serialize(member, true));
}

template <class Map>
std::vector<std::string> KeysOf(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

class LocalInfoShare final : public IInfoShare {
public:
    std::string Connect() override {
        // With an empty name Folder would be the profile itself, and its other JSON files would
        // pass for apps.
        if (LocalSettings::Current().apps.infoShareFolder.empty()) throw IoError("No info-share folder is set");
        // Apps are found by their files, so even an empty one is needed for others to see this
        // app. An existing file is left as it is.
        if (!Files::Exists(FileOf(OwnPackage()))) Change(OwnPackage(), [](Member&) {});
        return OwnPackage();
    }

    Names FindRecipients() override {
        Names packages;
        std::error_code ignored;
        // With the error taken here, a folder that cannot be opened yields no recipients instead
        // of an exception.
        for (const fs::path& file : fs::directory_iterator(Folder(), ignored)) {
            // stem drops only the last extension, so "com.example.chess.json" gives
            // "com.example.chess". The app itself is left out and never sends to itself.
            if (file.extension() == ".json" && file.stem() != OwnPackage()) packages.push_back(file.stem());
        }
        // A directory is listed in no particular order.
        std::ranges::sort(packages);
        return packages;
    }

    void Broadcast(const std::optional<Names>& recipients, std::string_view type,
                   const std::vector<std::string>& payload) override {
        for (const std::string& package : FindRecipients()) {
            // No list means everyone, while an empty list means no one. Names without a file in
            // the folder are passed over.
            if (recipients && std::ranges::count(*recipients, package) == 0) continue;
            if (type == "MESSAGE") Deliver(package, payload);
            // Replaces the earlier copy of that app's info as a whole; the payload plays no part.
            if (type == "INFOGET") Change(OwnPackage(), [&](Member& own) { own.cached[package] = Read(package).info; });
        }
    }

    std::vector<std::string> GetMessages() override { return Read(OwnPackage()).messages; }

    void RemoveMessages(int index, int count) override {
        Change(OwnPackage(), [&](Member& own) {
            // Both numbers are clamped to what is there. Of 5 messages, index 3 with count 10
            // removes the last 2, a negative index starts at 0, and a negative count removes
            // nothing.
            const auto first = own.messages.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(own.messages));
            own.messages.erase(first, first + std::clamp<std::ptrdiff_t>(count, 0, own.messages.end() - first));
        });
    }

    std::string GetInfo(const std::optional<std::string>& package, std::string_view category) override {
        // A missing category gives an empty text. The entry that the brackets add goes into a
        // temporary copy and is not saved.
        return InfoOf(package)[std::string(category)];
    }

    Names GetInfoCategories(const std::optional<std::string>& package) override { return KeysOf(InfoOf(package)); }

    void SetInfo(std::string_view category, std::string_view data) override {
        Change(OwnPackage(), [&](Member& own) { own.info[std::string(category)] = data; });
    }

    Names GetCachedInfoNames() override { return KeysOf(Read(OwnPackage()).cached); }

    void RemoveCachedInfos(const std::optional<Names>& packages) override {
        Change(OwnPackage(), [&](Member& own) {
            // The keys are copied before the loop, so erasing does not disturb it. Without a list
            // every copy goes.
            for (const std::string& package : packages.value_or(KeysOf(own.cached))) own.cached.erase(package);
        });
    }

private:
    static Info InfoOf(const std::optional<std::string>& package) {
        Member own = Read(OwnPackage());
        // Another app's info comes from the cached copy and not from its file, so it is as old as
        // the last INFOGET, and empty if there was none.
        return !package || *package == OwnPackage() ? own.info : own.cached[*package];
    }

    static void Deliver(const std::string& package, const std::vector<std::string>& texts) {
        // Taken once, so that all texts of one broadcast to this recipient bear the same time.
        const std::string time = DateTime::UtcNow().ToString("yyyy-MM-dd HH:mm:ss");
        Change(package, [&](Member& recipient) {
            std::vector<std::string>& messages = recipient.messages;
            for (const std::string& text : texts)
                messages.push_back(fmt::format("{}\t{}\t{}", time, OwnPackage(), text));
            // Of 1003 messages the first 3 go. The test is needed, since with fewer than the limit
            // the end of the range would lie before the list's beginning.
            if (messages.size() > kMostMessages) messages.erase(messages.begin(), messages.end() - kMostMessages);
        });
    }
};

}  // namespace

IInfoShare& InfoShare() { return Detail::Current<IInfoShare, LocalInfoShare>(); }

}  // namespace Engine::Services
