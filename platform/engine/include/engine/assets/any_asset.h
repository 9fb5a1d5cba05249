#pragma once
// A loaded asset of any type: the shared object and its exact type. Assets are plain objects held
// by std::shared_ptr (templates, materials, sprites, clips), not scene objects.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class AnyAsset {
  public:
    AnyAsset() = default;
    template <class T>
    requires(!std::is_void_v<T>) AnyAsset(std::shared_ptr<T> object)
        : _object(std::move(object)), _type(_object ? &typeid(T) : nullptr) {}

    // The object when it is exactly a T, else null.
    template <class T>
    std::shared_ptr<T> As() const {
        return Is(typeid(T)) ? std::static_pointer_cast<T>(_object) : nullptr;
    }
    bool Is(const std::type_info& type) const { return _type && *_type == type; }
    explicit operator bool() const { return _object != nullptr; }
    // For identity only.
    const void* Identity() const { return _object.get(); }
    // The short class name of the object's type, or "none".
    std::string TypeName() const;

    friend bool operator==(const AnyAsset& a, const AnyAsset& b) { return a._object == b._object; }

  private:
    std::shared_ptr<void> _object;
    const std::type_info* _type = nullptr;
};

}  // namespace Engine
