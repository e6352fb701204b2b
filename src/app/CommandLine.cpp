#include "app/CommandLine.h"

#include <cstdio>
#include <string>

#include "BuildInfo.h"

namespace cvx {

int RunCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::printf("clayvoxen %s\n", build::kVersion);
            return 0;
        }
    }
    return 0;
}

}  // namespace cvx
