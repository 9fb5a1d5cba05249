#pragma once
// Texts from outside (remote configuration, the parents' answers) that carry one value: only the
// literal "{0}" is replaced, so braces, "{1}" or "{0:N}" in such a text are shown as written and
// can never make a formatter throw or read arguments that are not there.
#include <string>
#include <string_view>

namespace Utils {

// `text` with every "{0}" replaced by `value`; the value itself is not searched again.
std::string FillPlaceholder(std::string_view text, std::string_view value);

}  // namespace Utils
