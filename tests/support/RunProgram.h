#pragma once

#include <string>
#include <vector>

namespace KavellTest {

// Runs a program with the arguments and this process's environment and waits for it; its exit
// status, or -1 when it did not run or did not exit by itself.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace KavellTest
