#pragma once
// The signal bus: small record types fired between subsystems that do not call each other.
//
//     Di::SignalBusInstaller::Install(container);                 // once, in the project context
//     container.DeclareSignal<AppStateChangeSignal>().OptionalSubscriber();
//     bus.Subscribe<AppStateChangeSignal>(this, &Saver::OnFocus);  // OnFocus(const AppStateChangeSignal&)
//     bus.Subscribe<AppBootstrappedSignal>(this, &Splash::Close);  // void Close(), without the payload
//     bus.Fire(AppStateChangeSignal{false});
//     bus.Unsubscribe<AppStateChangeSignal>(this, &Saver::OnFocus);
//
// - A signal must be declared before it is fired or subscribed to (SignalException otherwise).
//   A declaration requires a subscriber unless OptionalSubscriber(): firing it with none logs a
//   warning that names it; an optional one stays silent.
// - Fire is synchronous: subscribers run in subscription order on the list of the moment the
//   call began, so a subscriber may subscribe or unsubscribe during a call (a removed one later
//   in that list is still called). A subscriber's exception ends the call and reaches the caller.
// - Subscriptions are Engine::Delegate values and are removed by identity (same object and
//   member function, or a copy of the same lambda delegate). Subscribing twice calls twice;
//   Unsubscribe removes the last occurrence and throws when there is none; TryUnsubscribe does not.
// - A sub-container's bus sees its parent's declarations, so a scene can fire and hear project
//   signals; when it is disposed it drops every subscription made through it.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "di/exceptions.h"
#include "di/installer.h"
#include "di/lifecycle.h"
#include "di/type_key.h"
#include "engine/delegate.h"

namespace Di {

class SignalDeclaration {
  public:
    virtual ~SignalDeclaration() = default;

    SignalDeclaration& OptionalSubscriber() {
        _requireSubscriber = false;
        return *this;
    }
    SignalDeclaration& RequireSubscriber() {
        _requireSubscriber = true;
        return *this;
    }
    bool RequiresSubscriber() const noexcept { return _requireSubscriber; }
    const std::string& Name() const noexcept { return _name; }
    virtual std::size_t SubscriberCount() const = 0;

  protected:
    explicit SignalDeclaration(std::string name) : _name(std::move(name)) {}

  private:
    std::string _name;
    bool _requireSubscriber = true;
};

class SignalBus final : public ILateDisposable {
  public:
    explicit SignalBus(std::shared_ptr<SignalBus> parent = nullptr);
    ~SignalBus() override;
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;

    const std::shared_ptr<SignalBus>& Parent() const noexcept { return _parent; }

    // Declaring a signal that this bus or a parent already declares is an error.
    template <class T>
    SignalDeclaration& DeclareSignal() {
        auto key = TypeKey::Of<T>();
        if (Find(key)) throw SignalException("Signal '" + TypeName<T>() + "' is already declared");
        auto declaration = std::make_shared<Declaration<T>>(TypeName<T>());
        auto& result = *declaration;
        _declarations.emplace(key.tag, std::move(declaration));
        return result;
    }

    template <class T>
    bool IsSignalDeclared() const {
        return Find(TypeKey::Of<T>()) != nullptr;
    }

    template <class T>
    void Fire(const T& signal = T{}) {
        auto& declaration = Declared<T>("Fired");
        auto snapshot = declaration.list;
        if (!snapshot || snapshot->empty()) {
            if (declaration.RequiresSubscriber()) WarnNoSubscribers(declaration);
            return;
        }
        for (const auto& subscription : *snapshot) {
            if (subscription.withPayload) {
                subscription.withPayload(signal);
            } else {
                subscription.plain();
            }
        }
    }

    template <class T>
    void Subscribe(Engine::Delegate<void(const T&)> handler) {
        AddSubscription<T>({std::move(handler), {}, this});
    }
    template <class T>
    void Subscribe(Engine::Delegate<void()> handler) {
        AddSubscription<T>({{}, std::move(handler), this});
    }
    template <class T, class O>
    void Subscribe(O* target, void (O::*method)(const T&)) {
        Subscribe<T>(Engine::Delegate<void(const T&)>(target, method));
    }
    template <class T, class O>
    void Subscribe(O* target, void (O::*method)()) {
        Subscribe<T>(Engine::Delegate<void()>(target, method));
    }

    template <class T>
    void Unsubscribe(const Engine::Delegate<void(const T&)>& handler) {
        RequireRemoved<T>(TryUnsubscribe<T>(handler));
    }
    template <class T>
    void Unsubscribe(const Engine::Delegate<void()>& handler) {
        RequireRemoved<T>(TryUnsubscribe<T>(handler));
    }
    template <class T, class O>
    void Unsubscribe(O* target, void (O::*method)(const T&)) {
        Unsubscribe<T>(Engine::Delegate<void(const T&)>(target, method));
    }
    template <class T, class O>
    void Unsubscribe(O* target, void (O::*method)()) {
        Unsubscribe<T>(Engine::Delegate<void()>(target, method));
    }

    // Whether a subscription was removed; an undeclared signal removes nothing.
    template <class T>
    bool TryUnsubscribe(const Engine::Delegate<void(const T&)>& handler) {
        auto* declaration = FindTyped<T>();
        return declaration && handler && declaration->RemoveLast([&](const auto& s) {
            return s.withPayload && s.withPayload == handler;
        });
    }
    template <class T>
    bool TryUnsubscribe(const Engine::Delegate<void()>& handler) {
        auto* declaration = FindTyped<T>();
        return declaration && handler &&
               declaration->RemoveLast([&](const auto& s) { return s.plain && s.plain == handler; });
    }
    template <class T, class O>
    bool TryUnsubscribe(O* target, void (O::*method)(const T&)) {
        return TryUnsubscribe<T>(Engine::Delegate<void(const T&)>(target, method));
    }
    template <class T, class O>
    bool TryUnsubscribe(O* target, void (O::*method)()) {
        return TryUnsubscribe<T>(Engine::Delegate<void()>(target, method));
    }

    template <class T>
    std::size_t SubscriberCount() const {
        auto* declaration = FindTyped<T>();
        return declaration ? declaration->SubscriberCount() : 0;
    }

    // Drops the subscriptions made through this bus (also on parents' signals) and its own
    // declarations. Called by the container at teardown and by the destructor.
    void LateDispose() override;

  private:
    struct DeclarationBase : SignalDeclaration {
        explicit DeclarationBase(std::string name) : SignalDeclaration(std::move(name)) {}
        virtual void RemoveVia(const SignalBus* bus) = 0;
    };

    template <class T>
    struct Declaration final : DeclarationBase {
        struct Subscription {
            Engine::Delegate<void(const T&)> withPayload;
            Engine::Delegate<void()> plain;
            const SignalBus* via = nullptr;
        };
        using List = std::vector<Subscription>;

        explicit Declaration(std::string name) : DeclarationBase(std::move(name)) {}

        std::size_t SubscriberCount() const override { return list ? list->size() : 0; }

        void Add(Subscription subscription) {
            auto next = list ? std::make_shared<List>(*list) : std::make_shared<List>();
            next->push_back(std::move(subscription));
            list = std::move(next);
        }

        template <class Match>
        bool RemoveLast(Match match) {
            if (!list) return false;
            for (auto i = list->size(); i-- > 0;) {
                if (match((*list)[i])) {
                    auto next = std::make_shared<List>(*list);
                    next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                    list = std::move(next);
                    return true;
                }
            }
            return false;
        }

        void RemoveVia(const SignalBus* bus) override {
            if (!list) return;
            auto next = std::make_shared<List>(*list);
            std::erase_if(*next, [bus](const Subscription& s) { return s.via == bus; });
            list = std::move(next);
        }

        std::shared_ptr<const List> list;
    };

    const std::shared_ptr<DeclarationBase>* Find(TypeKey key) const;

    template <class T>
    Declaration<T>* FindTyped() const {
        auto* found = Find(TypeKey::Of<T>());
        return found ? static_cast<Declaration<T>*>(found->get()) : nullptr;
    }

    template <class T>
    Declaration<T>& Declared(std::string_view action) const {
        auto* declaration = FindTyped<T>();
        if (!declaration) ThrowUndeclared(action, TypeName<T>());
        return *declaration;
    }

    template <class T>
    void AddSubscription(typename Declaration<T>::Subscription subscription) {
        if (!subscription.withPayload && !subscription.plain)
            throw System::ArgumentNullException("Subscribe: empty handler for signal '" + TypeName<T>() +
                                                "'");
        auto* found = Find(TypeKey::Of<T>());
        if (!found) ThrowUndeclared("Subscribed to", TypeName<T>());
        static_cast<Declaration<T>*>(found->get())->Add(std::move(subscription));
        Remember(*found);
    }

    template <class T>
    void RequireRemoved(bool removed) const {
        if (removed) return;
        Declared<T>("Unsubscribed from");
        throw SignalException("Unsubscribe: the handler is not subscribed to signal '" + TypeName<T>() + "'");
    }

    void Remember(const std::shared_ptr<DeclarationBase>& declaration);
    [[noreturn]] static void ThrowUndeclared(std::string_view action, const std::string& name);
    static void WarnNoSubscribers(const SignalDeclaration& declaration);

    std::shared_ptr<SignalBus> _parent;
    std::unordered_map<const void*, std::shared_ptr<DeclarationBase>> _declarations;
    // Parents' declarations this bus subscribed to, so that teardown can take those back.
    std::vector<std::weak_ptr<DeclarationBase>> _foreign;
};

class Container;

// Binds the signal bus in a container: the root bus in the project context, or a bus chained to
// the nearest parent's bus in a sub-container.
class SignalBusInstaller final : public Installer {
  public:
    static void Install(Container& container);
    void InstallBindings(Container& container) override { Install(container); }
};

}  // namespace Di
