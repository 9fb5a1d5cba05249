/*
 * Pins how the generic pool makes, hands out, selects and takes back instances, using small parts
 * that write to one ordered journal. Spawn finds a free instance or has the creator make one, lets
 * the spawner prepare it and then calls its spawn handler. Despawn gives the instance to the
 * despawner along with a callback, and the instance is free once that callback has run. Take
 * returns the journal and empties it, so tests drain earlier steps before they compare.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/exceptions.h"
#include "foundation/utils/pools/objects_pool.h"

namespace {

using namespace Utils::ObjectsPools;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Journal = std::vector<std::string>;

class Item : public Interfaces::IPoolObjectSetupHandler,
             public Interfaces::IPoolObjectSpawnHandler,
             public Interfaces::IPoolObjectDespawnHandler {
  public:
    Item(Journal& journal, int id) : journal(journal), id(id) {}
    void OnSetup() override { Note("setup"); }
    void OnSpawn() override { Note("spawn"); }
    void OnDespawn() override { Note("despawn"); }
    void Note(const std::string& what) { journal.push_back(what + " " + std::to_string(id)); }
    // Held by reference, so the journal has to outlive every item that writes to it.
    Journal& journal;
    const int id;
};

// The parameter records are plain aggregates, so {} means all zeros: Spawn({}, {1}) prepares with
// tag 0 and creates with id 1.
struct ItemParams {
    int id;
};
struct ItemSpawnParams {
    int tag;
};
struct ItemDespawnParams {
    bool later;
};

class ItemCreator : public Base::PoolObjectCreator<Item, ItemParams> {
  public:
    explicit ItemCreator(Journal& journal) : _journal(journal) {}
    std::shared_ptr<Item> Create(ItemParams parameters) override {
        _journal.push_back("create " + std::to_string(parameters.id));
        return returnNull ? nullptr : std::make_shared<Item>(_journal, parameters.id);
    }
    // Makes creation fail on demand. The attempt is still journaled, since the note is written
    // before the flag is looked at.
    bool returnNull = false;

  private:
    Journal& _journal;
};

class ItemSpawner : public Base::PoolObjectSpawner<Item, ItemSpawnParams> {
  public:
    void Prepare(std::shared_ptr<Item>& instance, ItemSpawnParams parameters) override {
        // The tag goes into the note so a test can see which spawn parameters arrived, as in
        // "prepare(7) 42".
        instance->Note("prepare(" + std::to_string(parameters.tag) + ")");
    }
};

// Puts instances away at once, or when the test says so.
class ItemDespawner : public Base::PoolObjectDespawner<Item, ItemDespawnParams> {
  public:
    void Deactivate(std::shared_ptr<Item> instance, ItemDespawnParams parameters,
                    std::function<void()> callback) override {
        instance->Note("deactivate");
        if (parameters.later)
            pending.push_back(std::move(callback));
        else
            callback();
    }
    // Callbacks of the returns asked for later. A test runs one by hand to finish that
    // deactivation, even after the pool is gone.
    std::vector<std::function<void()>> pending;
};

using Pool = Base::ObjectsPool<Item, ItemParams, ItemSpawnParams, ItemDespawnParams>;

// Opens the pool's books to the tests.
class TestPool : public Pool {
  public:
    using Pool::Pool;
    // The size of the buffer handed to selectors, which can be larger than the number of free
    // instances in it.
    std::size_t BufferSlots() const { return inactiveItemsBuffer.size(); }
    std::size_t Count() const { return itemsPool.Count(); }
    bool InUse(const std::shared_ptr<Item>& item) const {
        // Find gives null for an item the pool does not hold, so an unknown item reports false,
        // just like a free one.
        const bool* flag = itemsPool.Find(item);
        return flag && *flag;
    }
};

class RecordingSelector : public Interfaces::IPoolObjectSelector<Item> {
  public:
    // Only the first instancesCount entries belong to the offer. The vector is the pool's reused
    // buffer and may be longer, so its size must not be used as the count.
    std::shared_ptr<Item> Select(const std::vector<std::shared_ptr<Item>>& instances,
                                 int instancesCount) override {
        // Cleared on each call, so offered describes the latest selection alone.
        offered.clear();
        for (int i = 0; i < instancesCount; ++i)
            offered.push_back(instances[static_cast<std::size_t>(i)]->id);
        // With no pick set the answer is null, which tells the pool to make a new instance.
        return pick ? pick(instances, instancesCount) : nullptr;
    }
    std::function<std::shared_ptr<Item>(const std::vector<std::shared_ptr<Item>>&, int)> pick;
    std::vector<int> offered;
};

class ObjectsPoolTest : public ::testing::Test {
  protected:
    // Returns a unique_ptr so that a test can destroy the pool early and see what a late callback
    // does.
    std::unique_ptr<TestPool> MakePool(std::vector<std::shared_ptr<Item>> preMade = {}, int initialSize = 0,
                                       std::vector<ItemParams> params = {}) {
        return std::make_unique<TestPool>(creator, spawner, despawner, std::move(preMade), initialSize,
                                          std::move(params));
    }
    Journal Take() { return std::exchange(journal, {}); }

    // Declared before the creator, which binds a reference to it during construction. The parts
    // are shared by all pools of one test, so changing one affects each of them.
    Journal journal;
    std::shared_ptr<ItemCreator> creator = std::make_shared<ItemCreator>(journal);
    std::shared_ptr<ItemSpawner> spawner = std::make_shared<ItemSpawner>();
    std::shared_ptr<ItemDespawner> despawner = std::make_shared<ItemDespawner>();
};

TEST_F(ObjectsPoolTest, SpawnOnAnEmptyPoolMakesAnInstanceWithTheObjectParams) {
    auto pool = MakePool();
    auto item = pool->Spawn({7}, {42});
    EXPECT_EQ(item->id, 42);
    // Setup runs when a created instance enters the pool and is not repeated on reuse; prepare and
    // spawn run on each hand-out.
    EXPECT_THAT(Take(), ElementsAre("create 42", "setup 42", "prepare(7) 42", "spawn 42"));
    EXPECT_TRUE(pool->InUse(item));
}

TEST_F(ObjectsPoolTest, ReturnedInstancesAreHandedOutAgainFirstAddedFirst) {
    auto pool = MakePool();
    auto a = pool->Spawn({}, {1});
    auto b = pool->Spawn({}, {2});
    pool->Despawn(a);
    EXPECT_FALSE(pool->InUse(a));
    Take();
    EXPECT_EQ(pool->Spawn(), a);
    EXPECT_THAT(Take(), ElementsAre("prepare(0) 1", "spawn 1")) << "prepared again, nothing made";
    EXPECT_EQ(pool->Count(), 2u);

    // b is returned before a, yet a comes out next: the order of joining the pool decides, not the
    // order of return.
    pool->Despawn(b);
    pool->Despawn(a);
    EXPECT_EQ(pool->Spawn(), a) << "of two free instances the one added first";
}

TEST_F(ObjectsPoolTest, ConstructionAddsPreMadeInstancesThenPopulates) {
    auto preMade = std::make_shared<Item>(journal, 9);
    // Three instances are asked for with two records, so the third is created from a zeroed record
    // and gets id 0.
    auto pool = MakePool({preMade}, 3, {{1}, {2}});
    EXPECT_THAT(Take(),
                ElementsAre("setup 9", "create 1", "setup 1", "create 2", "setup 2", "create 0", "setup 0"))
        << "the third instance gets the all-zero record";
    EXPECT_EQ(pool->Count(), 4u);
    // Twice the four instances held, so the buffer is sized for the final count. Growing one
    // instance at a time would go to 2, then 6 at the third, and stay at 6.
    EXPECT_EQ(pool->BufferSlots(), 8u);
    EXPECT_EQ(pool->Spawn(), preMade);

    // The same instance given twice is refused, since the pool keeps one in-use flag for each.
    EXPECT_THROW(MakePool({preMade, preMade}), System::ArgumentException);
    creator->returnNull = true;
    EXPECT_THROW(MakePool({}, 1), System::ArgumentNullException);
}

TEST_F(ObjectsPoolTest, PopulatingIterativelyIsLazyAndStartsOverEachTime) {
    auto pool = MakePool();
    // Just the first instance of a run has a record, with id 10; the other four get zeroed ones.
    auto sequence = pool->PopulateIteratively(5, {{10}});
    EXPECT_EQ(pool->Count(), 0u) << "nothing until enumerated";

    auto steps = sequence.GetEnumerator();
    ASSERT_TRUE(steps.MoveNext());
    EXPECT_EQ(steps.Current(), 0);
    EXPECT_EQ(pool->Count(), 1u) << "one instance per step";
    // An enumerator cannot be rewound; starting over means asking the sequence for a new one.
    EXPECT_THROW(steps.Reset(), System::NotSupportedException);

    std::vector<int> yielded;
    for (int i : sequence) yielded.push_back(i);
    EXPECT_THAT(yielded, ElementsAre(0, 1, 2, 3, 4));
    // The body is empty because stepping through the sequence is what creates the instances.
    for ([[maybe_unused]] int i : sequence) {
    }
    // One from the enumerator left after its first step, plus five from each of the two full
    // loops.
    EXPECT_EQ(pool->Count(), 11u);
}

TEST_F(ObjectsPoolTest, TheSelectorBufferGrowsToTwiceTheInstancesWhenOutgrown) {
    struct Case {
        int initial;
        // Counts must rise within a row, since the loop below adds instances and removes none.
        std::vector<std::pair<int, std::size_t>> afterCount;  // instances -> buffer slots
    };
    // The buffer grows when the count exceeds its slots, to twice that count. Starting with 2
    // gives 4 slots, enough until the fifth instance makes it 10. Starting empty, growth comes at
    // 1, 3 and 7, giving 2, 6 and 14.
    const Case cases[] = {
        {2, {{2, 4}, {4, 4}, {5, 10}}},
        {0, {{0, 0}, {1, 2}, {2, 2}, {3, 6}, {6, 6}, {7, 14}}},
    };
    for (const auto& c : cases) {
        auto pool = MakePool({}, c.initial);
        for (auto [count, slots] : c.afterCount) {
            while (pool->Count() < static_cast<std::size_t>(count)) pool->Spawn();
            EXPECT_EQ(pool->BufferSlots(), slots) << c.initial << " " << count;
        }
    }
}

TEST_F(ObjectsPoolTest, ASelectorChoosesAmongTheFreeInstancesOnly) {
    auto pool = MakePool({}, 3, {{1}, {2}, {3}});
    RecordingSelector selector;
    // Picks the last one offered. The index comes from count because the buffer has 6 slots for
    // these 3 instances.
    selector.pick = [](const auto& instances, int count) {
        return instances[static_cast<std::size_t>(count - 1)];
    };
    auto third = pool->Spawn({}, {}, &selector);
    EXPECT_THAT(selector.offered, ElementsAre(1, 2, 3));
    EXPECT_EQ(third->id, 3);
    // These two calls take the remaining instances, 2 and then 1, so nothing is free for the next
    // selection.
    pool->Spawn({}, {}, &selector);
    pool->Spawn({}, {}, &selector);
    Take();

    selector.pick = nullptr;
    auto made = pool->Spawn({}, {4}, &selector);
    EXPECT_THAT(selector.offered, IsEmpty()) << "called with a count of 0";
    EXPECT_THAT(Take(), ElementsAre("create 4", "setup 4", "prepare(0) 4", "spawn 4"));

    // An instance from elsewhere joins the pool in use, without its setup.
    auto stranger = std::make_shared<Item>(journal, 99);
    selector.pick = [&](const auto&, int) { return stranger; };
    EXPECT_EQ(pool->Spawn({}, {}, &selector), stranger);
    EXPECT_THAT(Take(), ElementsAre("prepare(0) 99", "spawn 99"));
    EXPECT_TRUE(pool->InUse(stranger));
    // An instance that joins through a selector also counts towards the buffer, which must be able
    // to hold them all once they are free.
    EXPECT_GE(pool->BufferSlots(), pool->Count());
}

TEST_F(ObjectsPoolTest, AnInstanceIsFreeOnlyOnceItsDeactivationCompletes) {
    auto pool = MakePool();
    auto item = pool->Spawn({}, {1});
    Take();
    // The flag makes the despawner keep the callback, so the return stays unfinished until the
    // test runs it.
    pool->Despawn(item, {true});
    EXPECT_TRUE(pool->InUse(item));
    // The one instance is not free yet, so this call makes a second one, which stays in use for
    // the rest of the test.
    EXPECT_NE(pool->Spawn(), item) << "still being put away";
    despawner->pending.front()();
    EXPECT_FALSE(pool->InUse(item));

    // Returned twice: deactivated twice, the handler runs twice, and it ends free.
    auto twice = pool->Spawn();
    Take();
    pool->Despawn(twice);
    pool->Despawn(twice);
    EXPECT_THAT(Take(), ElementsAre("deactivate 1", "despawn 1", "deactivate 1", "despawn 1"));
    EXPECT_FALSE(pool->InUse(twice));

    // A deactivation that ends after the pool is gone does nothing.
    pool->Spawn();
    // The Spawn above handed out this same instance again, the one that was free.
    pool->Despawn(twice, {true});
    pool.reset();
    // The callback queued last is the unfinished one; the front of the list was already run above.
    // It must not touch the destroyed pool.
    despawner->pending.back()();
}

// A std::string implements none of the handler interfaces, which shows that the pool does not
// require them.
TEST_F(ObjectsPoolTest, PlainValuesCanBePooled) {
    struct Make : Base::PoolObjectCreator<std::string, int> {
        std::shared_ptr<std::string> Create(int n) override {
            return std::make_shared<std::string>(std::to_string(n));
        }
    };
    struct Exclaim : Base::PoolObjectSpawner<std::string, int> {
        void Prepare(std::shared_ptr<std::string>& text, int) override { *text += "!"; }
    };
    struct Away : Base::PoolObjectDespawner<std::string, int> {
        void Deactivate(std::shared_ptr<std::string>, int, std::function<void()> done) override { done(); }
    };
    Base::ObjectsPool<std::string, int, int, int> pool(std::make_shared<Make>(), std::make_shared<Exclaim>(),
                                                       std::make_shared<Away>());
    auto text = pool.Spawn(0, 5);
    pool.Despawn(text);
    // The same string is prepared twice: "5" becomes "5!" on the first spawn and "5!!" on this
    // one. A newly made one would have a single mark.
    EXPECT_EQ(*pool.Spawn(), "5!!");
}

}  // namespace
