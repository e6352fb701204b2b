#pragma once
// Writes records in the stored-record format: one entry per line, 4-space
// indents, "$id" on class nodes in order of appearance, "$type" as
// "N|Name" the first time a type occurs and as the bare number after,
// lists as "$rlength" and "$rcontent", floats in the shortest text that
// reads back to the same 32-bit value.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvx {

class StoredWriter {
public:
    // The root record (a class node with id 0).
    void BeginRoot(std::string_view typeName);
    // A member that holds a class node, a value node or a list.
    void BeginRecord(std::string_view member, std::string_view typeName);
    void BeginValue(std::string_view member, std::string_view typeName);
    void BeginList(std::string_view member, std::string_view typeName, size_t count);
    // List elements: a class node, or a string.
    void BeginElementRecord(std::string_view typeName);
    void ElementString(const std::optional<std::string>& value);
    // Closes the innermost node or list.
    void End();

    void Null(std::string_view member);
    void String(std::string_view member, const std::optional<std::string>& value);
    void Int(std::string_view member, int64_t value);
    void Float(std::string_view member, float value);
    void Bool(std::string_view member, bool value);
    void NamelessFloat(float value);

    // The finished text; every node must be closed.
    const std::string& text() const { return m_out; }

    static std::string FormatFloat(float value);
    static std::string Quote(std::string_view s);

private:
    struct Frame {
        bool isList = false;
        bool empty = true;
    };
    void StartEntry(std::string_view member);  // newline, indent, name
    void OpenNode(bool withId, std::string_view typeName);
    std::string TypeText(std::string_view typeName);

    std::string m_out;
    std::vector<Frame> m_stack;
    int64_t m_nextId = 0;
    std::map<std::string, int, std::less<>> m_types;
};

}  // namespace cvx
