/*
 * Starts a child process with posix_spawn, waits for it and reduces its end to one number.
 */
#include "tests/support/RunProgram.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace KavellTest {

int RunProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        // These pointers refer into the strings of `words`, which must stay unchanged until the
        // spawn.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    // False for a child ended by a signal, which has no exit status.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace KavellTest
