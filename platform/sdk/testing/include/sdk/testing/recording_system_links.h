#pragma once
// A link opener and clipboard that keep what was asked of them, for tests.
#include <string>
#include <vector>

#include "sdk/system_links.h"

namespace Sdk::Testing {

class RecordingSystemLinks final : public ISystemLinks {
  public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    void CopyToClipboard(const std::string& text) override { copied.push_back(text); }

    std::vector<std::string> opened;
    std::vector<std::string> copied;
};

}  // namespace Sdk::Testing
