#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace Engine {

/// Holds a run-long value that is never destroyed, so that the order of static destruction cannot matter:
/// `static Immortal<Registry> registry; return *registry;`
template <class T>
class Immortal {
public:
    template <class... Args>
    explicit Immortal(Args&&... args) {
        std::construct_at(&value_, std::forward<Args>(args)...);
    }
    ~Immortal() {}
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    union {
        T value_;
    };
};

}  // namespace Engine
