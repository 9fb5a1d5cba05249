#pragma once
// Folders for configuration and analytics tests: the shipped documents, and scratch folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Configs::Testing {

inline std::filesystem::path ShippedConfigsFolder() {
    const char* source = std::getenv("MOOBLE_SOURCE_DIR");
    if (!source) throw std::runtime_error("MOOBLE_SOURCE_DIR is not set");
    return std::filesystem::path(source) / "assets" / "configs";
}

// A fresh folder removed with its content at the end of the test.
class ScratchFolder {
  public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("mooble-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path Write(const std::string& name, const std::string& content) const {
        std::ofstream(_path / name, std::ios::binary) << content;
        return _path / name;
    }
    // The shipped documents, ready to be spoilt one at a time.
    void CopyShippedConfigs() const {
        for (const auto& entry : std::filesystem::directory_iterator(ShippedConfigsFolder()))
            std::filesystem::copy_file(entry.path(), _path / entry.path().filename());
    }

  private:
    std::filesystem::path _path;
};

}  // namespace Configs::Testing
