/*
 * Gives a test its own directory on disk. The constructor derives the name from the running test
 * and the process id, then empties and creates that directory; the destructor deletes it. Write
 * and ReadBack take paths relative to it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace KavellTest {

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kavell-") + (test ? test->test_suite_name() + std::string("-") + test->name() : "test") +
                           "-" + std::to_string(::getpid());
        // Names of parameterised tests hold slashes, as in "Sizes/CopyTest-Works/0"; each becomes
        // "_" so that the name stays a single folder.
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        m_Path = std::filesystem::temp_directory_path() / name;
        // An earlier process with the same id may have left files here.
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~TempFolder()
    {
        // With an error_code a failed removal is ignored rather than thrown, since an exception
        // leaving a destructor ends the program.
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // The folder with a trailing "/".
    std::string Slash() const { return m_Path.string() + "/"; }

    void Write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path file = m_Path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::string ReadBack(const std::string& relative) const
    {
        std::ifstream in(m_Path / relative, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_Path;
};

} // namespace KavellTest
