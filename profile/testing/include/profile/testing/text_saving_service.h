#pragma once
// A profile store for tests that keeps each package as its text, in a map that outlives the store,
// so a test can "restart" by making a new store over the same texts.
#include <map>
#include <memory>
#include <string>

#include "async/task.h"
#include "profile/saving/i_saving_service.h"

namespace Services::SavingService::Testing {

class TextSavingService final : public ISavingService {
  public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    explicit TextSavingService(std::shared_ptr<Texts> texts) : _texts(std::move(texts)) {}

    Utils::Events::Event<>& OnBeforeSave() override { return _onBeforeSave; }
    Async::Task<> Bootstrap() override {
        ++bootstraps;
        return Async::CompletedTask();
    }
    // Writes every held container's text.
    void Save() {
        _onBeforeSave.Invoke();
        for (const auto& [key, container] : _packages) (*_texts)[key] = container->ToPackageText();
    }

    int bootstraps = 0;

  protected:
    std::shared_ptr<ISaveContainerBase> GetPackageCore(const std::string& packageKey,
                                                       const PackageFactory& factory) override {
        if (auto held = _packages.find(packageKey); held != _packages.end())
            return held->second->ValueType() == factory.valueType ? held->second : nullptr;
        auto text = _texts->find(packageKey);
        auto container = text != _texts->end() ? factory.read(text->second) : factory.makeWithValue();
        _packages.emplace(packageKey, container);
        return container;
    }
    std::shared_ptr<ISaveContainerBase> ResetPackageCore(const std::string& packageKey,
                                                         const PackageFactory& factory) override {
        auto container = factory.makeWithValue();
        _packages[packageKey] = container;
        return container;
    }

  private:
    std::shared_ptr<Texts> _texts;
    std::map<std::string, std::shared_ptr<ISaveContainerBase>, std::less<>> _packages;
    Utils::Events::InvokableEvent<> _onBeforeSave;
};

}  // namespace Services::SavingService::Testing
