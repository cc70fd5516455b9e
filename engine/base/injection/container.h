#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/error.h"

namespace Engine {

class InjectionContainer;

/// Bind a class under this interface and the container makes and initialises it in `Initialize`.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// Something that adds a set of bindings to a container.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(InjectionContainer& container) = 0;
};

/// What a factory is told about the request that it answers.
struct InjectContext {
    InjectionContainer& container;
    /// The class being built that asked; null for a direct `Resolve`.
    const std::type_info* objectType;
};

/// As a dependency of `To`: everything bound under `T`, as a `std::vector<std::shared_ptr<T>>`.
template <class T>
struct AllBound {};

namespace Detail {

/// One object, or one way to make objects, offered under some contracts.
struct InjectionBinding {
    /// The object as each of its contracts, in their order.
    using Views = std::vector<std::shared_ptr<void>>;

    std::vector<const std::type_info*> contracts;
    std::function<Views(const InjectContext&)> make;
    std::string id;
    int executionOrder = 0;
    bool single = true;
    bool eager = false;
    bool making = false;
    bool initialized = false;
    Views instance;
};

}  // namespace Detail

template <class... Contracts>
class Binder;

/// A dependency-injection container. Objects are made on first need and shared, unless bound `AsTransient`.
///
///     container.Bind<IStore, IInitializable>().To<FileStore, ILog, AllBound<IFilter>>().WithExecutionOrder(-20);
///     container.Initialize();
///     std::shared_ptr<IStore> store = container.Resolve<IStore>();
class InjectionContainer {
public:
    /// Begins a binding of one object under all these types.
    template <class... Contracts>
    Binder<Contracts...> Bind() {
        return Binder<Contracts...>(AddBinding({&typeid(Contracts)...}));
    }

    /// Throws `InvalidOperationError` unless there is exactly one binding, and for dependencies that form a circle.
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id = {}) {
        return std::static_pointer_cast<T>(ResolveOne(typeid(T), id, nullptr));
    }

    /// Everything bound under `T`, in the order bound.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll() {
        return Inject(std::type_identity<AllBound<T>>(), nullptr);
    }

    template <class T>
    bool HasBinding(std::string_view id = {}) const {
        return !Find(typeid(T), id).empty();
    }

    /// Makes a `T` without binding it. The dependencies go to its constructor or, failing that, its `Construct`.
    template <class T, class... Dependencies>
    std::shared_ptr<T> Instantiate() {
        // The braces fix the order in which the dependencies are made.
        std::tuple dependencies{Inject(std::type_identity<Dependencies>(), &typeid(T))...};
        return std::apply([](auto&... values) { return Make<T>(std::move(values)...); }, dependencies);
    }

    /// Makes the `NonLazy` objects, then initialises each `IInitializable` once, by rising execution order and then in
    /// the order bound.
    void Initialize();

private:
    using Binding = Detail::InjectionBinding;

    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        if constexpr (std::constructible_from<T, Args...>) {
            return std::make_shared<T>(std::forward<Args>(args)...);
        } else {
            auto object = std::make_shared<T>();
            object->Construct(std::forward<Args>(args)...);
            return object;
        }
    }

    template <class T>
    std::shared_ptr<T> Inject(std::type_identity<T>, const std::type_info* into) {
        return std::static_pointer_cast<T>(ResolveOne(typeid(T), {}, into));
    }

    template <class T>
    std::vector<std::shared_ptr<T>> Inject(std::type_identity<AllBound<T>>, const std::type_info* into) {
        std::vector<std::shared_ptr<T>> objects;
        for (Binding* binding : Find(typeid(T), {})) {
            objects.push_back(std::static_pointer_cast<T>(Provide(*binding, typeid(T), into)));
        }
        return objects;
    }

    Binding& AddBinding(std::vector<const std::type_info*> contracts);
    std::vector<Binding*> Find(const std::type_info& contract, std::string_view id) const;
    std::shared_ptr<void> ResolveOne(const std::type_info& contract, std::string_view id, const std::type_info* into);
    std::shared_ptr<void> Provide(Binding& binding, const std::type_info& contract, const std::type_info* into);

    std::vector<std::unique_ptr<Binding>> bindings_;
};

/// Says what stands behind the contracts of one `Bind`.
template <class... Contracts>
class Binder {
public:
    explicit Binder(Detail::InjectionBinding& binding) : binding_(binding) {}

    /// Each dependency is resolved and passed as a `std::shared_ptr`; see `AllBound` for lists.
    template <class T, class... Dependencies>
    Binder To() {
        return FromMethod(
            [](const InjectContext& context) { return context.container.Instantiate<T, Dependencies...>(); });
    }

    template <class T>
    Binder FromInstance(std::shared_ptr<T> instance) {
        return FromMethod([instance = std::move(instance)](const InjectContext&) { return instance; });
    }

    /// The factory gives a `std::shared_ptr` to a class that has all the contracts.
    template <std::invocable<const InjectContext&> Factory>
    Binder FromMethod(Factory factory) {
        binding_.make = [factory = std::move(factory)](const InjectContext& context) {
            const auto object = factory(context);
            return Detail::InjectionBinding::Views{std::shared_ptr<Contracts>(object)...};
        };
        return *this;
    }

    /// A new object for every request.
    Binder AsTransient() {
        binding_.single = false;
        return *this;
    }
    /// Made by `Initialize` even if nothing asks for it.
    Binder NonLazy() {
        binding_.eager = true;
        return *this;
    }
    /// Answers only requests that give this id.
    Binder WithId(std::string id) {
        binding_.id = std::move(id);
        return *this;
    }
    Binder WithExecutionOrder(int order) {
        binding_.executionOrder = order;
        return *this;
    }

private:
    Detail::InjectionBinding& binding_;
};

}  // namespace Engine
