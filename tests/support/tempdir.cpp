/*
 * Makes a uniquely named directory, lists it and removes it on destruction, with helpers to read
 * and write whole files as raw bytes.
 */
#include "tests/support/tempdir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
    // mkdtemp replaces the six X in place, so path_ is taken from the string only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vemolin-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // A test may have taken the write permission away from the directory.
    std::error_code ignored;
    // Removing entries needs the owner's write permission on the directory. The error_code
    // overloads report failures without throwing from the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::set<std::string> TempDir::names() const {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
        out.insert(entry.path().filename().string());
    return out;
}

std::string readBytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
