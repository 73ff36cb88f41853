#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/scene/element.h"

namespace engine {

// Reads the XML of templates, theme and clips, and resolves includes, parameters and styles. The game goes
// through Templates instead.
class TemplateLibrary {
public:
    static TemplateLibrary& Get();

    static Element ParseFile(const std::filesystem::path& path);
    static Element Parse(std::string_view xml, std::string_view origin);
    // Throws for an attribute or a data element that nothing has read.
    static void CheckAllRead(const Element& element);

    // Takes the content of one file: a template, <Templates>, a <Theme> or <clips>.
    void Add(std::string_view name, Element root);
    bool Has(std::string_view name) const { return written_.contains(name); }
    // Forgets a template. What has already included it keeps the old one.
    void Remove(std::string_view name);
    std::vector<std::string> Names() const;
    const Element& Resolved(std::string_view name);
    // A shared clip, with its parameters taken from `user`'s attributes.
    Element Clip(std::string_view name, const Element& user) const;
    const std::string& ThemeValue(std::string_view name) const;

private:
    template <class T>
    using ByName = std::map<std::string, T, std::less<>>;
    using Parameters = ByName<std::string>;

    TemplateLibrary();

    static const std::string* Peek(const Element& element, std::string_view name);
    static std::optional<std::string> Take(Element& element, std::string_view name);
    static void Put(Element& element, const std::string& name, const std::string& value);
    static void Override(Element& element, const Element& with);
    static Element* FindNamed(Element& element, std::string_view path);
    static bool FillSlot(Element& element, std::vector<Element>& content);
    static void AddChildren(Element& element, std::vector<Element> children);
    static bool ApplySet(Element& root, const Element& set);
    static Element WithParameters(const Element& written, const Element& user, Parameters& parameters);
    static void Substitute(Element& element, const Parameters& parameters, const std::string& source);

    void AddTemplate(const std::string& name, Element root);
    void AddTheme(const Element& theme);
    bool IsInclude(const Element& element) const;
    void Expand(Element& element, int depth) const;
    void Include(Element& includer, int depth) const;
    void ApplyStyles(Element& element, bool last) const;
    void Finish(Element& element) const;

    ByName<Element> written_;
    ByName<Element> resolved_;
    ByName<Element> clips_;
    ByName<Element> styles_;  // By "tag.name"; either half may be empty.
    ByName<std::string> values_;
};

}  // namespace engine
