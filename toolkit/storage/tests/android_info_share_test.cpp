/*
 * Checks how AndroidInfoShare parses messages, clips them, merges shared info and asks other apps
 * for theirs, with an in-memory channel in place of the system's. The fixture installs the channel
 * as the IInfoShare service; a test then fills its messages, info and recipients, calls the static
 * functions of AndroidInfoShare and compares the recorded calls. The record keeps the order of
 * calls, so the expectations fix the order as well as the content.
 */
#include "toolkit/storage/apps/android_info_share.h"

#include <gmock/gmock.h>

#include "engine/base/text/format.h"
#include "engine/services/other_apps.h"
#include "engine/testing/engine_test.h"

namespace Zelk::ToolKit {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

/// A channel that keeps what it is given and records the calls that change it.
class RecordingChannel final : public Services::IInfoShare {
public:
    std::vector<std::string> messages;
    // Filed by package, then by category. The nullopt key holds the app's own info, which SetInfo
    // writes; a package name holds the info of another app.
    std::map<std::optional<std::string>, std::map<std::string, std::string, std::less<>>> info;
    Names recipients;
    std::vector<std::string> calls;
    bool reachable = true;

    std::string Connect() override {
        // An unreachable channel is played by this exception, whose text the last test looks for
        // in the log.
        if (!reachable) throw IoError("no channel");
        return "com.pimlow.quorvane";
    }
    Names FindRecipients() override { return recipients; }
    void Broadcast(const std::optional<Names>& to, std::string_view type,
                   const std::vector<std::string>& payload) override {
        // A missing recipient list is recorded as "all", and the payload is joined with bars: two
        // texts to one app give "MESSAGE to com.pimlow.numbers: one|two".
        calls.push_back(std::string(type) + " to " + (to ? Text::Join(",", *to) : "all") + ": " +
                        Text::Join("|", payload));
    }
    std::vector<std::string> GetMessages() override { return messages; }
    void RemoveMessages(int index, int count) override {
        // The call is recorded but messages stays as it was, so later calls in a test still see
        // the full list.
        calls.push_back("remove " + std::to_string(index) + " " + std::to_string(count));
    }
    std::string GetInfo(const std::optional<std::string>& package, std::string_view category) override {
        // The index operator adds an empty entry for a package asked about for the first time, and
        // GetCachedInfoNames would list that package from then on.
        const auto found = info[package].find(category);
        return found == info[package].end() ? "" : found->second;
    }
    Names GetInfoCategories(const std::optional<std::string>&) override { return {}; }
    void SetInfo(std::string_view category, std::string_view data) override {
        calls.push_back("set " + std::string(category) + ": " + std::string(data));
        info[std::nullopt][std::string(category)] = data;
    }
    Names GetCachedInfoNames() override {
        Names names;
        for (const auto& [package, categories] : info) {
            // Skips the nullopt key, since the app's own info is not something cached from another
            // app.
            if (package) names.push_back(*package);
        }
        return names;
    }
    void RemoveCachedInfos(const std::optional<Names>&) override {}
};

class AndroidInfoShareTest : public EngineTest {
protected:
    // The service is replaced in the constructor, so it is in place before the test body first
    // uses AndroidInfoShare.
    AndroidInfoShareTest() { Services::Replace<Services::IInfoShare>(channel); }

    std::shared_ptr<RecordingChannel> channel = std::make_shared<RecordingChannel>();
};

TEST_F(AndroidInfoShareTest, ReadsTheTimeTheSenderAndTheTextOfAMessage) {
    // The first two tabs separate time, sender and text, so a later tab stays in the text. With
    // one tab there is no sender, and with none the whole input is the text. A time that cannot be
    // read, such as one with month 13, becomes MinValue without losing the other parts, while
    // blanks around the numbers do no harm.
    const struct {
        std::string raw;
        DateTime time;
        std::string sender;
        std::string text;
    } cases[] = {
        {"2020-01-02 03:04:05\tx\thello", DateTime(2020, 1, 2, 3, 4, 5), "x", "hello"},
        {" 2020-01-02 03 : 04:05 \tx\thello", DateTime(2020, 1, 2, 3, 4, 5), "x", "hello"},
        {"hello", DateTime::MinValue(), "", "hello"},
        {"yesterday\tx\thello\tagain", DateTime::MinValue(), "x", "hello\tagain"},
        {"2020-13-02 03:04:05\thello", DateTime::MinValue(), "", "hello"},
        {"", DateTime::MinValue(), "", ""},
    };
    for (const auto& expected : cases) {
        const auto message = AndroidInfoShare::Message::Parse(expected.raw);
        EXPECT_EQ(message.time, expected.time) << expected.raw;
        EXPECT_EQ(message.sender, expected.sender) << expected.raw;
        EXPECT_EQ(message.text, expected.text) << expected.raw;
    }
}

TEST_F(AndroidInfoShareTest, ClipsTheOldestMessagesBeyondTheSizeOrTheCount) {
    channel->messages = {std::string(10, 'a'), std::string(10, 'b'), std::string(10, 'c')};
    AndroidInfoShare::ClipMessages(15, 2);
    AndroidInfoShare::ClipMessages(1000, 1);
    AndroidInfoShare::ClipMessages(1000, 5);
    AndroidInfoShare::RemoveMessages();
    // The call with limits 1000 and 5 leaves no record, since three texts of 10 characters fit
    // both. Removing everything is asked for with the largest int as the count, so the number of
    // messages need not be known.
    EXPECT_THAT(channel->calls, ElementsAre("remove 0 1", "remove 0 1", "remove 0 2147483647"));
}

TEST_F(AndroidInfoShareTest, SharesInfoElementsOnceEach) {
    channel->info[std::nullopt]["apps"] = "a\nb";
    // The repeated b and the blank line must vanish when the elements are merged, with the app's
    // own elements first.
    channel->info["com.pimlow.numbers"]["apps"] = "b\n\nc";
    EXPECT_THAT(AndroidInfoShare::GetInfoElements("apps"), ElementsAre("a", "b", "c"));

    AndroidInfoShare::AddInfoElement("apps", "b");
    EXPECT_TRUE(channel->calls.empty());
    AndroidInfoShare::AddInfoElement("apps", "d\ne");
    // The element c belongs to the other package, so it is not copied into the app's own info. The
    // added text is appended as it is, and its line break makes it two elements.
    EXPECT_THAT(channel->calls, ElementsAre("set apps: a\nb\nd\ne"));
    EXPECT_EQ(AndroidInfoShare::GetInfo("apps"), "a\nb\nd\ne");
}

TEST_F(AndroidInfoShareTest, AsksOnlyTheAppsWhoseInfoHasNotArrived) {
    channel->recipients = {"com.pimlow.numbers", "com.pimlow.colours"};
    // Info of com.pimlow.numbers is there already, so the INFOGET request goes to
    // com.pimlow.colours alone.
    channel->info["com.pimlow.numbers"]["apps"] = "x";
    AndroidInfoShare::RequestInfo();
    AndroidInfoShare::SendMessages("hi");
    AndroidInfoShare::SendMessages(std::vector<std::string>{"one", "two"},
                                   AndroidInfoShare::Names{"com.pimlow.numbers"});
    EXPECT_THAT(channel->calls, ElementsAre("INFOGET to com.pimlow.colours: ", "MESSAGE to all: hi",
                                            "MESSAGE to com.pimlow.numbers: one|two"));
    EXPECT_EQ(AndroidInfoShare::ApplicationId(), "com.pimlow.quorvane");
    EXPECT_THAT(AndroidInfoShare::GetCachedInfoNames(), UnorderedElementsAre("com.pimlow.numbers"));
}

TEST_F(AndroidInfoShareTest, WithoutAChannelItSaysSoOnceAndDoesNothing) {
    channel->reachable = false;
    // A waiting message makes the empty result below meaningful: it shows that the list was not
    // read from the channel.
    channel->messages = {"hello"};
    EXPECT_TRUE(AndroidInfoShare::GetMessages().empty());
    AndroidInfoShare::SetInfo("apps", "x");
    AndroidInfoShare::ClipMessages(1, 1);
    EXPECT_EQ(AndroidInfoShare::ApplicationId(), "");
    EXPECT_TRUE(channel->calls.empty());
    EXPECT_TRUE(Logged("AndroidInfoShare: Can't get android class or activity.\nno channel"));
}

}  // namespace
}  // namespace Zelk::ToolKit
