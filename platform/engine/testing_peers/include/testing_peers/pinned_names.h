#pragma once
// Host names for tests, so that none reaches the machine's resolver: while a PinnedNames lives,
// web requests and UDP clients look names up through it.
#include <map>
#include <string>
#include <vector>

#include "engine/net/name_resolution.h"

namespace Engine::Testing {

class PinnedNames {
  public:
    using Table = std::map<std::string, std::vector<std::string>>;

    // The names of `table` stand for their addresses; any other name is not found, at once.
    explicit PinnedNames(Table table = {{"localhost", {"127.0.0.1"}}});
    // Any resolver (one that never answers, say).
    explicit PinnedNames(Net::NameResolver resolver);
    ~PinnedNames();
    PinnedNames(const PinnedNames&) = delete;
    PinnedNames& operator=(const PinnedNames&) = delete;

  private:
    Net::NameResolver _previous;
};

}  // namespace Engine::Testing
