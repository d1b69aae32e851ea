// The content loader: files -> a ContentSet, in the steps LoadContent lists.
//
// Sections:
//   TreeBuilder    object nodes -> GameObjects: BuildNode, BuildCopyOfPrefab (a prefab placed in
//                  another, with its own local ids), ApplyObjectProperties, BuildComponents, then
//                  ReadFields once every object of the file exists
//   LoadContent    parse and group the files, project settings, empty assets, prefab structure,
//                  fields and checks, each scene built once into a scene that never runs
#include "engine/assets/ContentLoaderInternal.h"

#include "engine/assets/FieldReaders.h"
#include "engine/assets/JsonTextInternal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

#include <algorithm>

namespace engine::detail
{
using nlohmann::json;

namespace
{
std::string Join(std::initializer_list<const char*> words)
{
    std::string text;
    for (const char* w : words)
        text += (text.empty() ? "" : ", ") + std::string(w);
    return text;
}

std::string Child(const std::string& pointer, std::string_view key)
{
    std::string p = pointer;
    AppendPointerToken(p, key);
    return p;
}

std::string Child(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// "prefabs/units/Ally.json" -> "Ally"
std::string NameOfPath(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts the five characters of ".json". LoadContent calls this after checking that suffix, so
    // the subtraction cannot wrap; "assets/.json" gives an empty name, which is reported there.
    return file.substr(0, file.size() - 5);
}

bool EndsWith(const std::string& s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A scene made for building templates or a check must not become the active scene.
std::unique_ptr<Scene> MakeQuietScene(const char* name)
{
    Scene* before = Scene::Active();
    auto scene = std::make_unique<Scene>(name);
    // If constructing the scene made it the active one, the scene that was active before is put
    // back, which may be none.
    if (Scene::Active() == scene.get())
        Scene::SetActive(before);
    scene->SuspendLifecycle();
    return scene;
}
} // namespace

// ---- TreeBuilder -----------------------------------------------------------------------------

struct TreeBuilder::IdScope
{
    // The local ids of one expansion of one file. Objects and components have separate maps, so an
    // object and a component may share an id without a clash.
    std::map<std::string, Object*, std::less<>> objects;
    std::map<std::string, Object*, std::less<>> components;
};

// A built component whose fields are still to be read. `node` and `file` point into the parsed
// documents, so those must stay alive and in place until ReadFields has run. `scope` is an index
// into the builder's scopes and picks the ids that its references may name.
struct TreeBuilder::Pending
{
    Object* object;
    const TypeInfo* type;
    const json* node;
    const ParsedFile* file;
    std::string pointer;
    int scope; // -1: no local ids (a data asset)
};

// Resolves references for one component: local ids within a single scope, assets and prefabs by
// name in the whole set. A failed lookup returns null and puts the reason in `whyNot`.
class TreeBuilder::ScopeResolver : public ReferenceResolver
{
public:
    ScopeResolver(const ContentSet& set, const IdScope* scope) : m_Set(set), m_Scope(scope) {}

    Object* Resolve(ReferenceKind kind, const std::string& key, std::string& whyNot) const override
    {
        switch (kind)
        {
        case ReferenceKind::Object:
        case ReferenceKind::Component:
        {
            if (!m_Scope)
            {
                whyNot = "a local reference \"" + key + "\" in a data asset, which has no objects";
                return nullptr;
            }
            const auto& ids = kind == ReferenceKind::Object ? m_Scope->objects : m_Scope->components;
            auto it = ids.find(key);
            if (it == ids.end())
            {
                whyNot = std::string("a dangling reference: no ") + (kind == ReferenceKind::Object ? "object" : "component") +
                         " with local id \"" + key + "\" in this file";
                return nullptr;
            }
            return it->second;
        }
        case ReferenceKind::Asset:
        {
            auto it = m_Set.assetsByName.find(key);
            if (it == m_Set.assetsByName.end())
            {
                whyNot = "a missing asset \"" + key + "\" (no assets/**/" + key + ".json)";
                return nullptr;
            }
            return it->second;
        }
        case ReferenceKind::Prefab:
        {
            auto it = m_Set.prefabsByName.find(key);
            if (it == m_Set.prefabsByName.end())
            {
                whyNot = "a missing prefab \"" + key + "\" (no prefabs/**/" + key + ".json)";
                return nullptr;
            }
            // The result is the template root in the prefab store, not a copy of it.
            return it->second;
        }
        }
        return nullptr;
    }

private:
    const ContentSet& m_Set;
    const IdScope* m_Scope;
};

TreeBuilder::TreeBuilder(const ContentSet& set, Scene& target, ContentFaults& faults)
    : m_Set(set), m_Target(target), m_Faults(faults)
{
}

TreeBuilder::~TreeBuilder() = default;

void TreeBuilder::Fault(const ParsedFile& file, const std::string& pointer, std::string problem, std::string expected)
{
    m_Faults.push_back({file.path, pointer, std::move(problem), std::move(expected)});
}

// Builds one template and returns its root, or null when there is nothing to build from. Component
// fields are only queued; they are read by a later ReadFields call, once assets and the other
// prefabs can be found by name.
GameObject* TreeBuilder::BuildPrefab(const ParsedFile& file)
{
    const json& doc = file.document;
    if (!doc.is_object())
    {
        Fault(file, "", "a prefab that is " + DescribeJson(doc), "an object {\"root\": node}");
        return nullptr;
    }
    // An unknown key is reported but does not stop the build, so faults further down the file are
    // found in the same load.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "root")
            Fault(file, Child("", it.key()), "an unknown prefab property \"" + it.key() + "\"", "only \"root\"");
    auto root = doc.find("root");
    if (root == doc.end())
    {
        Fault(file, "", "a prefab without \"root\"", "an object {\"root\": node}");
        return nullptr;
    }
    m_Scopes.emplace_back();
    // The name stays on the stack while the tree is built, which lets BuildCopyOfPrefab notice
    // this prefab being placed somewhere below itself.
    m_Expanding.push_back(file.name);
    GameObject* made = BuildNode(*root, nullptr, file, "/root", static_cast<int>(m_Scopes.size()) - 1, 0);
    m_Expanding.pop_back();
    return made;
}

// Builds the nodes of "objects" in array order and appends the roots that could be made to
// `roots`. A node that fails is left out while its siblings still build, so the caller must look
// at the faults to know whether the scene is complete.
void TreeBuilder::BuildScene(const ParsedFile& file, std::vector<GameObject*>& roots)
{
    const json& doc = file.document;
    if (!doc.is_object())
    {
        Fault(file, "", "a scene that is " + DescribeJson(doc), "an object {\"objects\": [node, ...]}");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects")
            Fault(file, Child("", it.key()), "an unknown scene property \"" + it.key() + "\"", "only \"objects\"");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
    {
        // A missing array is reported at the document itself, since there is no element to point
        // to; a value of the wrong type is reported at "/objects".
        Fault(file, objects == doc.end() ? "" : "/objects",
              objects == doc.end() ? "a scene without \"objects\"" : "\"objects\" that is " + DescribeJson(*objects),
              "an array of object nodes");
        return;
    }
    // One scope serves the whole file, so a component under one root may refer to an object under
    // another.
    m_Scopes.emplace_back();
    int scope = static_cast<int>(m_Scopes.size()) - 1;
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (GameObject* g = BuildNode((*objects)[i], nullptr, file, Child("/objects", i), scope, 0))
            roots.push_back(g);
}

// Builds a node and everything below it, parents before children. Null means this node could not
// be made; a fault in a property, component or child is recorded and the object is still returned,
// so a non-null result does not mean the node was free of faults.
GameObject* TreeBuilder::BuildNode(const json& node, Transform* parent, const ParsedFile& file,
                                   const std::string& pointer, int scope, int depth)
{
    if (!node.is_object())
    {
        Fault(file, pointer, DescribeJson(node), "an object node {\"name\", \"components\", \"children\", ...}");
        return nullptr;
    }
    // Roots start at depth 0 and a node at exactly kMaxDepth still builds. Placing a prefab uses
    // up one level: a copy node at depth 3 gives a root at depth 4, whose children are at depth 5.
    if (depth > kMaxDepth)
    {
        Fault(file, pointer, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels",
              "a shallower hierarchy");
        return nullptr;
    }
    // Bounds the growth from nested copies, which multiply: a prefab with ten copies of a second
    // one, which holds ten copies of a single-object third, makes 1 + 10 * (1 + 10) = 111 objects.
    // The count belongs to the builder, so the prefabs of a load share one budget and each scene
    // check has its own.
    if (m_ObjectCount >= kObjectBudget)
    {
        // Once the budget is spent, later nodes fail for the same reason, so this builder reports
        // it a single time.
        if (!m_BudgetReported)
            Fault(file, pointer, "more than " + std::to_string(kObjectBudget) + " objects in one load (copies of prefabs included)",
                  "fewer objects");
        m_BudgetReported = true;
        return nullptr;
    }
    // This branch comes before the key check because a copy node accepts other keys: it may not
    // have "components" or "children".
    if (node.contains("prefab"))
        return BuildCopyOfPrefab(node, parent, file, pointer, scope, depth);

    static const char* const kKeys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
            Fault(file, Child(pointer, it.key()), "an unknown object property \"" + it.key() + "\"",
                  Join({"id", "name", "tag", "layer", "active", "transform", "components", "children"}) + " or prefab");

    ++m_ObjectCount;
    GameObject* object = m_Target.CreateGameObject("GameObject");
    if (parent)
        object->transform()->SetParent(parent, false);
    // Runs before the components and children are built, so this object's id is claimed first and
    // a later object with the same id is the one reported.
    ApplyObjectProperties(node, object, file, pointer, scope, false);
    if (auto components = node.find("components"); components != node.end())
        BuildComponents(*components, object, file, Child(pointer, "components"), scope);
    if (auto children = node.find("children"); children != node.end())
    {
        if (!children->is_array())
            Fault(file, Child(pointer, "children"), DescribeJson(*children), "an array of object nodes");
        else
            for (std::size_t i = 0; i < children->size(); ++i)
                BuildNode((*children)[i], object->transform(), file, Child(Child(pointer, "children"), i), scope, depth + 1);
    }
    return object;
}

// Expands the source prefab's JSON again instead of cloning its built template. The order in which
// prefabs are built therefore does not matter, and a prefab can be placed before its own template
// exists.
GameObject* TreeBuilder::BuildCopyOfPrefab(const json& node, Transform* parent, const ParsedFile& file,
                                           const std::string& pointer, int scope, int depth)
{
    static const char* const kKeys[] = {"prefab", "id", "name", "tag", "layer", "active", "transform"};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) == std::end(kKeys))
            Fault(file, Child(pointer, it.key()), "an unknown property \"" + it.key() + "\" of a prefab copy",
                  Join({"prefab", "id", "name", "tag", "layer", "active", "transform"}));
    const json& name = node["prefab"];
    if (!name.is_string())
    {
        Fault(file, Child(pointer, "prefab"), DescribeJson(name), "the name of a prefab");
        return nullptr;
    }
    const std::string& prefabName = name.get_ref<const std::string&>();
    auto source = m_Set.prefabFiles.find(prefabName);
    if (source == m_Set.prefabFiles.end())
    {
        Fault(file, Child(pointer, "prefab"), "a missing prefab \"" + prefabName + "\" (no prefabs/**/" + prefabName + ".json)",
              "the name of a prefab");
        return nullptr;
    }
    // Catches direct and indirect cycles: if A places B and B places A, the stack holds A, B when
    // the second A is met. Two copies side by side are fine, because each name is popped once its
    // copy is finished.
    if (std::find(m_Expanding.begin(), m_Expanding.end(), prefabName) != m_Expanding.end())
    {
        Fault(file, Child(pointer, "prefab"), "the prefab \"" + prefabName + "\" placed inside itself",
              "no prefab that contains itself, directly or through others");
        return nullptr;
    }
    const json& sourceDoc = source->second.document;
    if (!sourceDoc.is_object() || !sourceDoc.contains("root"))
        return nullptr; // reported where that prefab is loaded
    // The copy has its own local ids, as a separately made instance would.
    m_Scopes.emplace_back();
    m_Expanding.push_back(prefabName);
    // The source file and the pointer "/root" are passed on, so a fault inside the copy names the
    // prefab's own file and place. LoadContent needs this to recognise the same fault met through
    // several copies.
    GameObject* copy = BuildNode(sourceDoc["root"], parent, source->second, "/root", static_cast<int>(m_Scopes.size()) - 1, depth + 1);
    m_Expanding.pop_back();
    // The placing node's properties go on last and override what the prefab set. Its "id" is
    // entered in the outer `scope`, so the placing file can refer to the copy's root by that id,
    // while the ids inside the prefab stay in the copy's own scope.
    if (copy)
        ApplyObjectProperties(node, copy, file, pointer, scope, true);
    return copy;
}

// Applies the properties a plain node and a prefab copy have in common. An absent key leaves the
// object as it is, except that a plain node without a name is called "GameObject"; `copy` turns
// that off so that a copy keeps its prefab's name. The context has no resolver, as none of these
// properties is a reference.
void TreeBuilder::ApplyObjectProperties(const json& node, GameObject* object, const ParsedFile& file,
                                        const std::string& pointer, int scope, bool copy)
{
    ContentFaults& faults = m_Faults;
    ReadContext context(faults, file.path, nullptr, pointer);
    if (auto id = node.find("id"); id != node.end())
    {
        PointerScope at(context, "id");
        std::string text;
        if (ReadString(text, *id, context))
        {
            auto& ids = m_Scopes[static_cast<std::size_t>(scope)].objects;
            // emplace does not overwrite, so the first object keeps the id and references go to
            // it; the second object stays in the tree.
            if (!ids.emplace(text, object).second)
                context.Fault("a second object with local id \"" + text + "\"", "local ids unique within the file");
        }
    }
    if (auto name = node.find("name"); name != node.end())
    {
        PointerScope at(context, "name");
        std::string text;
        if (ReadString(text, *name, context))
            object->SetName(std::move(text));
    }
    else if (!copy)
        object->SetName("GameObject");
    if (auto tag = node.find("tag"); tag != node.end())
    {
        PointerScope at(context, "tag");
        std::string text;
        if (ReadString(text, *tag, context))
        {
            // Tags are checked only when project.json has a "tags" entry; without one, any string
            // is accepted. "Untagged" needs no declaration, so with an empty list it is the one
            // tag allowed.
            if (m_Set.tagsDeclared && text != "Untagged" && !m_Set.tags.count(text))
            {
                std::string known = "Untagged";
                for (const std::string& t : m_Set.tags)
                    known += ", " + t;
                context.Fault("the undeclared tag \"" + text + "\"", "one of the tags of project.json: " + known);
            }
            else
                object->SetTag(std::move(text));
        }
    }
    if (auto layer = node.find("layer"); layer != node.end())
    {
        PointerScope at(context, "layer");
        std::string text;
        if (ReadString(text, *layer, context))
        {
            // The map begins with the built-in Default and UI layers, so those two names work
            // without a project.json.
            auto it = m_Set.layerByName.find(text);
            if (it == m_Set.layerByName.end())
            {
                std::string known;
                for (const auto& [n, index] : m_Set.layerByName)
                    known += (known.empty() ? "" : ", ") + n;
                context.Fault("the unknown layer \"" + text + "\"", "one of the layers: " + known);
            }
            else
                object->SetLayer(it->second);
        }
    }
    if (auto transform = node.find("transform"); transform != node.end())
    {
        PointerScope at(context, "transform");
        if (!transform->is_object())
            context.Fault(DescribeJson(*transform), "an object {\"position\", \"rotation\", \"scale\"}");
        else
            for (auto it = transform->begin(); it != transform->end(); ++it)
            {
                PointerScope key(context, it.key());
                Transform* t = object->transform();
                if (it.key() == "position")
                {
                    // The current value is loaded first, so the setter gets an initialised vector
                    // even when the read reports a fault.
                    Vector3 v = t->localPosition();
                    ReadValue(v, it.value(), context);
                    t->SetLocalPosition(v);
                }
                else if (it.key() == "rotation")
                {
                    Quaternion q = t->localRotation();
                    ReadValue(q, it.value(), context);
                    t->SetLocalRotation(q);
                }
                else if (it.key() == "scale")
                {
                    Vector3 v = t->localScale();
                    ReadValue(v, it.value(), context);
                    t->SetLocalScale(v);
                }
                else
                    context.Fault("an unknown transform property \"" + it.key() + "\"", "position, rotation (Euler degrees) or scale");
            }
    }
    // Without "active" a copy keeps the state its prefab gave it.
    if (auto active = node.find("active"); active != node.end())
    {
        PointerScope at(context, "active");
        bool value = true;
        if (ReadBool(value, *active, context))
            object->SetActive(value);
    }
}

// Adds the components in array order. A bad entry is reported and skipped and the rest are still
// processed, so one load shows the faults of the whole list. Only "enabled" and "id" are read
// here; other fields wait for ReadFields.
void TreeBuilder::BuildComponents(const json& list, GameObject* object, const ParsedFile& file,
                                  const std::string& pointer, int scope)
{
    if (!list.is_array())
    {
        Fault(file, pointer, DescribeJson(list), "an array of components {\"type\": name, fields...}");
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const json& entry = list[i];
        std::string at = Child(pointer, i);
        if (!entry.is_object())
        {
            Fault(file, at, DescribeJson(entry), "a component {\"type\": name, fields...}");
            continue;
        }
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string())
        {
            Fault(file, type == entry.end() ? at : Child(at, "type"),
                  type == entry.end() ? "a component without \"type\"" : DescribeJson(*type), "the name of a component type");
            continue;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const TypeInfo* info = TypeRegistry::Find(typeName);
        // A registered name of another kind, such as a data asset type, is refused here too, and
        // the message tells that case from an unknown name.
        if (!info || info->kind != TypeKind::Component)
        {
            Fault(file, Child(at, "type"),
                  info ? "\"" + typeName + "\", which is not a component type" : "an unknown component type \"" + typeName + "\"",
                  "the name of a registered component type");
            continue;
        }
        // A type without a factory is treated as abstract: it is registered, but no instance of it
        // can be made.
        if (!info->makeComponent)
        {
            Fault(file, Child(at, "type"), "the abstract component type \"" + typeName + "\"", "a concrete component type");
            continue;
        }
        // The component is attached before its id and fields are looked at, so a fault in those
        // does not hide faults in the remaining fields.
        Component* component = object->AddComponent(info->makeComponent());
        ReadContext context(m_Faults, file.path, nullptr, at);
        if (auto enabled = entry.find("enabled"); enabled != entry.end())
        {
            PointerScope key(context, "enabled");
            bool value = true;
            if (ReadBool(value, *enabled, context))
                component->SetEnabled(value);
        }
        if (auto id = entry.find("id"); id != entry.end())
        {
            PointerScope key(context, "id");
            std::string text;
            if (ReadString(text, *id, context))
            {
                auto& ids = m_Scopes[static_cast<std::size_t>(scope)].components;
                if (!ids.emplace(text, component).second)
                    context.Fault("a second component with local id \"" + text + "\"", "local ids unique within the file");
            }
        }
        // Fields cannot be read yet, because they may refer to an object further down the file or
        // to a prefab that is not built. The addresses of `entry` and `file` are kept, so the
        // documents must not be changed or moved before ReadFields.
        m_Pending.push_back({component, info, &entry, &file, at, scope});
    }
}

// Second half of the build: fills in the queued components. Call it after the last Build call
// whose objects may be referred to, and once the set holds the assets and prefabs that the fields
// may name.
void TreeBuilder::ReadFields()
{
    for (const Pending& p : m_Pending)
    {
        // Two copies of one prefab share the same JSON but have different scopes, so the same
        // local id leads each component to the object inside its own copy.
        ScopeResolver resolver(m_Set, &m_Scopes[static_cast<std::size_t>(p.scope)]);
        ReadContext context(m_Faults, p.file->path, &resolver, p.pointer);
        // The qualification is needed because this member function hides the free ReadFields. The
        // listed keys were already handled by BuildComponents and are not fields of the type.
        engine::ReadFields(p.type->fromObject(p.object), *p.type, *p.node, context, {"type", "id", "enabled"});
    }
    // Emptying the queue keeps a second call from reading the same components again.
    m_Pending.clear();
}

// ---- LoadContent -----------------------------------------------------------------------------

namespace
{
// Adds the project's layers and tags to the set. It must run before any object is built, because
// ApplyObjectProperties checks names against them. A faulty entry is skipped and the others still
// count.
void ReadProject(const ParsedFile& file, ContentSet& set, ContentFaults& faults)
{
    ReadContext context(faults, file.path, nullptr);
    const json& doc = file.document;
    if (!doc.is_object())
    {
        context.Fault(DescribeJson(doc), "an object {\"layers\": {name: index}, \"tags\": [name, ...]}");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        PointerScope at(context, it.key());
        if (it.key() == "layers")
        {
            if (!it.value().is_object())
            {
                context.Fault(DescribeJson(it.value()), "an object {name: index 0-31}");
                continue;
            }
            for (auto layer = it.value().begin(); layer != it.value().end(); ++layer)
            {
                PointerScope name(context, layer.key());
                int64_t index = 0;
                if (!ReadInteger(index, 0, Layers::kCount - 1, layer.value(), context))
                    continue;
                // The map is keyed by name, so a clash of indexes has to be searched for. Built-in
                // layers take part: {"Ally": 5} clashes with UI by index and {"Default": 3}
                // clashes by name, while {"Ally": 8} is accepted.
                bool taken = false;
                for (const auto& [n, i] : set.layerByName)
                    taken = taken || i == index;
                if (taken || set.layerByName.count(layer.key()))
                {
                    context.Fault("a layer name or index given twice (\"" + layer.key() + "\", " + std::to_string(index) + ")",
                                  "one name per layer index");
                    continue;
                }
                set.layerByName.emplace(layer.key(), static_cast<int>(index));
                // This list receives just the layers from the file, while layerByName also holds
                // the built-in ones.
                set.projectLayers.emplace_back(static_cast<int>(index), layer.key());
            }
        }
        else if (it.key() == "tags")
        {
            // Set before the list is read, so an empty or faulty list also turns on the tag check.
            set.tagsDeclared = true;
            std::vector<std::string> tags;
            ReadValue(tags, it.value(), context);
            set.tags.insert(tags.begin(), tags.end());
        }
        else
            context.Fault("an unknown project property \"" + it.key() + "\"", "layers or tags");
    }
}

// Makes an asset that has its name but none of its fields yet, and registers it so that other
// assets can refer to it. `made` receives the files that got this far; it stores addresses, so the
// container holding the files must not move them afterwards.
void CreateAsset(const ParsedFile& file, ContentSet& set, ContentFaults& faults, std::vector<const ParsedFile*>& made)
{
    ReadContext context(faults, file.path, nullptr);
    const json& doc = file.document;
    if (!doc.is_object())
    {
        context.Fault(DescribeJson(doc), "an object {\"type\": name, fields...}");
        return;
    }
    auto type = doc.find("type");
    if (type == doc.end() || !type->is_string())
    {
        if (type == doc.end())
            context.Fault("an asset without \"type\"", "the name of a data asset type");
        else
            context.FaultAt("/type", DescribeJson(*type), "the name of a data asset type");
        return;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = TypeRegistry::Find(typeName);
    // Covers an unknown name, a type of another kind and an asset type without a factory; the
    // message separates the first from the other two.
    if (!info || info->kind != TypeKind::Asset || !info->makeAsset)
    {
        context.FaultAt("/type",
                        !info ? "an unknown asset type \"" + typeName + "\""
                              : "\"" + typeName + "\", which is not a concrete data asset type",
                        "the name of a registered data asset type");
        return;
    }
    std::unique_ptr<Asset> asset = info->makeAsset();
    asset->SetName(file.name);
    // The map takes the raw pointer before ownership moves to `assets`. Moving the unique_ptr does
    // not move the asset, so the pointer stays good.
    set.assetsByName.emplace(file.name, asset.get());
    set.assets.push_back(std::move(asset));
    made.push_back(&file);
}
} // namespace

// Runs the numbered steps in order and returns a set even when there are faults, so the caller
// must check `faults` before using it. Names are registered before any field is read, which is
// what lets files refer to each other in any order, cycles between assets included.
std::unique_ptr<ContentSet> LoadContent(const std::vector<ContentFile>& files, ContentFaults& faults)
{
    auto set = std::make_unique<ContentSet>();
    set->prefabStore = MakeQuietScene("Prefabs");
    // Filled in before the project settings are read, so that ReadProject can detect a clash with
    // these two.
    set->layerByName = {{"Default", 0}, {"UI", 5}};

    // 1. Parse every file, sorted by path so faults come in a stable order; group by folder.
    std::vector<const ContentFile*> sorted;
    for (const ContentFile& f : files)
        sorted.push_back(&f);
    // The order also decides which of two files with the same name is kept: "prefabs/a/Gate.json"
    // comes before "prefabs/b/Gate.json", so the second is the one reported.
    std::sort(sorted.begin(), sorted.end(), [](const ContentFile* a, const ContentFile* b) { return a->path < b->path; });
    // A deque keeps its elements in place as it grows at the end, and assetsMade later holds
    // pointers to them.
    std::deque<ParsedFile> assetFiles;
    const ParsedFile* project = nullptr;
    ParsedFile projectFile;
    std::map<std::string, std::string> firstAsset; // name -> path
    for (const ContentFile* f : sorted)
    {
        // Other file types in the folder are passed over without a fault.
        if (!EndsWith(f->path, ".json"))
            continue;
        enum class Kind
        {
            Project,
            Asset,
            Prefab,
            Scene,
        } kind;
        if (f->path == "project.json")
            kind = Kind::Project;
        else if (f->path.rfind("assets/", 0) == 0)
            kind = Kind::Asset;
        else if (f->path.rfind("prefabs/", 0) == 0)
            kind = Kind::Prefab;
        else if (f->path.rfind("scenes/", 0) == 0)
            kind = Kind::Scene;
        else
        {
            faults.push_back({f->path, "", "a JSON file outside assets/, prefabs/ and scenes/",
                              "content only in project.json, assets/, prefabs/ and scenes/"});
            continue;
        }
        ParsedFile parsed{f->path, NameOfPath(f->path), json()};
        std::string error, errorPointer;
        // A file that fails to parse is dropped, so references to its name are reported as missing
        // as well.
        if (!ParseJsonText(f->text, parsed.document, error, errorPointer))
        {
            faults.push_back({f->path, errorPointer, "not valid JSON: " + error,
                              "well-formed JSON with each key once in an object"});
            continue;
        }
        if (parsed.name.empty())
        {
            faults.push_back({f->path, "", "a file without a name", "Name.json"});
            continue;
        }
        auto claim = [&](auto& byName, const char* what) {
            // A failed emplace may already have moved from `parsed`, so the message takes the path
            // from `f` and the name from the entry that was kept.
            auto [it, added] = byName.emplace(parsed.name, std::move(parsed));
            if (!added)
                faults.push_back({f->path, "", std::string("a second ") + what + " named \"" + it->first + "\" (also " +
                                                   it->second.path + ")",
                                  std::string("one ") + what + " per name"});
        };
        switch (kind)
        {
        case Kind::Project:
            projectFile = std::move(parsed);
            project = &projectFile;
            break;
        case Kind::Asset:
            // Asset files are kept in a list rather than in a map by name, so duplicates are found
            // through firstAsset; the later file is reported and left out.
            if (auto seen = firstAsset.find(parsed.name); seen != firstAsset.end())
                faults.push_back({f->path, "", "a second asset named \"" + parsed.name + "\" (also " + seen->second + ")",
                                  "one asset per name"});
            else
            {
                firstAsset.emplace(parsed.name, parsed.path);
                assetFiles.push_back(std::move(parsed));
            }
            break;
        case Kind::Prefab:
            claim(set->prefabFiles, "prefab");
            break;
        case Kind::Scene:
            claim(set->sceneFiles, "scene");
            break;
        }
    }

    // 2. Project settings: layers and tags, which objects name.
    if (project)
        ReadProject(*project, *set, faults);

    // 3. An empty asset of each file's type, so that references between assets resolve whatever
    //    the order of the files.
    std::vector<const ParsedFile*> assetsMade;
    for (const ParsedFile& file : assetFiles)
        CreateAsset(file, *set, faults, assetsMade);

    // 4. Every prefab's objects and components, so that references to any prefab resolve.
    TreeBuilder builder(*set, *set->prefabStore, faults);
    // One builder makes all the templates, so they share its object budget and its queue of unread
    // fields. A prefab whose root could not be built gets no entry, and references to it are then
    // reported as missing.
    for (auto& [name, file] : set->prefabFiles)
        if (GameObject* root = builder.BuildPrefab(file))
            set->prefabsByName.emplace(name, root);

    // 5. Fields of the assets and of the prefabs' components, then every type's checks.
    for (const ParsedFile* file : assetsMade)
    {
        // The lookup cannot throw: assetsMade lists only files whose asset was registered under
        // this name.
        Asset* asset = set->assetsByName.at(file->name);
        const TypeInfo* info = TypeRegistry::Find(typeid(*asset));
        // Does the same asset and prefab lookups as TreeBuilder's resolver, but has no scope: a
        // data asset has no objects around it, so any local reference fails with a reason.
        struct AssetResolver : ReferenceResolver
        {
            const ContentSet& set;
            explicit AssetResolver(const ContentSet& s) : set(s) {}
            Object* Resolve(ReferenceKind kind, const std::string& key, std::string& whyNot) const override
            {
                if (kind == ReferenceKind::Asset)
                {
                    auto it = set.assetsByName.find(key);
                    if (it != set.assetsByName.end())
                        return it->second;
                    whyNot = "a missing asset \"" + key + "\" (no assets/**/" + key + ".json)";
                    return nullptr;
                }
                if (kind == ReferenceKind::Prefab)
                {
                    auto it = set.prefabsByName.find(key);
                    if (it != set.prefabsByName.end())
                        return it->second;
                    whyNot = "a missing prefab \"" + key + "\" (no prefabs/**/" + key + ".json)";
                    return nullptr;
                }
                whyNot = "a local reference \"" + key + "\" in a data asset, which has no objects";
                return nullptr;
            }
        } resolver(*set);
        ReadContext context(faults, file->path, &resolver);
        // "type" was already used by CreateAsset and is not a field of the asset.
        ReadFields(info->fromObject(asset), *info, file->document, context, {"type"});
    }
    // Has to wait until the loop above has registered all the prefab roots, since a component in
    // one prefab may refer to a prefab that comes later in the map.
    builder.ReadFields();

    // 6. Each scene, built into a scene that never runs and then dropped: the same checks as
    //    building it for real.
    for (auto& [name, file] : set->sceneFiles)
    {
        // Declared before the builder, which holds a reference to it, so the builder is destroyed
        // first. Both go at the end of the pass, and the next scene starts with fresh ids and a
        // fresh object budget.
        auto scratch = MakeQuietScene("Check");
        TreeBuilder sceneBuilder(*set, *scratch, faults);
        std::vector<GameObject*> roots;
        sceneBuilder.BuildScene(file, roots);
        sceneBuilder.ReadFields();
    }

    // A fault inside a prefab is met again wherever that prefab is copied; report it once.
    ContentFaults unique;
    // Faults count as the same when their full text matches. A bad field in Gate.json that is met
    // in the template and in two scenes gives three equal texts, and the first is kept.
    std::set<std::string> seen;
    for (ContentFault& f : faults)
        if (seen.insert(f.ToString()).second)
            unique.push_back(std::move(f));
    // Grouped by file, in the order found within each.
    std::stable_sort(unique.begin(), unique.end(),
                     [](const ContentFault& a, const ContentFault& b) { return a.file < b.file; });
    // Replaces the caller's list, so faults it held on entry are merged and sorted along with the
    // new ones.
    faults = std::move(unique);
    return set;
}
} // namespace engine::detail
