#pragma once
// Short labels for counts shown in small spaces: 12345 -> "12.3K", 2147483647 -> "2.1B".
#include <string>

namespace Utils {

class ConvertToValueWithPostfix {
  public:
    // The sign is dropped; the decimal separator is the current locale's
    // (Engine::Locale::Current()).
    static std::string ConvertToText(int value);
};

}  // namespace Utils
