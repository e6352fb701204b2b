#pragma once
// Reads text in the stored-record format into a tree and hands typed views
// of it to the record loaders.
//
// Robust against any input: nesting is bounded, "$rlength" must match the
// content, a "$iref" to an unfinished (enclosing) or wrongly shaped object
// reads as null, and malformed text gives no document (with a log line).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serialization/StoredNode.h"

namespace cvx {

class StoredDocument;

// A view of one object node: members by name, empty values when missing.
class RecordView {
public:
    RecordView(const StoredDocument* doc, const StoredNode* node) : m_doc(doc), m_node(node) {}

    bool Has(std::string_view name) const;
    // Null, a missing member or a non-string reads as none.
    std::optional<std::string> String(std::string_view name) const;
    int32_t Int(std::string_view name) const;
    int64_t Int64(std::string_view name) const;
    float Float(std::string_view name) const;
    bool Bool(std::string_view name) const;
    // A nested record (class or value node); none when null, missing or not a record.
    std::optional<RecordView> Record(std::string_view name) const;
    // A list node; none when null, missing or not a list.
    std::optional<std::vector<const StoredNode*>> List(std::string_view name) const;
    // The nameless numeric entries of a node (colours), in order.
    std::vector<float> NamelessFloats() const;

    // Views of list elements.
    std::optional<RecordView> AsRecord(const StoredNode* element) const;
    static std::optional<std::string> AsString(const StoredNode* element);

    const StoredNode* node() const { return m_node; }

private:
    const StoredNode* Resolve(const StoredNode* value) const;
    const StoredDocument* m_doc;
    const StoredNode* m_node;
};

class StoredDocument {
public:
    // None (logged with `what` naming the source) when the text is malformed.
    static std::optional<StoredDocument> Parse(std::string_view text, std::string_view what = "record");

    RecordView root() const { return RecordView(this, m_root.get()); }

    // Number parsing shared by the views.
    static int64_t ToInt64(const StoredNode& n);
    static float ToFloat(const StoredNode& n);

    static constexpr int kMaxDepth = 64;

private:
    friend class RecordView;
    friend class StoredParser;
    std::unique_ptr<StoredNode> m_root;
    // Each "$iref:N" string whose object N was complete when the reference
    // was read, with that object. References to an enclosing or later
    // object are absent and read as null.
    std::map<const StoredNode*, const StoredNode*> m_references;
};

}  // namespace cvx
