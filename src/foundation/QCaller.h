#pragma once
// Which class a log call comes from, read off the compiler's name of the
// calling function ("void cvx::SoundsEditor::OnRecorded(int)"). Our
// namespaces are lowercase and our classes PascalCase: the last PascalCase
// scope before the function's own name is the class, the lowercase scopes
// before it are its namespaces.
#include <string>
#include <string_view>

namespace cvx {

struct QCaller {
    std::string shortName;      // "SoundsEditor", or "Unknown"
    std::string fullName;       // "cvx.SoundsEditor", or "Unknown"
    std::string namespaceName;  // "cvx"; "Undefined" without namespace or class
};

QCaller IdentifyCaller(std::string_view functionName);

}  // namespace cvx
