#pragma once
// Named notifications ("event_come_to_foreground"). Observers are keyed by an
// owner so a node can drop all of its subscriptions when it leaves.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Notifications {
  public:
    // One subscription per name and owner: adding again replaces the callback.
    // Changes made by a callback during post() apply at once: a removed
    // observer is not called any more, an added one is called from the next post.
    void add(const std::string& name, const void* owner, std::function<void()> fn);
    void remove(const void* owner);
    void remove(const std::string& name, const void* owner);
    void post(const std::string& name);
    std::size_t observerCount() const { return obs_.size(); }

    // Sees every name posted, observed or not, before its observers run (the
    // runner's trace).
    std::function<void(const std::string& name)> onPost;

  private:
    // Serials grow with every add, so obs_ stays sorted by serial and a post
    // can find a snapshot's entries again after callbacks changed the list.
    struct Obs {
        std::uint64_t serial;
        std::string name;
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Obs> obs_;
    std::uint64_t nextSerial_ = 1;
};

} // namespace eng
