/*
 * Reads, writes, copies and calls described types at run time, working on untyped addresses. A
 * TypeInfo walks its fields, and a field reaches its value by an offset from the object's start or
 * through a getter, a setter and a temporary. ReadContext keeps the path of steps down to the
 * value being read, so that an error can tell where it arose. Descriptions live in one registry,
 * found by C++ type once built and by name once registered.
 */
#include "engine/base/reflection.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/base/ascii.h"
#include "engine/base/immortal.h"

namespace Engine {
namespace {

/// A format error that already says where it happened.
struct PlacedError : FormatError {
    using FormatError::FormatError;
};

// `infos` is a deque because pointers into it are handed out and must outlast its growth. The keys
// of `byShortName` are views of the names inside those infos, so a registered type's name must not
// change.
struct Registry {
    std::mutex mutex;
    std::deque<TypeInfo> infos;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::vector<const TypeInfo*> registered;
    std::unordered_multimap<std::string_view, const TypeInfo*> byShortName;
};

Registry& TheRegistry() {
    static Immortal<Registry> registry;
    return *registry;
}

void* Shift(const void* object, std::ptrdiff_t offset) {
    return static_cast<char*>(const_cast<void*>(object)) + offset;
}

std::optional<double> NumberIn(const std::any& value) {
    if (const auto* number = std::any_cast<int>(&value)) return *number;
    if (const auto* number = std::any_cast<float>(&value)) return *number;
    if (const auto* number = std::any_cast<double>(&value)) return *number;
    return std::nullopt;
}

std::any Convert(const std::any& argument, const std::type_info& type) {
    if (const std::optional<double> number = NumberIn(argument)) {
        // The cast drops the fraction, so 2.9 gives 2. Casting a number beyond the range of int is
        // undefined, so such a number gives 0, as does NaN, for which the comparison is false.
        if (type == typeid(int)) return std::abs(*number) <= INT_MAX ? static_cast<int>(*number) : 0;
        if (type == typeid(float)) return static_cast<float>(*number);
        if (type == typeid(double)) return *number;
    }
    if (const auto* text = std::any_cast<const char*>(&argument); text && type == typeid(std::string)) {
        return std::string(*text);
    }
    return argument;
}

}  // namespace

Handle ReadContext::ResolveObject(const std::string& path, const std::type_info&) {
    Fail(fmt::format("the object \"{}\" cannot be referred to from here", path));
}

std::shared_ptr<Asset> ReadContext::ResolveAsset(const Json&, const std::type_info&) {
    Fail("an asset cannot be referred to from here");
}

// Joins the steps with dots, except before an index. With the source "a.json" and the steps doors,
// 2 and hinge, the text is "a.json: doors[2].hinge: message". An empty source or place is left out
// together with its colon.
void ReadContext::Fail(std::string_view message) const {
    std::string place;
    for (const Step& step : place_) {
        const std::string name = step.named   ? (*step.named)()
                                 : step.index ? fmt::format("[{}]", *step.index)
                                              : std::string(step.name);
        if (!place.empty() && !name.starts_with('[')) place += '.';
        place += name;
    }
    std::string text;
    for (const std::string* part : {&source, static_cast<const std::string*>(&place)}) {
        if (!part->empty()) text.append(*part).append(": ");
    }
    throw PlacedError(text.append(message));
}

void ReadContext::Enter(Step step, FunctionRef<void()> read) {
    // Cuts the path back on return and on exceptions alike. The handlers below run before that, so
    // Fail still sees the step that was entered.
    struct Restore {
        std::vector<Step>& place;
        std::size_t length;
        ~Restore() { place.resize(length); }
    } const restore{place_, place_.size()};

    place_.push_back(std::move(step));
    try {
        read();
    } catch (const PlacedError&) {
        // This error was placed at the innermost step. Passing it through Fail again on the way
        // out would put a second place in front.
        throw;
    } catch (const Error& error) {
        Fail(error.what());
    }
}

void ReadContext::Within(std::string_view member, FunctionRef<void()> read) { Enter({member}, read); }

void ReadContext::Within(std::size_t index, FunctionRef<void()> read) { Enter({.index = index}, read); }

void ReadContext::Within(const std::function<std::string()>& step, FunctionRef<void()> read) {
    Enter({{}, &step}, read);
}

void FieldInfo::Read(void* object, const Json& json, ReadContext& context) const {
    if (!set_) return type->read(Shift(object, offset_), json, context);
    // The setter comes last, so a read that fails never reaches the object. A record starts from
    // its present value, so that members the JSON leaves out are kept.
    const std::shared_ptr<void> value = type->make();
    // Asking a property for an asset can make one, so only records are read over their present value.
    if (type->record) get_(Shift(object, offset_), value.get());
    type->read(value.get(), json, context);
    set_(Shift(object, offset_), value.get());
}

Json FieldInfo::Write(const void* object, const WriteContext& context) const {
    if (!get_) return type->write(Shift(object, offset_), context);
    const std::shared_ptr<void> value = type->make();
    get_(Shift(object, offset_), value.get());
    return type->write(value.get(), context);
}

void FieldInfo::Copy(const void* from, void* to, const CopyContext& context) const {
    if (!set_) return type->copy(Shift(from, offset_), Shift(to, offset_), context);
    const std::shared_ptr<void> original = type->make();
    const std::shared_ptr<void> copy = type->make();
    get_(Shift(from, offset_), original.get());
    type->copy(original.get(), copy.get(), context);
    set_(Shift(to, offset_), copy.get());
}

// Needs the exact type, as the value then travels as a bare address: asking an int field for a
// float throws.
void FieldInfo::RequireType(const std::type_info& valueType) const {
    if (valueType == *type->type) return;
    throw ArgumentError(
        fmt::format("The field {} is a {}, not a {}", name, UnqualifiedName(*type->type), UnqualifiedName(valueType)));
}

void FieldInfo::GetInto(const void* object, void* value, const std::type_info& valueType) const {
    RequireType(valueType);
    get_ ? get_(Shift(object, offset_), value) : type->copy(Shift(object, offset_), value, {});
}

void FieldInfo::SetFrom(void* object, const void* value, const std::type_info& valueType) const {
    RequireType(valueType);
    set_ ? set_(Shift(object, offset_), value) : type->copy(value, Shift(object, offset_), {});
}

void MethodInfo::Invoke(void* object, const std::any& argument) const {
    if (!parameter) return call_(Shift(object, offset_), {});
    const std::any converted = Convert(argument, *parameter);
    // Checked before the call, whose any_cast would otherwise throw an error that names neither
    // method nor type. For an int parameter 2.5 arrives as 2, while a bool is refused.
    if (converted.type() != *parameter) {
        throw ArgumentError(fmt::format("{} takes a {}, not {}", name, UnqualifiedName(*parameter),
                                        argument.has_value() ? "a " + UnqualifiedName(argument.type()) : "nothing"));
    }
    call_(Shift(object, offset_), converted);
}

// The run-time library answers both questions when it matches an exception to a handler.
void* UpCast(void* object, const std::type_info& from, const std::type_info& to) {
    // The call moves `object` itself to the base part, which may lie at another address than the
    // whole. A private or ambiguous base counts as none.
    return to.__do_catch(&from, &object, 1) ? object : nullptr;
}

// Remembers answers, as the search through the class hierarchy is slow. A pair of types has one
// slot, picked from their addresses. Another pair may take the same slot and overwrite it, which
// comparing both addresses detects. The table is per thread, so it needs no lock.
bool DerivesFrom(const std::type_info& derived, const std::type_info& base) {
    struct Answer {
        const std::type_info* derived;
        const std::type_info* base;
        bool derives;
    };
    constexpr std::uintptr_t kRemembered = 1021;
    thread_local constinit Answer answers[kRemembered] = {};

    Answer& answer =
        answers[(std::bit_cast<std::uintptr_t>(&derived) * 31 + std::bit_cast<std::uintptr_t>(&base)) % kRemembered];
    if (answer.derived != &derived || answer.base != &base) {
        void* none = nullptr;
        answer = {&derived, &base, base.__do_catch(&derived, &none, 1)};
    }
    return answer.derives;
}

// An exact match wins over one that differs in case, even if it stands later. Among equal names
// the first wins, which is the base's.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName, bool ignoreCase) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    for (const FieldInfo& field : fields) {
        if (ignoreCase && Ascii::Equal(field.name, fieldName, true)) return &field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    // From the back, so that a subclass's method hides that of its base.
    const auto found = std::ranges::find(methods.rbegin(), methods.rend(), methodName, &MethodInfo::name);
    return found == methods.rend() ? nullptr : &*found;
}

std::shared_ptr<void> TypeInfo::CreateAs(const std::type_info& base) const {
    if (!Engine::DerivesFrom(*type, base)) throw ArgumentError(fmt::format("{} is no {}", name, UnqualifiedName(base)));
    if (!create_) throw InvalidOperationError(fmt::format("{} cannot be created by name", name));
    const std::shared_ptr<void> whole = create_();
    // Shares ownership of the whole but points at its base part, as Create casts the address
    // straight to that base.
    return {whole, UpCast(whole.get(), *type, base)};
}

void TypeInfo::Read(void* object, const Json& json, ReadContext& context,
                    std::initializer_list<std::string_view> skipped) const {
    // A null leaves the object as it is, and the hook after reading does not run.
    if (json.IsNull()) return;
    if (!json.IsObject()) context.Fail(fmt::format("expected the members of a {}, found {}", name, json.KindName()));
    for (const auto& [member, value] : json.Members()) {
        if (std::ranges::count(skipped, member) > 0) continue;
        if (const FieldInfo* field = FindField(member, context.ignoreCase)) {
            context.Within(member, [&] { field->Read(object, value, context); });
        } else if (context.strict) {
            context.Fail(fmt::format("{} has no field \"{}\"", name, member));
        }
    }
    FinishReading(object);
}

Json TypeInfo::Write(const void* object, const WriteContext& context) const {
    // The hook may change the object, so it has to run before the fields are read, in spite of the
    // const.
    if (beforeWrite_) beforeWrite_(const_cast<void*>(object));
    Json::Object members;
    for (const FieldInfo& field : fields) members.emplace_back(field.name, field.Write(object, context));
    return members;
}

void TypeInfo::Copy(const void* from, void* to, const CopyContext& context) const {
    if (beforeWrite_) beforeWrite_(const_cast<void*>(from));
    for (const FieldInfo& field : fields) field.Copy(from, to, context);
    FinishReading(to);
}

void TypeInfo::FinishReading(void* object) const {
    if (afterRead_) afterRead_(object);
}

TypeInfo& TypeInfo::New(const std::type_info& type) {
    Registry& registry = TheRegistry();
    // The lock ends with this call, before Describe runs. Describe may build the base's info,
    // which comes back here and would block on a lock still held.
    const std::scoped_lock lock(registry.mutex);
    TypeInfo& info = registry.infos.emplace_back();
    info.type = &type;
    info.fullName = QualifiedName(type);
    info.name = UnqualifiedName(info.fullName);
    registry.byType[type] = &info;
    return info;
}

// Offsets in `base` count from the base part, so they move by where that part lies: with the base
// at 16, a field at 8 ends up at 24. Properties and methods shift too, as they expect the base's
// address.
void TypeInfo::Inherit(const TypeInfo& base, std::ptrdiff_t offset) {
    for (const FieldInfo& field : base.fields) fields.emplace_back(field).offset_ += offset;
    for (const MethodInfo& method : base.methods) methods.emplace_back(method).offset_ += offset;
}

// The reference holds only until the next field is added, as the vector may move its elements.
FieldInfo& TypeInfo::AddField(std::string_view fieldName, const ValueType& valueType, std::ptrdiff_t offset) {
    FieldInfo& field = fields.emplace_back();
    field.name = fieldName;
    field.type = &valueType;
    field.offset_ = offset;
    return field;
}

void Types::Register(const TypeInfo& type) {
    Registry& registry = TheRegistry();
    // Registering twice changes nothing. A second entry would make the type a rival of itself in
    // Find.
    if (std::ranges::count(registry.registered, &type) > 0) return;
    registry.registered.push_back(&type);
    registry.byShortName.emplace(type.name, &type);
}

const TypeInfo* Types::Find(std::string_view name) {
    const TypeInfo* found = nullptr;
    const TypeInfo* rival = nullptr;
    const auto [first, last] = TheRegistry().byShortName.equal_range(UnqualifiedName(name));
    for (const auto& [shortName, type] : std::ranges::subrange(first, last)) {
        if (!Ascii::IsDottedTail(type->fullName, name) && name != shortName) continue;
        if (type->fullName == name || type->fullName.starts_with("Engine.")) return type;
        // Two matches are an error only after the loop, as a later one may be the exact name or
        // the engine's own. The first match leaves `rival` null; the second moves the first there.
        rival = std::exchange(found, type);
    }
    if (rival) throw ArgumentError(fmt::format("\"{}\" may be {} or {}", name, found->fullName, rival->fullName));
    return found;
}

const TypeInfo* Types::Find(const std::type_info& type) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    const auto found = registry.byType.find(type);
    return found == registry.byType.end() ? nullptr : found->second;
}

const std::vector<const TypeInfo*>& Types::All() { return TheRegistry().registered; }

std::vector<const TypeInfo*> Types::Subclasses(const std::type_info& base) {
    std::vector<const TypeInfo*> subclasses;
    for (const TypeInfo* info : All()) {
        // DerivesFrom also holds for a type and itself, so the base has to be left out separately.
        if (*info->type != base && DerivesFrom(*info->type, base)) subclasses.push_back(info);
    }
    return subclasses;
}

}  // namespace Engine
