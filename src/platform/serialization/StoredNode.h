#pragma once
// The parsed form of the stored-record format: a JSON-like tree in which
// objects may hold nameless entries (colour nodes) and carry the bookkeeping
// entries "$id", "$type", "$rlength" and "$rcontent".
//
// Nodes live in one array of the document and refer to each other by index;
// texts are views into the document's copy of the source, so a parse
// allocates a handful of arrays, not one block per node.
#include <cstdint>
#include <string_view>

namespace cvx {

struct StoredNode {
    enum class Kind : uint8_t { Null, Bool, Number, String, Object, Array };

    Kind kind = Kind::Null;
    bool boolean = false;
    bool isList = false;         // an object that had "$rcontent"
    std::string_view text;       // string contents (unescaped), or a number as written
    int64_t id = -1;             // "$id", -1 when absent (value nodes)
    int64_t typeNumber = -1;     // from "$type"
    std::string_view typeName;   // from "$type" (empty when only a number was given)
    uint32_t firstEntry = 0;     // objects: their entries
    uint32_t entryCount = 0;
    uint32_t firstItem = 0;      // arrays and lists: their elements
    uint32_t itemCount = 0;
};

// One entry of an object node: a name (empty when nameless) and a value.
struct StoredEntry {
    std::string_view name;
    bool named = false;
    uint32_t node = 0;
};

}  // namespace cvx
