/*
 * Checks the JSON form of game object trees and turns it into live objects. Validate walks one
 * tree without creating anything and stops at the first problem. Build hands its roots to a
 * Builder that works in passes: it makes all objects and components, recording each object's path
 * and queueing its fields, then sets the queued fields, then runs the after-deserialize callbacks,
 * and last applies each root's active state. Build does no shape checks of its own, so each root
 * has to pass Validate first. Problems that need the registry or live objects become console
 * warnings, and the build goes on.
 */
#include "engine/assets/ObjectTree.h"

#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/AssetReference.h"
#include "engine/assets/AssetTypes.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializationCallback.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Deeper trees are refused rather than walked: the walk recurses.
constexpr int kMaxDepth = 128;

// The result is false in every case, so a check can report and leave in one return. With where
// "children[2]" and what "tag must be text" the message reads "children[2]: tag must be text"; an
// empty where, the top object, gets no prefix.
bool Fail(std::string& error, const std::string& where, const std::string& what) {
    error = (where.empty() ? std::string() : where + ": ") + what;
    return false;
}

// Looks at shape only. A type name the registry does not know passes here and is dealt with in
// AddComponent, and field names are not looked at until SetFields.
bool ValidateComponent(const Json& component, const std::string& where, std::string& error) {
    if (!component.is_object()) return Fail(error, where, "a component must be an object");
    for (const auto& [key, value] : component.items()) {
        if (key == "type") {
            if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                return Fail(error, where, "type must be a type name");
            }
        } else if (key == "enabled") {
            if (!value.is_boolean()) return Fail(error, where, "enabled must be true or false");
        } else if (key == "fields") {
            if (!value.is_object()) return Fail(error, where, "fields must be an object");
        } else {
            // Unknown keys are errors, so a misspelt "enable" is refused instead of leaving the
            // component enabled without notice.
            return Fail(error, where, "unknown key \"" + key + "\"");
        }
    }
    // Tested after the loop, so a bad key or value is reported ahead of a missing type.
    if (!component.contains("type")) return Fail(error, where, "type is missing");
    return true;
}

bool ValidateObject(const Json& object, const std::string& where, int depth, std::string& error) {
    // Comes before anything else is read, so the recursion ends here however deep the text goes.
    // The top object has depth 0, so depth 128 still passes and 129 is refused.
    if (depth > kMaxDepth) return Fail(error, where, "objects nest too deep");
    if (!object.is_object()) return Fail(error, where, "a game object must be a JSON object");
    for (const auto& [key, value] : object.items()) {
        const std::string place = where.empty() ? key : where + "." + key;
        if (key == "name") {
            if (!value.is_string()) return Fail(error, where, "name must be text");
        } else if (key == "active") {
            if (!value.is_boolean()) return Fail(error, where, "active must be true or false");
        } else if (key == "layer") {
            // Only JSON integers count: 5 passes, while 5.0 is a floating-point number and is
            // refused.
            if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > 31) {
                return Fail(error, where, "layer must be a whole number from 0 to 31");
            }
        } else if (key == "tag") {
            if (!value.is_string()) return Fail(error, where, "tag must be text");
        } else if (key == "components" || key == "children") {
            if (!value.is_array()) return Fail(error, where, key + " must be an array");
            for (size_t i = 0; i < value.size(); ++i) {
                // Places grow with the recursion: the first component of the third child is
                // "children[2].components[0]".
                const std::string item = place + "[" + std::to_string(i) + "]";
                const bool ok = key == "components" ? ValidateComponent(value[i], item, error)
                                                    : ValidateObject(value[i], item, depth + 1, error);
                if (!ok) return false;
            }
        } else {
            return Fail(error, where, "unknown key \"" + key + "\"");
        }
    }
    if (!object.contains("name")) return Fail(error, where, "name is missing");
    return true;
}

// Serves one Build call. It keeps references into the options and pointers into the JSON, so both
// must outlive it.
class Builder {
public:
    explicit Builder(const ObjectTree::BuildOptions& options) : _options(options) {}

    std::vector<GameObject*> Build(const std::vector<const Json*>& roots) {
        // Handles: a setter, or a root's Awake, may destroy what was made.
        std::vector<Ref<GameObject>> made;
        for (const Json* root : roots) {
            const std::string& name = (*root)["name"].get_ref<const std::string&>();
            made.emplace_back(
                MakeObject(*root, _options.parent, _options.pathsStartAtRootName ? name : "", name, true));
        }
        // Starts only when all roots are made, so a field in the first root can name an object
        // under the last one.
        for (const PendingFields& pending : _pending) SetFields(pending);
        // A separate pass, so a callback finds the fields of the other components set as well. It
        // covers components without any fields too, in the order they were added.
        for (const Ref<Component>& component : _added) {
            if (component) detail::CallAfterDeserialize(component.Get());
        }
        std::vector<GameObject*> alive;
        for (size_t i = 0; i < made.size(); ++i) {
            // The root's own "active" value takes effect only here, since MakeObject forced it to
            // false; a missing value means active.
            if (made[i]) made[i]->SetActive(roots[i]->value("active", true));
            if (made[i]) alive.push_back(made[i].Get());
        }
        return alive;
    }

private:
    // One component's fields, waiting for the second pass. The path is kept only for warnings.
    struct PendingFields {
        Ref<Component> component;
        const reflect::TypeInfo* type;
        const Json* fields;
        std::string path;
    };

    // Works parent first: the object, then its components, then its children by recursion. Only a
    // root follows outsideScene; a child is made with Create and then put under its parent.
    GameObject* MakeObject(const Json& node, Transform* parent, const std::string& path, std::string name, bool root) {
        GameObject* go = root && _options.outsideScene ? GameObject::CreateOutsideScene(std::move(name))
                                                       : GameObject::Create(std::move(name));
        // Nothing wakes before every field is set: the roots stay inactive until then.
        go->SetActive(root ? false : node.value("active", true));
        if (parent) go->GetTransform()->SetParent(parent, false);
        go->SetLayer(node.value("layer", 0));
        go->SetTag(node.value("tag", std::string("Untagged")));
        // The first object at a path keeps it. With two children named "Tip" under "Weapon",
        // "Weapon/Tip" means the one listed first. Several roots built with pathsStartAtRootName
        // off share the path "" in the same way.
        _paths.try_emplace(path, go);

        if (const auto components = node.find("components"); components != node.end()) {
            for (const Json& entry : *components) AddComponent(*go, entry, path);
        }
        // Must follow the components: a transform type among them replaces the object's transform,
        // and the children have to hang from the final one.
        if (const auto children = node.find("children"); children != node.end()) {
            for (const Json& child : *children) {
                const std::string& childName = child["name"].get_ref<const std::string&>();
                MakeObject(child, go->GetTransform(), path.empty() ? childName : path + "/" + childName, childName,
                           false);
            }
        }
        return go;
    }

    void AddComponent(GameObject& go, const Json& entry, const std::string& path) {
        const std::string& typeName = entry["type"].get_ref<const std::string&>();
        const reflect::TypeInfo* type = reflect::Registry::Global().Find(typeName);
        // Three cases end here: a name not registered, a type that is no component, and a
        // component type with no way to add it. The object itself is still built.
        if (!type || !type->isComponent || !type->addComponent) {
            Warn(path,
                 (type ? typeName + " is not a component that can be added" : "unknown component type " + typeName) +
                     ", left out");
            return;
        }
        Component* component = type->addComponent(go);
        if (!component) {
            Warn(path, typeName + " could not be added, left out");
            return;
        }
        // A transform is not switched off, so "enabled": false on one has no effect.
        if (!entry.value("enabled", true) && !dynamic_cast<Transform*>(component)) component->SetEnabled(false);
        _added.emplace_back(component);
        if (const auto fields = entry.find("fields"); fields != entry.end() && !fields->empty()) {
            _pending.push_back({component, type, &*fields, path});
        }
    }

    void SetFields(const PendingFields& pending) {
        Component* component = pending.component.Get();
        // A setter run for an earlier component may have destroyed this one.
        if (!component) return;
        // The type the component actually has: a transform type may have found a derived one.
        const reflect::TypeInfo* type = component->GetTypeInfo();
        if (!type) type = pending.type;
        // Has to come from the same type that FindMember searches below, because Set gets the two
        // together.
        void* instance = type->Cast(component);
        const JsonObjectLookup lookup = [this](const Json& json, const reflect::TypeInfo* wanted) {
            return Lookup(json, wanted);
        };
        for (const auto& [key, json] : pending.fields->items()) {
            const reflect::MemberInfo* member = type->FindMember(key);
            if (!member) {
                Warn(pending.path, type->fullName + " has no member " + key);
                continue;
            }
            // Covers the conversion and the setter alike, so a failure costs this one member and
            // the loop goes on with the next key.
            try {
                type->Set(instance, *member, JsonToValue(json, *member, lookup));
            } catch (const std::exception& e) {
                Warn(pending.path, type->fullName + "." + key + " not set: " + e.what());
            }
        }
    }

    // Resolves text as an asset reference and an object as a place in the tree. Failures are
    // thrown as std::invalid_argument with a message that suits the warning in SetFields.
    Ref<Object> Lookup(const Json& json, const reflect::TypeInfo* wanted) {
        if (json.is_string()) {
            const std::string& text = json.get_ref<const std::string&>();
            const std::optional<AssetReference> reference = ParseAssetReference(text, _options.bundle);
            if (!reference) throw std::invalid_argument("\"" + text + "\" is not an asset reference (bundle.ab#asset)");
            const AssetKind kind = AssetKindOfType(wanted);
            const std::shared_ptr<Asset> asset = AssetReferences::Resolve(*reference, kind);
            if (!asset) {
                throw std::invalid_argument(std::string(kind == AssetKind::Sprite ? "the sprite " : "the asset ") +
                                            reference->Text() + " was not found");
            }
            // The engine's asset store keeps it alive; the scene's reference keeps it in use.
            if (_options.resolved && _resolvedSeen.insert(asset.get()).second) _options.resolved->push_back(asset);
            return Ref<Object>(asset.get());
        }
        // JSON that is not an object gets the end iterator, so the test below refuses it before
        // anything is dereferenced.
        const auto place = json.is_object() ? json.find("object") : json.end();
        if (place == json.end() || !place->is_string()) {
            throw std::invalid_argument("an object reference is null, \"bundle.ab#asset\" or {\"object\": path}");
        }
        const auto found = _paths.find(place->get_ref<const std::string&>());
        if (found == _paths.end()) {
            throw std::invalid_argument("no object at \"" + place->get_ref<const std::string&>() + "\"");
        }
        GameObject* go = found->second;
        // A component named in the reference wins over the member's type. A value that is not text
        // becomes null and fails like an unknown name: "component": 5 gives "no component 5 on
        // Tip".
        if (const auto component = json.find("component"); component != json.end()) {
            Component* c =
                component->is_string() ? go->GetComponent(component->get_ref<const std::string&>()) : nullptr;
            if (!c) throw std::invalid_argument("no component " + component->dump() + " on " + go->Name());
            return Ref<Object>(c);
        }
        // Without a named component the member's type decides: a component type picks that
        // component, and anything else, or no known type, gets the game object.
        if (wanted && wanted->isComponent) {
            Component* c = go->GetComponent(wanted->fullName);
            if (!c) throw std::invalid_argument("no " + wanted->fullName + " on " + go->Name());
            return Ref<Object>(c);
        }
        return Ref<Object>(go);
    }

    void Warn(const std::string& path, const std::string& what) const {
        Console::Warning(_options.what + ", object \"" + path + "\": " + what);
    }

    const ObjectTree::BuildOptions& _options;
    std::unordered_map<std::string, GameObject*> _paths;
    std::vector<PendingFields> _pending;
    std::vector<Ref<Component>> _added;
    // Filled only when the caller asked for the resolved list. That list then holds the asset,
    // which keeps its address from being reused by another one.
    std::unordered_set<const Asset*> _resolvedSeen;
};

}  // namespace

bool ObjectTree::Validate(const Json& object, std::string& error) { return ValidateObject(object, "", 0, error); }

std::vector<GameObject*> ObjectTree::Build(const std::vector<const Json*>& roots, const BuildOptions& options) {
    return Builder(options).Build(roots);
}

}  // namespace engine
