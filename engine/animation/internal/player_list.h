#pragma once

#include <vector>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/tracked.h"

namespace Engine {

/// The enabled components of one type, in the order of enabling. They may come and go while it is walked.
template <class T>
class PlayerList {
public:
    static PlayerList& Get() {
        static Immortal<PlayerList> list;
        return *list;
    }

    void Add(T* player) { players_.emplace_back(player); }
    void Remove(const T* player) {
        const Ref<T> wanted = const_cast<T*>(player);
        const auto found = std::find(players_.rbegin(), players_.rend(), wanted);
        if (found != players_.rend()) *found = {};
    }

    /// Visits all, each inside a boundary.
    template <class Action>
    void Visit(const Action& action) {
        std::erase_if(players_, [](const Ref<T>& player) { return !player; });
        visited_ = 0;
        VisitNewcomers(action);
    }

    /// Visits those that have been enabled since the last visit began.
    template <class Action>
    void VisitNewcomers(const Action& action) {
        for (const std::size_t end = players_.size(); visited_ < end;) {
            if (T* player = players_[visited_++].Get()) Guard([&] { return player->Path(); }, [&] { action(*player); });
        }
    }

private:
    std::vector<Ref<T>> players_;
    std::size_t visited_ = 0;
};

}  // namespace Engine
