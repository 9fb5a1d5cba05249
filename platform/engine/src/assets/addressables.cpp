/*
 * Loads catalogued assets on request, shares each one among its users and counts how many hold it.
 * A slot per asset guid holds the asset, its count and the load still running, if there is one.
 * LoadAnyAsync joins or starts a load and adds one to the count, and Release takes one off and
 * drops the slot at zero. An instance made by InstantiateAsync holds one count on its template,
 * which its destruction gives back.
 */
#include "engine/assets/addressables.h"

#include "engine/log.h"
#include "engine/objects/destroy.h"
#include "engine/objects/game_object.h"

namespace Engine {

namespace {
Addressables* g_current = nullptr;
}

Addressables::Addressables(std::shared_ptr<const AssetCatalog> catalog, std::shared_ptr<IAssetSource> source)
    : _catalog(std::move(catalog)), _source(std::move(source)), _previous(g_current) {
    if (!_catalog || !_source)
        throw System::ArgumentNullException("Addressables needs a catalogue and a source.");
    // Set after the checks, because a constructor that throws runs no destructor to put the
    // previous system back.
    g_current = this;
}

Addressables::~Addressables() {
    if (g_current == this) g_current = _previous;
}

Addressables* Addressables::Current() {
    return g_current;
}

Addressables& Addressables::RequireCurrent() {
    if (!g_current)
        throw System::InvalidOperationException(
            "No asset system exists; create an Engine::Addressables first.");
    return *g_current;
}

const AssetEntry& Addressables::Resolve(const std::string& key) const {
    const AssetEntry* entry = _catalog->Find(key);
    if (!entry) throw InvalidKeyException("No asset is catalogued under the key '" + key + "'.");
    return *entry;
}

Async::Task<AnyAsset> Addressables::LoadAnyAsync(std::string key, const std::type_info* type) {
    // Keeps the system alive while the coroutine is suspended, which requires that a shared
    // pointer owns it.
    auto self = shared_from_this();
    const AssetEntry entry = Resolve(key);
    AnyAsset asset;
    auto it = _slots.find(entry.guid);
    // Slots go by guid, so different keys for one asset share its object and its count.
    if (it != _slots.end() && it->second.asset) {
        asset = it->second.asset;
    } else {
        Async::Task<AnyAsset> loading;
        if (it != _slots.end() && it->second.loading) {
            // Joins the load already under way, so simultaneous requests ask the source only once.
            loading = *it->second.loading;
        } else {
            const Template::Builder* builder = _catalog->FindBuilder(entry.builder);
            loading = RunLoad(AssetLocation{entry, _catalog->PathOf(entry), builder ? *builder : nullptr});
            // A load that ended at once has already filled or dropped its slot.
            if (!loading.IsCompleted()) _slots[entry.guid].loading = loading;
        }
        asset = co_await loading;
    }
    // A null type accepts any asset.
    if (type && !asset.Is(*type)) {
        // Nobody holds an asset that was loaded only to be refused.
        auto unheld = _slots.find(entry.guid);
        if (unheld != _slots.end() && unheld->second.count == 0 && !unheld->second.loading)
            _slots.erase(unheld);
        throw InvalidKeyException("The asset '" + key + "' is a " + asset.TypeName() + ", not a " +
                                  ShortTypeName(*type) + ".");
    }
    // Looked up afresh, since the slot may have been dropped during the wait: another caller may
    // have taken and released the asset already. The asset is then put back before it is counted.
    Slot& slot = _slots[entry.guid];
    if (!slot.asset) slot.asset = asset;
    ++slot.count;
    co_return asset;
}

// Runs one load for a guid and settles its slot, whether it succeeds or fails. It does not touch
// the count; each waiting caller adds its own.
Async::Task<AnyAsset> Addressables::RunLoad(AssetLocation location) {
    auto self = shared_from_this();
    // Both are copied before `location` is moved into the source, as they are needed afterwards.
    const std::string guid = location.entry.guid;
    const std::string address = location.entry.address;
    AnyAsset asset;
    std::exception_ptr failure;
    try {
        asset = co_await _source->Load(std::move(location));
        if (!asset)
            throw System::InvalidOperationException("The asset source gave nothing for '" + address + "'.");
    } catch (...) {
        failure = std::current_exception();
    }
    auto it = _slots.find(guid);
    if (failure) {
        // Dropping the empty slot lets a later request try again and not join the failed load.
        if (it != _slots.end() && !it->second.asset && it->second.count == 0) _slots.erase(it);
        std::rethrow_exception(failure);
    }
    Slot& slot = _slots[guid];
    // The slot must no longer count as loading, or Release would keep it at a count of zero.
    slot.loading.reset();
    // Whoever finds the asset loaded meanwhile keeps the object already handed out.
    if (!slot.asset) slot.asset = asset;
    co_return slot.asset;
}

// Finds the slot by the asset itself and takes one off its count. After two loads the first
// release leaves 1 and the second reaches 0, which drops the slot. An empty or unknown asset
// throws.
void Addressables::Release(const AnyAsset& asset) {
    if (asset)
        for (auto it = _slots.begin(); it != _slots.end(); ++it)
            if (it->second.asset == asset) {
                if (--it->second.count <= 0 && !it->second.loading) _slots.erase(it);
                return;
            }
    throw System::InvalidOperationException("Release was called on a " + asset.TypeName() +
                                            " that this asset system does not hold.");
}

Async::Task<Ref<GameObject>> Addressables::InstantiateAsync(std::string key, Ref<Transform> parent,
                                                            bool instantiateInWorldSpace,
                                                            ComponentHook inject) {
    auto self = shared_from_this();
    AnyAsset asset = co_await LoadAnyAsync(key, &typeid(Template));
    Ref<GameObject> instance;
    try {
        // Checked after the wait, as the parent may have been destroyed during the load. A parent
        // that was never assigned is fine and means none.
        if (parent.IsAssigned() && !parent)
            throw MissingReferenceException("The parent of the new instance of '" + key +
                                            "' has been destroyed.");
        InstantiateOptions options{.parent = parent ? parent.Get() : nullptr,
                                   .worldPositionStays = instantiateInWorldSpace,
                                   .inject = std::move(inject)};
        instance = Instantiate(*asset.As<Template>(), options);
    } catch (...) {
        // No instance exists to give the count back later, so it is returned here.
        Release(asset);
        throw;
    }
    const Object* identity = instance.Identity();
    _instances.emplace(identity, asset);
    // Weak, so that a living instance does not keep the asset system alive.
    std::weak_ptr<Addressables> weak = self;
    instance->WhenDestroyed().Add(Delegate<void()>([weak, identity] {
        if (auto system = weak.lock()) system->OnInstanceDestroyed(identity);
    }));
    co_return instance;
}

void Addressables::OnInstanceDestroyed(const Object* instance) {
    auto it = _instances.find(instance);
    if (it == _instances.end()) return;
    // The entry is removed before the release, so each instance gives its count back once.
    AnyAsset asset = std::move(it->second);
    _instances.erase(it);
    Release(asset);
}

bool Addressables::ReleaseInstance(GameObject& instance) {
    // Instances not made here, or already gone, are left alone.
    if (!_instances.contains(&instance)) return false;
    // The count is not touched here; it drops when the destroyed notice reaches
    // OnInstanceDestroyed.
    Destroy(instance);
    return true;
}

int Addressables::ReferenceCount(std::string_view key) const {
    const AssetEntry* entry = _catalog->Find(key);
    // An unknown key counts as 0, where loading it would throw.
    if (!entry) return 0;
    auto it = _slots.find(entry->guid);
    return it == _slots.end() ? 0 : it->second.count;
}

bool Addressables::IsLoaded(std::string_view key) const {
    // An asset still loading for its first caller has a count of 0 and is not reported as loaded.
    return ReferenceCount(key) > 0;
}

}  // namespace Engine
