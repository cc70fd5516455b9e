/*
 * Turns XML text into a tree of elements, and such a tree into JSON of the shape that a described
 * type reads. Parse copies pugixml's nodes into XmlElement values, so the tree outlives the parsed
 * document. ToJson then finds the shape by trial: Convert sends sample values through a probe that
 * reads them into a scratch record, and branches into a list, a record or text by what comes back.
 */
#include "engine/base/text/xml.h"

#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>

#include "engine/base/text/strings.h"

namespace Engine {
namespace {

constexpr int kDeepestNesting = 200;

// Without a colon `find` gives npos, and npos + 1 is 0, so the whole name stays.
std::string LocalName(std::string_view name) { return std::string(name.substr(name.find(':') + 1)); }

XmlElement ToElement(pugi::xml_node node, int depth) {
    if (depth > kDeepestNesting) throw FormatError("The XML is nested too deeply");
    XmlElement element{LocalName(node.name())};
    for (pugi::xml_attribute attribute : node.attributes())
        element.attributes.emplace_back(LocalName(attribute.name()), attribute.value());
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            element.children.push_back(ToElement(child, depth + 1));
        } else {
            element.text += child.value();
        }
    }
    return element;
}

/// Reads a value into one place of a scratch record and gives what that place then holds. XML looks the same for a
/// list, a record and text, so this is how the conversion learns which of them a place takes.
using Probe = std::function<Json(const Json&)>;

Json Try(const Probe& probe, const Json& value) {
    try {
        return probe(value);
    } catch (const FormatError&) {
        return {};
    }
}

Json Convert(const XmlElement& element, const Probe& probe);

Json ConvertList(const XmlElement& element, const Probe& probe) {
    // Wraps the item in a list of one for the outer probe and takes it out again, so an item's
    // shape is learned in the place where it will stand.
    const Probe itemProbe = [&](const Json& item) { return probe(Json::Array(1, item))[std::size_t{0}]; };
    Json::Array items;
    for (const XmlElement& child : element.children) items.push_back(Convert(child, itemProbe));
    return items;
}

// The members that an empty record writes out name the fields to look for. A child element wins
// over an attribute of the same name, and a field with neither is left out.
Json ConvertRecord(const XmlElement& element, const Json& defaults, const Probe& probe) {
    Json::Object members;
    for (const Json::Member& field : defaults.Members()) {
        const std::string& name = field.first;
        if (const XmlElement* child = element.Child(name)) {
            const Probe fieldProbe = [&](const Json& value) { return probe(Json::Object{{name, value}})[name]; };
            members.emplace_back(name, Convert(*child, fieldProbe));
        } else if (const std::string* attribute = element.Attribute(name)) {
            members.emplace_back(name, *attribute);
        }
    }
    return members;
}

Json Convert(const XmlElement& element, const Probe& probe) {
    if (const std::string* nil = element.Attribute("nil"); nil && *nil == "true") return {};
    if (Try(probe, Json::Array()).IsArray()) return ConvertList(element, probe);
    if (const Json defaults = Try(probe, Json::Object()); defaults.IsObject())
        return ConvertRecord(element, defaults, probe);
    // Only a place that holds text keeps the white space at its ends; for other values, such as
    // numbers, it is trimmed away.
    return Try(probe, element.text).IsString() ? element.text : Text::Trim(element.text);
}

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const {
    const auto child = std::ranges::find(children, childName, &XmlElement::name);
    return child == children.end() ? nullptr : &*child;
}

const std::string* XmlElement::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes) {
        if (key == attributeName) return &value;
    }
    return nullptr;
}

XmlElement Xml::Parse(std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw FormatError(fmt::format("Bad XML at byte {}: {}", result.offset, result.description()));
    return ToElement(document.document_element(), 0);
}

Json Xml::ToJson(const XmlElement& element, const ValueType& type) {
    // Each probe reads into a newly made scratch value, so no trial leaves anything behind for the
    // next.
    return Convert(element, [&](const Json& value) {
        const std::shared_ptr<void> scratch = type.make();
        ReadContext context;
        type.read(scratch.get(), value, context);
        return type.write(scratch.get(), {});
    });
}

}  // namespace Engine
