/*
 * Feeds compiler-style function signatures to IdentifyCaller and checks the short class name, the
 * dotted full name and the namespace it extracts. The table covers return types, templates,
 * operators, lambdas and constructors, then signatures that have no class to find.
 */
#include <gtest/gtest.h>

#include "foundation/QCaller.h"

namespace cvx {
namespace {

TEST(IdentifyCaller, ReadsTheClassOffCompilerFunctionNames) {
    struct Case {
        const char* functionName;
        const char* shortName;
        const char* fullName;
        const char* namespaceName;
    };
    // Nested classes keep only the innermost name: `cvx::A::B::f` gives `cvx.B`, with A in neither
    // the full name nor the namespace. The lowercase qualifier in `cvx::ui::Button` does stay, as
    // `cvx.ui`. An anonymous namespace is dropped, and a lambda counts as its enclosing method's
    // class. Colons inside return types, template arguments or the trailing `[with ...]` part must
    // not be taken for the method's own qualifiers. A class outside any namespace keeps its name
    // but reports `Undefined` as its namespace.
    const Case cases[] = {
        {"void cvx::SoundsEditor::OnRecorded(int)", "SoundsEditor", "cvx.SoundsEditor", "cvx"},
        {"std::string cvx::A::B::f() const", "B", "cvx.B", "cvx"},
        {"static std::map<std::__cxx11::basic_string<char>, std::vector<int> > cvx::SoundsEditor::Stat()",
         "SoundsEditor", "cvx.SoundsEditor", "cvx"},
        {"cvx::SoundsEditor::OnRecorded(int)::<lambda()>", "SoundsEditor", "cvx.SoundsEditor", "cvx"},
        {"cvx::Foo::Bar()::<lambda(int)>::<lambda()>", "Foo", "cvx.Foo", "cvx"},
        {"cvx::SoundsEditor::SoundsEditor()", "SoundsEditor", "cvx.SoundsEditor", "cvx"},
        {"cvx::SoundsEditor::~SoundsEditor()", "SoundsEditor", "cvx.SoundsEditor", "cvx"},
        {"bool cvx::SoundsEditor::operator==(const cvx::SoundsEditor&) const", "SoundsEditor", "cvx.SoundsEditor",
         "cvx"},
        {"bool cvx::Foo::operator<(const cvx::Foo&) const", "Foo", "cvx.Foo", "cvx"},
        {"void cvx::Foo::operator()()", "Foo", "cvx.Foo", "cvx"},
        {"cvx::Foo::operator bool() const", "Foo", "cvx.Foo", "cvx"},
        {"cvx::Foo::operator std::vector<int>() const", "Foo", "cvx.Foo", "cvx"},
        {"T cvx::Box<T>::Get() [with T = int]", "Box", "cvx.Box", "cvx"},
        {"void cvx::Box<T>::Put(U) [with U = double; T = std::__cxx11::basic_string<char>]", "Box", "cvx.Box", "cvx"},
        {"std::function<void(int)> cvx::ui::Button::Handler()", "Button", "cvx.ui.Button", "cvx.ui"},
        {"void cvx::{anonymous}::Anon::f()", "Anon", "cvx.Anon", "cvx"},
        {"void (* cvx::Co::fp())(int)", "Co", "cvx.Co", "cvx"},
        {"const cvx::Frame& cvx::Project::GetFrame(int) const", "Project", "cvx.Project", "cvx"},
        {"void Global::Run()", "Global", "Global", "Undefined"},
        // No class: free functions, main, and what is not a function name.
        {"void cvx::freefn()", "Unknown", "Unknown", "Undefined"},
        {"void cvx::DoThing()", "Unknown", "Unknown", "Undefined"},
        {"int main()", "Unknown", "Unknown", "Undefined"},
        {"cvx::<lambda()>", "Unknown", "Unknown", "Undefined"},
        {"OnRecorded", "Unknown", "Unknown", "Undefined"},
        {"", "Unknown", "Unknown", "Undefined"},
    };
    for (const auto& c : cases) {
        const QCaller caller = IdentifyCaller(c.functionName);
        // Non-fatal checks, so one wrong row does not hide the rest; the signature is printed
        // because the loop has no other label for a row.
        EXPECT_EQ(caller.shortName, c.shortName) << c.functionName;
        EXPECT_EQ(caller.fullName, c.fullName) << c.functionName;
        EXPECT_EQ(caller.namespaceName, c.namespaceName) << c.functionName;
    }
}

}  // namespace
}  // namespace cvx
