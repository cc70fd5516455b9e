/*
 * Keeps message channels in one table, by name and then by message type. Lookups never create
 * anything; only adding a channel does. Removal and listener checks by name cover every type under
 * it.
 */
#include "engine/base/messages/message_bus.h"

#include <algorithm>
#include <map>

#include "engine/base/immortal.h"

namespace Engine::MessageBus {
namespace {

using Entry = std::map<std::type_index, std::unique_ptr<Channel>>;

std::map<std::string, Entry, std::less<>>& Entries() {
    static Immortal<std::map<std::string, Entry, std::less<>>> entries;
    return *entries;
}

// An unknown name gives a shared empty entry, so callers need no special case.
const Entry& EntryOf(std::string_view name) {
    static Immortal<Entry> empty;
    const auto found = Entries().find(name);
    return found == Entries().end() ? *empty : found->second;
}

}  // namespace

Channel* Internal::FindChannel(std::string_view name, std::type_index type) {
    const Entry& entry = EntryOf(name);
    const auto found = entry.find(type);
    return found == entry.end() ? nullptr : found->second.get();
}

Channel& Internal::AddChannel(std::string_view name, std::type_index type, std::unique_ptr<Channel> channel) {
    // Replaces, and so destroys, a channel already there.
    return *(Entries()[std::string(name)][type] = std::move(channel));
}

void RemoveListener(const Subscription& subscription) {
    if (subscription.channel) subscription.channel->Remove(subscription.id);
}

void RemoveEntry(std::string_view name) {
    // The channels stay in the table, so subscriptions still reach them.
    for (const auto& [type, channel] : EntryOf(name)) channel->Clear();
}

bool HasListener(std::string_view name) {
    return std::ranges::any_of(EntryOf(name), [](const auto& channel) { return channel.second->HasListener(); });
}

}  // namespace Engine::MessageBus
