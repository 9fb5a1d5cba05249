#pragma once
// The user's culture: its name ("en-US"), language and display name, and the decimal separator
// that number texts shown to the user take.
#include <string>
#include <string_view>

#include "engine/storage/environment.h"

namespace Engine {

class Locale {
  public:
    static constexpr std::string_view kDefaultName = "en-US";

    // en-US.
    Locale();

    // A culture name: a 2-3 letter language, optionally "-" and a 2-letter or 3-digit region;
    // letter case is normalised ("pt-br" gives "pt-BR"). Throws System::ArgumentException.
    static Locale FromName(std::string_view cultureName);
    // From LC_ALL, else LANG, in the POSIX form "language_REGION.codeset@modifier"; "C", "POSIX",
    // an unset or a malformed value give en-US.
    static Locale FromEnvironment(const EnvironmentReader& environment);

    const std::string& Name() const { return _name; }
    const std::string& TwoLetterISOLanguageName() const { return _language; }
    const std::string& Region() const { return _region; }
    // In English: "English (United States)"; codes without a known name are shown as they are.
    std::string DisplayName() const;
    std::string_view DecimalSeparator() const;

    // en-US until a composition or a test sets another.
    static const Locale& Current();
    static void SetCurrent(Locale locale);

  private:
    Locale(std::string language, std::string region);

    std::string _language;
    std::string _region;
    std::string _name;
};

}  // namespace Engine
