#pragma once
// A persistent dictionary of a number type that has no preference type of its own: the value is
// kept as its text. Texts are culture-independent (shortest round-trip form, "." for decimals),
// so a change of the device language cannot turn stored values into others.
#include <charconv>
#include <string>

#include "foundation/utils/persistent/persistent_dictionary.h"

namespace Utils::Persistent::Base {

template <class T>
class PersistentSpecialTypeDictionary : public PersistentDictionary<T> {
  public:
    using PersistentDictionary<T>::PersistentDictionary;

  protected:
    // An absent or empty text reads as the caller's default; any other text goes through
    // ConvertFromString.
    T GetPrefValue(const std::string& key, T defaultValue) const override {
        std::string text = this->Preferences().GetString(key, "");
        if (text.empty()) return defaultValue;
        return ConvertFromString(text);
    }

    void SetPrefValue(const std::string& key, T value) override {
        this->Preferences().SetString(key, ConvertToString(value));
    }

    // A text that does not convert (bad form, out of range) gives 0.
    virtual T ConvertFromString(const std::string& stringValue) const = 0;

    virtual std::string ConvertToString(T value) const {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    }
};

}  // namespace Utils::Persistent::Base
