/*
 * Hands out ids in order of first use and maps them back to names. An id is the index of its name
 * in `names`, so entries must never be removed or reordered; one lock keeps both containers in
 * step.
 */
#include "platform/gpu/ShaderProperty.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace cvx::Shader {

namespace {
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

int PropertyToID(std::string_view name) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::string key(name);
    if (auto it = t.ids.find(key); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(std::move(key), id);
    return id;
}

std::string PropertyName(int id) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    if (id < 0 || static_cast<size_t>(id) >= t.names.size()) return {};
    return t.names[static_cast<size_t>(id)];
}

}  // namespace cvx::Shader
