#pragma once
// Reading the SDK's stored JSON maps so that damage never disables the SDK: a text that cannot
// be read is kept aside (Storage::KeepAside), one warning names the key it went to (never its
// content, which may hold the child's values), and the reader starts from an empty object.
#include <functional>
#include <string_view>

#include "ads_analytics/quillo/storage.h"
#include "json/value.h"

namespace QuilloSdk::Core::Utils {

// The object kept under `key`; an absent or empty text gives an empty object, and so does one
// that is not JSON or that `fits` refuses, after it was kept aside and `what` was logged.
Json::Value ReadStoredObject(Storage& storage, std::string_view key,
                             const std::function<bool(const Json::Value&)>& fits, std::string_view what);

}  // namespace QuilloSdk::Core::Utils
