#pragma once

// What a described field may hold: bool, numbers, text, enums, `Json`, the maths values, curves and gradients;
// described records; vectors, arrays, optionals and maps of these; `Ref`s; `shared_ptr`s to assets or records.
// Any other type joins by having `void ReadJson(const Json&, ReadContext&)` and
// `Json WriteJson(const WriteContext&) const`. Included by reflection.h.

#include <array>
#include <optional>

#include "engine/base/asset.h"
#include "engine/base/enums.h"
#include "engine/base/reflection.h"

namespace Engine {

/// Reads a value over the present one. A JSON value of the wrong kind throws `FormatError`.
template <class T>
void ReadValue(T& value, const Json& json, ReadContext& context);
template <class T>
Json WriteValue(const T& value, const WriteContext& context = {});
template <class T>
void CopyValue(const T& from, T& to, const CopyContext& context = {});

namespace Detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsInstance = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstance<Template<Args...>, Template> = true;

template <class T>
concept SelfCoded = requires(T& value, const Json& json, ReadContext& context) { value.ReadJson(json, context); };
template <class T>
concept Record = requires { DescribedType(&T::Describe); };
template <class T>
concept MapLike = requires { typename T::mapped_type; };
template <class T>
concept ListLike = !std::same_as<T, std::string> && requires(T& list) { list.push_back(*list.begin()); };
template <class T>
concept ArrayLike = requires(T& array) { array.fill(array[0]); };

// The maths values and text are coded in one source file, so that this header need not know them.
void ReadPlain(void* value, const std::type_info& type, const Json& json, ReadContext& context);
Json WritePlain(const void* value, const std::type_info& type);

std::int64_t ReadInteger(const Json& json, std::int64_t lowest, std::uint64_t highest, ReadContext& context);
std::int64_t ReadEnum(const Json& json, const EnumInfo& info, ReadContext& context);
void ReadItems(const Json& json, ReadContext& context, FunctionRef<void(const Json&, std::size_t)> read);
/// Takes an object, or parallel arrays.
void ReadEntries(const Json& json, ReadContext& context, FunctionRef<void(const Json&, const Json&)> read);
Json JoinEntries(Json::Array keys, Json::Array values, const WriteContext& context);
/// The subclass that the member "type" names, if `declared` is polymorphic and there is one.
const TypeInfo& ChooseType(const TypeInfo& declared, const Json& json, ReadContext& context);

template <class T>
void ReadShared(std::shared_ptr<T>& value, const Json& json, ReadContext& context) {
    if (json.IsNull()) {
        value = nullptr;
    } else if constexpr (std::derived_from<T, Asset>) {
        value = std::static_pointer_cast<T>(context.ResolveAsset(json, typeid(T)));
    } else if constexpr (std::is_polymorphic_v<T>) {
        const TypeInfo& type = ChooseType(TypeOf<T>(), json, context);
        value = type.template Create<T>();
        type.Read(dynamic_cast<void*>(value.get()), json, context, {"type"});
    } else {
        value = std::make_shared<T>();
        ReadValue(*value, json, context);
    }
}

}  // namespace Detail

template <class T>
void ReadValue(T& value, const Json& json, ReadContext& context) {
    using namespace Detail;
    if constexpr (SelfCoded<T>) {
        value.ReadJson(json, context);
    } else if constexpr (Record<T>) {
        const Described whole = Described::Of(value);
        whole.type->Read(whole.object, json, context);
    } else if constexpr (std::same_as<T, Json>) {
        value = json;
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadEnum(json, EnumInfoOf<T>(), context));
    } else if constexpr (std::is_integral_v<T> && !std::same_as<T, bool>) {
        value =
            static_cast<T>(ReadInteger(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), context));
    } else if constexpr (kIsInstance<T, Ref>) {
        if (!json.IsNull() && !json.IsString()) context.Fail("expected the path of an object");
        using Target = std::remove_pointer_t<decltype(value.Get())>;
        static_cast<Handle&>(value) = json.IsNull() ? Handle() : context.ResolveObject(json.AsString(), typeid(Target));
    } else if constexpr (kIsInstance<T, std::shared_ptr>) {
        ReadShared(value, json, context);
    } else if constexpr (kIsInstance<T, std::optional>) {
        value.reset();
        if (json.IsNull()) return;
        value = typename T::value_type{};
        ReadValue(*value, json, context);
    } else if constexpr (MapLike<T>) {
        value.clear();
        ReadEntries(json, context, [&](const Json& keyJson, const Json& valueJson) {
            typename T::key_type key{};
            ReadValue(key, keyJson, context);
            ReadValue(value[key], valueJson, context);
        });
    } else if constexpr (ListLike<T>) {
        value.clear();
        if constexpr (requires { value.reserve(json.Size()); }) value.reserve(json.Size());
        ReadItems(json, context, [&](const Json& itemJson, std::size_t) {
            typename T::value_type item{};
            ReadValue(item, itemJson, context);
            value.push_back(std::move(item));
        });
    } else if constexpr (ArrayLike<T>) {
        ReadItems(json, context, [&](const Json& itemJson, std::size_t index) {
            if (index >= value.size()) context.Fail("too many items");
            ReadValue(value[index], itemJson, context);
        });
    } else {
        ReadPlain(&value, typeid(T), json, context);
    }
}

template <class T>
Json WriteValue(const T& value, const WriteContext& context) {
    using namespace Detail;
    if constexpr (SelfCoded<T>) {
        return value.WriteJson(context);
    } else if constexpr (Record<T>) {
        const Described whole = Described::Of(value);
        return whole.type->Write(whole.object, context);
    } else if constexpr (std::same_as<T, Json> || std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::int64_t>(value));
    } else if constexpr (kIsInstance<T, Ref>) {
        return {};
    } else if constexpr (kIsInstance<T, std::shared_ptr> || kIsInstance<T, std::optional>) {
        using Item = std::remove_cvref_t<decltype(*value)>;
        if constexpr (std::derived_from<Item, Asset>) {
            return value ? Json(static_cast<const Asset&>(*value).name) : Json();
        } else {
            if (value) return WriteValue(*value, context);
            if constexpr (kIsInstance<T, std::optional>) {
                if (context.recordStyle) return WriteValue(Item{}, context);
            }
            return {};
        }
    } else if constexpr (MapLike<T>) {
        Json::Array keys, values;
        for (const auto& [key, item] : value) {
            if constexpr (std::is_enum_v<typename T::key_type>) {
                keys.push_back(context.recordStyle ? WriteValue(key, context) : Json(EnumName(key)));
            } else {
                keys.push_back(WriteValue(key, context));
            }
            values.push_back(WriteValue(item, context));
        }
        return JoinEntries(std::move(keys), std::move(values), context);
    } else if constexpr (ListLike<T> || ArrayLike<T>) {
        Json::Array items;
        for (const typename T::value_type& item : value) items.push_back(WriteValue(item, context));
        return items;
    } else {
        return WritePlain(&value, typeid(T));
    }
}

template <class T>
void CopyValue(const T& from, T& to, const CopyContext& context) {
    using namespace Detail;
    if constexpr (requires { to.CopyFrom(from, context); }) {
        to.CopyFrom(from, context);
    } else if constexpr (Record<T>) {
        if constexpr (SelfCoded<T>) to = from;
        TypeOf<T>().Copy(&from, &to, context);
    } else if constexpr (kIsInstance<T, Ref>) {
        static_cast<Handle&>(to) = context.Remap(from);
    } else if constexpr (kIsInstance<T, std::shared_ptr>) {
        using Item = typename T::element_type;
        to = from;
        if constexpr (!std::derived_from<Item, Asset> && Record<Item>) {
            if (!from) return;
            const Described source = Described::Of(*from);
            to = source.type->template Create<Item>();
            source.type->Copy(source.object, Described::Of(*to).object, context);
        }
    } else if constexpr (kIsInstance<T, std::optional>) {
        to = from;
        if (from) CopyValue(*from, *to, context);
    } else if constexpr (MapLike<T>) {
        to.clear();
        for (const auto& [key, item] : from) {
            typename T::key_type keyCopy{};
            CopyValue(key, keyCopy, context);
            CopyValue(item, to[keyCopy], context);
        }
    } else if constexpr (ListLike<T> || ArrayLike<T>) {
        to = from;
        if constexpr (std::is_class_v<typename T::value_type>) {
            auto target = to.begin();
            for (const auto& item : from) CopyValue(item, *target++, context);
        }
    } else {
        to = from;
    }
}

template <class T>
const ValueType& ValueTypeOf() {
    static constexpr ValueType type = {
        &typeid(T),
        [](void* value, const Json& json, ReadContext& context) { ReadValue(*static_cast<T*>(value), json, context); },
        [](const void* value, const WriteContext& context) {
            return WriteValue(*static_cast<const T*>(value), context);
        },
        [](const void* from, void* to, const CopyContext& context) {
            CopyValue(*static_cast<const T*>(from), *static_cast<T*>(to), context);
        },
        []() -> std::shared_ptr<void> { return std::make_shared<T>(); },
        []() -> const TypeInfo& (*)() {
            if constexpr (Detail::Record<T>) return &TypeOf<T>;
            return nullptr;
        }(),
        []() -> const EnumInfo& (*)() {
            if constexpr (std::is_enum_v<T>) return &EnumInfoOf<T>;
            return nullptr;
        }(),
    };
    return type;
}

}  // namespace Engine
