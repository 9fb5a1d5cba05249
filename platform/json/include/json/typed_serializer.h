#pragma once
// Values with embedded type names, through the registry of json/type_registry.h.
//
// Classes are objects with "$type" first, then their members; lists, queues, sets and arrays are
// {"$type", "$values"}; dictionaries are {"$type", entries...} with keys as text; enumerations are
// integers; date-times ISO 8601 text with the zone of their kind; GUIDs lower-case text; null for
// an empty std::optional or std::shared_ptr. A std::shared_ptr<Base> is written with the class
// of the object it holds and read as the class its "$type" names, which must derive from Base.
// Reading rejects a "$type" that is unknown or does not fit with TypeMismatchException, and
// input past the limits with LimitException.
#include <string>
#include <string_view>

#include "json/type_registry.h"
#include "json/value.h"

namespace Json {

class TypedSerializer {
  public:
    explicit TypedSerializer(Limits limits = {}) : _limits(limits) {}

    template <class T>
    Value ToValue(const T& value) const {
        Detail::WriteContext context(_limits);
        Value out;
        Detail::Codec<T>::Write(value, context, out);
        return out;
    }

    template <class T>
    std::string ToText(const T& value, Format format = Format::Compact) const {
        return Dump(ToValue(value), format);
    }

    template <class T>
    T FromValue(const Value& value) const {
        Detail::ReadContext context(_limits);
        T out{};
        Detail::Codec<T>::Read(value, context, out);
        return out;
    }

    template <class T>
    T FromText(std::string_view text) const {
        return FromValue<T>(Parse(text, _limits));
    }

  private:
    Limits _limits;
};

}  // namespace Json
