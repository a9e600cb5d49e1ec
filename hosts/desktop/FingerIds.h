#pragma once
// Engine touch ids for SDL fingers. The mouse is touch 0, so fingers take
// the smallest free id from 1 up, and give it back when lifted; at most
// kMaxFingers are down at once (the engine tracks ten touches).
#include <cstdint>
#include <utility>
#include <vector>

namespace chores::desktop {

class FingerIds {
  public:
    static constexpr int kFirstId = 1;
    static constexpr int kMaxFingers = 9;
    using Key = std::pair<std::int64_t, std::int64_t>; // SDL touch device, finger

    // A new id for a finger that went down; -1 when all are taken. A finger
    // already down keeps its id.
    int press(Key finger) {
        if (const int id = find(finger); id >= 0) return id;
        if (static_cast<int>(down_.size()) >= kMaxFingers) return -1;
        int id = kFirstId;
        while (taken(id)) ++id;
        down_.push_back({finger, id});
        return id;
    }
    // The id of a finger that is down, or -1.
    int find(Key finger) const {
        for (const auto& [k, id] : down_)
            if (k == finger) return id;
        return -1;
    }
    // Frees the finger's id and returns it, or -1 when it was not down.
    int lift(Key finger) {
        for (std::size_t i = 0; i < down_.size(); ++i)
            if (down_[i].first == finger) {
                const int id = down_[i].second;
                down_.erase(down_.begin() + static_cast<std::ptrdiff_t>(i));
                return id;
            }
        return -1;
    }
    // Every (finger, id) down now.
    const std::vector<std::pair<Key, int>>& down() const { return down_; }
    void clear() { down_.clear(); }

  private:
    bool taken(int id) const {
        for (const auto& d : down_)
            if (d.second == id) return true;
        return false;
    }
    std::vector<std::pair<Key, int>> down_;
};

} // namespace chores::desktop
