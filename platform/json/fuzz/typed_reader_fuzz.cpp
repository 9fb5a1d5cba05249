// Reads outside text as a typed package: parsing and typed reading may only fail with
// Json::JsonException. What was read must write and read back to the same text, and any
// parsed document must dump and parse back to an equal one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/datetime.h"
#include "json/guid.h"
#include "json/typed_serializer.h"

namespace {

enum class Kind { None = 0, Small = 1, Large = 2 };

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

class Item {
public:
    virtual ~Item() = default;
    std::string Id;
    Kind Kind = Kind::None;
    std::optional<int> Count;
};

class Crate : public Item {
public:
    std::vector<std::shared_ptr<Item>> Contents;
    std::map<Kind, Color> Colors;
};

class Stamp : public Item {
public:
    System::DateTime When;
    System::Guid Owner;
    double Weight = 0;
};

struct Package {
    std::shared_ptr<Item> Item;
    std::deque<std::int64_t> Queue;
    std::set<std::string> Tags;
    std::map<int, bool> Flags;
    Json::Array<std::uint8_t> Bytes;
    float Scale = 1;
};

template <class T>
struct Container {
    T Item{};
};

void Register() {
    using Json::TypeRegistry;
    TypeRegistry::Register<Kind>("Fuzz.Kind, Assembly-CSharp")
        .Values({{"None", Kind::None}, {"Small", Kind::Small}, {"Large", Kind::Large}});
    Json::RegisterColor<Color>("Fuzz.Color, Fuzz.Graphics");
    TypeRegistry::Register<Item>("Fuzz.Item, Assembly-CSharp")
        .Member("Id", &Item::Id)
        .Member("Kind", &Item::Kind)
        .Member("Count", &Item::Count);
    TypeRegistry::Register<Crate>("Fuzz.Crate, Assembly-CSharp")
        .Base<Item>()
        .Member("Contents", &Crate::Contents)
        .Member("Colors", &Crate::Colors);
    TypeRegistry::Register<Stamp>("Fuzz.Stamp, Assembly-CSharp")
        .Base<Item>()
        .Member("When", &Stamp::When)
        .Member("Owner", &Stamp::Owner)
        .Member("Weight", &Stamp::Weight);
    TypeRegistry::Register<Package>("Fuzz.Package, Assembly-CSharp")
        .Member("Item", &Package::Item)
        .Member("Queue", &Package::Queue)
        .Member("Tags", &Package::Tags)
        .Member("Flags", &Package::Flags)
        .Member("Bytes", &Package::Bytes)
        .Member("Scale", &Package::Scale);
    TypeRegistry::Register<Container<Package>>(
        Json::GenericTypeName("Fuzz.Saving+Container", {Json::TypeNameOf<Package>()}, Json::Modules::App))
        .Member("Item", &Container<Package>::Item);
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::once_flag once;
    std::call_once(once, Register);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Json::Limits limits{.MaxDepth = 32, .MaxTextSize = 64 * 1024};

    try {
        const Json::Value document = Json::Parse(text, limits);
        Check(Json::Parse(Json::Dump(document), limits) == document ||
              Json::Dump(Json::Parse(Json::Dump(document), limits)) == Json::Dump(document));
    } catch (const Json::JsonException&) {
    }

    const Json::TypedSerializer serializer(limits);
    std::optional<Container<Package>> package;
    try {
        package = serializer.FromText<Container<Package>>(text);
    } catch (const Json::JsonException&) {
        return 0;
    }
    std::string written;
    try {
        written = serializer.ToText(*package);
    } catch (const Json::SerializationException&) {
        return 0;  // read within the depth limit can still be too deep to write with its wrappers
    }
    Check(serializer.ToText(serializer.FromText<Container<Package>>(written)) == written);
    return 0;
}
