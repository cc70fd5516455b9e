/*
 * Collects actions posted from any thread in one locked list and runs them in posting order when
 * the completions phase comes. InstallServices has to run once first, since until then the list
 * only grows.
 */
#include "engine/services/completions.h"

#include <mutex>
#include <vector>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/scene/frame.h"
#include "engine/services/local/records.h"
#include "engine/services/module.h"

namespace Engine {
namespace {

struct Posted {
    Owner owner;
    std::function<void()> action;
};

struct Mailbox {
    std::mutex mutex;
    std::vector<Posted> posted;
};

Mailbox& TheMailbox() {
    static Immortal<Mailbox> mailbox;
    return *mailbox;
}

void RunPosted() {
    // The list is swapped out so that the lock is free while actions run. An action that posts
    // again then waits for the next phase instead of deadlocking.
    std::vector<Posted> due;
    {
        const std::lock_guard lock(TheMailbox().mutex);
        due.swap(TheMailbox().posted);
    }
    for (const Posted& posted : due) {
        // Asked just before each action, as an earlier one in the same batch may have ended this
        // owner.
        if (!posted.owner.IsGone()) Guard("a completion", posted.action);
    }
}

}  // namespace

void Completions::Post(Owner owner, std::function<void()> action) {
    const std::lock_guard lock(TheMailbox().mutex);
    TheMailbox().posted.push_back({owner, std::move(action)});
}

void InstallServices() {
    Frame::AddStage(Phase::Completions, &RunPosted);
    // A paused app may be ended without a word, so the records appended so far are on disk before it goes.
    Application::PauseChanged().Add(Owner::RunLong(), [](bool) { Services::Records::Flush(); });
    Application::Quitting().Add(Owner::RunLong(), &Services::Records::Flush);
}

}  // namespace Engine
