/*
 * Supplies the storage hooks through which the base map's Get and Set reach the preferences. The
 * first three classes override both the read and the write; the other three inherit both from the
 * special-type base and add only the parsing of the stored text.
 */
#pragma once
// The six kinds of persistent dictionary. Bool values are stored as the integers 1 and 0 (any
// other integer reads as true), int and string values as themselves, long, float and double
// values as their text.
#include <cstdint>
#include <string>

#include "foundation/utils/persistent/persistent_dictionary.h"
#include "foundation/utils/persistent/persistent_special_type_dictionary.h"

namespace Utils::Persistent {

class PersistentBoolDictionary : public Base::PersistentDictionary<bool> {
  public:
    using Base::PersistentDictionary<bool>::PersistentDictionary;

  protected:
    bool GetPrefValue(const std::string& key, bool defaultValue) const override;
    // Set calls this before it lists the key, so a throw here leaves the key list unchanged.
    void SetPrefValue(const std::string& key, bool value) override;
};

class PersistentIntDictionary : public Base::PersistentDictionary<int> {
  public:
    using Base::PersistentDictionary<int>::PersistentDictionary;

  protected:
    // ToDictionary passes 0 as the default, so a listed key without a stored value appears with 0.
    int GetPrefValue(const std::string& key, int defaultValue) const override;
    void SetPrefValue(const std::string& key, int value) override;
};

class PersistentStringDictionary : public Base::PersistentDictionary<std::string> {
  public:
    using Base::PersistentDictionary<std::string>::PersistentDictionary;

  protected:
    std::string GetPrefValue(const std::string& key, std::string defaultValue) const override;
    // Commas are allowed in values, since only keys are joined into the comma-separated list.
    void SetPrefValue(const std::string& key, std::string value) override;
};

class PersistentLongDictionary : public Base::PersistentSpecialTypeDictionary<std::int64_t> {
  public:
    using Base::PersistentSpecialTypeDictionary<std::int64_t>::PersistentSpecialTypeDictionary;

  protected:
    // Reached only for non-empty text: with "x" stored, Get("A", 5) gives 0, not 5.
    std::int64_t ConvertFromString(const std::string& stringValue) const override;
};

class PersistentFloatDictionary : public Base::PersistentSpecialTypeDictionary<float> {
  public:
    using Base::PersistentSpecialTypeDictionary<float>::PersistentSpecialTypeDictionary;

  protected:
    float ConvertFromString(const std::string& stringValue) const override;
};

class PersistentDoubleDictionary : public Base::PersistentSpecialTypeDictionary<double> {
  public:
    using Base::PersistentSpecialTypeDictionary<double>::PersistentSpecialTypeDictionary;

  protected:
    // Has to read back what to_chars writes: 0.1 + 0.2 is stored as "0.30000000000000004".
    double ConvertFromString(const std::string& stringValue) const override;
};

}  // namespace Utils::Persistent
