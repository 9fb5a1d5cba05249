/*
 * Logs links instead of opening them and keeps copied text in a member. The log gets the text's
 * size, not its content.
 */
#include "sdk/system_links.h"

#include "engine/log.h"

namespace Sdk {

void DesktopSystemLinks::OpenUrl(const std::string& url) {
    Engine::Debug::Log("[Links] Would open " + url);
}

void DesktopSystemLinks::CopyToClipboard(const std::string& text) {
    _clipboard = text;
    Engine::Debug::Log("[Links] Copied " + std::to_string(text.size()) + " characters to the clipboard");
}

}  // namespace Sdk
