// Reads outside text as a document and as a typed package: both may only fail with
// Json::JsonException. The reader must agree with the JSON library's own parser on what is JSON
// and what it means; a document must dump and parse back to an equal one; a package that was
// read must write and read back to the same text.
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

enum class ItemKind { None = 0, Small = 1, Large = 2 };

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

class Thing {
  public:
    virtual ~Thing() = default;
    std::string Id;
    ItemKind Kind = ItemKind::None;
    std::optional<int> Count;
};

class Crate : public Thing {
  public:
    std::vector<std::shared_ptr<Thing>> Contents;
    std::map<ItemKind, Color> Colors;
};

class Stamp : public Thing {
  public:
    System::DateTime When;
    System::Guid Owner;
    double Weight = 0;
};

struct Package {
    std::shared_ptr<Thing> Item;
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
    TypeRegistry::Register<ItemKind>("Fuzz.Kind, Assembly-CSharp")
        .Values({{"None", ItemKind::None}, {"Small", ItemKind::Small}, {"Large", ItemKind::Large}});
    Json::RegisterColor<Color>("Fuzz.Color, Fuzz.Graphics");
    TypeRegistry::Register<Thing>("Fuzz.Item, Assembly-CSharp")
        .Member("Id", &Thing::Id)
        .Member("Kind", &Thing::Kind)
        .Member("Count", &Thing::Count);
    TypeRegistry::Register<Crate>("Fuzz.Crate, Assembly-CSharp")
        .Base<Thing>()
        .Member("Contents", &Crate::Contents)
        .Member("Colors", &Crate::Colors);
    TypeRegistry::Register<Stamp>("Fuzz.Stamp, Assembly-CSharp")
        .Base<Thing>()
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

    std::optional<Json::Value> document;
    bool limited = false;
    try {
        document = Json::Parse(text, limits);
    } catch (const Json::LimitException&) {
        limited = true;
    } catch (const Json::ParseException&) {
    }
    // The library takes a NUL byte for the end of its input; ours rejects what follows the value.
    if (!limited && text.find('\0') == std::string_view::npos) {
        std::optional<Json::Value> reference;
        try {
            reference = Json::Value::parse(text);
        } catch (const Json::Value::exception&) {
        }
        Check(document.has_value() == reference.has_value());
        if (document) Check(*document == *reference);
    }
    if (document) Check(Json::Parse(Json::Dump(*document), limits) == *document);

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
