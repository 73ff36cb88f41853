/*
 * Builds live nodes from resolved elements and offers the functions by which the game
 * instantiates, clones, checks and defines templates. Instantiation::Run creates a node, lets
 * Build attach and load the components of the whole tree, applies the caller's adjustment and
 * checks for leftovers; then the outermost run creates the components and announces the node as
 * active. A run started inside another's Load leaves these last steps to it, which they arrange
 * through the shared `current` pointer. Element::Handler uses the same pointer to record actions,
 * which are verified once the tree is complete.
 */
#include "engine/scene/templates.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/template_library.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A local static exists from its first use, so components can register during static
// initialisation, whatever the order of the source files.
StringMap<ComponentFactory>& Factories() {
    static StringMap<ComponentFactory> factories;
    return factories;
}

// Puts the element's place in front of an error that names none yet.
template <class Step>
void At(const Element& element, Step&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        // Nested calls of At would otherwise each add a place; this way the innermost element is
        // the one named.
        if (std::string_view(error.what()).find(">: ") != std::string_view::npos) {
            throw;
        }
        element.Fail(error.what());
    }
}

}  // namespace

// Turns one resolved element into live nodes. Until it has ended, the nodes are `loading_` and get no steps.
class Instantiation {
public:
    // Instances nest like a stack: each remembers the one before it and puts it back when it ends,
    // also when an exception ends it. A copy would put it back twice, hence the deleted copy
    // operations.
    Instantiation() : outer_(std::exchange(current, this)) {}
    Instantiation(const Instantiation&) = delete;
    Instantiation& operator=(const Instantiation&) = delete;
    ~Instantiation() { current = outer_; }

    static Node* Run(const Element& element, Node* parent, const std::function<void(Node*)>& adjust,
                     bool isClone);
    static void Check(const Element& element, Node* parent);
    static void Copy(const Node& original, Node& copy);

    struct WantedAction {
        const Element* element;
        // A handle, so that a user which is gone by the time of the check is skipped.
        Handle<Node> user;
        std::string name;
    };

    static inline Instantiation* current = nullptr;
    std::vector<WantedAction> wantedActions;

private:
    static void Build(const Element& element, Node* node);
    static void AddComponent(const Element& element, Node* node, std::string_view name);
    static void Collect(Node* node, std::vector<Component*>& components);
    void CheckActions() const;

    Instantiation* outer_;
};

Node* Instantiation::Run(const Element& element, Node* parent, const std::function<void(Node*)>& adjust,
                         bool isClone) {
    Node* node = Node::Create(element.tag_, parent);
    // Made from another template's Load, it is checked and started together with that one.
    const bool nested = std::exchange(node->loading_, true) && current;
    try {
        // Lives only inside the try block: `current` is back to its former value before the
        // components are created below, so what they instantiate counts as a run of its own.
        std::optional<Instantiation> own;
        if (!nested) {
            own.emplace();
        }
        Build(element, node);
        // Comes after Build, to win over the template's values, and before Create, so that the
        // components start from the adjusted state.
        adjust(node);
        if (!isClone) {
            TemplateLibrary::CheckAllRead(element);
        }
        // Left to the outermost run, because an action may be exposed by a node above the nested
        // one that is not loaded yet.
        if (own && !isClone) {
            own->CheckActions();
        }
    } catch (const std::exception&) {
        // The parent lists its children by plain pointer, so the node is taken off that list
        // before it is deleted.
        std::erase(node->parent_->children_, node);
        delete node;
        throw;
    }
    if (!nested) {
        std::vector<Component*> components;
        // Finishes before the first Create, so no node of this tree still counts as loading when
        // its components start.
        Collect(node, components);
        for (Component* component : components) {
            component->Create();
        }
        node->NotifyActive();
    }
    return node;
}

// A trial run: builds and loads like Run, but creates and activates nothing, and discards the node
// on success and failure alike.
void Instantiation::Check(const Element& element, Node* parent) {
    Node* node = Node::Create(element.tag_, parent);
    node->loading_ = true;
    const auto discard = [node] {
        std::erase(node->parent_->children_, node);
        delete node;
    };
    try {
        Instantiation own;
        Build(element, node);
        TemplateLibrary::CheckAllRead(element);
        own.CheckActions();
    } catch (const std::exception&) {
        discard();
        throw;
    }
    discard();
}

void Instantiation::AddComponent(const Element& element, Node* node, std::string_view name) {
    const auto factory = Factories().find(name);
    if (factory == Factories().end()) {
        // Includes were resolved earlier, so a misspelt template name also ends up here as an
        // unknown component.
        element.Fail(fmt::format("there is no component or template \"{}\"", name));
    }
    node->Attach(factory->second());
}

void Instantiation::Build(const Element& element, Node* node) {
    // The node keeps a pointer, which Clone uses later, so the element has to outlive it.
    node->element_ = &element;
    node->name_ = element.String("name", element.tag_);
    node->tag_ = element.String("tag", "");
    At(element, [&] { node->layer_ = Layer::Named(element.String("layer", "Default")); });
    node->SetLocalPosition(element.Vector("position", {}));
    node->SetLocalRotation(element.Float("rotation", 0));
    node->SetLocalScale(element.Vector("scale", {1, 1}));
    node->SetActive(element.Bool("active", true));

    if (element.tag_ != "Node") {
        AddComponent(element, node, element.tag_);
    }
    for (const char* list : {"class", "with"}) {
        for (const std::string& name : element.Words(list)) {
            AddComponent(element, node, name);
        }
    }
    // Load may attach further components. Those are not described by this element, so they are
    // neither switched nor loaded from it.
    const size_t declared = node->components_.size();
    if (declared > 0) {
        // Applies to the first component alone. Without components nothing here reads "enabled",
        // and CheckAllRead can report it.
        node->components_.front()->SetEnabled(element.Bool("enabled", true));
    }

    // Children that hang under a part of this node, which exists only once all are built.
    struct Attachment {
        const Element* element;
        Node* node;
    };
    std::vector<Attachment> attached;
    for (const Element& child : element.children_) {
        if (!child.IsData()) {
            Node* childNode = Node::Create(child.tag_, node);
            Build(child, childNode);
            if (child.Has("attach")) {
                attached.push_back({&child, childNode});
            }
        }
    }
    // Children are built and loaded by now, so a component can use them in Load. The index stays
    // valid when Load adds components, where an iterator might not.
    for (size_t i = 0; i < declared; ++i) {
        At(element, [&] { node->components_[i]->Load(element); });
    }
    // Follows the loads, so that a part created by one of them can be found as well.
    for (const Attachment& attachment : attached) {
        At(*attachment.element,
           [&] { attachment.node->SetParent(node->Find(attachment.element->String("attach"))); });
    }
}

// Lists children before their parent's components, so Create runs from the bottom up.
void Instantiation::Collect(Node* node, std::vector<Component*>& components) {
    node->loading_ = false;
    for (Node* child : node->children_) {
        Collect(child, components);
    }
    for (const auto& component : node->components_) {
        components.push_back(component.get());
    }
}

void Instantiation::CheckActions() const {
    for (const WantedAction& wanted : wantedActions) {
        if (wanted.user && !wanted.user->FindAction(wanted.name)) {
            wanted.element->Fail(fmt::format("nothing here or above exposes \"{}\"", wanted.name));
        }
    }
}

// Brings a fresh instance to the state of the live one.
void Instantiation::Copy(const Node& original, Node& copy) {
    copy.name_ = original.name_;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.SetLocalPosition(original.localPosition_);
    copy.SetLocalRotation(original.localRotation_);
    copy.SetLocalScale(original.localScale_);
    copy.SetActive(original.activeSelf_);
    for (const auto& component : copy.components_) {
        const Component& copied = *component;
        const auto match = std::ranges::find_if(original.components_, [&](const auto& candidate) {
            return typeid(*candidate) == typeid(copied);
        });
        if (match != original.components_.end()) {
            component->SetEnabled((*match)->IsEnabled());
            component->CopyFrom(**match);
        }
    }
    // A separate list, because the loop below reorders and adds to the copy's children.
    std::vector<Node*> unmatched(copy.children_.begin(), copy.children_.end());
    for (const Node* child : original.children_) {
        // Nodes from a template match by the very element they were built from, nodes made in code
        // by name.
        const auto match = std::ranges::find_if(unmatched, [&](const Node* candidate) {
            return candidate->element_ == child->element_ &&
                   (child->element_ || candidate->name_ == child->name_);
        });
        // The counterpart stays in `unmatched` and is removed at the end.
        if (child->destroyed_) {
            continue;
        }
        if (match == unmatched.end()) {
            child->Clone(&copy);
        } else {
            (*match)->SetAsLastSibling();
            Copy(*child, **match);
            unmatched.erase(match);
        }
    }
    for (Node* gone : unmatched) {
        gone->SetActive(false);
        gone->Destroy();
    }
}

// A node from a template is rebuilt from its element and then brought up to date; one made in code
// has just its state to copy.
Node* Node::Clone(Node* parent) const {
    const auto copy = [this](Node* node) { Instantiation::Copy(*this, *node); };
    if (element_) {
        return Instantiation::Run(*element_, parent, copy, true);
    }
    Node* node = Create(name_, parent);
    copy(node);
    return node;
}

// Splits at the first colon: "buy:sword:2" calls "buy" with "sword:2", and "close" calls "close"
// with an empty text. Without the attribute the function returned is empty.
std::function<void()> Element::Handler(std::string_view name, Component* user) const {
    if (!Has(name)) {
        return {};
    }
    const std::string& value = String(name);
    const size_t colon = value.find(':');
    std::string action = value.substr(0, colon);
    std::string text = colon == std::string::npos ? "" : value.substr(colon + 1);
    if (Instantiation::current) {
        Instantiation::current->wantedActions.push_back({this, user->node(), action});
    }
    return [node = Handle<Node>(user->node()), action = std::move(action), text = std::move(text)] {
        // Looked up at each call, so the handler follows whatever is exposed at that moment.
        const Action* found = node->FindAction(action);
        if (!found) {
            engine::Fail("nothing at or above {} exposes \"{}\"", node->Path(), action);
        }
        (*found)(text);
    };
}

bool RegisterComponent(std::string_view name, ComponentFactory factory) {
    // The first registration stays in force; a second one is logged and otherwise ignored.
    if (!Factories().emplace(name, factory).second) {
        Log::Error("two components are registered as \"{}\"", name);
    }
    return true;
}

bool Templates::Exists(std::string_view name) {
    return TemplateLibrary::Get().Has(name);
}

std::vector<std::string> Templates::Names() {
    return TemplateLibrary::Get().Names();
}

const Element& Templates::Get(std::string_view name) {
    return TemplateLibrary::Get().Resolved(name);
}

void Templates::Define(std::string_view name, std::string_view xml) {
    // The name also serves as the origin in error messages, as in "card:3" for the third line.
    TemplateLibrary::Get().Add(name, TemplateLibrary::Parse(xml, name));
}

void Templates::Replace(std::string_view name, std::string_view xml) {
    TemplateLibrary::Get().Remove(name);
    Define(name, xml);
}

const std::string& Templates::ThemeValue(std::string_view name) {
    return TemplateLibrary::Get().ThemeValue(name);
}

Color Templates::ThemeColour(std::string_view name) {
    const std::optional<Color> colour = Color::Parse(ThemeValue(name));
    if (!colour) {
        Fail("the theme's value \"{}\" is not a colour", name);
    }
    return *colour;
}

void CheckTemplate(std::string_view name, Node* parent) {
    Instantiation::Check(Templates::Get(name), parent);
}

Node* Instantiate(std::string_view name, Node* parent) {
    return Instantiation::Run(
        Templates::Get(name), parent, [](Node*) {}, false);
}

Node* Instantiate(std::string_view name, Node* parent, Vec2 position) {
    return Instantiation::Run(
        Templates::Get(name), parent, [=](Node* node) { node->SetPosition(position); }, false);
}

}  // namespace engine
