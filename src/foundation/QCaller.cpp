#include "foundation/QCaller.h"

#include <optional>
#include <vector>

namespace cvx {
namespace {

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Position of the '(' after the name "operator" starting at `at`, skipping
// the operator's symbol ("<<", "()", "[]") or conversion type ("bool").
size_t SkipOperatorName(std::string_view fn, size_t at) {
    size_t i = at + 8;  // past "operator"
    while (i < fn.size() && fn[i] == ' ') ++i;
    if (fn.substr(i, 2) == "()") return i + 2;
    if (i < fn.size() && IsIdentifierChar(fn[i])) {  // conversion: its type may hold <...>
        int depth = 0;
        for (; i < fn.size(); ++i) {
            if (fn[i] == '<') ++depth;
            else if (fn[i] == '>') --depth;
            else if (fn[i] == '(' && depth <= 0) return i;
        }
        return i;
    }
    while (i < fn.size() && fn[i] != '(') ++i;
    return i;
}

// The qualified name of the function ("cvx::SoundsEditor::OnRecorded"): the
// token before the first parameter list outside template arguments; the
// return type before it and qualifiers, lambda and template suffixes after
// it are dropped. None when there is no parameter list.
std::optional<std::string_view> QualifiedName(std::string_view fn) {
    int angle = 0;
    size_t start = 0;
    for (size_t i = 0; i < fn.size(); ++i) {
        const char c = fn[i];
        const bool tokenStart = i == 0 || !IsIdentifierChar(fn[i - 1]);
        if (angle == 0 && tokenStart && fn.substr(i, 8) == "operator" &&
            (i + 8 == fn.size() || !IsIdentifierChar(fn[i + 8]))) {
            i = SkipOperatorName(fn, i);
            if (i >= fn.size()) return std::nullopt;
            return fn.substr(start, i - start);
        }
        if (c == '<') {
            ++angle;
        } else if (c == '>') {
            if (angle > 0) --angle;
        } else if (angle == 0 && (c == ' ' || c == '*' || c == '&')) {
            start = i + 1;
        } else if (angle == 0 && c == '(') {
            // "(*" or "(&" groups a declarator (a function returning a function pointer).
            if (i + 1 < fn.size() && (fn[i + 1] == '*' || fn[i + 1] == '&')) {
                start = i + 1;
                continue;
            }
            return fn.substr(start, i - start);
        }
    }
    return std::nullopt;
}

// Scopes of a qualified name, template arguments removed.
std::vector<std::string_view> Scopes(std::string_view name) {
    std::vector<std::string_view> scopes;
    int angle = 0;
    size_t begin = 0;
    auto push = [&](size_t end) {
        std::string_view scope = name.substr(begin, end - begin);
        if (scope.substr(0, 8) != "operator") scope = scope.substr(0, scope.find('<'));
        scopes.push_back(scope);
    };
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++angle;
        else if (name[i] == '>' && angle > 0) --angle;
        else if (angle == 0 && name.compare(i, 2, "::") == 0) {
            push(i);
            begin = i + 2;
            ++i;
        }
    }
    push(name.size());
    return scopes;
}

bool IsNamespace(std::string_view scope) { return !scope.empty() && scope[0] >= 'a' && scope[0] <= 'z'; }
bool IsClass(std::string_view scope) { return !scope.empty() && scope[0] >= 'A' && scope[0] <= 'Z'; }

}  // namespace

QCaller IdentifyCaller(std::string_view functionName) {
    const QCaller unknown{"Unknown", "Unknown", "Undefined"};
    const auto qualified = QualifiedName(functionName);
    if (!qualified) return unknown;
    const auto scopes = Scopes(*qualified);
    // The last scope is the function itself; the class is the last
    // PascalCase scope before it.
    size_t classIndex = scopes.size();
    for (size_t i = scopes.size() - 1; i-- > 0;) {
        if (IsClass(scopes[i])) {
            classIndex = i;
            break;
        }
    }
    if (classIndex == scopes.size()) return unknown;

    std::string namespaceName;
    for (size_t i = 0; i < classIndex; ++i) {
        if (!IsNamespace(scopes[i])) continue;
        if (!namespaceName.empty()) namespaceName += '.';
        namespaceName += scopes[i];
    }
    QCaller caller;
    caller.shortName = std::string(scopes[classIndex]);
    caller.fullName = namespaceName.empty() ? caller.shortName : namespaceName + "." + caller.shortName;
    caller.namespaceName = namespaceName.empty() ? "Undefined" : namespaceName;
    return caller;
}

}  // namespace cvx
