#pragma once
// The filtered logger's thresholds: a global minimum severity, and entries
// for the namespaces and classes that log, each with its own minimum. Loaded
// from the "QClassDatabase" configuration asset; classes that log for the
// first time are added at run time (and their namespaces with them).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/QLogSeverity.h"

namespace cvx {

class QClassDatabase {
public:
    struct Color {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
    };
    struct NamespaceEntry {
        std::string name;
        QLogSeverity minimumSeverity = QLogSeverity::Info;
        Color color;
    };
    struct ClassEntry {
        std::string name;  // short name
        std::string id;    // full name with its namespace: the key
        std::string namespaceName;
        QLogSeverity minimumSeverity = QLogSeverity::Info;
    };

    QLogSeverity minimumSeverity = QLogSeverity::Info;
    bool printTime = false;

    const std::vector<NamespaceEntry>& namespaces() const { return m_namespaces; }
    const std::vector<ClassEntry>& classes() const { return m_classes; }

    // Append entries as an asset lists them; for lookups a later entry with
    // the same key replaces an earlier one.
    void AppendNamespace(NamespaceEntry entry);
    void AppendClass(ClassEntry entry);

    // None when absent. Valid until the next entry is added.
    const ClassEntry* GetClassEntry(std::string_view id) const;
    const NamespaceEntry* GetNamespaceEntry(std::string_view name) const;

    // Learns a class at run time: appends a namespace entry (minimum Info,
    // opaque black) when its namespace has none, then the class entry
    // (minimum Info). Valid until the next entry is added.
    const ClassEntry& AddClassEntry(std::string id, std::string shortName, std::string namespaceName);

    // The asset's layout: {"minimumSeverity", "printTime", "namespaces":
    // [{"name", "minimumSeverity", "color": [r, g, b, a]}], "classes":
    // [{"name", "id", "namespaceName", "minimumSeverity"}]}. Missing or
    // unreadable members take their defaults (logged); none when the root
    // is not an object.
    static std::optional<QClassDatabase> FromJson(const nlohmann::json& json);

private:
    std::vector<NamespaceEntry> m_namespaces;
    std::vector<ClassEntry> m_classes;
    std::map<std::string, size_t, std::less<>> m_namespaceByName;
    std::map<std::string, size_t, std::less<>> m_classById;
};

}  // namespace cvx
