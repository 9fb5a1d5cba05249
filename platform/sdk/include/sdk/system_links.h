#pragma once
// The phone's opener of links (web pages and "mailto:") and its clipboard. Callers check what they
// open first (foundation/utils/link_checks.h); this layer hands the text to the system as it is.
// The desktop form never starts a program with a link: it writes what it would open to the engine
// console ("[Links] Would open https://…") and keeps the clipboard's text in memory. Tests use
// RecordingSystemLinks (sdk/testing).
#include <string>

namespace Sdk {

class ISystemLinks {
  public:
    virtual ~ISystemLinks() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void CopyToClipboard(const std::string& text) = 0;
};

class DesktopSystemLinks final : public ISystemLinks {
  public:
    void OpenUrl(const std::string& url) override;
    void CopyToClipboard(const std::string& text) override;
    const std::string& ClipboardText() const noexcept { return _clipboard; }

  private:
    std::string _clipboard;
};

}  // namespace Sdk
