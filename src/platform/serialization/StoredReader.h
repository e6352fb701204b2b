#pragma once
// Reads text in the stored-record format into a tree and hands typed views
// of it to the record loaders.
//
// Robust against any input: nesting is bounded, "$rlength" must match the
// content, a "$iref" to an unfinished (enclosing or later) or wrongly shaped
// object reads as null, and malformed text gives no document (with a log line).
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/serialization/StoredNode.h"

namespace cvx {

class StoredDocument;

// The elements of a list node, in order.
class StoredList {
public:
    class Iterator {
    public:
        Iterator(const StoredDocument* d, uint32_t i) : m_doc(d), m_i(i) {}
        const StoredNode* operator*() const;
        Iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return m_i != o.m_i; }

    private:
        const StoredDocument* m_doc;
        uint32_t m_i;
    };
    StoredList(const StoredDocument* d, uint32_t first, uint32_t count) : m_doc(d), m_first(first), m_count(count) {}
    Iterator begin() const { return {m_doc, m_first}; }
    Iterator end() const { return {m_doc, m_first + m_count}; }
    size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    const StoredNode* operator[](size_t i) const { return *Iterator(m_doc, m_first + static_cast<uint32_t>(i)); }

private:
    const StoredDocument* m_doc;
    uint32_t m_first, m_count;
};

// A view of one object node: members by name, empty values when missing.
class RecordView {
public:
    RecordView(const StoredDocument* doc, const StoredNode* node) : m_doc(doc), m_node(node) {}

    bool Has(std::string_view name) const { return Member(name) != nullptr; }
    // Null, a missing member or a non-string reads as none.
    std::optional<std::string> String(std::string_view name) const;
    int32_t Int(std::string_view name) const;
    int64_t Int64(std::string_view name) const;
    float Float(std::string_view name) const;
    bool Bool(std::string_view name) const;
    // A nested record (class or value node); none when null, missing or not a record.
    std::optional<RecordView> Record(std::string_view name) const;
    // A list node; none when null, missing or not a list.
    std::optional<StoredList> List(std::string_view name) const;
    // The nameless numeric entries of a node (colours), in order.
    std::vector<float> NamelessFloats() const;

    // Views of list elements.
    std::optional<RecordView> AsRecord(const StoredNode* element) const;
    static std::optional<std::string> AsString(const StoredNode* element);

    const StoredNode* node() const { return m_node; }
    const StoredNode* Member(std::string_view name) const;

private:
    const StoredNode* Resolve(const StoredNode* value) const;
    const StoredDocument* m_doc;
    const StoredNode* m_node;
};

class StoredDocument {
public:
    // None (logged with `what` naming the source) when the text is malformed.
    static std::optional<StoredDocument> Parse(std::string text, std::string_view what = "record");

    StoredDocument(StoredDocument&&) noexcept = default;
    StoredDocument& operator=(StoredDocument&&) noexcept = default;

    RecordView root() const { return RecordView(this, &m_nodes[m_root]); }

    // Number conversions shared by the views.
    static int64_t ToInt64(std::string_view number);
    static float ToFloat(std::string_view number);

    static constexpr int kMaxDepth = 64;

private:
    StoredDocument() = default;
    friend class RecordView;
    friend class StoredList;
    friend class StoredParser;

    // The source and the unescaped copies of strings that had escapes; the
    // node texts point into them, so they stay put when the document moves.
    std::unique_ptr<std::string> m_text;
    std::unique_ptr<std::deque<std::string>> m_unescaped;
    std::vector<StoredNode> m_nodes;
    std::vector<StoredEntry> m_entries;
    std::vector<uint32_t> m_items;      // array and list elements, by node index
    uint32_t m_root = 0;
    // "$iref:N" string nodes whose object N was complete when read, with it.
    std::vector<std::pair<uint32_t, uint32_t>> m_references;
};

}  // namespace cvx
