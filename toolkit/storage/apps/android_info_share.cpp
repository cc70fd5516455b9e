/*
 * Exchanges messages and pieces of info with other apps over a channel that is connected on first
 * use and then kept. When that connection fails, the functions here do nothing or give empty
 * results, so callers need no check of their own. Messages arrive as tab-separated text and are
 * parsed into time, sender and text. Info is stored by category, and a category can serve as a
 * list whose elements are joined by a separator, merged from this app and the cached packages
 * without duplicates.
 */
#include "toolkit/storage/apps/android_info_share.h"

#include <algorithm>
#include <set>

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/services/other_apps.h"

namespace Zelk::ToolKit::AndroidInfoShare {
namespace {

constexpr std::string_view kMessage = "MESSAGE";
constexpr std::string_view kInfoGet = "INFOGET";
constexpr int kAll = std::numeric_limits<int>::max();

// Holds the outcome of the one attempt to connect.
struct Bridge {
    /// None when the channel cannot be reached.
    Services::IInfoShare* channel = nullptr;
    // Stays empty when connecting fails.
    std::string applicationId;
};

/// Tried once a run.
const Bridge& Connected() {
    // A local static is initialized once, even when several threads arrive together. The catch
    // inside matters: an exception leaving the lambda would leave the static unset, and each later
    // call would try to connect again.
    static const Bridge bridge = [] {
        Bridge connected;
        try {
            Services::IInfoShare& channel = Services::InfoShare();
            connected.applicationId = channel.Connect();
            // Set only after Connect has returned, so a failure there leaves the channel null and
            // turns the other functions off.
            connected.channel = &channel;
        } catch (const std::exception& error) {
            Log::Error(std::string("AndroidInfoShare: Can't get android class or activity.\n") + error.what());
        }
        return connected;
    }();
    return bridge;
}

Services::IInfoShare* Channel() { return Connected().channel; }

/// Appends the pieces of an info text that the list lacks, in order.
void Gather(std::vector<std::string>& elements, std::string_view info, std::string_view separator) {
    // Without a separator there is nothing to split at, so the whole text is taken as one element.
    // Empty text adds nothing.
    if (info.empty() || separator.empty()) {
        if (!info.empty() && std::ranges::find(elements, info) == elements.end()) elements.emplace_back(info);
        return;
    }
    // With "a" already in the list, the text "b,a,,b" split at "," adds only "b": the empty piece
    // is dropped and repeats are skipped.
    for (std::string& piece : Text::Split(info, separator, Text::kRemoveEmpty)) {
        if (std::ranges::find(elements, piece) == elements.end()) elements.push_back(std::move(piece));
    }
}

/// "yyyy-MM-dd HH:mm:ss", with blanks allowed anywhere; none for anything else.
std::optional<DateTime> ParseTime(std::string_view text) {
    std::string compact;
    for (const char character : text) {
        if (!Text::IsWhiteSpace(static_cast<unsigned char>(character))) compact += character;
    }
    // Without its blanks: the date's ten characters, then the time's eight.
    constexpr std::string_view kShape = "dddd-dd-dddd:dd:dd";
    // Checked first so that the loop below can index both texts by the same position.
    if (compact.size() != kShape.size()) return std::nullopt;
    for (std::size_t index = 0; index < kShape.size(); ++index) {
        const bool digit = compact[index] >= '0' && compact[index] <= '9';
        // A 'd' in the shape demands a digit and any other character must match itself, so
        // "2026-03-0110:00:05" passes.
        if (kShape[index] == 'd' ? !digit : compact[index] != kShape[index]) return std::nullopt;
    }
    // The shape check has proved that these places hold digits, so the parsed value is there to be
    // read.
    const auto number = [&](std::size_t at, std::size_t length) { return *Text::ParseInt(compact.substr(at, length)); };
    // The shape still lets through impossible values such as month 13. The error that DateTime
    // raises for them becomes none.
    try {
        return DateTime(number(0, 4), number(5, 2), number(8, 2), number(10, 2), number(13, 2), number(16, 2));
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace

// The raw form is time, sender and text with tabs between. Without a tab everything is text, and
// with a single tab the sender is left empty. Only the first two tabs divide, so further tabs stay
// part of the text.
Message Message::Parse(std::string_view raw) {
    Message message;
    const std::size_t firstTab = raw.find('\t');
    if (firstTab == std::string_view::npos) {
        message.text = raw;
        return message;
    }
    // A time that cannot be read becomes MinValue; that part is still cut off and does not return
    // to the text.
    message.time = ParseTime(raw.substr(0, firstTab)).value_or(DateTime::MinValue());
    const std::string_view rest = raw.substr(firstTab + 1);
    const std::size_t secondTab = rest.find('\t');
    if (secondTab == std::string_view::npos) {
        message.text = rest;
    } else {
        message.sender = rest.substr(0, secondTab);
        message.text = rest.substr(secondTab + 1);
    }
    return message;
}

std::string ApplicationId() { return Connected().applicationId; }

Names FindRecipients() { return Channel() ? Channel()->FindRecipients() : Names(); }

void SendMessages(const std::vector<std::string>& messages, const std::optional<Names>& recipients) {
    if (Channel()) Channel()->Broadcast(recipients, kMessage, messages);
}

void SendMessages(std::string message, const std::optional<Names>& recipients) {
    SendMessages(std::vector{std::move(message)}, recipients);
}

std::vector<Message> GetMessages() {
    std::vector<Message> messages;
    if (!Channel()) return messages;
    for (const std::string& raw : Channel()->GetMessages()) messages.push_back(Message::Parse(raw));
    return messages;
}

void RemoveMessages(int index, int count) {
    if (Channel()) Channel()->RemoveMessages(index, count);
}

void RemoveMessages() { RemoveMessages(0, kAll); }

// Walks from the newest message, at the end, towards the oldest, and removes those older than the
// one that passes a limit. With lengths 6, 4, 3, 5 and a size of 8, the total runs 5, 8, 12 and
// the walk stops at the 4, so only the 6 is removed. If no limit is passed, nothing is removed.
void ClipMessages(int size, int count) {
    if (!Channel()) return;
    const std::vector<std::string> raw = Channel()->GetMessages();
    int total = 0;
    int added = 0;
    for (int index = static_cast<int>(raw.size()) - 1; index >= 0; --index) {
        // The length is added only while the count allows another message. A total equal to the
        // size still fits.
        const bool stop = added >= count || (total += Text::Utf16Length(raw[index])) > size;
        if (stop) {
            // The message at which the walk stopped stays, with all that are newer.
            if (index > 0) Channel()->RemoveMessages(0, index);
            return;
        }
        ++added;
    }
}

void RequestInfo() {
    if (!Channel()) return;
    Names recipients = Channel()->FindRecipients();
    if (recipients.empty()) return;
    const Names cached = Channel()->GetCachedInfoNames();
    const std::set<std::string> known(cached.begin(), cached.end());
    // Recipients whose info is already cached are left out, so only the others are asked.
    std::erase_if(recipients, [&](const std::string& recipient) { return known.contains(recipient); });
    Channel()->Broadcast(recipients, kInfoGet, {});
}

Names GetCachedInfoNames() { return Channel() ? Channel()->GetCachedInfoNames() : Names(); }

// Without a package name this reads the app's own info, the same that SetInfo writes.
std::string GetInfo(const std::optional<std::string>& packageName, std::string_view category) {
    return Channel() ? Channel()->GetInfo(packageName, category) : std::string();
}

std::string GetInfo(std::string_view category) { return GetInfo(std::nullopt, category); }

void SetInfo(std::string_view category, std::string_view data) {
    if (Channel()) Channel()->SetInfo(category, data);
}

Names GetInfoCategories(const std::optional<std::string>& packageName) {
    return Channel() ? Channel()->GetInfoCategories(packageName) : Names();
}

void RemoveCachedInfos(const std::optional<Names>& packageNames) {
    if (Channel()) Channel()->RemoveCachedInfos(packageNames);
}

std::vector<std::string> GetInfoElements(std::string_view category, std::string_view separator) {
    std::vector<std::string> elements;
    if (!Channel()) return elements;
    // The app's own elements come first, and an element that a package repeats keeps its earlier
    // place.
    Gather(elements, Channel()->GetInfo(std::nullopt, category), separator);
    for (const std::string& package : Channel()->GetCachedInfoNames()) {
        Gather(elements, Channel()->GetInfo(package, category), separator);
    }
    return elements;
}

void AddInfoElement(std::string_view category, std::string_view element, std::string_view separator) {
    if (!Channel()) return;
    std::vector<std::string> elements;
    Gather(elements, Channel()->GetInfo(std::nullopt, category), separator);
    const std::size_t before = elements.size();
    // The element may itself hold several pieces. With "a,b" stored, adding "b,c" writes "a,b,c".
    Gather(elements, element, separator);
    // Nothing is written when every piece was already there, which spares the channel a needless
    // change.
    if (elements.size() > before) Channel()->SetInfo(category, Text::Join(separator, elements));
}

}  // namespace Zelk::ToolKit::AndroidInfoShare
