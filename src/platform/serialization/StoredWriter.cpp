/*
 * Writes records as indented text that StoredParser can read back, appending straight to m_out. A
 * stack holds one frame per open brace or bracket, from which StartEntry derives commas and
 * indentation. Each Begin call needs one matching End, and BeginRoot must come first, on an empty
 * writer.
 */
#include "platform/serialization/StoredWriter.h"

#include <cassert>
#include <charconv>
#include <cmath>

namespace cvx {

// NaN and infinities are spelled out because std::to_chars would write "nan" and "inf", which
// ParseBare rejects. For other values it picks the shortest text that reads back as the same
// float, such as "0.1".
std::string StoredWriter::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::string StoredWriter::Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('"');
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out.push_back(hex[(c >> 4) & 0xF]);
                    out.push_back(hex[c & 0xF]);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

// An empty member writes a nameless entry. A name starting with "$" would be taken as bookkeeping
// by the reader and be lost to lookups.
void StoredWriter::StartEntry(std::string_view member) {
    if (m_stack.empty()) return;  // the root node itself
    Frame& f = m_stack.back();
    if (!f.empty) m_out.push_back(',');
    f.empty = false;
    m_out.push_back('\n');
    m_out.append(m_stack.size() * 4, ' ');
    if (!member.empty()) {
        m_out += Quote(member);
        m_out += ": ";
    }
}

// The first use of a type writes its number and name, as in "0|Name"; later uses write just the
// number. Numbers follow the order of first use.
std::string StoredWriter::TypeText(std::string_view typeName) {
    auto it = m_types.find(typeName);
    if (it != m_types.end()) return std::to_string(it->second);
    const int number = static_cast<int>(m_types.size());
    m_types.emplace(std::string(typeName), number);
    return Quote(std::to_string(number) + "|" + std::string(typeName));
}

void StoredWriter::OpenNode(bool withId, std::string_view typeName) {
    m_out.push_back('{');
    m_stack.push_back({});
    if (withId) {
        StartEntry("$id");
        m_out += std::to_string(m_nextId++);
    }
    StartEntry("$type");
    m_out += TypeText(typeName);
}

void StoredWriter::BeginRoot(std::string_view typeName) {
    assert(m_stack.empty() && m_out.empty());
    OpenNode(true, typeName);
}

void StoredWriter::BeginRecord(std::string_view member, std::string_view typeName) {
    StartEntry(member);
    OpenNode(true, typeName);
}

void StoredWriter::BeginValue(std::string_view member, std::string_view typeName) {
    StartEntry(member);
    OpenNode(false, typeName);
}

// The count is written ahead and not checked here, so exactly that many elements must follow, or
// the reader rejects the whole text. Two frames are opened: the node's and the bracket's.
void StoredWriter::BeginList(std::string_view member, std::string_view typeName, size_t count) {
    StartEntry(member);
    OpenNode(true, typeName);
    StartEntry("$rlength");
    m_out += std::to_string(count);
    StartEntry("$rcontent");
    m_out.push_back('[');
    m_stack.push_back({true, true});
}

void StoredWriter::BeginElementRecord(std::string_view typeName) { BeginRecord({}, typeName); }

void StoredWriter::ElementString(const std::optional<std::string>& value) {
    StartEntry({});
    m_out += value ? Quote(*value) : "null";
}

// Popping first puts the closing character at the parent's indentation. For a list the call
// repeats once, closing bracket and brace together.
void StoredWriter::End() {
    assert(!m_stack.empty());
    const bool isList = m_stack.back().isList;
    m_stack.pop_back();
    m_out.push_back('\n');
    m_out.append(m_stack.size() * 4, ' ');
    m_out.push_back(isList ? ']' : '}');
    if (isList) End();  // the list's own node closes with its content
}

void StoredWriter::Null(std::string_view member) {
    StartEntry(member);
    m_out += "null";
}

// No value writes null and an empty string writes "", so the two stay distinct when read back.
void StoredWriter::String(std::string_view member, const std::optional<std::string>& value) {
    StartEntry(member);
    m_out += value ? Quote(*value) : "null";
}

void StoredWriter::Int(std::string_view member, int64_t value) {
    StartEntry(member);
    m_out += std::to_string(value);
}

void StoredWriter::Float(std::string_view member, float value) {
    StartEntry(member);
    m_out += FormatFloat(value);
}

void StoredWriter::Bool(std::string_view member, bool value) {
    StartEntry(member);
    m_out += value ? "true" : "false";
}

void StoredWriter::NamelessFloat(float value) {
    StartEntry({});
    m_out += FormatFloat(value);
}

}  // namespace cvx
