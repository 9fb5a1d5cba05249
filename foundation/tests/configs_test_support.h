#pragma once
// Folders for configuration and analytics tests: the shipped documents, and scratch folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/temp_dir.h"

namespace Configs::Testing {

inline std::filesystem::path ShippedConfigsFolder() {
    const char* source = std::getenv("MOOBLE_SOURCE_DIR");
    if (!source) throw std::runtime_error("MOOBLE_SOURCE_DIR is not set");
    return std::filesystem::path(source) / "assets" / "configs";
}

// A fresh folder removed with its content at the end of the test.
class ScratchFolder {
  public:
    const std::filesystem::path& Path() const { return _folder.Path(); }
    std::filesystem::path Write(const std::string& name, const std::string& content) const {
        std::ofstream(_folder / name, std::ios::binary) << content;
        return _folder / name;
    }
    // The shipped documents, ready to be spoilt one at a time.
    void CopyShippedConfigs() const {
        for (const auto& entry : std::filesystem::directory_iterator(ShippedConfigsFolder()))
            std::filesystem::copy_file(entry.path(), _folder / entry.path().filename().string());
    }

  private:
    StorageTesting::TempDir _folder;
};

}  // namespace Configs::Testing
