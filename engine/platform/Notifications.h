#pragma once
// Named notifications ("event_come_to_foreground"). Observers are keyed by an
// owner so a node can drop all of its subscriptions when it leaves.
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Notifications {
  public:
    void add(const std::string& name, const void* owner, std::function<void()> fn);
    void remove(const void* owner);
    void remove(const std::string& name, const void* owner);
    void post(const std::string& name);
    std::size_t observerCount() const { return obs_.size(); }

  private:
    struct Obs {
        std::string name;
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Obs> obs_;
};

} // namespace eng
