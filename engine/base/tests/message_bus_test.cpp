/*
 * Checks which listeners of the static message bus a broadcast reaches, and when a listener ends.
 * The bus outlives each test, so a listener that uses a test's locals has to be gone before they
 * are.
 */
#include "engine/base/messages/message_bus.h"

#include <gmock/gmock.h>

namespace Engine {
namespace {

using testing::ElementsAre;

struct Ear : Tracked {
    void OnNothing() { heard.emplace_back("-"); }
    void OnText(const std::string& text) { heard.push_back(text); }
    void OnObject(int number, Ref<Ear> object) {
        // The suffix shows that the pointer sent arrived as a reference to the same object.
        heard.push_back(std::to_string(number) + (object == this ? "me" : ""));
    }

    std::vector<std::string> heard;
};

TEST(MessageBus, DeliversByNameAndByTheTypesOfTheArguments) {
    Ear ear;
    MessageBus::AddListener("ping", &ear, &Ear::OnNothing);
    MessageBus::AddListener("ping", &ear, &Ear::OnText);
    MessageBus::AddListener("ping", &ear, &Ear::OnObject);

    MessageBus::Broadcast("ping");
    MessageBus::Broadcast("ping", "literal");
    MessageBus::Broadcast("ping", std::string("string"));
    MessageBus::Broadcast("ping", 3, &ear);
    // A float fits none of the three signatures and is not converted to int, so nothing is heard.
    MessageBus::Broadcast("ping", 3.5f);
    MessageBus::Broadcast("pong");
    MessageBus::RemoveListener("ping", &ear, &Ear::OnNothing);
    MessageBus::Broadcast("ping");
    EXPECT_THAT(ear.heard, ElementsAre("-", "literal", "string", "3me"));
}

TEST(MessageBus, ListenersEndWithTheirOwnerTheirSubscriptionOrTheirEntry) {
    int sum = 0;
    const auto add = [&sum](int amount) { sum += amount; };
    {
        const Ear owner;
        MessageBus::AddListener<int>("score", owner, add);
        EXPECT_TRUE(MessageBus::HasListener("score"));
    }
    EXPECT_FALSE(MessageBus::HasListener("score"));

    // This listener removes the whole entry in the middle of a broadcast, yet the one added after
    // it still gets its 1.
    const auto stale =
        MessageBus::AddListener<int>("score", Owner::RunLong(), [](int) { MessageBus::RemoveEntry("score"); });
    MessageBus::AddListener<int>("score", Owner::RunLong(), add);
    MessageBus::Broadcast("score", 1);
    EXPECT_FALSE(MessageBus::HasListener("score"));

    const auto fresh = MessageBus::AddListener<int>("score", Owner::RunLong(), add);
    // The old subscription must not remove the new listener of the same name: the sum is 1 + 10,
    // and 100 comes too late.
    MessageBus::RemoveListener(stale);
    MessageBus::Broadcast("score", 10);
    MessageBus::RemoveListener(fresh);
    MessageBus::Broadcast("score", 100);
    EXPECT_EQ(sum, 11);
}

}  // namespace
}  // namespace Engine
