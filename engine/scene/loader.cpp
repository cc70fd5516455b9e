/*
 * Turns JSON descriptions into trees of sleeping objects and finds the objects that references in
 * them name. Building takes two passes, so a field may refer to an object that comes later in the
 * list. Each member, component and field is read inside its own guard, and a fault costs that
 * piece while the rest is still built. The hooks wait for WakeObjects, which the caller runs on
 * the roots it got back.
 */
#include "engine/scene/loader.h"

#include "engine/scene/world.h"

namespace Engine {
namespace {

/// The end of a path whose first step is `start` itself.
Ref<Transform> FindAt(const Transform& start, std::string_view path) {
    // For "Menu/Play", a start named "Menu" is searched for "Play". Without a slash the whole path
    // must be the start's name, and the empty path then stands for the start itself.
    const std::size_t slash = path.find('/');
    if (start.Name() != path.substr(0, slash)) return nullptr;
    return start.Find(slash == path.npos ? "" : path.substr(slash + 1));
}

/// `searched`, a child of `tree` that has been searched whole for the same path, is passed over: it holds it nowhere.
Ref<Transform> FindIn(const Transform& tree, std::string_view path, const Transform* searched = nullptr) {
    // The order decides between objects of the same name: a path straight below the tree wins,
    // then the children's trees in turn, and last a path that begins with the tree's own name.
    if (const Ref<Transform> child = tree.Find(path)) return child;
    for (const Transform* child : tree.ChildList()) {
        if (child == searched) continue;
        if (const Ref<Transform> found = FindIn(*child, path)) return found;
    }
    return FindAt(tree, path);
}

/// Makes all objects and components first and reads the fields after, when every reference can be resolved.
class TreeBuilder final : public AssetReadContext {
public:
    TreeBuilder(int scene, const std::string& file, AssetStore& store) : AssetReadContext(file, store), scene_(scene) {}

    // For one call per builder: the roots gather in a member and the named assets are moved out at
    // the end.
    std::vector<SceneObject*> Build(std::span<const Json> objects) {
        for (const Json& json : objects) MakeObject(json, nullptr);
        for (const auto& [component, json] : unread_) ReadFields(*component, *json);
        for (auto& [object, named] : named_) {
            World::SetNamed(*object,
                            std::make_shared<const std::vector<std::shared_ptr<const Asset>>>(std::move(named)));
        }
        return roots_;
    }

    Handle ResolveObject(const std::string& path, const std::type_info& type) override {
        if (path.empty() || path.starts_with('@')) return AssetReadContext::ResolveObject(path, type);
        // The search starts at the component being read, so this works just in the second pass,
        // once ReadFields has set it.
        const Ref<Transform> found = FindReference(*reading_, path, roots_);
        if (!found) Fail(fmt::format("there is no object \"{}\"", path));
        return PartOf(*found->sceneObject, type, *this);
    }

protected:
    /// The object whose fields name the template keeps it.
    void Named(std::shared_ptr<const Asset> asset) override {
        // Before the first component's fields are read there is no object to keep the asset, so
        // the context's own list takes it.
        if (!reading_) return AssetReadContext::Named(std::move(asset));
        std::vector<std::shared_ptr<const Asset>>& named = named_[&*reading_->sceneObject];
        if (std::ranges::find(named, asset) == named.end()) named.push_back(std::move(asset));
    }

private:
    /// The place is named only if an error needs it: working out the paths of every object and component took a
    /// good share of a build.
    template <class Action>
    void Attempt(const std::function<std::string()>& place, const Action& action) {
        // The place is added inside the guard, so the error already carries it when it is caught,
        // and the caller goes on with the next piece.
        Guard("loading", [&] { Within(place, action); });
    }

    void MakeObject(const Json& json, Transform* parent) {
        World& world = World::Get();
        // Made before its JSON is checked, so even a faulty entry yields an object. ReadTemplate
        // counts on this when it takes the front root of a list of one.
        SceneObject& object = world.NewObject("", parent, scene_, true);
        object.MarkLoaded();
        object.transform->MarkLoaded();
        if (!parent) roots_.push_back(&object);
        // Errors here name the parent's path, as the object has no name of its own yet.
        Attempt([parent] { return parent ? parent->sceneObject->Path() : std::string(); },
                [&] {
                    ReadValue(object.name, json["name"], *this);
                    // Called just so that JSON which is no object fails inside the attempt and is
                    // logged. The check below then returns quietly.
                    static_cast<void>(json.Members());
                });
        if (!json.IsObject()) return;

        const std::function<std::string()> path = [&object] { return object.Path(); };
        for (const auto& [member, value] : json.Members()) {
            if (member == "name" || member == "children") continue;
            Attempt(path, [&] { Within(member, [&] { ReadMember(object, member, value); }); });
        }
        // Children come after all other members, wherever the JSON lists them, so a parent has its
        // components and placement first.
        if (const Json* children = json.Find("children")) {
            // Each child names its own whole path in an error, so it is made outside this object's attempt.
            Attempt(path, [&] { static_cast<void>(children->Items()); });
            if (!children->IsArray()) return;
            World::Get().ReserveChildren(*object.transform, children->Size());
            for (const Json& child : children->Items()) MakeObject(child, &*object.transform);
        }
    }

    void ReadMember(SceneObject& object, std::string_view member, const Json& value) {
        Transform& transform = *object.transform;
        if (member == "components") {
            for (const Json& component : value.Items())
                Attempt([&component] { return component["type"].ToString(); },
                        [&] { MakeComponent(object, component); });
        } else if (member == "position") {
            // ReadValue writes into the value it is given, so what it leaves untouched keeps that
            // start: the default here, but ones for the scale.
            transform.SetLocalPosition(ReadOver(Vector3(), value));
        } else if (member == "rotation") {
            transform.SetLocalRotation(ReadOver(Quaternion(), value));
        } else if (member == "scale") {
            // A single number scales x and y alone: 2 gives (2, 2, 1).
            transform.SetLocalScale(value.IsNumber() ? Vector3(value.AsFloat(), value.AsFloat(), 1)
                                                     : ReadOver(Vector3::One(), value));
        } else if (member == "active") {
            World::SetActiveWhileSleeping(object, value.AsBool());
        } else if (member == "tag") {
            object.tag = value.AsString();
        } else if (member == "layer") {
            const int layer = value.IsString() ? Layers::NameToLayer(value.AsString()) : value.AsInt();
            // Catches unknown names, which come as -1, and numbers outside 0 to 31 alike. It
            // stands before the assignment, so a bad value leaves the object's layer as it was.
            if (Layers::Bit(layer) == 0) Fail(fmt::format("{} is no layer", value.ToString()));
            object.layer = layer;
        } else {
            Fail("an object has no such member");
        }
    }

    template <class T>
    T ReadOver(T value, const Json& json) {
        ReadValue(value, json, *this);
        return value;
    }

    void MakeComponent(SceneObject& object, const Json& json) {
        const TypeInfo* type = Types::Find(json["type"].AsString());
        // Transform is refused because the object got its own when it was made.
        if (!type || !type->DerivesFrom<Component>() || *type->type == typeid(Transform))
            Fail("unknown type of component");
        if (!Store().AllowsComponent(*type)) Fail("this type of component is not allowed here");
        std::shared_ptr<Component> made = type->Create<Component>();
        // Without an "enabled" member the new component's own default holds. It must be asked
        // before the next statement moves the component away.
        const bool enabled = json.Find("enabled") ? json["enabled"].AsBool() : made->Enabled();
        Component& component = World::Get().AddSleeping(object, *type, std::move(made), enabled);
        component.MarkLoaded();
        unread_.emplace_back(&component, &json);
    }

    void ReadFields(Component& component, const Json& json) {
        // Sets where references in these fields are sought from, and which object keeps the
        // templates they name.
        reading_ = component.transform;
        const Described self = component.Description();
        const std::function<std::string()> place = [&component] { return component.Path(); };
        for (const auto& [member, value] : json.Members()) {
            if (member == "type" || member == "enabled") continue;
            Attempt(place, [&] {
                const FieldInfo* field = self.type->FindField(member);
                if (!field) Fail(fmt::format("there is no field \"{}\"", member));
                Within(member, [&] { field->Read(self.object, value, *this); });
            });
        }
        // Runs even after faulty fields, since each of those was caught in its own attempt.
        Attempt(place, [&] { self.type->FinishReading(self.object); });
    }

    int scene_;
    std::vector<SceneObject*> roots_;
    // Points into the JSON passed to Build, which must stay in place until Build returns.
    std::vector<std::pair<Component*, const Json*>> unread_;
    Ref<Transform> reading_;
    std::unordered_map<SceneObject*, std::vector<std::shared_ptr<const Asset>>> named_;
};

}  // namespace

std::vector<SceneObject*> BuildObjects(std::span<const Json> objects, int scene, const std::string& file,
                                       AssetStore& store) {
    return TreeBuilder(scene, file, store).Build(objects);
}

void WakeObjects(std::span<SceneObject* const> roots) { World::Get().UpdateActivity(roots); }

Ref<Transform> FindReference(const Transform& from, std::string_view path, std::span<SceneObject* const> roots) {
    // A path that begins with a dot ends here, found or not, and is never sought further up.
    if (const Ref<Transform> child = from.Find(path); child || path.starts_with('.')) return child;
    // Each tree on the way up holds the one searched before it, and the last is the root above `from`.
    const Transform* searched = nullptr;
    // From C below B below A, this searches C, then B without C, then A without B, so the nearest
    // match wins and no tree is searched twice.
    for (const Transform* tree = &from; tree; tree = tree->Parent().Get()) {
        if (const Ref<Transform> found = FindIn(*tree, path, searched)) return found;
        searched = tree;
    }
    // All roots are tried by their own names before any is searched in depth, so a root "Menu"
    // wins over a "Menu" nested in an earlier root.
    for (const SceneObject* root : roots) {
        if (const Ref<Transform> found = FindAt(*root->transform, path)) return found;
    }
    for (const SceneObject* root : roots) {
        // By now this is the topmost ancestor of `from`, whose whole tree the loop above has been
        // through.
        if (root->transform.Get() == searched) continue;
        if (const Ref<Transform> found = FindIn(*root->transform, path)) return found;
    }
    return nullptr;
}

Handle PartOf(SceneObject& object, const std::type_info& type, const ReadContext& context) {
    if (type == typeid(SceneObject)) return Handle(&object);
    // Looks on the object itself, not on its parents or children.
    const Component* component = object.FindComponent(type, Reach::Self);
    if (!component) context.Fail(fmt::format("{} has no {}", object.Path(), UnqualifiedName(type)));
    return Handle(component);
}

}  // namespace Engine
