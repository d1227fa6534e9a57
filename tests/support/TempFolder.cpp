/*
 * Makes a uniquely named folder for a test, writes files into it and deletes it with the object.
 * The name comes from the running test, with unusual characters replaced and the length capped,
 * and mkdtemp adds the unique ending.
 */
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace veltrino::support {
namespace {

constexpr std::size_t kLongestName = 96;  // well under any file system's limit with the suffix

bool keeps(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

}  // namespace

std::string currentTestFileName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // There is no current test during global set-up, for example.
    if (info == nullptr) return "outside-a-test";
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        if (!keeps(c)) c = '_';
    }
    if (name.size() > kLongestName) name.resize(kLongestName);
    return name;
}

TempFolder::TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("veltrino-" + currentTestFileName() + "-XXXXXX")).string();
    // mkdtemp replaces the six X's inside `pattern` itself, so afterwards it holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder at " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The overload with an error code keeps the destructor from throwing; a failed clean-up just
    // leaves files behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::write(const std::filesystem::path& name, std::string_view contents) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace veltrino::support
