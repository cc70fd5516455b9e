#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/date_time.h"
#include "toolkit/core/zelk.h"

/// Lets the maker's apps on one device send each other messages and publish texts by category. If the channel cannot
/// be reached, that is logged once, and every operation does nothing and gives nothing.
namespace Zelk::ToolKit::AndroidInfoShare {

using Names = std::vector<std::string>;

struct Message {
    /// The smallest date if it has none.
    DateTime time;
    std::string sender;
    std::string text;

    /// From time, tab, sender, tab, text; the first two may be missing.
    static Message Parse(std::string_view raw);
};

std::string ApplicationId();
/// The package names of the apps that can be reached.
Names FindRecipients();

/// To all if there are no recipients.
void SendMessages(const std::vector<std::string>& messages, const std::optional<Names>& recipients = {});
void SendMessages(std::string message, const std::optional<Names>& recipients = {});
/// Oldest first.
std::vector<Message> GetMessages();
void RemoveMessages(int index, int count = 1);
void RemoveMessages();
/// Drops the messages older than the first, from the newest, that goes past so many characters or messages.
void ClipMessages(int size = 4096, int count = std::numeric_limits<int>::max());

/// Asks the apps whose info has not arrived yet.
void RequestInfo();
Names GetCachedInfoNames();
/// No package means this app.
std::string GetInfo(const std::optional<std::string>& packageName, std::string_view category);
std::string GetInfo(std::string_view category);
void SetInfo(std::string_view category, std::string_view data);
Names GetInfoCategories(const std::optional<std::string>& packageName = {});
/// Of all if there are no packages.
void RemoveCachedInfos(const std::optional<Names>& packageNames = {});

/// The elements of this app's info and then of the others', each once.
std::vector<std::string> GetInfoElements(std::string_view category, std::string_view separator = "\n");
void AddInfoElement(std::string_view category, std::string_view element, std::string_view separator = "\n");

}  // namespace Zelk::ToolKit::AndroidInfoShare
