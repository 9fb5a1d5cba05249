/*
 * Keeps what the remote configuration must remember between runs: the last fetched document with
 * its time, the variant saved for each experiment, the variants not yet reported, and the
 * experiments skipped. Initialize loads the maps and has to run before they are used. Afterwards
 * reads are served from memory, and changes go to memory first and then to the store as JSON text.
 * The document and its time are not held in memory but read from the store at each call.
 */
#include "ads_analytics/varrel/varrel_storage.h"

#include <charconv>
#include <exception>
#include <string>
#include <utility>

#include "ads_analytics/quillo/stored_json.h"
#include "engine/exceptions.h"

namespace QuilloSdk::Varrel {
namespace {

// The whole text has to be a number that fits 32 bits: "12" is accepted, while "12a", " 12" and an
// empty text are not.
std::optional<std::int32_t> ReadId(std::string_view text) {
    std::int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return id;
}

std::optional<std::int32_t> ReadVariantId(const Json::Value& value) {
    // Unsigned numbers are tested first because they also count as integers. Read as a signed
    // 64-bit value, 18446744073709551615 would turn into -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto id = value.get<std::uint64_t>();
        return std::in_range<std::int32_t>(id) ? std::optional<std::int32_t>(static_cast<std::int32_t>(id))
                                               : std::nullopt;
    }
    if (!value.is_number_integer()) return std::nullopt;
    const auto id = value.get<std::int64_t>();
    return std::in_range<std::int32_t>(id) ? std::optional<std::int32_t>(static_cast<std::int32_t>(id))
                                           : std::nullopt;
}

std::optional<bool> ReadFlag(const Json::Value& value) {
    // Only JSON true and false count; 1 or "true" makes the entry unreadable.
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}

// Experiment id (decimal text) to what `read` accepts, kept aside and read as empty otherwise.
template <class T, class Read>
std::map<std::int32_t, T> ReadMap(Core::Utils::Storage& storage, std::string_view key, Read read,
                                  std::string_view what) {
    const Json::Value json = Core::Utils::ReadStoredObject(
        storage, key,
        [&](const Json::Value& object) {
            // One bad entry rejects the whole object, so a map is never loaded in part.
            for (const auto& [name, value] : object.items())
                if (!ReadId(name) || !read(value)) return false;
            return true;
        },
        what);
    std::map<std::int32_t, T> map;
    // Both results can be dereferenced unchecked because the test above has accepted every entry.
    for (const auto& [name, value] : json.items()) map[*ReadId(name)] = *read(value);
    return map;
}

template <class T>
std::string WriteMap(const std::map<std::int32_t, T>& map) {
    // Starting from an object makes an empty map come out as {} and not as null, so ReadMap finds
    // an object again.
    Json::Value json = Json::Value::object();
    for (const auto& [id, value] : map) json[std::to_string(id)] = value;
    return Json::Dump(json);
}

}  // namespace

VarrelStorage::VarrelStorage(std::shared_ptr<Core::Utils::Storage> storage) : _storage(std::move(storage)) {
    if (!_storage) throw System::ArgumentNullException("VarrelStorage needs the SDK store");
}

void VarrelStorage::Initialize() {
    if (!_storage->GetBool(kIsNotFirstLaunch)) {
        _isFirstLaunch = true;
        _storage->SetBoot(kIsNotFirstLaunch, true);
    }
    _savedVariants = ReadMap<std::int32_t>(*_storage, kSavedVariants, ReadVariantId, "experiment variants");
    _unreportedVariants = ReadMap<std::int32_t>(*_storage, kUnreportedVariants, ReadVariantId,
                                                "unreported experiment variants");
    *_skippedExperiments = ReadMap<bool>(*_storage, kSkippedExperiments, ReadFlag, "skipped experiments");
}

void VarrelStorage::WriteVariantMap(std::string_view key, const VariantMap& map) {
    _storage->SetString(key, WriteMap(map));
}

// Throws InvalidOperationException when nothing is stored and a JSON exception when the text
// cannot be parsed. FetchConfig relies on the second kind to ask the service again.
Json::Value VarrelStorage::GetFetchCache() const {
    const std::string text = _storage->GetString(kFetchCache);
    if (text.empty()) throw System::InvalidOperationException(kEmptyCacheMessage);
    return Json::Parse(text);
}

void VarrelStorage::SaveFetchCache(const Json::Value& fetchedConfig) {
    _storage->SetString(kFetchCache, Json::Dump(fetchedConfig));
}

std::int64_t VarrelStorage::GetFetchTime() const {
    const std::string text = _storage->GetString(kFetchTime);
    std::int64_t unixMs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), unixMs);
    // Text that is empty or not entirely a number counts as time 0, so the cache looks long out of
    // date and is fetched anew.
    return error == std::errc() && end == text.data() + text.size() ? unixMs : 0;
}

void VarrelStorage::SaveFetchTime(std::int64_t unixMs) {
    _storage->SetString(kFetchTime, std::to_string(unixMs));
}

std::int32_t VarrelStorage::GetSavedVariantId(std::int32_t experimentId) const {
    const auto found = _savedVariants.find(experimentId);
    // 0 stands for "no variant saved", which is why the resolver never enters a variant with that
    // id.
    return found == _savedVariants.end() ? 0 : found->second;
}

// Each entry goes into both maps: the saved one keeps the user in the same variant on later
// activations, and the unreported one shrinks as the service confirms.
void VarrelStorage::SaveEnteredVariants(const Resolvers::Experiments::EnteredExperiments& entered) {
    if (entered.empty()) return;
    for (const auto& [experimentId, variantId] : entered) {
        _savedVariants[experimentId] = variantId;
        _unreportedVariants[experimentId] = variantId;
    }
    WriteVariantMap(kSavedVariants, _savedVariants);
    WriteVariantMap(kUnreportedVariants, _unreportedVariants);
}

void VarrelStorage::MarkReported(const VariantMap& reported) {
    bool changed = false;
    for (const auto& [experimentId, variantId] : reported) {
        const auto found = _unreportedVariants.find(experimentId);
        // Only the exact pair that was sent is cleared. If 7 to 2 was sent and experiment 7 has
        // since changed to variant 3, the entry stays and is reported later.
        if (found == _unreportedVariants.end() || found->second != variantId) continue;
        _unreportedVariants.erase(found);
        changed = true;
    }
    // The store is written only if something was removed.
    if (changed) WriteVariantMap(kUnreportedVariants, _unreportedVariants);
}

bool VarrelStorage::IsExperimentSkipped(std::int32_t experimentId) const {
    const auto found = _skippedExperiments->find(experimentId);
    // An entry stored as false reads the same as no entry.
    return found != _skippedExperiments->end() && found->second;
}

void VarrelStorage::SetSkippedExperiment(std::int32_t experimentId, bool isSkipped) {
    (*_skippedExperiments)[experimentId] = isSkipped;
    // A new action each time: only the last of a burst writes, with the map as it is then.
    _skippedExperimentsDispatcher.Dispatch(
        Core::DebounceDispatcher::Action([storage = _storage, map = _skippedExperiments] {
            // The action holds the store and the map by shared pointer, so it does not depend on
            // this object still being there when it runs.
            storage->SetString(kSkippedExperiments, WriteMap(*map));
        }));
}

}  // namespace QuilloSdk::Varrel
