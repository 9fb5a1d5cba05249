/*
 * Queues layout roots and rebuilds them in batches. A request climbs to the outermost connected
 * group and is stored there once; a later call takes the queue and processes the roots from the
 * top of the hierarchy down. Each rebuild finishes widths before it starts on heights, measuring
 * children before parents and applying sizes in the opposite direction. The queue and the rebuild
 * counter are shared globals without locking.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/log.h"
#include "engine/objects/game_object.h"
#include "engine/objects/ref.h"
#include "engine/ui/layout.h"

namespace Engine::UI::LayoutRebuilder {

namespace {

// Roots waiting for a rebuild, without duplicates. The references can go dead while queued, so
// they are checked before use.
std::vector<Ref<RectTransform>> g_pending;
// A counter rather than a flag, so a rebuild started within another does not end the outer one's
// state.
int g_rebuilding = 0;

bool IsEnabled(const Component& c) {
    auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->IsActiveAndEnabled();
}

template <class Role>
bool HasEnabled(const GameObject& object) {
    for (const auto& c : object.Components())
        if (dynamic_cast<const Role*>(c.get()) && IsEnabled(*c)) return true;
    return false;
}

template <class Role>
std::vector<std::shared_ptr<Component>> Enabled(const GameObject& object) {
    // Shared pointers keep the components alive while the actions run, even if one of them removes
    // a component.
    std::vector<std::shared_ptr<Component>> found;
    for (const auto& c : object.Components())
        if (dynamic_cast<const Role*>(c.get()) && IsEnabled(*c)) found.push_back(c);
    return found;
}

std::vector<RectTransform*> RectChildren(const RectTransform& rect) {
    std::vector<RectTransform*> children;
    for (int i = 0; i < rect.ChildCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(&rect.GetChild(i))) children.push_back(child);
    return children;
}

// Elements report their sizes children first, so that a group sums sizes already computed.
void PerformLayoutCalculation(RectTransform& rect, const std::function<void(ILayoutElement&)>& action) {
    if (!rect.GameObject().ActiveInHierarchy()) return;
    auto elements = Enabled<ILayoutElement>(rect.GameObject());
    // Ends the descent at an object that neither measures nor groups; whatever lies below has no
    // part in this root's sizes.
    if (elements.empty() && !HasEnabled<ILayoutGroup>(rect.GameObject())) return;
    for (auto* child : RectChildren(rect)) PerformLayoutCalculation(*child, action);
    for (auto& e : elements) action(*dynamic_cast<ILayoutElement*>(e.get()));
}

// Controllers set sizes parents first: the self controller of an object before its groups.
void PerformLayoutControl(RectTransform& rect, const std::function<void(ILayoutController&)>& action) {
    if (!rect.GameObject().ActiveInHierarchy()) return;
    auto controllers = Enabled<ILayoutController>(rect.GameObject());
    // Ends the branch here too. A group further down is not reached from this root, but
    // MarkLayoutForRebuild stops its climb at the same gap and queues that group separately.
    if (controllers.empty()) return;
    for (auto& c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c.get())) action(*dynamic_cast<ILayoutController*>(c.get()));
    for (auto& c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c.get()))
            action(*dynamic_cast<ILayoutController*>(c.get()));
    for (auto* child : RectChildren(rect)) PerformLayoutControl(*child, action);
}

int Depth(const Transform& t) {
    int depth = 0;
    for (auto p = t.Parent(); p; p = p->Parent()) ++depth;
    return depth;
}

}  // namespace

void ForceRebuildLayoutImmediate(RectTransform& layoutRoot) {
    ++g_rebuilding;
    try {
        // Heights may depend on final widths, as in a grid that counts its columns from its width,
        // so widths are applied before heights are measured.
        PerformLayoutCalculation(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
        PerformLayoutControl(layoutRoot, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
        PerformLayoutCalculation(layoutRoot, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
        PerformLayoutControl(layoutRoot, [](ILayoutController& c) { c.SetLayoutVertical(); });
    } catch (...) {
        // The counter must drop on failure as well, otherwise later requests would be ignored for
        // good.
        --g_rebuilding;
        throw;
    }
    --g_rebuilding;
}

void MarkLayoutForRebuild(RectTransform& rect) {
    if (g_rebuilding > 0 || rect.IsDestroyed()) return;
    RectTransform* root = &rect;
    while (true) {
        auto parent = root->Parent();
        auto* parentRect = parent ? dynamic_cast<RectTransform*>(parent.Get()) : nullptr;
        // Climbs while the direct parent has an enabled group, since a changed child size can
        // alter each of them. A parent without one ends the chain, even if a group exists higher
        // up.
        if (!parentRect || !HasEnabled<ILayoutGroup>(parentRect->GameObject())) break;
        root = parentRect;
    }
    // No group above and no controller on the object itself means nothing would be laid out.
    if (root == &rect && !HasEnabled<ILayoutController>(rect.GameObject())) return;
    Ref<RectTransform> ref(root);
    if (std::find(g_pending.begin(), g_pending.end(), ref) == g_pending.end()) g_pending.push_back(ref);
}

bool HasPendingRebuilds() {
    // Asking also cleans up: dead references are removed first, so they do not count as pending.
    std::erase_if(g_pending, [](const Ref<RectTransform>& r) { return !r.IsAlive(); });
    return !g_pending.empty();
}

bool IsRebuildingLayout() {
    return g_rebuilding > 0;
}

bool PerformPendingRebuilds() {
    if (g_rebuilding > 0 || !HasPendingRebuilds()) return false;
    // Taken out of the shared queue first, so requests that arrive between two rebuilds wait for
    // the next call instead of changing this loop.
    auto pending = std::move(g_pending);
    g_pending.clear();
    std::vector<std::pair<int, std::shared_ptr<RectTransform>>> roots;
    // Depth runs before the pointer is given up, because std::move alone moves nothing until the
    // pair is built.
    for (auto& r : pending)
        if (auto strong = r.Lock()) roots.emplace_back(Depth(*strong), std::move(strong));
    // Ancestors go first, as their layout can resize deeper roots; equal depths keep the order of
    // request.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, rect] : roots) {
        // An earlier rebuild in this loop may have destroyed the object, although the pointer
        // keeps its memory valid.
        if (rect->IsDestroyed()) continue;
        try {
            ForceRebuildLayoutImmediate(*rect);
        } catch (...) {
            // Logged and passed over, so one failing root does not keep the rest from being
            // rebuilt.
            Debug::LogException(std::current_exception());
        }
    }
    return true;
}

}  // namespace Engine::UI::LayoutRebuilder
