/*
 * Hands the arguments on and returns the result as exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return cvx::RunCommandLine(argc, argv); }
