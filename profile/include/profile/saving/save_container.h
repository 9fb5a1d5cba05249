#pragma once
// The container of every save package. Its type name is that of a class nested in SavingService:
// "Services.SavingService.SavingService+SaveContainer`1[[<value type>]], Assembly-CSharp".
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "json/type_names.h"
#include "json/type_registry.h"
#include "json/typed_serializer.h"
#include "profile/saving/i_save_container.h"

namespace Services::SavingService {

template <class T>
class SaveContainer final : public ISaveContainer<T>, public ISaveContainerBase {
  public:
    SaveContainer() = default;
    explicit SaveContainer(T item) : _item(std::move(item)) {}

    T& Item() override { return _item; }
    const T& Item() const override { return _item; }
    void SetItem(T value) override { _item = std::move(value); }

    std::type_index ValueType() const override { return typeid(T); }
    std::string ToPackageText() const override {
        Register();
        return Json::TypedSerializer().ToText(*this);
    }
    void AssignFromPackageText(std::string_view text) override { _item = Read(text)->_item; }

    // The container read from a package text; throws when the text does not fit.
    static std::shared_ptr<SaveContainer> Read(std::string_view text) {
        Register();
        return std::make_shared<SaveContainer>(Json::TypedSerializer().FromText<SaveContainer>(text));
    }

    // "Services.SavingService.SavingService+SaveContainer`1[[<T's name>]], Assembly-CSharp".
    // T itself must be registered (or built in) before.
    static void Register() {
        static const bool registered = [] {
            Json::TypeRegistry::Register<SaveContainer>(
                Json::GenericTypeName(
                    Json::FullName("Services.SavingService", {"SavingService", "SaveContainer"}),
                    {Json::TypeNameOf<T>()}, Json::Modules::App))
                .Member("Item", &SaveContainer::_item);
            return true;
        }();
        (void)registered;
    }

  private:
    T _item{};
};

}  // namespace Services::SavingService
