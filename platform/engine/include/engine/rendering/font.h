#pragma once
// The font a UI text asks for: a family name, looked up through fontconfig when the text is drawn
// (with the Latin, Cyrillic and emoji fallbacks of the text system).
#include <memory>
#include <string>

namespace Engine {

class Font {
  public:
    explicit Font(std::string family) : _family(std::move(family)) {}
    static std::shared_ptr<Font> Create(std::string family) {
        return std::make_shared<Font>(std::move(family));
    }

    const std::string& Family() const noexcept { return _family; }

  private:
    std::string _family;
};

}  // namespace Engine
