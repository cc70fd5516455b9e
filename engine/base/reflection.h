#pragma once

// One `Describe` per type serves loading, cloning, clips, JSON and calls by name:
//
//     static void Describe(Type<Door>& type) {
//         type.Base<Furniture>()                              // only if the base has described members of its own
//             .Field("hinge", &Door::hinge)
//             .Property("angle", &Door::Angle, &Door::SetAngle)
//             .Method("Open", &Door::Open);
//     }
//
// A subclass without a `Describe` of its own takes that of its base. A type may also have `OnBeforeWrite()` and
// `OnAfterRead()`, which run around writing, reading and copying. What a field may hold is listed in codecs.h.

#include <any>
#include <bit>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/error.h"
#include "engine/base/function_ref.h"
#include "engine/base/json.h"
#include "engine/base/tracked.h"
#include "engine/base/type_name.h"

namespace Engine {

class Asset;
class TypeInfo;
struct EnumInfo;
template <class T>
class Type;

/// Knows where in which file a value is being read, and how its references are found.
class ReadContext {
public:
    /// The file, for messages.
    std::string source;
    /// Member names match whatever their case.
    bool ignoreCase = false;
    /// An unknown member is an error, as in content; otherwise it is skipped, as in saved or downloaded data.
    bool strict = false;

    virtual ~ReadContext() = default;

    /// The scene object or component that a reference names. Only scenes and templates have any.
    virtual Handle ResolveObject(const std::string& path, const std::type_info& type);
    /// The asset that a path names or an inline object describes. Only assets can refer to any.
    virtual std::shared_ptr<Asset> ResolveAsset(const Json& pathOrInline, const std::type_info& type);

    /// Throws `FormatError` as "file: place: message".
    [[noreturn]] void Fail(std::string_view message) const;

    /// Runs `read` one step further in, so that an error inside it names the member or index.
    void Within(std::string_view member, FunctionRef<void()> read);
    void Within(std::size_t index, FunctionRef<void()> read);
    /// The same for a step that costs something to name, such as an object's path: it is asked for only if an error
    /// names it, and so must stay the same while `read` runs.
    void Within(const std::function<std::string()>& step, FunctionRef<void()> read);

private:
    /// A step of the place, or what names it: a member, an index, or a function that names it. Each is put into words
    /// only if an error needs it, for the reads of lists and objects of thousands of items go one step further in for
    /// each. A step lasts only while the call that took it runs, as the member's name does.
    struct Step {
        std::string_view name;
        const std::function<std::string()>* named = nullptr;
        std::optional<std::size_t> index;
    };
    void Enter(Step step, FunctionRef<void()> read);

    std::vector<Step> place_;
};

struct WriteContext {
    /// Record style: no text is "", an absent record is written with its defaults, a map is parallel "keys" and
    /// "values". Otherwise they are null, null and an object.
    bool recordStyle = false;
};

/// Maps the objects of a tree that is being copied to their copies.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Handle Remap(const Handle& original) const { return original; }
};

/// How values of one C++ type are read, written and copied.
struct ValueType {
    const std::type_info* type;
    void (*read)(void* value, const Json& json, ReadContext& context);
    Json (*write)(const void* value, const WriteContext& context);
    void (*copy)(const void* from, void* to, const CopyContext& context);
    std::shared_ptr<void> (*make)();
    /// Set for described records, and for enums.
    const TypeInfo& (*record)();
    const EnumInfo& (*enumeration)();

    template <class T>
    bool Is() const {
        return *type == typeid(T);
    }
};

template <class T>
const ValueType& ValueTypeOf();

/// A described member. `object` is always the address of the whole object; see `Described`.
class FieldInfo {
public:
    std::string name;
    const ValueType* type = nullptr;

    /// Where the value lies; null for a property.
    void* Address(void* object) const { return set_ ? nullptr : static_cast<char*>(object) + offset_; }

    void Read(void* object, const Json& json, ReadContext& context) const;
    Json Write(const void* object, const WriteContext& context = {}) const;
    void Copy(const void* from, void* to, const CopyContext& context) const;

    /// `T` must be the field's own type.
    template <class T>
    T Get(const void* object) const {
        T value{};
        GetInto(object, &value, typeid(T));
        return value;
    }
    template <class T>
    void Set(void* object, const T& value) const {
        SetFrom(object, &value, typeid(T));
    }

private:
    template <class>
    friend class Type;
    friend class TypeInfo;

    void RequireType(const std::type_info& valueType) const;
    void GetInto(const void* object, void* value, const std::type_info& valueType) const;
    void SetFrom(void* object, const void* value, const std::type_info& valueType) const;

    std::ptrdiff_t offset_ = 0;
    std::function<void(const void* object, void* value)> get_;
    std::function<void(void* object, const void* value)> set_;
};

/// A method that can be called by name, with at most one argument. One that returns a `Task` is started as a routine.
class MethodInfo {
public:
    std::string name;
    /// The argument's type; null if it takes none.
    const std::type_info* parameter = nullptr;

    /// A method without a parameter ignores the argument. Numbers convert among int, float and double.
    void Invoke(void* object, const std::any& argument = {}) const;

private:
    template <class>
    friend class Type;
    friend class TypeInfo;

    std::ptrdiff_t offset_ = 0;
    std::function<void(void* object, const std::any& argument)> call_;
};

/// `object`, whose whole type is `from`, as its base `to`; null if that is no base of it.
void* UpCast(void* object, const std::type_info& from, const std::type_info& to);
/// Whether `base` is `derived` itself or a public base of it.
bool DerivesFrom(const std::type_info& derived, const std::type_info& base);

class TypeInfo {
public:
    std::string name;
    std::string fullName;
    const std::type_info* type = nullptr;
    /// Those of the base first, then in the order described.
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName, bool ignoreCase = false) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;

    template <class Base>
    bool DerivesFrom() const {
        return Engine::DerivesFrom(*type, typeid(Base));
    }

    /// False for abstract types and those without a default constructor.
    bool CanCreate() const { return create_; }
    /// A new instance, held as one of its bases. Throws if there can be none.
    template <class Base>
    std::shared_ptr<Base> Create() const {
        return std::static_pointer_cast<Base>(CreateAs(typeid(Base)));
    }
    std::shared_ptr<void> CreateAs(const std::type_info& base) const;

    /// Reads the members of a JSON object over the present values. `skipped` members belong to the caller.
    void Read(void* object, const Json& json, ReadContext& context,
              std::initializer_list<std::string_view> skipped = {}) const;
    Json Write(const void* object, const WriteContext& context = {}) const;
    void Copy(const void* from, void* to, const CopyContext& context = {}) const;
    /// For loaders that read field by field.
    void FinishReading(void* object) const;

private:
    template <class>
    friend class Type;

    static TypeInfo& New(const std::type_info& type);
    void Inherit(const TypeInfo& base, std::ptrdiff_t offset);
    FieldInfo& AddField(std::string_view fieldName, const ValueType& valueType, std::ptrdiff_t offset);

    std::shared_ptr<void> (*create_)() = nullptr;
    void (*beforeWrite_)(void*) = nullptr;
    void (*afterRead_)(void*) = nullptr;
};

namespace Detail {

template <class Described>
Described* DescribedType(void (*)(Type<Described>&));

}  // namespace Detail

/// What a `Describe` function fills in.
template <class T>
class Type {
public:
    template <class B>
    Type& Base() {
        // Any suitably aligned address gives the offset; nothing is read from it.
        const auto address = std::uintptr_t{1} << 16;
        const auto base = reinterpret_cast<std::uintptr_t>(UpCastWithoutChecks<B>(reinterpret_cast<T*>(address)));
        info_.Inherit(Type<B>::Info(), static_cast<std::ptrdiff_t>(base - address));
        return *this;
    }

    template <class V, class C>
    Type& Field(std::string_view name, V C::* member) {
        V T::* const own = member;
        info_.AddField(name, ValueTypeOf<V>(), std::bit_cast<std::ptrdiff_t>(own));
        return *this;
    }

    /// A value behind a getter and a setter: member functions, or callables that take the object first.
    template <class Getter, class Setter>
    Type& Property(std::string_view name, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        FieldInfo& field = info_.AddField(name, ValueTypeOf<V>(), 0);
        field.get_ = [getter](const void* object, void* value) {
            *static_cast<V*>(value) = std::invoke(getter, *static_cast<T*>(const_cast<void*>(object)));
        };
        field.set_ = [setter](void* object, const void* value) {
            std::invoke(setter, *static_cast<T*>(object), *static_cast<const V*>(value));
        };
        return *this;
    }

    template <class Result, class C, class... Parameter>
        requires(sizeof...(Parameter) <= 1)
    Type& Method(std::string_view name, Result (C::*method)(Parameter...)) {
        MethodInfo& info = info_.methods.emplace_back();
        info.name = name;
        ((info.parameter = &typeid(std::remove_cvref_t<Parameter>)), ...);
        info.call_ = [method, routineName = info.name](void* address, const std::any& argument) {
            T& object = *static_cast<T*>(address);
            const auto call = [&] {
                return (object.*method)(std::any_cast<std::remove_cvref_t<Parameter>>(argument)...);
            };
            if constexpr (requires { object.Run(call(), routineName); }) {
                object.Run(call(), routineName);
            } else {
                static_cast<void>(call());
            }
        };
        return *this;
    }

    static const TypeInfo& Info() {
        static const TypeInfo& info = Build();
        return info;
    }

private:
    explicit Type(TypeInfo& info) : info_(info) {}

    template <class B>
    __attribute__((no_sanitize("undefined"))) static B* UpCastWithoutChecks(T* object) {
        return object;
    }

    static const TypeInfo& Build() {
        TypeInfo& info = TypeInfo::New(typeid(T));
        if constexpr (std::is_default_constructible_v<T>) {
            info.create_ = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        }
        if constexpr (requires(T& object) { object.OnBeforeWrite(); }) {
            info.beforeWrite_ = [](void* object) { static_cast<T*>(object)->OnBeforeWrite(); };
        }
        if constexpr (requires(T& object) { object.OnAfterRead(); }) {
            info.afterRead_ = [](void* object) { static_cast<T*>(object)->OnAfterRead(); };
        }
        Type type(info);
        if constexpr (requires { T::Describe(type); }) {
            T::Describe(type);
        } else if constexpr (requires { Detail::DescribedType(&T::Describe); }) {
            type.template Base<std::remove_pointer_t<decltype(Detail::DescribedType(&T::Describe))>>();
        }
        return info;
    }

    TypeInfo& info_;
};

template <class T>
const TypeInfo& TypeOf() {
    return Type<T>::Info();
}

/// The types that content and scripts can name.
namespace Types {

void Register(const TypeInfo& type);
template <class... T>
void Register() {
    (Register(TypeOf<T>()), ...);
}

/// By the full name or any dotted tail of it: "Letter", "Space.Letter". Null if there is none. Where several match,
/// the engine's own wins; otherwise that is an `ArgumentError`.
const TypeInfo* Find(std::string_view name);
/// Also finds types that were used but never registered.
const TypeInfo* Find(const std::type_info& type);
const std::vector<const TypeInfo*>& All();

/// The registered types that derive from `Base`, without `Base` itself.
std::vector<const TypeInfo*> Subclasses(const std::type_info& base);
template <class Base>
std::vector<const TypeInfo*> Subclasses() {
    return Subclasses(typeid(Base));
}

}  // namespace Types

/// An object with the description of its whole type, whichever base it was reached through.
struct Described {
    void* object;
    const TypeInfo* type;

    template <class T>
    static Described Of(const T& value) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (const TypeInfo* whole = Types::Find(typeid(value))) {
                return {const_cast<void*>(dynamic_cast<const void*>(&value)), whole};
            }
        }
        return {const_cast<T*>(&value), &TypeOf<T>()};
    }
};

}  // namespace Engine

#include "engine/base/codecs.h"
