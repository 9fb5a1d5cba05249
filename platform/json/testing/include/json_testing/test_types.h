#pragma once
// Saved types of a small made-up app for the tests and benchmarks of the typed serializer;
// RegisterTypes registers them once per program.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/datetime.h"
#include "json/guid.h"
#include "json/typed_serializer.h"

namespace Demo {

enum class Tier { Easy = 0, Medium = 1, Hard = 2 };

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

struct Reward {
    int type = 0;
    std::optional<std::string> itemId;
    std::optional<std::string> value;
};

struct Rewards {
    std::vector<Reward> rewards;
};

class Task {
  public:
    virtual ~Task() = default;
    int _stepsCount = 0;
    int _completedStepsCount = 0;
    Tier _taskTier = Tier::Easy;
    std::string _taskId;
    std::shared_ptr<Rewards> LevelRewardsConfig;

    bool IsClaimed() const { return _isClaimed; }
    void SetIsClaimed(bool value) { _isClaimed = value; }
    float Progress() const {
        return _stepsCount == 0 ? 0.0f : static_cast<float>(_completedStepsCount) / _stepsCount;
    }

  private:
    bool _isClaimed = false;
};

class OrderTask : public Task {
  public:
    std::map<std::string, int> _changes;
};

class DailyTask : public Task {
  public:
    System::DateTime _resetAt;
};

class RushOrderTask : public OrderTask {
  public:
    double _bonus = 0;
};

// Task is not the first base, so reaching it moves the pointer.
class Tagged {
  public:
    virtual ~Tagged() = default;
    std::string _tag;
};
class TaggedTask : public Tagged, public Task {};

// Never created: abstract, or a class not derived from Task.
class Shape {
  public:
    virtual ~Shape() = default;
    virtual double Area() const = 0;
};

class Unregistered : public Task {};

struct Node {
    std::vector<std::shared_ptr<Node>> Children;
};

struct Outer {
    struct Inner {
        int Value = 0;
    };
};

template <class T>
struct Box {
    T Item{};
};

void RegisterTypes();

// Box<T> under the generic name "Demo.Holder+Box`1[[T]], Assembly-CSharp".
template <class T>
void RegisterBox() {
    Json::TypeRegistry::Register<Box<T>>(
        Json::GenericTypeName("Demo.Holder+Box", {Json::TypeNameOf<T>()}, Json::Modules::App))
        .Member("Item", &Box<T>::Item);
}

}  // namespace Demo
