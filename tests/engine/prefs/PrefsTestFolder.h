/*
 * Lets a test work on real files: a TempFolder makes its own directory on construction and builds
 * path strings below it, and the two helpers move whole files as raw bytes, so content can be
 * compared exactly.
 */
#pragma once
// A fresh temporary folder per test, removed afterwards, so no test touches the real user folder.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace prefs_test
{
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnock-prefs-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string must be writable and holds
        // the final path afterwards.
        char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        m_Path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        // The error_code overload does not report a failed removal by throwing, which would end
        // the process from a destructor.
        std::filesystem::remove_all(m_Path, ec);
    }
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
} // namespace prefs_test
