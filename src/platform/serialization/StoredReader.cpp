#include "platform/serialization/StoredReader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/os/Log.h"

namespace cvx {

const StoredNode* StoredNode::Member(std::string_view name) const {
    for (const auto& e : entries)
        if (e.named && e.name == name) return e.value.get();
    return nullptr;
}

// Recursive-descent parser. Every failure sets m_error and unwinds.
class StoredParser {
public:
    StoredParser(std::string_view text, StoredDocument& doc) : m_s(text), m_doc(doc) {}

    std::unique_ptr<StoredNode> ParseDocument() {
        SkipSpace();
        auto root = ParseValue(0);
        if (!root) return nullptr;
        SkipSpace();
        if (m_pos != m_s.size()) return Fail("text after the end of the record");
        if (root->kind != StoredNode::Kind::Object) return Fail("the record is not an object");
        return root;
    }

    const std::string& error() const { return m_error; }
    size_t position() const { return m_pos; }

private:
    std::unique_ptr<StoredNode> Fail(std::string message) {
        if (m_error.empty()) m_error = std::move(message);
        return nullptr;
    }

    void SkipSpace() {
        while (m_pos < m_s.size() &&
               (m_s[m_pos] == ' ' || m_s[m_pos] == '\n' || m_s[m_pos] == '\r' || m_s[m_pos] == '\t'))
            ++m_pos;
    }
    bool Peek(char c) {
        SkipSpace();
        return m_pos < m_s.size() && m_s[m_pos] == c;
    }
    bool Eat(char c) {
        if (!Peek(c)) return false;
        ++m_pos;
        return true;
    }

    std::unique_ptr<StoredNode> ParseValue(int depth) {
        if (depth > StoredDocument::kMaxDepth) return Fail("nesting too deep");
        SkipSpace();
        if (m_pos >= m_s.size()) return Fail("unexpected end");
        const char c = m_s[m_pos];
        if (c == '{') return ParseObject(depth);
        if (c == '[') return ParseArray(depth);
        if (c == '"') {
            auto n = std::make_unique<StoredNode>();
            n->kind = StoredNode::Kind::String;
            if (!ParseString(n->text)) return nullptr;
            NoteReference(n.get());
            return n;
        }
        return ParseBare();
    }

    // Numbers, true, false, null, NaN and Infinity.
    std::unique_ptr<StoredNode> ParseBare() {
        const size_t start = m_pos;
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos];
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                c == '+' || c == '.')
                ++m_pos;
            else
                break;
        }
        std::string_view word = m_s.substr(start, m_pos - start);
        auto n = std::make_unique<StoredNode>();
        if (word == "null") {
            n->kind = StoredNode::Kind::Null;
        } else if (word == "true" || word == "false") {
            n->kind = StoredNode::Kind::Bool;
            n->boolean = word == "true";
        } else if (!word.empty()) {
            double probe = 0;
            std::string_view w = word.front() == '+' ? word.substr(1) : word;
            auto r = std::from_chars(w.data(), w.data() + w.size(), probe);
            if (r.ec == std::errc::invalid_argument || r.ptr != w.data() + w.size())
                return Fail("bad value '" + std::string(word.substr(0, 40)) + "'");
            n->kind = StoredNode::Kind::Number;
            n->text = std::string(w);
        } else {
            return Fail("unexpected character");
        }
        return n;
    }

    bool ParseString(std::string& out) {
        ++m_pos;  // opening quote
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("control character in a string");
                return false;
            }
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (m_pos >= m_s.size()) break;
            const char e = m_s[m_pos++];
            switch (e) {
                case '"': out.push_back('"'); break;
                case '\\': out.push_back('\\'); break;
                case '/': out.push_back('/'); break;
                case 'b': out.push_back('\b'); break;
                case 'f': out.push_back('\f'); break;
                case 'n': out.push_back('\n'); break;
                case 'r': out.push_back('\r'); break;
                case 't': out.push_back('\t'); break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (m_pos + 1 < m_s.size() && m_s[m_pos] == '\\' && m_s[m_pos + 1] == 'u') {
                            m_pos += 2;
                            if (!Hex4(low)) return false;
                        }
                        cp = (low >= 0xDC00 && low <= 0xDFFF) ? 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00)
                                                              : 0xFFFD;
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        cp = 0xFFFD;
                    }
                    AppendUtf8(out, cp);
                    break;
                }
                default: Fail("bad escape in a string"); return false;
            }
        }
        Fail("unterminated string");
        return false;
    }

    bool Hex4(uint32_t& v) {
        if (m_pos + 4 > m_s.size()) {
            Fail("bad \\u escape");
            return false;
        }
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_s[m_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') v |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= static_cast<uint32_t>(h - 'A' + 10);
            else {
                Fail("bad \\u escape");
                return false;
            }
        }
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    std::unique_ptr<StoredNode> ParseArray(int depth) {
        ++m_pos;
        auto n = std::make_unique<StoredNode>();
        n->kind = StoredNode::Kind::Array;
        if (Eat(']')) return n;
        while (true) {
            auto item = ParseValue(depth + 1);
            if (!item) return nullptr;
            n->items.push_back(std::move(item));
            if (Eat(',')) {
                if (Eat(']')) return n;  // a trailing comma is tolerated
                continue;
            }
            if (Eat(']')) return n;
            return Fail("expected ',' or ']'");
        }
    }

    std::unique_ptr<StoredNode> ParseObject(int depth) {
        ++m_pos;
        auto n = std::make_unique<StoredNode>();
        n->kind = StoredNode::Kind::Object;
        bool hasLength = false;
        int64_t declaredLength = 0;
        if (!Eat('}')) {
            while (true) {
                SkipSpace();
                StoredNode::Entry entry;
                // An entry is "name": value, or a nameless value.
                if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                    std::string text;
                    if (!ParseString(text)) return nullptr;
                    if (Eat(':')) {
                        entry.named = true;
                        entry.name = std::move(text);
                        entry.value = ParseValue(depth + 1);
                        if (!entry.value) return nullptr;
                    } else {
                        entry.value = std::make_unique<StoredNode>();
                        entry.value->kind = StoredNode::Kind::String;
                        entry.value->text = std::move(text);
                        NoteReference(entry.value.get());
                    }
                } else {
                    entry.value = ParseValue(depth + 1);
                    if (!entry.value) return nullptr;
                }
                if (!TakeBookkeeping(*n, entry, hasLength, declaredLength)) return nullptr;
                if (Eat(',')) {
                    if (Eat('}')) break;
                    continue;
                }
                if (Eat('}')) break;
                return Fail("expected ',' or '}'");
            }
        }
        if (n->isList && (!hasLength || declaredLength != static_cast<int64_t>(n->listItems.size())))
            return Fail("list length does not match its content");
        if (n->id >= 0) m_complete[n->id] = n.get();
        return n;
    }

    bool TakeBookkeeping(StoredNode& n, StoredNode::Entry& entry, bool& hasLength, int64_t& declaredLength) {
        if (!entry.named || entry.name.empty() || entry.name[0] != '$') {
            n.entries.push_back(std::move(entry));
            return true;
        }
        const StoredNode& v = *entry.value;
        if (entry.name == "$id") {
            if (v.kind != StoredNode::Kind::Number) return Fail("bad $id") != nullptr;
            n.id = StoredDocument::ToInt64(v);
        } else if (entry.name == "$type") {
            if (v.kind == StoredNode::Kind::Number) {
                n.typeNumber = StoredDocument::ToInt64(v);
            } else if (v.kind == StoredNode::Kind::String) {
                const auto bar = v.text.find('|');
                std::string_view num = std::string_view(v.text).substr(0, bar);
                int64_t t = -1;
                std::from_chars(num.data(), num.data() + num.size(), t);
                n.typeNumber = t;
                if (bar != std::string::npos) n.typeName = v.text.substr(bar + 1);
            }
        } else if (entry.name == "$rlength") {
            if (v.kind != StoredNode::Kind::Number) return Fail("bad $rlength") != nullptr;
            hasLength = true;
            declaredLength = StoredDocument::ToInt64(v);
        } else if (entry.name == "$rcontent") {
            if (v.kind != StoredNode::Kind::Array) return Fail("bad $rcontent") != nullptr;
            n.isList = true;
            n.listItems = std::move(entry.value->items);
        }
        // Other "$" entries are bookkeeping of other writers: skipped.
        return true;
    }

    void NoteReference(const StoredNode* str) {
        static constexpr std::string_view kPrefix = "$iref:";
        if (str->text.compare(0, kPrefix.size(), kPrefix) != 0) return;
        std::string_view num = std::string_view(str->text).substr(kPrefix.size());
        int64_t id = -1;
        auto r = std::from_chars(num.data(), num.data() + num.size(), id);
        if (r.ec != std::errc() || r.ptr != num.data() + num.size()) return;
        auto it = m_complete.find(id);
        if (it != m_complete.end()) m_doc.m_references[str] = it->second;
    }

    std::string_view m_s;
    size_t m_pos = 0;
    std::string m_error;
    StoredDocument& m_doc;
    std::map<int64_t, const StoredNode*> m_complete;
};

std::optional<StoredDocument> StoredDocument::Parse(std::string_view text, std::string_view what) {
    StoredDocument doc;
    StoredParser parser(text, doc);
    doc.m_root = parser.ParseDocument();
    if (!doc.m_root) {
        Log::Warning("Could not read " + std::string(what) + ": " + parser.error() + " at byte " +
                     std::to_string(parser.position()));
        return std::nullopt;
    }
    return doc;
}

int64_t StoredDocument::ToInt64(const StoredNode& n) {
    if (n.kind != StoredNode::Kind::Number) return 0;
    int64_t v = 0;
    auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
    if (r.ec == std::errc() && r.ptr == n.text.data() + n.text.size()) return v;
    // Written as a float: truncate toward zero, saturating.
    double d = 0;
    std::from_chars(n.text.data(), n.text.data() + n.text.size(), d);
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

float StoredDocument::ToFloat(const StoredNode& n) {
    if (n.kind != StoredNode::Kind::Number) return 0.0f;
    float v = 0;
    auto r = std::from_chars(n.text.data(), n.text.data() + n.text.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        double d = 0;
        std::from_chars(n.text.data(), n.text.data() + n.text.size(), d);
        return d > 0 ? std::numeric_limits<float>::infinity()
                     : (d < 0 ? -std::numeric_limits<float>::infinity() : 0.0f);
    }
    return v;
}

// ---- RecordView ----

const StoredNode* RecordView::Resolve(const StoredNode* value) const {
    if (!value) return nullptr;
    if (value->kind == StoredNode::Kind::String) {
        auto it = m_doc->m_references.find(value);
        return it == m_doc->m_references.end() ? nullptr : it->second;
    }
    return value;
}

bool RecordView::Has(std::string_view name) const { return m_node->Member(name) != nullptr; }

std::optional<std::string> RecordView::String(std::string_view name) const {
    return AsString(m_node->Member(name));
}

std::optional<std::string> RecordView::AsString(const StoredNode* element) {
    if (!element || element->kind != StoredNode::Kind::String) return std::nullopt;
    return element->text;
}

int32_t RecordView::Int(std::string_view name) const {
    const StoredNode* v = m_node->Member(name);
    if (!v) return 0;
    const int64_t x = StoredDocument::ToInt64(*v);
    if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

int64_t RecordView::Int64(std::string_view name) const {
    const StoredNode* v = m_node->Member(name);
    return v ? StoredDocument::ToInt64(*v) : 0;
}

float RecordView::Float(std::string_view name) const {
    const StoredNode* v = m_node->Member(name);
    return v ? StoredDocument::ToFloat(*v) : 0.0f;
}

bool RecordView::Bool(std::string_view name) const {
    const StoredNode* v = m_node->Member(name);
    return v && v->kind == StoredNode::Kind::Bool && v->boolean;
}

std::optional<RecordView> RecordView::AsRecord(const StoredNode* element) const {
    const StoredNode* n = Resolve(element);
    if (!n || n->kind != StoredNode::Kind::Object || n->isList) return std::nullopt;
    return RecordView(m_doc, n);
}

std::optional<RecordView> RecordView::Record(std::string_view name) const {
    return AsRecord(m_node->Member(name));
}

std::optional<std::vector<const StoredNode*>> RecordView::List(std::string_view name) const {
    const StoredNode* n = Resolve(m_node->Member(name));
    if (!n || n->kind != StoredNode::Kind::Object || !n->isList) return std::nullopt;
    std::vector<const StoredNode*> out;
    out.reserve(n->listItems.size());
    for (const auto& item : n->listItems) out.push_back(item.get());
    return out;
}

std::vector<float> RecordView::NamelessFloats() const {
    std::vector<float> out;
    for (const auto& e : m_node->entries)
        if (!e.named && e.value->kind == StoredNode::Kind::Number) out.push_back(StoredDocument::ToFloat(*e.value));
    return out;
}

}  // namespace cvx
