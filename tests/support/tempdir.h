#pragma once

#include <filesystem>
#include <set>
#include <string>

// A fresh directory for one test, benchmark or fuzz run, removed with everything in it
// afterwards. Nothing writes into the source tree, and runs may go side by side in separate
// processes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // The names in the directory, hidden ones included.
    std::set<std::string> names() const;

  private:
    std::filesystem::path path_;
};

std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);
