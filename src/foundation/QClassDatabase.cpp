/*
 * Holds the logger's thresholds, read from JSON or learned while the app runs. Entries live in
 * vectors in the order they were added, and two maps lead from a name or id to a position in them.
 * Loading is lenient: a bad member is logged and replaced by its default, and only a root that
 * isn't an object makes it fail.
 */
#include "foundation/QClassDatabase.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/os/Log.h"

namespace cvx {
namespace {

const char* kAsset = "QClassDatabase";

// The message says the default is used, so a caller has to fall back to it after the call.
void Complain(const std::string& what) { Log::Warning(std::string(kAsset) + ": " + what + ", using the default"); }

QLogSeverity SeverityMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    // An absent key gives Info silently; only a value that can't be read is logged.
    if (it == object.end()) return QLogSeverity::Info;
    if (auto severity = QLogSeverityFromJson(*it)) return *severity;
    Complain(std::string("unknown severity ") + it->dump());
    return QLogSeverity::Info;
}

std::string StringMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    Complain(std::string("\"") + key + "\" is not a string");
    return {};
}

QClassDatabase::Color ColorMember(const nlohmann::json& object) {
    QClassDatabase::Color color;
    auto it = object.find("color");
    if (it == object.end()) return color;
    // The whole array is checked before the first channel is stored, so a bad one can't leave a
    // mixed colour.
    const bool valid = it->is_array() && (it->size() == 3 || it->size() == 4) &&
                       std::all_of(it->begin(), it->end(), [](const nlohmann::json& c) { return c.is_number(); });
    if (!valid) {
        Complain("a colour is not [r, g, b, a]");
        return color;
    }
    color.r = (*it)[0].get<float>();
    color.g = (*it)[1].get<float>();
    color.b = (*it)[2].get<float>();
    // With three numbers alpha keeps its default: [0.5, 1, 0] is opaque.
    if (it->size() == 4) color.a = (*it)[3].get<float>();
    return color;
}

// The array member's objects; anything else in it is skipped (logged).
std::vector<const nlohmann::json*> ObjectsOf(const nlohmann::json& root, const char* key) {
    // The pointers lead into `root`, which has to outlive the list and stay unchanged meanwhile.
    std::vector<const nlohmann::json*> objects;
    auto it = root.find(key);
    if (it == root.end()) return objects;
    if (!it->is_array()) {
        Complain(std::string("\"") + key + "\" is not a list");
        return objects;
    }
    for (const auto& element : *it) {
        if (element.is_object())
            objects.push_back(&element);
        else
            Complain(std::string("an entry of \"") + key + "\" is not an object");
    }
    return objects;
}

}  // namespace

void QClassDatabase::AppendNamespace(NamespaceEntry entry) {
    // The size before the push is the new entry's position, and the key is read before the entry
    // is moved away. A repeated name redirects the lookup to the new entry, while the old one
    // stays in the list.
    m_namespaceByName[entry.name] = m_namespaces.size();
    m_namespaces.push_back(std::move(entry));
}

void QClassDatabase::AppendClass(ClassEntry entry) {
    // Same order as for namespaces: index first, then move.
    m_classById[entry.id] = m_classes.size();
    m_classes.push_back(std::move(entry));
}

const QClassDatabase::ClassEntry* QClassDatabase::GetClassEntry(std::string_view id) const {
    // The maps store positions, not pointers, because a growing vector may move its entries.
    auto it = m_classById.find(id);
    return it == m_classById.end() ? nullptr : &m_classes[it->second];
}

const QClassDatabase::NamespaceEntry* QClassDatabase::GetNamespaceEntry(std::string_view name) const {
    auto it = m_namespaceByName.find(name);
    return it == m_namespaceByName.end() ? nullptr : &m_namespaces[it->second];
}

// Doesn't look for an existing class with this id; a second call with the same id appends another
// entry, which lookups then find.
const QClassDatabase::ClassEntry& QClassDatabase::AddClassEntry(std::string id, std::string shortName,
                                                                std::string namespaceName) {
    // Copies the namespace name, since the class entry below still needs it.
    if (!GetNamespaceEntry(namespaceName)) AppendNamespace({namespaceName, QLogSeverity::Info, Color{}});
    AppendClass({std::move(shortName), std::move(id), std::move(namespaceName), QLogSeverity::Info});
    return m_classes.back();
}

std::optional<QClassDatabase> QClassDatabase::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        Log::Warning(std::string(kAsset) + " is not a JSON object");
        return std::nullopt;
    }
    QClassDatabase db;
    db.minimumSeverity = SeverityMember(json, "minimumSeverity");
    if (auto it = json.find("printTime"); it != json.end()) {
        if (it->is_boolean())
            db.printTime = it->get<bool>();
        else
            Complain("\"printTime\" is not true or false");
    }
    // Entries go in as listed, with no check that a class's namespace has an entry. Those without
    // a name or id are kept under an empty key, where the last one wins.
    for (const auto* ns : ObjectsOf(json, "namespaces"))
        db.AppendNamespace({StringMember(*ns, "name"), SeverityMember(*ns, "minimumSeverity"), ColorMember(*ns)});
    for (const auto* cls : ObjectsOf(json, "classes"))
        db.AppendClass({StringMember(*cls, "name"), StringMember(*cls, "id"), StringMember(*cls, "namespaceName"),
                        SeverityMember(*cls, "minimumSeverity")});
    return db;
}

}  // namespace cvx
