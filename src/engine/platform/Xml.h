// Reading an XML text and selecting nodes by an XPath such as "//apps/app".
// Entities are never fetched or expanded; a text that is not well formed is refused whole.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace engine {

// A view of one element (or other node) of an XmlDocument; valid while the document lives.
class XmlNode {
public:
    XmlNode() = default;
    bool valid() const { return node_ != nullptr; }
    explicit operator bool() const { return valid(); }
    std::string name() const;
    // The node's text: its own character data, or that of its first text child.
    std::string text() const;
    std::string attribute(std::string_view name) const;
    // Element children in document order; whitespace and comments are not nodes.
    std::vector<XmlNode> children() const;
    // The i-th element child (0-based), or an invalid node.
    XmlNode child(size_t index) const;
    XmlNode nextSibling() const;

private:
    friend class XmlDocument;
    explicit XmlNode(pugi::xml_node_struct* n) : node_(n) {}
    pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
public:
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Null, with the reason and the byte offset in `error`, when the text is not well-formed XML.
    static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr);

    // The element nodes matched by `xpath`, in document order. Empty, with the
    // reason in `error`, when the expression is not valid XPath.
    std::vector<XmlNode> Select(std::string_view xpath, std::string* error = nullptr) const;
    XmlNode root() const;

private:
    XmlDocument();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
