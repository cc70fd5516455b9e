/*
 * Keeps a list of bindings, each offering one or more contract types, and turns a requested
 * contract into an object. A request goes through Find, which picks the bindings by id and
 * contract, then Provide, which reuses the stored instance or runs the binding's make function.
 * Make functions get the container itself, so making one object can resolve others or add
 * bindings. Initialize makes the eager objects first, then runs the initializable ones in
 * execution order.
 */
#include "engine/base/injection/container.h"

#include <algorithm>
#include <utility>

#include "engine/base/type_name.h"

namespace Engine {
namespace {

// Gives the number of contracts when none matches, which Find reads as "not offered"; Provide uses
// the result as an index unchecked, so its binding must offer the contract.
std::size_t ContractIndex(const Detail::InjectionBinding& binding, const std::type_info& contract) {
    const auto found = std::ranges::find_if(binding.contracts, [&](const auto* type) { return *type == contract; });
    return static_cast<std::size_t>(found - binding.contracts.begin());
}

[[noreturn]] void FailToResolve(const std::type_info& contract, const std::type_info* into, const std::string& why) {
    throw InvalidOperationError("Cannot resolve " + QualifiedName(contract) +
                                (into ? " for " + QualifiedName(*into) : "") + ": " + why);
}

}  // namespace

void InjectionContainer::Initialize() {
    // By index, since making an object may add bindings.
    for (std::size_t index = 0; index < bindings_.size(); ++index) {
        if (Binding& binding = *bindings_[index]; binding.eager) Provide(binding, *binding.contracts.front(), nullptr);
    }

    std::vector<Binding*> bindings = Find(typeid(IInitializable), {});
    // Stable, so bindings of equal order keep the order they were added in.
    std::ranges::stable_sort(bindings, {}, &Binding::executionOrder);
    std::vector<std::shared_ptr<void>> objects;
    for (Binding* binding : bindings) {
        // Marked so that a repeated call initializes only bindings added since.
        if (!std::exchange(binding->initialized, true)) {
            objects.push_back(Provide(*binding, typeid(IInitializable), nullptr));
        }
    }
    // Runs once all are made. The cast from void adjusts no pointer, so each view must already
    // point to its contract's type.
    for (const auto& object : objects) std::static_pointer_cast<IInitializable>(object)->Initialize();
}

InjectionContainer::Binding& InjectionContainer::AddBinding(std::vector<const std::type_info*> contracts) {
    // Held by pointer, so references to a binding survive the list growing.
    bindings_.push_back(std::make_unique<Binding>());
    bindings_.back()->contracts = std::move(contracts);
    return *bindings_.back();
}

std::vector<InjectionContainer::Binding*> InjectionContainer::Find(const std::type_info& contract,
                                                                   std::string_view id) const {
    std::vector<Binding*> found;
    for (const auto& binding : bindings_) {
        if (binding->id == id && ContractIndex(*binding, contract) < binding->contracts.size()) {
            found.push_back(binding.get());
        }
    }
    return found;
}

std::shared_ptr<void> InjectionContainer::ResolveOne(const std::type_info& contract, std::string_view id,
                                                     const std::type_info* into) {
    const std::vector<Binding*> found = Find(contract, id);
    if (found.size() != 1) FailToResolve(contract, into, "it has " + std::to_string(found.size()) + " bindings");
    return Provide(*found.front(), contract, into);
}

std::shared_ptr<void> InjectionContainer::Provide(Binding& binding, const std::type_info& contract,
                                                  const std::type_info* into) {
    const std::size_t index = ContractIndex(binding, contract);
    if (!binding.instance.empty()) return binding.instance[index];
    if (!binding.make) FailToResolve(contract, into, "its binding names no class, instance or method");
    // If A needs B and B needs A, the second request for A ends here instead of recursing forever.
    if (binding.making) FailToResolve(contract, into, "it depends on itself");

    binding.making = true;
    Binding::Views views;
    try {
        views = binding.make({*this, into});
    } catch (...) {
        // Cleared on failure too, or a later attempt would be reported as a cycle.
        binding.making = false;
        throw;
    }
    binding.making = false;
    // Otherwise the instance stays empty and the next request makes a new object.
    if (binding.single) binding.instance = views;
    return views[index];
}

}  // namespace Engine
