#pragma once
// A scratch folder for a storage benchmark, on the disk under test: $MOOBLE_BENCH_DIR when set,
// else the working folder (not /tmp, which may be memory).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/testing/temp_dir.h"

class BenchFolder {
  public:
    explicit BenchFolder(const std::string& prefix) : _folder(Base(), prefix) {}

    std::filesystem::path File() const { return _folder / "preferences.db"; }

  private:
    static std::filesystem::path Base() {
        const char* base = std::getenv("MOOBLE_BENCH_DIR");
        return (base && *base) ? std::filesystem::path(base) : std::filesystem::current_path();
    }

    StorageTesting::TempDir _folder;
};
