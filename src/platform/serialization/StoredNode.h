#pragma once
// The parsed form of the stored-record format: a JSON-like tree in which
// objects may hold nameless entries (colour nodes) and carry the bookkeeping
// entries "$id", "$type", "$rlength" and "$rcontent".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvx {

struct StoredNode {
    enum class Kind { Null, Bool, Number, String, Object, Array };
    struct Entry {
        bool named = false;
        std::string name;
        std::unique_ptr<StoredNode> value;
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;  // string contents, or a number as written

    // Objects
    std::vector<Entry> entries;  // every entry but the bookkeeping ones
    int64_t id = -1;             // "$id", -1 when absent (value nodes)
    std::string typeName;        // from "$type" (empty when only a number was given)
    int64_t typeNumber = -1;
    bool isList = false;  // had "$rcontent"
    std::vector<std::unique_ptr<StoredNode>> listItems;

    // Arrays
    std::vector<std::unique_ptr<StoredNode>> items;

    const StoredNode* Member(std::string_view name) const;
};

}  // namespace cvx
