/*
 * Sorts each added system into one list per phase it implements, then runs a phase by walking its
 * list with every step under a guard. A feature belongs to all four phases itself, so running the
 * root runs nested features in their place. The reactive calls walk the execute list alone, since
 * a reactive system is an execute system.
 */
#include "engine/ecs/systems.h"

#include "engine/base/log.h"
#include "engine/base/reflection.h"

namespace Engine {
namespace {

template <class Phase>
void Join(std::vector<Phase*>& phase, ISystem& system) {
    if (auto* member = dynamic_cast<Phase*>(&system)) phase.push_back(member);
}

template <class Phase>
void Run(const std::vector<Phase*>& phase, void (Phase::*step)()) {
    // By index, since a system may add others.
    for (std::size_t i = 0; i < phase.size(); ++i) {
        Phase& system = *phase[i];
        Guard([&] { return QualifiedName(typeid(system)); }, [&] { (system.*step)(); });
    }
}

}  // namespace

void Feature::Add(std::unique_ptr<ISystem> system) {
    if (!system) throw ArgumentError("A feature cannot take an empty system");
    Join(initialize_, *system);
    Join(execute_, *system);
    Join(cleanup_, *system);
    Join(tearDown_, *system);
    // The phase lists point at the system itself, so they stay valid while this vector grows.
    systems_.push_back(std::move(system));
}

void Feature::Initialize() { Run(initialize_, &IInitializeSystem::Initialize); }
void Feature::Execute() { Run(execute_, &IExecuteSystem::Execute); }
void Feature::Cleanup() { Run(cleanup_, &ICleanupSystem::Cleanup); }
void Feature::TearDown() { Run(tearDown_, &ITearDownSystem::TearDown); }

void Feature::ActivateReactiveSystems() { ForEachReactive(&IReactiveSystem::Activate); }
void Feature::DeactivateReactiveSystems() { ForEachReactive(&IReactiveSystem::Deactivate); }
void Feature::ClearReactiveSystems() { ForEachReactive(&IReactiveSystem::Clear); }

void Feature::ForEachReactive(void (IReactiveSystem::*action)()) {
    for (IExecuteSystem* system : execute_) {
        if (auto* reactive = dynamic_cast<IReactiveSystem*>(system)) (reactive->*action)();
        // A feature is no reactive system, so the cast above skips it.
        if (auto* feature = dynamic_cast<Feature*>(system)) feature->ForEachReactive(action);
    }
}

}  // namespace Engine
