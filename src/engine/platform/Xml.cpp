// pugixml behind a small interface. pugixml never loads external entities or
// expands DOCTYPE entities; the DOCTYPE itself is not even kept.
#include "engine/platform/Xml.h"

#include <fmt/format.h>
#include <pugixml.hpp>

namespace engine {

struct XmlDocument::Impl {
    pugi::xml_document doc;
};

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
    XmlDocument d;
    // Default options: no whitespace-only text nodes, no comments, no DOCTYPE node.
    const pugi::xml_parse_result r =
        d.impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    // A failed parse still leaves a partial tree; it is not used.
    if (!r) {
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return std::nullopt;
    }
    // pugixml takes several top-level elements; well-formed XML has exactly one.
    int roots = 0;
    for (pugi::xml_node n : d.impl_->doc.children())
        if (n.type() == pugi::node_element) ++roots;
    if (roots != 1) {
        if (error) *error = roots == 0 ? "no root element" : "more than one root element";
        return std::nullopt;
    }
    return d;
}

std::vector<XmlNode> XmlDocument::Select(std::string_view xpath, std::string* error) const {
    std::vector<XmlNode> out;
    try {
        pugi::xpath_query query(std::string(xpath).c_str());
        if (!query) {  // builds without exceptions report here instead
            if (error) *error = fmt::format("bad XPath '{}': {}", xpath, query.result().description());
            return out;
        }
        if (query.return_type() != pugi::xpath_type_node_set) {
            if (error) *error = fmt::format("'{}' does not select nodes", xpath);
            return out;
        }
        pugi::xpath_node_set set = query.evaluate_node_set(impl_->doc);
        set.sort();  // document order
        for (const pugi::xpath_node& n : set)
            if (n.node()) out.push_back(XmlNode(n.node().internal_object()));
    } catch (const pugi::xpath_exception& e) {
        if (error) *error = fmt::format("bad XPath '{}': {}", xpath, e.what());
        out.clear();
    }
    return out;
}

XmlNode XmlDocument::root() const { return XmlNode(impl_->doc.document_element().internal_object()); }

std::string XmlNode::name() const { return pugi::xml_node(node_).name(); }

std::string XmlNode::text() const { return pugi::xml_node(node_).text().get(); }

std::string XmlNode::attribute(std::string_view name) const {
    return pugi::xml_node(node_).attribute(std::string(name).c_str()).value();
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    for (pugi::xml_node c : pugi::xml_node(node_).children())
        if (c.type() == pugi::node_element) out.push_back(XmlNode(c.internal_object()));
    return out;
}

XmlNode XmlNode::child(size_t index) const {
    size_t i = 0;
    for (pugi::xml_node c : pugi::xml_node(node_).children()) {
        if (c.type() != pugi::node_element) continue;
        if (i++ == index) return XmlNode(c.internal_object());
    }
    return {};
}

XmlNode XmlNode::nextSibling() const {
    for (pugi::xml_node s = pugi::xml_node(node_).next_sibling(); s; s = s.next_sibling())
        if (s.type() == pugi::node_element) return XmlNode(s.internal_object());
    return {};
}

}  // namespace engine
