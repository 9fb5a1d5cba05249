#pragma once
// Save packages: typed values that a service obtains by key, holds for the rest of the process
// and changes in place. Keys are "AREA/NAME" strings; one key stands for one value type.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "async/task.h"
#include "di/injection.h"
#include "engine/exceptions.h"
#include "foundation/utils/events.h"
#include "profile/saving/save_container.h"

namespace Services::SavingService {

// What a store needs to make a container of a value type it does not know.
struct PackageFactory {
    std::type_index valueType;
    // A new container holding the caller's value.
    std::function<std::shared_ptr<ISaveContainerBase>()> makeWithValue;
    // A container read from a package text; throws when the text does not fit.
    std::function<std::shared_ptr<ISaveContainerBase>(std::string_view text)> read;
};

template <class T>
PackageFactory MakePackageFactory(T value) {
    return PackageFactory{typeid(T),
                          [value = std::move(value)]() -> std::shared_ptr<ISaveContainerBase> {
                              return std::make_shared<SaveContainer<T>>(value);
                          },
                          [](std::string_view text) -> std::shared_ptr<ISaveContainerBase> {
                              return SaveContainer<T>::Read(text);
                          }};
}

class ISavingService {
  public:
    virtual ~ISavingService() = default;

    // The container of the package; null when the key is already cached with another value type.
    template <class T>
    std::shared_ptr<ISaveContainer<T>> GetPackage(std::string packageKey, T initialValue) {
        return std::dynamic_pointer_cast<ISaveContainer<T>>(
            GetPackageCore(packageKey, MakePackageFactory<T>(std::move(initialValue))));
    }

    // The container of the package with its value replaced. Throws System::InvalidOperationException
    // when the key is cached with another value type (a caller error).
    template <class T>
    std::shared_ptr<ISaveContainer<T>> ResetPackage(std::string packageKey, T value);

    // Raised at the start of every save, before any package is written.
    virtual Utils::Events::Event<>& OnBeforeSave() = 0;
    virtual Async::Task<> Bootstrap() = 0;

  protected:
    virtual std::shared_ptr<ISaveContainerBase> GetPackageCore(const std::string& packageKey,
                                                               const PackageFactory& factory) = 0;
    // A cached container is returned as it is (the caller sets its value); a new one is made with
    // the factory's value.
    virtual std::shared_ptr<ISaveContainerBase> ResetPackageCore(const std::string& packageKey,
                                                                 const PackageFactory& factory) = 0;
};

template <class T>
std::shared_ptr<ISaveContainer<T>> ISavingService::ResetPackage(std::string packageKey, T value) {
    auto container = std::dynamic_pointer_cast<ISaveContainer<T>>(
        ResetPackageCore(packageKey, MakePackageFactory<T>(value)));
    if (!container) {
        throw System::InvalidOperationException("The package \"" + packageKey +
                                                "\" is held with another value type");
    }
    container->SetItem(std::move(value));
    return container;
}

}  // namespace Services::SavingService
