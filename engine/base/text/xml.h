#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/reflection.h"

namespace Engine {

/// An element of an XML document. Names are without their namespace prefix.
struct XmlElement {
    std::string name;
    /// The text directly inside it.
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    /// The first of that name, or null.
    const XmlElement* Child(std::string_view childName) const;
    const std::string* Attribute(std::string_view attributeName) const;
};

/// XML as a tree or as described records. Bad text throws `FormatError`; entities that a document declares itself are
/// never expanded.
namespace Xml {

/// The document's root.
XmlElement Parse(std::string_view text);

/// The element as JSON of the shape that `type` reads. A field comes from the child element or the attribute of its
/// name, and a list's items from the children of its element.
Json ToJson(const XmlElement& element, const ValueType& type);

/// The root must be named `rootName`, by default as the record's type is. A missing field keeps its default.
template <class T>
T Deserialize(std::string_view text, std::string_view rootName = {}) {
    const XmlElement root = Parse(text);
    if (root.name != (rootName.empty() ? TypeOf<T>().name : rootName)) {
        throw FormatError("The XML element <" + root.name + "> does not hold a " + TypeOf<T>().name);
    }
    T record{};
    ReadContext context;
    context.source = root.name;
    ReadValue(record, ToJson(root, ValueTypeOf<T>()), context);
    return record;
}

}  // namespace Xml
}  // namespace Engine
