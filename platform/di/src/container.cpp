/*
 * Builds bound objects on demand, shares the non-transient ones and tears them down in reverse. A
 * statement is one binding declaration and owns a binding per contract type; the type-and-id lists
 * and the bindings refer to statements by raw pointer. A resolve walks from the asking container
 * up its parents to the first match, then goes through Get and ObjectOf, where the statement's
 * owner creates the object inside a BuildScope that detects circles. Initialize runs once, after
 * the bindings are made, and creates, ticks and initialises the hooked objects. Dispose undoes
 * this, children first, and leaves the container unusable.
 */
#include "di/container.h"

#include <algorithm>
#include <string>

#include "di/tick_manager.h"
#include "engine/log.h"

namespace Di {

namespace Detail {

namespace {
// The statement pointer is the identity used to spot a circle; the type only serves messages. It
// is null for a build that has no statement, which then shows in the chain but is not checked.
struct Frame {
    const std::type_info* type;
    const void* statement;
};
// The objects being built on this thread, outermost first.
thread_local std::vector<Frame> g_building;

std::string Chain(const std::vector<Frame>& frames, const std::type_info* last) {
    std::string chain;
    for (const auto& frame : frames) {
        if (!chain.empty()) chain += " -> ";
        chain += TypeName(*frame.type);
    }
    if (last) chain += " -> " + TypeName(*last);
    return chain;
}
}  // namespace

// The check comes before the push: when it throws, the destructor does not run, so the stack must
// still be as it was. With X, A, B being built and A requested again, the message starts at the
// first A and reads "A -> B -> A", leaving out X, which is not part of the circle.
BuildScope::BuildScope(const std::type_info& type, const void* statement) {
    if (statement) {
        auto again = std::find_if(g_building.begin(), g_building.end(),
                                  [statement](const Frame& f) { return f.statement == statement; });
        if (again != g_building.end())
            throw ResolveException("Circular dependency: " +
                                   Chain(std::vector<Frame>(again, g_building.end()), &type));
    }
    g_building.push_back({&type, statement});
}

BuildScope::~BuildScope() {
    g_building.pop_back();
}

// Empty when nothing is being built, so callers append it to a message unconditionally.
std::string BuildChain() {
    return g_building.empty() ? std::string() : " while building " + Chain(g_building, nullptr);
}

// The order matters: RemoveFromKey looks under the statement's current id, so the bindings must
// leave their lists before the id changes and rejoin afterwards under the new one.
void SetStatementId(Container& container, Statement& statement, std::string id) {
    container.CheckUsable();
    for (auto& binding : statement.bindings) container.RemoveFromKey(*binding);
    statement.id = std::move(id);
    for (auto& binding : statement.bindings) container.AddToKey(*binding);
}

}  // namespace Detail

namespace {

std::string KeyText(TypeKey key, std::string_view id) {
    std::string text = "'" + TypeName(*key.info) + "'";
    if (!id.empty()) text += " with id \"" + std::string(id) + "\"";
    return text;
}

// Reads the first binding for its message, so the statement must have at least one contract.
[[noreturn]] void ThrowNoCreator(const Detail::Statement& statement) {
    const auto& first = *statement.bindings.front();
    throw ResolveException("The binding of " + KeyText(first.contract, statement.id) +
                           " has no way to create its object (use To<T>, FromInstance or FromMethod)" +
                           Detail::BuildChain());
}

// Logs instead of rethrowing, so one failing hook does not keep the others from running. Dispose
// is also called by the destructor, where an escaping exception would end the process.
template <class Hook>
void RunHook(Hook&& hook) {
    try {
        hook();
    } catch (...) {
        Engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

std::shared_ptr<Container> Container::Create() {
    return std::make_shared<Container>(Passkey{}, nullptr);
}

Container::Container(Passkey, std::shared_ptr<Container> parent) : _parent(std::move(parent)) {}

Container::~Container() {
    Dispose();
}

std::shared_ptr<Container> Container::CreateSubContainer() {
    CheckUsable();
    // The child owns its parent, while the parent only holds the child weakly, so the two form no
    // ownership cycle. The caller must keep the returned pointer, or the child is destroyed at
    // once.
    auto child = std::make_shared<Container>(Passkey{}, shared_from_this());
    std::erase_if(_children, [](const std::weak_ptr<Container>& c) { return c.expired(); });
    _children.push_back(child);
    return child;
}

void Container::CheckUsable() const {
    if (_disposed) throw System::InvalidOperationException("The container was disposed");
}

Detail::Statement& Container::AddStatement(std::initializer_list<TypeKey> contracts) {
    CheckUsable();
    auto statement = std::make_unique<Detail::Statement>();
    statement->owner = this;
    // The number of statements so far serves as this one's position in binding order. AddToKey
    // sorts by it, so it must be set before the bindings are added below.
    statement->sequence = _statements.size();
    for (const auto& contract : contracts) {
        auto binding = std::make_unique<Detail::Binding>();
        binding->contract = contract;
        binding->statement = statement.get();
        statement->bindings.push_back(std::move(binding));
    }
    for (auto& binding : statement->bindings) AddToKey(*binding);
    _statements.push_back(std::move(statement));
    // Statements are held by unique_ptr, so this reference and the raw pointers in the bindings
    // stay valid when the vector grows.
    return *_statements.back();
}

// In binding order: an id set later does not move a statement behind the ones made after it.
void Container::AddToKey(Detail::Binding& binding) {
    // For example, sequence 1 entering a list that holds 0 and 3 lands between them.
    auto& list = _bindings[binding.contract.tag].ListOf(binding.statement->id);
    auto at = std::upper_bound(
        list.begin(), list.end(), binding.statement->sequence,
        [](std::size_t sequence, const Detail::Binding* b) { return sequence < b->statement->sequence; });
    list.insert(at, &binding);
}

void Container::RemoveFromKey(Detail::Binding& binding) {
    auto entry = _bindings.find(binding.contract.tag);
    if (entry != _bindings.end()) entry->second.Remove(&binding, binding.statement->id);
}

const std::vector<Detail::Binding*>* Container::BindingsOf(TypeKey key, std::string_view id) const {
    auto entry = _bindings.find(key.tag);
    return entry == _bindings.end() ? nullptr : entry->second.Find(id);
}

// The nearest container with a match decides, so a local binding hides those of the parents.
// `optional` covers only a missing binding: several matches in that container, or a failure while
// creating the object, still throw.
std::shared_ptr<void> Container::ResolveKey(TypeKey key, std::string_view id, bool optional) {
    CheckUsable();
    for (Container* container = this; container; container = container->_parent.get()) {
        const auto* bindings = container->BindingsOf(key, id);
        if (!bindings) continue;
        if (bindings->size() > 1)
            throw ResolveException("Found multiple bindings for " + KeyText(key, id) +
                                   "; Resolve needs exactly one (ResolveAll gives all)" +
                                   Detail::BuildChain());
        return Get(*bindings->front());
    }
    if (optional) return nullptr;
    throw ResolveException("Unable to resolve " + KeyText(key, id) + Detail::BuildChain());
}

std::vector<std::shared_ptr<void>> Container::ResolveAllKey(TypeKey key, std::string_view id) {
    CheckUsable();
    // Collects first and creates afterwards, because building an object may add bindings and
    // change the lists being walked. This container's objects come first, then each parent's; with
    // no match the result is empty.
    std::vector<Detail::Binding*> matching;
    for (Container* container = this; container; container = container->_parent.get())
        if (const auto* bindings = container->BindingsOf(key, id))
            matching.insert(matching.end(), bindings->begin(), bindings->end());
    std::vector<std::shared_ptr<void>> all;
    all.reserve(matching.size());
    for (Detail::Binding* binding : matching) all.push_back(Get(*binding));
    return all;
}

bool Container::HasKey(TypeKey key, std::string_view id, bool localOnly) const {
    for (const Container* container = this; container;
         container = localOnly ? nullptr : container->_parent.get())
        if (container->BindingsOf(key, id)) return true;
    return false;
}

std::shared_ptr<void> Container::Get(Detail::Binding& binding) {
    // The cache is per binding: contracts of one statement share the object, but each keeps its
    // own pointer after the cast. A separate flag marks it filled, so a null result counts as
    // cached too.
    if (binding.ready) return binding.cached;
    auto object = ObjectOf(*binding.statement);
    auto contract = binding.cast(object);
    if (binding.statement->scope != Detail::Scope::Transient) {
        binding.cached = contract;
        binding.ready = true;
    }
    return contract;
}

std::shared_ptr<void> Container::ObjectOf(Detail::Statement& statement) {
    // Tests the flag and not the pointer, so a creator that returned null is not run again.
    if (statement.scope != Detail::Scope::Transient && statement.created) return statement.instance;
    if (!statement.create) ThrowNoCreator(statement);
    Detail::BuildScope scope(*statement.concrete, &statement);
    // The owner's bindings build the object, whichever container asked for it.
    auto object = statement.create(*statement.owner);
    // Reached only when the creator succeeds; after an exception the statement stays uncreated and
    // a later resolve tries again. Dependencies resolved during creation were recorded before this
    // object, so walking _created backwards disposes an object before what it was built from.
    if (statement.scope == Detail::Scope::Single) {
        statement.instance = object;
        statement.created = true;
        statement.owner->_created.push_back({object, statement.hooks});
    }
    return object;
}

// Pairs parameters with extra arguments by exact type, in order, using each argument once; -1
// marks a parameter left to the container. Parameters (A, B, A) with extras (A, A) give 0, -1, 1.
// A leftover argument is an error, so a mistyped one does not go unnoticed.
Detail::Extras Container::MatchExtras(const std::type_info& type, std::vector<ExtraArg> extra,
                                      const std::vector<TypeKey>& parameters) {
    Detail::Extras extras{std::move(extra), std::vector<int>(parameters.size(), -1)};
    std::vector<bool> used(extras.args.size(), false);
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        for (std::size_t e = 0; e < extras.args.size(); ++e) {
            if (!used[e] && extras.args[e].Type() == parameters[p]) {
                used[e] = true;
                extras.forParameter[p] = static_cast<int>(e);
                break;
            }
        }
    }
    for (std::size_t e = 0; e < extras.args.size(); ++e) {
        if (!used[e])
            throw ResolveException("Instantiate<" + TypeName(type) + ">: the extra argument of type '" +
                                   TypeName(*extras.args[e].Type().info) + "' fits no constructor parameter");
    }
    return extras;
}

void Container::Initialize() {
    CheckUsable();
    if (_initialized) throw DiException("The container is already initialized");
    // Set before anything is built, so a second call is refused even if this one fails midway.
    _initialized = true;
    // Bindings may be added while objects are built, so walk by index.
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        auto& s = *_statements[i];
        // Checked in a pass of its own, so a binding without a creator is reported before the next
        // pass builds anything.
        if (!s.create && s.scope != Detail::Scope::Instance) ThrowNoCreator(s);
    }
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        auto& s = *_statements[i];
        bool withHooks = s.scope != Detail::Scope::Transient && s.hooks.Any();
        // Creates what must exist without being asked for; other bindings wait for their first
        // resolve. Initialize hooks run only in the last pass, when these objects have been built
        // and the ticking ones added.
        if (s.nonLazy || withHooks) ObjectOf(s);
    }
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        auto& s = *_statements[i];
        if (s.scope != Detail::Scope::Transient && s.hooks.Ticks() && s.instance) AddToTickManager(s);
    }
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        auto& s = *_statements[i];
        if (s.scope != Detail::Scope::Transient && s.hooks.initializable && s.instance)
            s.hooks.initializable(s.instance.get())->Initialize();
    }
}

void Container::AddToTickManager(Detail::Statement& statement) {
    auto manager = TryResolve<TickManager>();
    if (!manager)
        throw DiException("'" + TypeName(*statement.concrete) +
                          "' ticks but no Di::TickManager is bound in this container or its parents");
    const auto& object = statement.instance;
    const auto& hooks = statement.hooks;
    Ticked ticked{manager, {}, {}, {}};
    if (hooks.tickable) {
        // The pointer shares ownership of the object but addresses its interface part, which the
        // hook finds from the untyped pointer. The same pointer is kept in the record so that
        // Dispose can remove it from the manager.
        ticked.tickable = std::shared_ptr<ITickable>(object, hooks.tickable(object.get()));
        manager->Add(ticked.tickable);
    }
    if (hooks.lateTickable) {
        ticked.lateTickable = std::shared_ptr<ILateTickable>(object, hooks.lateTickable(object.get()));
        manager->AddLate(ticked.lateTickable);
    }
    if (hooks.fixedTickable) {
        ticked.fixedTickable = std::shared_ptr<IFixedTickable>(object, hooks.fixedTickable(object.get()));
        manager->AddFixed(ticked.fixedTickable);
    }
    _ticked.push_back(std::move(ticked));
}

void Container::Dispose() {
    // _disposing stops a hook from re-entering, while _disposed stays false until the hooks have
    // run, because CheckUsable would otherwise refuse their resolves.
    if (_disposing || _disposed) return;
    _disposing = true;
    // Children go first, newest to oldest, since their objects may use services of this container.
    for (auto child = _children.rbegin(); child != _children.rend(); ++child)
        if (auto alive = child->lock()) alive->Dispose();
    _children.clear();

    for (auto t = _ticked.rbegin(); t != _ticked.rend(); ++t) {
        // The manager may belong to a parent and is held weakly here; if it is already gone there
        // is nothing to remove. This precedes the dispose hooks so that a disposed object is not
        // ticked.
        auto manager = t->manager.lock();
        if (!manager) continue;
        if (t->tickable) manager->Remove(t->tickable);
        if (t->lateTickable) manager->RemoveLate(t->lateTickable);
        if (t->fixedTickable) manager->RemoveFixed(t->fixedTickable);
    }
    _ticked.clear();

    // By index: a hook may still resolve (and so create) objects of this container.
    for (std::size_t i = _created.size(); i-- > 0;) {
        auto& created = _created[i];
        if (created.hooks.disposable && created.object)
            RunHook([&] { created.hooks.disposable(created.object.get())->Dispose(); });
    }
    // A second full pass, so late hooks run only after the Dispose pass has finished.
    for (std::size_t i = _created.size(); i-- > 0;) {
        auto& created = _created[i];
        if (created.hooks.lateDisposable && created.object)
            RunHook([&] { created.hooks.lateDisposable(created.object.get())->LateDispose(); });
    }

    // Release in reverse creation order, which also breaks cycles through injected containers.
    _disposed = true;
    // The lists point into the statements, so they go first. Dropping instances and caches next
    // leaves _created as the holder that sets the release order, newest first.
    _bindings.clear();
    for (auto& statement : _statements) {
        statement->instance.reset();
        statement->ResetCaches();
    }
    while (!_created.empty()) _created.pop_back();
    // Moved to a local first, so destructors triggered by the clearing find the member already
    // empty. The parent is released last and thus outlives this container's own objects.
    auto statements = std::move(_statements);
    statements.clear();
    _parent.reset();
}

// When only a parent has a bus, installs a chained one here, so that signals declared through this
// container end with it and not with the parent. With no bus anywhere up the chain it throws, so a
// root bus is not created by accident.
SignalBus& Container::LocalSignalBus() {
    CheckUsable();
    if (!HasLocalBinding<SignalBus>()) {
        if (!HasBinding<SignalBus>())
            throw DiException(
                "No Di::SignalBus is bound: install Di::SignalBusInstaller in the project context before "
                "declaring "
                "signals");
        SignalBusInstaller::Install(*this);
    }
    return *Resolve<SignalBus>();
}

}  // namespace Di
