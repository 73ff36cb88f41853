/*
 * Loads XML into Element trees and turns the written templates into trees free of includes,
 * parameters, styles and theme references. The constructor feeds the asset files to Add, which
 * files them by root tag as templates, clips or theme entries. Resolved then works on demand:
 * Include merges a template with its user and expands what is nested in it, Finish applies the
 * remaining styles and theme values, and the result is cached. Clip takes a shorter way, without
 * includes or cache. Mistakes are reported by throwing with the place that each element carries
 * from Parse.
 */
#include "engine/scene/template_library.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

// Counts templates nested in templates, not elements. Resolved starts at 0 and Include expands at
// depth + 1, so an include met at depth 32 fails when its content is expanded at 33.
constexpr int kMaxIncludeDepth = 32;

// A folder of templates whose code this build does not have, such as the developer tools of an ordinary
// build.
#ifdef LEFT_OUT_TEMPLATES
constexpr std::string_view kLeftOut = LEFT_OUT_TEMPLATES;
#else
constexpr std::string_view kLeftOut;
#endif

// The cast matters: std::isalnum is undefined for a negative char, which a byte of UTF-8 text can
// be.
bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Replaces $name and ${name}. For "a${w}b" it copies "a", skips the dollar and the brace, reads
// "w", appends its value, drops "w}" and goes on with "b". A dollar without a known name after it
// is an error.
std::string SubstituteText(std::string_view text, const auto& parameters, const Element& element) {
    std::string result;
    for (size_t dollar = text.find('$'); dollar != std::string_view::npos; dollar = text.find('$')) {
        result += text.substr(0, dollar);
        text.remove_prefix(dollar + 1);
        const size_t brace = text.starts_with('{') ? 1 : 0;
        text.remove_prefix(brace);
        const std::string_view name(text.begin(), std::ranges::find_if_not(text, IsNameCharacter));
        const auto found = parameters.find(name);
        if (found == parameters.end()) {
            element.Fail(fmt::format("there is no parameter \"{}\"", name));
        }
        // The value goes straight to the result and is not searched again, so a dollar inside a
        // parameter's value stays as it is.
        result += found->second;
        // The limit covers text that ends without its closing brace, where name and brace together
        // would be longer than what is left.
        text.remove_prefix(std::min(text.size(), name.size() + brace));
    }
    return result.append(text);
}

}  // namespace

TemplateLibrary& TemplateLibrary::Get() {
    static auto& library = *new TemplateLibrary;  // Never destroyed: nodes point into it.
    return library;
}

TemplateLibrary::TemplateLibrary() {
    std::vector<std::filesystem::path> paths;
    for (const char* folder : {"assets/templates", "assets/clips"}) {
        // With an error code, a missing folder yields the end iterator, and the loop is skipped
        // instead of throwing.
        std::error_code absent;
        for (auto entry = std::filesystem::recursive_directory_iterator(Resources::Root() / folder, absent);
             entry != std::filesystem::recursive_directory_iterator(); ++entry) {
            if (entry->is_directory() && !kLeftOut.empty() && entry->path().filename() == kLeftOut) {
                entry.disable_recursion_pending();
            } else if (entry->path().extension() == ".xml") {
                paths.push_back(entry->path());
            }
        }
    }
    // Directory order is unspecified. Sorting makes it predictable which of two entries with the
    // same name is kept and which one fails.
    std::ranges::sort(paths);
    for (const std::filesystem::path& path : paths) {
        // The file's stem names a template that is the root of its file, so folders do not keep
        // names apart: a/card.xml and b/card.xml both claim "card".
        Guarded("templates", [&] { Add(path.stem().string(), ParseFile(path)); });
    }
}

Element TemplateLibrary::ParseFile(const std::filesystem::path& path) {
    return Parse(Resources::ReadText(path), path.lexically_relative(Resources::Root()).string());
}

Element TemplateLibrary::Parse(std::string_view xml, std::string_view origin) {
    // Elements are visited in document order, so lines are counted only once.
    ptrdiff_t counted = 0;
    ptrdiff_t line = 1;
    const auto where = [&](ptrdiff_t offset) {
        offset = std::clamp(offset, counted, std::ssize(xml));
        line += std::count(xml.begin() + counted, xml.begin() + offset, '\n');
        counted = offset;
        return fmt::format("{}:{}", origin, line);
    };
    pugi::xml_document document;
    if (const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size()); !result) {
        Fail("{}: {}", where(result.offset), result.description());
    }
    // A lambda cannot name itself, so it is handed itself to recurse. The place is taken before
    // the children are visited, which keeps the offsets rising as `where` needs.
    const auto convert = [&](const auto& self, const pugi::xml_node& node) -> Element {
        Element element;
        element.tag_ = node.name();
        element.where_ = where(node.offset_debug());
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            element.attributes_.push_back({attribute.name(), attribute.value()});
        }
        // By default pugixml drops comments and text that is only white space, so what fails here
        // is real text between elements.
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element) {
                element.Fail("holds stray text");
            }
            element.children_.push_back(self(self, child));
        }
        return element;
    };
    return convert(convert, document.document_element());
}

// Useful only after the components have loaded, because it goes by the marks that their reads
// leave. A child element that is a node needs no mark of its own, but its attributes and children
// are checked as well.
void TemplateLibrary::CheckAllRead(const Element& element) {
    for (const Element::Attribute& attribute : element.attributes_) {
        if (!attribute.read) {
            element.Fail(fmt::format("unknown attribute \"{}\"", attribute.name));
        }
    }
    for (const Element& child : element.children_) {
        if (child.IsData() && !child.read_) {
            child.Fail("unknown element");
        }
        CheckAllRead(child);
    }
}

// The root's tag decides. `name` matters only for the last case, since the entries of the other
// three bring their own names.
void TemplateLibrary::Add(std::string_view name, Element root) {
    if (root.tag_ == "Theme") {
        AddTheme(root);
    } else if (root.tag_ == "clips") {
        for (const Element& clip : root.children_) {
            // On a duplicate, emplace leaves the first clip in place, so its position can be
            // quoted in the error.
            if (!clips_.emplace(clip.String("name"), clip).second) {
                clip.Fail(fmt::format("{} has the same name", clips_.at(clip.String("name")).where_));
            }
        }
    } else if (root.tag_ == "Templates") {
        for (Element& entry : root.children_) {
            if (entry.tag_ != "Template" || entry.children_.size() != 1) {
                entry.Fail("expected a <Template> with one root element");
            }
            AddTemplate(entry.String("name"), std::move(entry.children_.front()));
        }
    } else {
        AddTemplate(std::string(name), std::move(root));
    }
}

void TemplateLibrary::AddTemplate(const std::string& name, Element root) {
    if (Has(name)) {
        root.Fail(fmt::format("{} is a template of the same name", written_.at(name).where_));
    }
    written_.emplace(name, std::move(root));
}

// The resolved copy must go together with the written one, or Resolved would keep answering from
// its cache. An unknown name is ignored.
void TemplateLibrary::Remove(std::string_view name) {
    if (const auto found = written_.find(name); found != written_.end()) {
        written_.erase(found);
    }
    if (const auto found = resolved_.find(name); found != resolved_.end()) {
        resolved_.erase(found);
    }
}

void TemplateLibrary::AddTheme(const Element& theme) {
    // A copy, because Take removes "for" and "name": what is left is exactly the set of attributes
    // that the style hands out.
    for (Element entry : theme.children_) {
        bool added = false;
        if (entry.tag_ == "value") {
            added = values_.emplace(entry.String("name"), entry.String("is")).second;
        } else if (entry.tag_ == "style") {
            // A style for "Label" named "big" gets the key "Label.big". Without a name it is
            // "Label.", the default for that tag, and without a tag ".big", open to any tag.
            std::string key = Take(entry, "for").value_or("") + ".";
            key += Take(entry, "name").value_or("");
            added = styles_.emplace(key, entry).second;
        }
        // Reached both for an unknown tag and for a key that is already taken.
        if (!added) {
            entry.Fail("is not a new value or style");
        }
    }
}

// Lists the templates that can be made without arguments. With params="icon size=3", "icon" has no
// default, so that template is left out; one without parameters passes.
std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, root] : written_) {
        const std::vector<std::string> parameters = Element(root).Words("params");
        if (std::ranges::all_of(parameters,
                                [](const std::string& p) { return p.find('=') != std::string::npos; })) {
            names.push_back(name);
        }
    }
    return names;
}

const Element& TemplateLibrary::Resolved(std::string_view name) {
    if (const auto found = resolved_.find(name); found != resolved_.end()) {
        return found->second;
    }
    const auto written = written_.find(name);
    if (written == written_.end()) {
        Fail("there is no template \"{}\"", name);
    }
    // Acts as an empty include of the template, so the top level takes the same path as a nested
    // one. Include replaces this element by the template's root.
    Element root;
    root.tag_ = name;
    root.where_ = written->second.where_;
    Include(root, 0);
    Finish(root);
    // Stored only after everything succeeded, so a failed template is tried afresh next time.
    // Entries of a std::map stay in place, so the reference survives the resolving of further
    // templates.
    return resolved_.emplace(name, std::move(root)).first->second;
}

// Returned by value and not cached, because the result depends on the user's attributes.
Element TemplateLibrary::Clip(std::string_view name, const Element& user) const {
    const auto written = clips_.find(name);
    if (written == clips_.end()) {
        user.Fail(fmt::format("there is no clip \"{}\"", name));
    }
    Parameters parameters;
    Element clip = WithParameters(written->second, user, parameters);
    Substitute(clip, parameters, "");
    Finish(clip);
    return clip;
}

// Takes the name with or without its '@' and follows aliases: if "accent" is "@gold" and "gold" is
// "#fc0", both give "#fc0".
const std::string& TemplateLibrary::ThemeValue(std::string_view name) const {
    const auto found = values_.find(name.substr(name.starts_with('@') ? 1 : 0));
    if (found == values_.end()) {
        Fail("the theme has no value \"{}\"", name);
    }
    return found->second.starts_with('@') ? ThemeValue(found->second) : found->second;
}

// Leaves the read mark alone. The pointer leads into the element's attributes and is good only
// until they change.
const std::string* TemplateLibrary::Peek(const Element& element, std::string_view name) {
    const auto found = std::ranges::find(element.attributes_, name, &Element::Attribute::name);
    return found == element.attributes_.end() ? nullptr : &found->value;
}

std::optional<std::string> TemplateLibrary::Take(Element& element, std::string_view name) {
    const auto found = std::ranges::find(element.attributes_, name, &Element::Attribute::name);
    if (found == element.attributes_.end()) {
        return std::nullopt;
    }
    std::string value = std::move(found->value);
    element.attributes_.erase(found);
    return value;
}

// Taking the old value out first keeps one attribute per name. `value` must not refer to an
// attribute of this same element, because Take would empty it before it is copied.
void TemplateLibrary::Put(Element& element, const std::string& name, const std::string& value) {
    Take(element, name);
    element.attributes_.push_back({name, value});
}

void TemplateLibrary::Override(Element& element, const Element& with) {
    for (const Element::Attribute& attribute : with.attributes_) {
        // Component lists add up instead of replacing each other: "A" in the template and "B" at
        // the include give "A B".
        const std::string* more = attribute.name == "with" ? Peek(element, "with") : nullptr;
        Put(element, attribute.name, more ? *more + " " + attribute.value : attribute.value);
    }
    // The includer is where a wrong attribute was most likely written.
    element.where_ = with.where_;
}

// Searches breadth first, so the nearest match wins, by name or, failing that, by tag. For
// "panel/title" the first "panel" is settled on, and "title" is looked for beneath it alone. The
// element itself is not a candidate.
Element* TemplateLibrary::FindNamed(Element& element, std::string_view path) {
    const size_t slash = path.find('/');
    std::vector<Element*> queue{&element};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (Element& child : queue[i]->children_) {
            const std::string* name = Peek(child, "name");
            if (!child.IsData() && (name ? *name : child.tag_) == path.substr(0, slash)) {
                return slash == std::string_view::npos ? &child : FindNamed(child, path.substr(slash + 1));
            }
            queue.push_back(&child);
        }
    }
    return nullptr;
}

// Replaces one slot: a direct child if there is one, otherwise the first found going down. Empty
// content still removes the slot and counts as filled.
bool TemplateLibrary::FillSlot(Element& element, std::vector<Element>& content) {
    std::vector<Element>& children = element.children_;
    const auto slot = std::ranges::find(children, "Slot", &Element::tag_);
    if (slot != children.end()) {
        children.insert(children.erase(slot), content.begin(), content.end());
        return true;
    }
    return std::ranges::any_of(children, [&](Element& child) { return FillSlot(child, content); });
}

// Nodes go to the slot, or to the end; data stays with the element itself.
void TemplateLibrary::AddChildren(Element& element, std::vector<Element> children) {
    // The stable partition puts data first and keeps the written order within both groups.
    const auto nodes = std::stable_partition(children.begin(), children.end(),
                                             [](const Element& child) { return child.IsData(); });
    std::vector<Element> content(nodes, children.end());
    if (FillSlot(element, content)) {
        children.erase(nodes, children.end());
    }
    element.children_.insert(element.children_.end(), children.begin(), children.end());
}

// Returns false when the target does not exist, which lets Include try again once more nodes are
// there. The set's children go to the end of the target, not into a slot.
bool TemplateLibrary::ApplySet(Element& root, const Element& set) {
    Element changes = set;
    Element* target = FindNamed(root, Take(changes, "target").value_or(""));
    if (target) {
        Override(*target, changes);
        target->children_.insert(target->children_.end(), set.children_.begin(), set.children_.end());
    }
    return target != nullptr;
}

// A copy of `written` without its declaration of parameters, whose values are put in `parameters`.
Element TemplateLibrary::WithParameters(const Element& written, const Element& user, Parameters& parameters) {
    Element copy = written;
    // Kept in a variable because the words are views into it.
    const std::string declared = Take(copy, "params").value_or("");
    for (const std::string_view word : Words(declared)) {
        const size_t equals = word.find('=');
        const std::string name(word.substr(0, equals));
        // For "size=3" the user's "size" wins and "3" is the fallback. A word without '=' has no
        // fallback to give.
        parameters[name] =
            equals == std::string_view::npos ? user.String(name) : user.String(name, word.substr(equals + 1));
    }
    return copy;
}

void TemplateLibrary::Substitute(Element& element, const Parameters& parameters, const std::string& source) {
    // Remembers which template the element was written in; IsInclude depends on it.
    element.source_ = source;
    std::vector<Element::Attribute> kept;
    for (const Element::Attribute& attribute : element.attributes_) {
        std::string value = SubstituteText(attribute.value, parameters, element);
        // An attribute that turns empty through its parameters is dropped, as if it had not been
        // written, so an optional parameter can default to nothing. One written empty is kept.
        if (!value.empty() || attribute.value.empty()) {
            kept.push_back({attribute.name, std::move(value)});
        }
    }
    element.attributes_ = std::move(kept);
    std::vector<Element> children;
    for (Element& child : element.children_) {
        // Decided before the child is substituted, so the parameters inside a dropped child are
        // not even looked up. Just an empty result and "false" drop it; "0" keeps it.
        const std::string condition = SubstituteText(Take(child, "if").value_or("true"), parameters, child);
        if (!condition.empty() && condition != "false") {
            Substitute(child, parameters, source);
            children.push_back(std::move(child));
        }
    }
    element.children_ = std::move(children);
}

// Inside its own template a tag does not mean the template again: a template "Button" may have a
// component "Button" as its root without including itself.
bool TemplateLibrary::IsInclude(const Element& element) const {
    return !element.IsData() && element.tag_ != element.source_ && Has(element.tag_);
}

void TemplateLibrary::Expand(Element& element, int depth) const {
    if (depth > kMaxIncludeDepth) {
        element.Fail("templates include each other without end");
    }
    if (IsInclude(element)) {
        Include(element, depth);
        return;
    }
    for (Element& child : element.children_) {
        Expand(child, depth);
    }
}

// Changes are made before the included template's own includes are resolved, so they can reach their
// parameters.
void TemplateLibrary::Include(Element& includer, int depth) const {
    ApplyStyles(includer, false);
    if (!Peek(includer, "name")) {
        // An unnamed include keeps the name that its template gives its root, so that code finds a part of a
        // card by the name written beside it; a root without one takes the tag.
        const std::string* own = Peek(written_.find(includer.tag_)->second, "name");
        // A name with a dollar depends on parameters that are not known yet, so the tag is used
        // instead.
        Put(includer, "name", own && own->find('$') == std::string::npos ? *own : includer.tag_);
    }
    Parameters parameters;
    Element root = WithParameters(written_.find(includer.tag_)->second, includer, parameters);
    Substitute(root, parameters, includer.tag_);
    // Arguments have done their work and must not land on the root as plain attributes. "name"
    // stays even when it is a parameter, because the root still needs it.
    std::erase_if(includer.attributes_, [&](const Element::Attribute& attribute) {
        return parameters.contains(attribute.name) && attribute.name != "name";
    });
    Override(root, includer);

    std::vector<Element> content;
    std::vector<Element> sets;
    for (Element& child : includer.children_) {
        (child.tag_ == "Set" ? sets : content).push_back(std::move(child));
    }
    // Sets that find their target now take effect before the nested includes are expanded. The
    // others wait for nodes that expansion brings.
    std::erase_if(sets, [&](const Element& set) { return ApplySet(root, set); });
    AddChildren(root, std::move(content));
    // If the root is an include too, the waiting sets become its children, and its own Include
    // applies them.
    if (IsInclude(root)) {
        root.children_.insert(root.children_.end(), sets.begin(), sets.end());
        sets.clear();
    }
    Expand(root, depth + 1);
    for (const Element& set : sets) {
        if (!ApplySet(root, set)) {
            set.Fail(fmt::format("{} has no node \"{}\"", includer.tag_, set.String("target")));
        }
        // A set may have added includes of its own. What is already expanded is left as it is,
        // because its elements are no longer includes.
        Expand(root, depth + 1);
    }
    includer = std::move(root);
}

// Before an include (`last` false) only the styles made for its tag apply; the others go on to its root.
void TemplateLibrary::ApplyStyles(Element& element, bool last) const {
    const std::string declared = Take(element, "style").value_or("");
    std::vector<std::string_view> names = Words(declared);
    if (last) {
        names.insert(names.begin(), "");
    }
    std::string passedOn;
    // Goes from last to first and fills only what is missing, so the element's own attributes win,
    // then later styles, then earlier ones. With "big red", "red" beats "big", and the tag's
    // default, put in front as "", is weakest.
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        auto style = styles_.find(fmt::format("{}.{}", element.tag_, *name));
        if (style == styles_.end() && last) {
            style = styles_.find(fmt::format(".{}", *name));
        }
        if (style != styles_.end()) {
            for (const Element::Attribute& attribute : style->second.attributes_) {
                if (!Peek(element, attribute.name)) {
                    Put(element, attribute.name, attribute.value);
                }
            }
        } else if (!last) {
            // Inserting at the front undoes the reversed walk and restores the written order.
            passedOn.insert(0, fmt::format("{} ", *name));
        } else if (!name->empty()) {
            element.Fail(fmt::format("there is no style \"{}\"", *name));
        }
    }
    if (!passedOn.empty()) {
        Put(element, "style", std::string(Trim(passedOn)));
    }
}

void TemplateLibrary::Finish(Element& element) const {
    // Styles come first, because the attributes they add may hold theme references too.
    ApplyStyles(element, true);
    for (Element::Attribute& attribute : element.attributes_) {
        // Clears the marks left by resolving, so that CheckAllRead counts the reads made on the
        // finished element.
        attribute.read = false;
        std::string& value = attribute.value;
        for (size_t at = value.find('@'); at != std::string::npos; at = value.find('@', at + 1)) {
            if (at > 0 && IsNameCharacter(value[at - 1])) {
                continue;  // As in a sprite's level: "Tower_1@3".
            }
            // The name ends at a space or comma: in "@gold, 2" the comma is at 5, which leaves the
            // 4 characters "gold". Without either, substr stops at the end of the value.
            const std::string name = value.substr(at + 1, value.find_first_of(" ,", at) - at - 1);
            if (!values_.contains(name)) {
                element.Fail(fmt::format("the theme has no value \"{}\"", name));
            }
            value.replace(at, name.size() + 1, ThemeValue(name));
        }
    }
    // Slots can go only now, since until here an outer include could still have filled them.
    std::erase_if(element.children_, [](const Element& child) { return child.tag_ == "Slot"; });
    for (Element& child : element.children_) {
        Finish(child);
    }
}

}  // namespace engine
