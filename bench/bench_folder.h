#pragma once
// A scratch folder for a storage benchmark, on the disk under test: $MOOBLE_BENCH_DIR when set,
// else the working folder (not /tmp, which may be memory).
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

class BenchFolder {
  public:
    explicit BenchFolder(const std::string& prefix) {
        const char* base = std::getenv("MOOBLE_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? std::filesystem::path(base) : std::filesystem::current_path()) /
            (prefix + "-XXXXXX");
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
        _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    std::filesystem::path File() const { return _path / "preferences.db"; }

  private:
    std::filesystem::path _path;
};
