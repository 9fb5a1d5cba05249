// Reads outside text as the activated remote configuration (a JSON object of key → value token)
// through the facade. The four views never fail, and a number's or a boolean's text view reads
// back as the same number or boolean (the local defaults are served as text). The typed views
// only fail with Json::ParseException, LimitException or TypeMismatchException, and what they
// read, written back as JSON text, reads as the same value. Defaults applied from the document
// write out a document that applies to the same defaults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/log.h"
#include "foundation/configs/remote_config_defaults.h"
#include "foundation/configs/remote_config_records.h"
#include "foundation/services/remote_config/remote_config_service.h"
#include "foundation/testing/scripted_remote_config.h"
#include "json/exceptions.h"
#include "remote_config_test_support.h"

namespace {

using Services::RemoteConfig::ParameterVariant;

// Aborting ends the process, so the fuzzer keeps the input and no catch block can swallow the
// failure. Unlike assert, it also works in builds that define NDEBUG.
void Check(bool condition) {
    if (!condition) std::abort();
}

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// Turns a value that was read into JSON, with an empty optional becoming null. The branch is
// chosen at compile time, so types that cannot be dereferenced still compile.
template <class T>
Json::Value Written(const T& value) {
    if constexpr (IsOptional<T>::value)
        return value ? Json::Value(*value) : Json::Value();
    else
        return Json::Value(value);
}

template <class T>
void CheckTypedView(Services::RemoteConfig::IRemoteConfigService& config, const std::string& key) {
    // For a T that is itself optional, this outer optional is filled even when the inner one is
    // empty. Dereferencing it below is therefore valid, and null makes the round trip too.
    std::optional<T> value;
    try {
        value = config.GetValue<T>(key);
    } catch (const Json::ParseException&) {
        return;
    } catch (const Json::LimitException&) {
        return;
    } catch (const Json::TypeMismatchException&) {
        return;
    }
    // From here on nothing is caught: once a value has been accepted, its own JSON text must be
    // readable, and an exception from the second read fails the run.
    Services::RemoteConfig::Testing::ScriptedRemoteConfig again;
    again.values[key] = ParameterVariant(Json::Dump(Written(*value)));
    Check(again.GetValue<T>(key) == *value);
}

// Reads one key as each type in turn. A value fits few of them, and a refusal simply ends that one
// check.
void CheckTypedViews(Services::RemoteConfig::IRemoteConfigService& config, const std::string& key) {
    CheckTypedView<std::vector<int>>(config, key);
    CheckTypedView<std::vector<std::string>>(config, key);
    CheckTypedView<std::optional<std::vector<std::string>>>(config, key);
    CheckTypedView<std::vector<Configs::LanguageString>>(config, key);
    CheckTypedView<std::vector<Configs::GreetOnBoardingStep>>(config, key);
    CheckTypedView<std::vector<Configs::GreetOnBoardingTextStep>>(config, key);
    CheckTypedView<std::vector<Configs::OnBoardingStepToEmotion>>(config, key);
    CheckTypedView<Configs::OnBoardingPlacement>(config, key);
    CheckTypedView<std::optional<Configs::RateUsPlacement>>(config, key);
    CheckTypedView<Configs::AdsSessionCappingOverride>(config, key);
    CheckTypedView<Json::Value>(config, key);
}

// All four views are taken before any comparison, whatever the value's kind, because not throwing
// is part of the check. For the number 42, the view of its text must give 42 again, both as a
// double and as a whole number.
void CheckViews(const ParameterVariant& value) {
    const std::string text = value.StringValue();
    const bool flag = value.BoolValue();
    const std::int64_t whole = value.LongValue();
    const double number = value.DoubleValue();
    const ParameterVariant asText(text);
    if (value.Value().is_boolean()) Check(asText.BoolValue() == flag);
    if (value.Value().is_number()) Check(asText.DoubleValue() == number);
    // Limited to integers, since a fraction such as 2.5 has no exact whole-number view to compare.
    if (value.Value().is_number_integer()) Check(asText.LongValue() == whole);
}

// Compares the written documents of two separate defaults objects. Only the first Apply may refuse
// its input; the second receives what the defaults wrote themselves, so an exception there fails
// the run.
void CheckDefaults(const Json::Value& document) {
    Configs::RemoteConfigDefaults applied;
    try {
        applied.Apply(document);
    } catch (const Json::TypeMismatchException&) {
        return;
    }
    const Json::Value written = applied.GetDefaults();
    Configs::RemoteConfigDefaults again;
    again.Apply(written);
    Check(again.GetDefaults() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one capture serves every input of the process; clearing it on each call keeps
    // messages from piling up across runs.
    static Engine::LogCapture log;  // keeps stderr quiet
    log.Clear();
    // Text nested too deeply or longer than 65536 characters is turned away by the parser, which
    // counts as a normal end of the run.
    const Json::Limits limits{.MaxDepth = 32, .MaxTextSize = 64 * 1024};
    Json::Value document;
    try {
        document = Json::Parse(std::string_view(reinterpret_cast<const char*>(data), size), limits);
    } catch (const Json::JsonException&) {
        return 0;
    }
    if (!document.is_object()) return 0;

    // The client's values are filled in before Bootstrap, so the service starts with the document
    // as its remote configuration.
    auto client = std::make_shared<Services::RemoteConfig::Testing::FakeVarrelClient>();
    for (const auto& [key, value] : document.items()) client->config->values[key] = ParameterVariant(value);
    auto defaults = std::make_shared<Configs::RemoteConfigDefaults>();
    auto service = std::make_shared<Services::RemoteConfig::RemoteConfigService>(defaults, client);
    auto bootstrap = service->Bootstrap();
    // No loop drives the task, so with the fake client Bootstrap must have finished by the time it
    // returns.
    Check(bootstrap.Status() == Async::TaskStatus::Succeeded);

    // Covers the known fields whether or not the document has them. An absent one must still give
    // usable views, yet HasValue must be false for it: a local default does not count as a value.
    for (const auto& field : Configs::RemoteConfigDefaults::Fields()) {
        const std::string key(field.Name);
        CheckViews(service->GetValue(key));
        Check(service->HasValue(key) == document.contains(key));
    }
    int typed = 0;
    for (const auto& [key, value] : document.items()) {
        Check(service->HasValue(key));
        Check(service->GetValue(key).Value() == value);
        CheckViews(service->GetValue(key));
        // Only the first eight keys get the typed views, which bounds the work for a large
        // document: eleven types each, so at most 88 first reads.
        if (typed++ < 8) CheckTypedViews(*service, key);
    }
    CheckDefaults(document);
    return 0;
}
