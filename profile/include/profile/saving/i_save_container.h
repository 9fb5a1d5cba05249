#pragma once
// A save package's container: the typed value a service holds for the rest of the process and
// changes in place. The store keeps the same object and writes its current value at every save.
#include <string>
#include <string_view>
#include <typeindex>

namespace Services::SavingService {

template <class T>
class ISaveContainer {
  public:
    virtual ~ISaveContainer() = default;
    // A reference, so that a map or a list held here can be changed in place.
    virtual T& Item() = 0;
    virtual const T& Item() const = 0;
    virtual void SetItem(T value) = 0;
};

// The untyped face of a container, for the store's loops over its cache.
class ISaveContainerBase {
  public:
    virtual ~ISaveContainerBase() = default;
    virtual std::type_index ValueType() const = 0;
    // The package text: the container as compact JSON with embedded type names.
    virtual std::string ToPackageText() const = 0;
    // Takes the value of a package text of the same value type; throws (Json::JsonException and
    // its kinds) and keeps the current value when the text does not fit.
    virtual void AssignFromPackageText(std::string_view text) = 0;
};

}  // namespace Services::SavingService
