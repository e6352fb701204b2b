/*
 * Parses stored-record text into a StoredDocument and reads typed values back out of it.
 * StoredDocument::Parse moves the text into the document, then StoredParser descends through it
 * once, appending nodes, entries and items to flat arrays that refer to each other by index.
 * Numbers stay as text until a RecordView getter converts them, and references are paired with
 * their targets during the parse for Resolve to look up. Views and node pointers point into the
 * document's storage, so they need the document to stay alive.
 */
#include "platform/serialization/StoredReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/core/Utf8.h"
#include "platform/os/Log.h"

namespace cvx {

namespace {
// Doubles as "no node" where an index is optional, as in ObjectInfo::content.
constexpr uint32_t kFail = std::numeric_limits<uint32_t>::max();
constexpr std::string_view kReferencePrefix = "$iref:";

bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}
}  // namespace

// Recursive-descent parser writing nodes into the document's arrays. Every
// failure sets m_error and unwinds with kFail.
class StoredParser {
public:
    // The document's text must be set before this runs, since m_s views it. Clearing here also
    // removes what a failed parse left in the shared scratch, so two parsers must not be in use at
    // once on one thread.
    explicit StoredParser(StoredDocument& doc) : m_doc(doc), m_s(*doc.m_text), m_scratch(TheScratch()) {
        m_scratch.entries.clear();
        m_scratch.items.clear();
        m_scratch.complete.clear();
    }

    // Succeeds only when a single object fills the whole text apart from surrounding whitespace;
    // m_root is set last, so a failure leaves it untouched.
    bool ParseDocument() {
        SkipSpace();
        const uint32_t root = ParseValue(0);
        if (root == kFail) return false;
        SkipSpace();
        if (m_pos != m_s.size()) return Fail("text after the end of the record");
        if (m_doc.m_nodes[root].kind != StoredNode::Kind::Object) return Fail("the record is not an object");
        m_doc.m_root = root;
        return true;
    }

    const std::string& error() const { return m_error; }
    size_t position() const { return m_pos; }

private:
    // Keeps the first message, which is the one nearest the cause, and returns false so that
    // callers can return the call itself.
    bool Fail(std::string message) {
        if (m_error.empty()) m_error = std::move(message);
        return false;
    }
    uint32_t FailNode(std::string message) {
        Fail(std::move(message));
        return kFail;
    }

    void SkipSpace() {
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos];
            if (c != ' ' && c != '\n' && c != '\r' && c != '\t') break;
            ++m_pos;
        }
    }
    // Skips whitespace even when the character does not match, so callers may look at m_s[m_pos]
    // straight afterwards.
    bool Eat(char c) {
        SkipSpace();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Returns an index because a later append may move the array; a StoredNode reference must not
    // be held across a call that can create nodes.
    uint32_t NewNode(StoredNode::Kind kind) {
        m_doc.m_nodes.emplace_back();
        m_doc.m_nodes.back().kind = kind;
        return static_cast<uint32_t>(m_doc.m_nodes.size() - 1);
    }

    // The root has depth 0 and each array or object adds one; the limit keeps hostile or broken
    // nesting from exhausting the call stack.
    uint32_t ParseValue(int depth) {
        if (depth > StoredDocument::kMaxDepth) return FailNode("nesting too deep");
        SkipSpace();
        if (m_pos >= m_s.size()) return FailNode("unexpected end");
        const char c = m_s[m_pos];
        if (c == '{') return ParseObject(depth);
        if (c == '[') return ParseArray(depth);
        if (c == '"') return ParseStringNode();
        return ParseBare();
    }

    // Numbers, true, false, null, NaN and Infinity. Numbers are checked for
    // their characters here and converted when a loader reads them.
    uint32_t ParseBare() {
        const size_t start = m_pos;
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos];
            if (IsNumberChar(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                ++m_pos;
            else
                break;
        }
        const std::string_view word = m_s.substr(start, m_pos - start);
        if (word == "null") return NewNode(StoredNode::Kind::Null);
        if (word == "true" || word == "false") {
            const uint32_t n = NewNode(StoredNode::Kind::Bool);
            m_doc.m_nodes[n].boolean = word == "true";
            return n;
        }
        // std::from_chars takes no leading '+', so it is cut off here: "+5" is kept as "5", while
        // "-5" keeps its sign.
        std::string_view number = word.empty() || word.front() != '+' ? word : word.substr(1);
        std::string_view magnitude = !number.empty() && number.front() == '-' ? number.substr(1) : number;
        const bool special = magnitude == "NaN" || magnitude == "Infinity";
        // A digit must come first, so ".5" is refused and "0.5" accepted.
        bool numeric = !magnitude.empty() && magnitude.front() >= '0' && magnitude.front() <= '9';
        for (char ch : magnitude) numeric = numeric && IsNumberChar(ch);
        if (!special && !numeric) return FailNode("bad value '" + std::string(word.substr(0, 40)) + "'");
        const uint32_t n = NewNode(StoredNode::Kind::Number);
        m_doc.m_nodes[n].text = number;
        return n;
    }

    uint32_t ParseStringNode() {
        std::string_view text;
        if (!ParseString(text)) return kFail;
        const uint32_t n = NewNode(StoredNode::Kind::String);
        m_doc.m_nodes[n].text = text;
        // Noted while parsing, because the target depends on which objects are finished at this
        // point in the text.
        if (text.substr(0, kReferencePrefix.size()) == kReferencePrefix) NoteReference(n, text);
        return n;
    }

    // A string's contents: a view of the source when it has no escapes,
    // else of an unescaped copy the document keeps.
    bool ParseString(std::string_view& out) {
        // Expects m_pos on the opening quote and leaves it just past the closing one.
        const size_t start = ++m_pos;  // after the opening quote
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos];
            if (c == '"') {
                out = m_s.substr(start, m_pos - start);
                ++m_pos;
                return true;
            }
            if (c == '\\') return ParseEscapedString(start, out);
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            ++m_pos;
        }
        return Fail("unterminated string");
    }

    // Takes over at the first backslash: the plain text from `start` up to it is copied, then the
    // rest is unescaped character by character.
    bool ParseEscapedString(size_t start, std::string_view& out) {
        std::string s(m_s.substr(start, m_pos - start));
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos++];
            if (c == '"') {
                // Made only when an escape turns up. A deque does not move its elements on
                // push_back, so views of earlier strings stay valid, even for short strings held
                // inside the string object.
                if (!m_doc.m_unescaped) m_doc.m_unescaped = std::make_unique<std::deque<std::string>>();
                m_doc.m_unescaped->push_back(std::move(s));
                out = m_doc.m_unescaped->back();
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c != '\\') {
                s.push_back(c);
                continue;
            }
            // A backslash as the very last character ends up as an unterminated string.
            if (m_pos >= m_s.size()) break;
            const char e = m_s[m_pos++];
            switch (e) {
                case '"': s.push_back('"'); break;
                case '\\': s.push_back('\\'); break;
                case '/': s.push_back('/'); break;
                case 'b': s.push_back('\b'); break;
                case 'f': s.push_back('\f'); break;
                case 'n': s.push_back('\n'); break;
                case 'r': s.push_back('\r'); break;
                case 't': s.push_back('\t'); break;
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
                    Utf8::Append(s, cp);  // surrogates were mapped above
                    break;
                }
                default: return Fail("bad escape in a string");
            }
        }
        return Fail("unterminated string");
    }

    // Reads exactly four hex digits, most significant first; the length is checked up front so the
    // loop cannot run past the end.
    bool Hex4(uint32_t& v) {
        if (m_pos + 4 > m_s.size()) return Fail("bad \\u escape");
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_s[m_pos++];
            v <<= 4;
            if (h >= '0' && h <= '9') v |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f') v |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') v |= static_cast<uint32_t>(h - 'A' + 10);
            else return Fail("bad \\u escape");
        }
        return true;
    }

    uint32_t ParseArray(int depth) {
        ++m_pos;
        // Elements wait on a stack shared by all open arrays; those from `mark` up belong to this
        // one. They cannot go straight to m_items, because a nested array would put its own
        // elements in between.
        const size_t mark = m_itemStack.size();
        if (!Eat(']')) {
            while (true) {
                const uint32_t item = ParseValue(depth + 1);
                if (item == kFail) return kFail;
                m_itemStack.push_back(item);
                if (Eat(',')) {
                    if (Eat(']')) break;  // a trailing comma is tolerated
                    continue;
                }
                if (Eat(']')) break;
                return FailNode("expected ',' or ']'");
            }
        }
        const uint32_t n = NewNode(StoredNode::Kind::Array);
        StoredNode& node = m_doc.m_nodes[n];
        // The finished run is copied in one piece. For [1,[2,3]] the nodes are 1, 2, 3, inner,
        // outer (0 to 4) and m_items becomes 1, 2, 0, 3: the inner array starts at 0 and the outer
        // at 2, each with two items.
        node.firstItem = static_cast<uint32_t>(m_doc.m_items.size());
        node.itemCount = static_cast<uint32_t>(m_itemStack.size() - mark);
        m_doc.m_items.insert(m_doc.m_items.end(), m_itemStack.begin() + static_cast<std::ptrdiff_t>(mark), m_itemStack.end());
        // Drops this array's elements and leaves those of the enclosing arrays waiting.
        m_itemStack.resize(mark);
        return n;
    }

    // What the "$" entries of one object said, gathered until its node is made, since children get
    // their nodes before the parent.
    struct ObjectInfo {
        int64_t id = -1;
        int64_t typeNumber = -1;
        std::string_view typeName;
        bool hasLength = false;
        int64_t declaredLength = 0;
        uint32_t content = kFail;  // the "$rcontent" array
    };

    uint32_t ParseObject(int depth) {
        ++m_pos;
        // Works like the item stack in ParseArray: entries from `mark` up are this object's, and
        // they are copied as one run at the end.
        const size_t mark = m_entryStack.size();
        ObjectInfo info;
        if (!Eat('}')) {
            while (true) {
                SkipSpace();
                StoredEntry entry;
                // An entry is "name": value, or a nameless value.
                if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                    std::string_view text;
                    if (!ParseString(text)) return kFail;
                    // Only the colon tells a name from a nameless string value, so the string is
                    // read before its role is known.
                    if (Eat(':')) {
                        entry.named = true;
                        entry.name = text;
                        entry.node = ParseValue(depth + 1);
                        if (entry.node == kFail) return kFail;
                    } else {
                        entry.node = NewNode(StoredNode::Kind::String);
                        m_doc.m_nodes[entry.node].text = text;
                        if (text.substr(0, kReferencePrefix.size()) == kReferencePrefix) NoteReference(entry.node, text);
                    }
                } else {
                    entry.node = ParseValue(depth + 1);
                    if (entry.node == kFail) return kFail;
                }
                // Bookkeeping entries never reach m_entries, so RecordView::Member does not find
                // them and entryCount leaves them out.
                if (entry.named && !entry.name.empty() && entry.name.front() == '$') {
                    if (!TakeBookkeeping(info, entry)) return kFail;
                } else {
                    m_entryStack.push_back(entry);
                }
                if (Eat(',')) {
                    if (Eat('}')) break;
                    continue;
                }
                if (Eat('}')) break;
                return FailNode("expected ',' or '}'");
            }
        }
        const uint32_t n = NewNode(StoredNode::Kind::Object);
        // Holding this reference is fine only because no node is created from here on.
        StoredNode& node = m_doc.m_nodes[n];
        node.id = info.id;
        node.typeNumber = info.typeNumber;
        node.typeName = info.typeName;
        node.firstEntry = static_cast<uint32_t>(m_doc.m_entries.size());
        node.entryCount = static_cast<uint32_t>(m_entryStack.size() - mark);
        m_doc.m_entries.insert(m_doc.m_entries.end(), m_entryStack.begin() + static_cast<std::ptrdiff_t>(mark),
                               m_entryStack.end());
        m_entryStack.resize(mark);
        if (info.content != kFail) {
            const StoredNode& content = m_doc.m_nodes[info.content];
            node.isList = true;
            // The list shares the item run of its "$rcontent" array instead of copying it.
            node.firstItem = content.firstItem;
            node.itemCount = content.itemCount;
            // "$rlength" is required beside "$rcontent" and must equal the element count: a
            // declared 3 with two elements fails the whole parse.
            if (!info.hasLength || info.declaredLength != static_cast<int64_t>(node.itemCount))
                return FailNode("list length does not match its content");
        }
        // An object is registered only once it is finished, so references inside it cannot find
        // it. When an id occurs twice, the later object replaces the earlier for the references
        // that follow.
        if (node.id >= 0) m_complete.insert_or_assign(node.id, n);
        return n;
    }

    bool TakeBookkeeping(ObjectInfo& info, const StoredEntry& entry) {
        const StoredNode& v = m_doc.m_nodes[entry.node];
        if (entry.name == "$id") {
            if (v.kind != StoredNode::Kind::Number) return Fail("bad $id");
            info.id = StoredDocument::ToInt64(v.text);
        } else if (entry.name == "$type") {
            if (v.kind == StoredNode::Kind::Number) {
                info.typeNumber = StoredDocument::ToInt64(v.text);
            } else if (v.kind == StoredNode::Kind::String) {
                // The form is number, bar, name: "7|Demo" gives typeNumber 7 and typeName "Demo".
                // Without a bar the whole text is tried as the number, and typeNumber keeps its
                // value when no digits lead.
                const auto bar = v.text.find('|');
                const std::string_view num = v.text.substr(0, bar);
                std::from_chars(num.data(), num.data() + num.size(), info.typeNumber);
                if (bar != std::string_view::npos) info.typeName = v.text.substr(bar + 1);
            }
        } else if (entry.name == "$rlength") {
            if (v.kind != StoredNode::Kind::Number) return Fail("bad $rlength");
            info.hasLength = true;
            info.declaredLength = StoredDocument::ToInt64(v.text);
        } else if (entry.name == "$rcontent") {
            if (v.kind != StoredNode::Kind::Array) return Fail("bad $rcontent");
            info.content = entry.node;
        }
        // Other "$" entries are other writers' bookkeeping: skipped.
        return true;
    }

    // Pairs a "$iref:" string with its target by node index. An id with trailing characters, or
    // one with no finished object yet, is not recorded, and Resolve later gives null for that
    // string.
    void NoteReference(uint32_t stringNode, std::string_view text) {
        const std::string_view num = text.substr(kReferencePrefix.size());
        int64_t id = -1;
        auto r = std::from_chars(num.data(), num.data() + num.size(), id);
        if (r.ec != std::errc() || r.ptr != num.data() + num.size()) return;
        // The latest finished object with that id, found in constant time:
        // a file of many references must not take quadratic time.
        auto it = m_complete.find(id);
        if (it != m_complete.end()) m_doc.m_references.emplace_back(stringNode, it->second);
    }

    // Working stacks, kept per thread so that parsing many files reuses them.
    struct Scratch {
        std::vector<StoredEntry> entries;
        std::vector<uint32_t> items;
        std::unordered_map<int64_t, uint32_t> complete;  // finished objects by id
    };
    static Scratch& TheScratch() {
        thread_local Scratch scratch;
        return scratch;
    }

    StoredDocument& m_doc;
    std::string_view m_s;
    size_t m_pos = 0;
    std::string m_error;
    // Must stay declared before the three references below, which are initialised from it in
    // declaration order.
    Scratch& m_scratch;
    std::vector<StoredEntry>& m_entryStack = m_scratch.entries;
    std::vector<uint32_t>& m_itemStack = m_scratch.items;
    std::unordered_map<int64_t, uint32_t>& m_complete = m_scratch.complete;
};

// On failure the reason and byte position are logged with `what` as the label, and the half-built
// document is dropped.
std::optional<StoredDocument> StoredDocument::Parse(std::string text, std::string_view what) {
    StoredDocument doc;
    // The string sits on the heap so that its characters keep their address when the document is
    // moved out to the caller; every view into it relies on that.
    doc.m_text = std::make_unique<std::string>(std::move(text));
    // Roughly one node per 24 bytes of our own layout.
    doc.m_nodes.reserve(doc.m_text->size() / 24 + 4);
    // Only a first guess at capacity; the arrays still grow when the text is denser.
    doc.m_entries.reserve(doc.m_text->size() / 28 + 4);
    StoredParser parser(doc);
    if (!parser.ParseDocument()) {
        Log::Warning("Could not read " + std::string(what) + ": " + parser.error() + " at byte " +
                     std::to_string(parser.position()));
        return std::nullopt;
    }
    return doc;
}

// Whole numbers take the exact path, keeping digits a double would lose. "1.9e3" stops after the 1
// there, so it is read as a double and gives 1900; "-2.7" gives -2.
int64_t StoredDocument::ToInt64(std::string_view t) {
    int64_t v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
    // Written as a float: truncate toward zero, saturating.
    double d = 0;
    r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec == std::errc::result_out_of_range) d = (!t.empty() && t.front() == '-') ? -HUGE_VAL : HUGE_VAL;
    if (std::isnan(d)) return 0;
    // The bound is 2 to the 63rd, one above the largest int64_t. It is tested before the cast
    // because casting an out-of-range double is undefined.
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// Text that is no number at all gives 0, since from_chars then leaves v alone.
float StoredDocument::ToFloat(std::string_view t) {
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc::result_out_of_range) return v;
    // Beyond float: overflow gives an infinity, underflow zero.
    const bool negative = !t.empty() && t.front() == '-';
    // Out of range does not say in which direction, so the size is judged as a double: 1e39
    // exceeds the largest float and gives infinity, 1e-60 gives zero. When even a double cannot
    // hold it, the sign of the exponent decides.
    double d = 0;
    r = std::from_chars(t.data(), t.data() + t.size(), d);
    bool overflow;
    if (r.ec == std::errc::result_out_of_range)
        overflow = t.find("e-") == std::string_view::npos && t.find("E-") == std::string_view::npos;
    else
        overflow = std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max());
    if (overflow) return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    // The sign survives underflow: -1e-60 gives -0.0f.
    return negative ? -0.0f : 0.0f;
}

// ---- views ----

const StoredNode* StoredList::Iterator::operator*() const { return &m_doc->m_nodes[m_doc->m_items[m_i]]; }

// Searches in file order, so the first of several equal names wins. The `named` test keeps a
// nameless entry from matching an empty name.
const StoredNode* RecordView::Member(std::string_view name) const {
    const StoredEntry* e = m_doc->m_entries.data() + m_node->firstEntry;
    for (uint32_t i = 0; i < m_node->entryCount; ++i)
        if (e[i].named && e[i].name == name) return &m_doc->m_nodes[e[i].node];
    return nullptr;
}

// Follows a reference string to its object; a string with no recorded target gives null, and other
// kinds are returned as they are.
const StoredNode* RecordView::Resolve(const StoredNode* value) const {
    if (!value) return nullptr;
    if (value->kind == StoredNode::Kind::String) {
        // The index comes from pointer arithmetic, so `value` must point into this same document's
        // m_nodes.
        const auto index = static_cast<uint32_t>(value - m_doc->m_nodes.data());
        for (const auto& [ref, target] : m_doc->m_references)
            if (ref == index) return &m_doc->m_nodes[target];
        return nullptr;
    }
    return value;
}

std::optional<std::string> RecordView::String(std::string_view name) const { return AsString(Member(name)); }

// Does not follow references: a "$iref:" string comes back as its plain text.
std::optional<std::string> RecordView::AsString(const StoredNode* element) {
    if (!element || element->kind != StoredNode::Kind::String) return std::nullopt;
    return std::string(element->text);
}

// Clamps instead of wrapping: 3000000000 gives 2147483647.
int32_t RecordView::Int(std::string_view name) const {
    const int64_t x = Int64(name);
    if (x > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (x < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

// A missing member and one of another kind both read as 0; callers that need to tell them apart
// must use Member.
int64_t RecordView::Int64(std::string_view name) const {
    const StoredNode* v = Member(name);
    return v && v->kind == StoredNode::Kind::Number ? StoredDocument::ToInt64(v->text) : 0;
}

float RecordView::Float(std::string_view name) const {
    const StoredNode* v = Member(name);
    return v && v->kind == StoredNode::Kind::Number ? StoredDocument::ToFloat(v->text) : 0.0f;
}

// Accepts only a real true; the number 1 or the string "true" reads as false.
bool RecordView::Bool(std::string_view name) const {
    const StoredNode* v = Member(name);
    return v && v->kind == StoredNode::Kind::Bool && v->boolean;
}

// Lists are objects too, so they are turned away here and reached through List instead.
std::optional<RecordView> RecordView::AsRecord(const StoredNode* element) const {
    const StoredNode* n = Resolve(element);
    if (!n || n->kind != StoredNode::Kind::Object || n->isList) return std::nullopt;
    return RecordView(m_doc, n);
}

std::optional<RecordView> RecordView::Record(std::string_view name) const { return AsRecord(Member(name)); }

// Needs an object with "$rcontent", directly or by reference; a bare array gives nullopt.
std::optional<StoredList> RecordView::List(std::string_view name) const {
    const StoredNode* n = Resolve(Member(name));
    if (!n || n->kind != StoredNode::Kind::Object || !n->isList) return std::nullopt;
    return StoredList(m_doc, n->firstItem, n->itemCount);
}

// Collects a colour-like node in file order: {0.5, 1, 0, 1} gives four floats. Named entries and
// values other than numbers are passed over, so callers must check the size.
std::vector<float> RecordView::NamelessFloats() const {
    std::vector<float> out;
    const StoredEntry* e = m_doc->m_entries.data() + m_node->firstEntry;
    for (uint32_t i = 0; i < m_node->entryCount; ++i) {
        const StoredNode& v = m_doc->m_nodes[e[i].node];
        if (!e[i].named && v.kind == StoredNode::Kind::Number) out.push_back(StoredDocument::ToFloat(v.text));
    }
    return out;
}

}  // namespace cvx
