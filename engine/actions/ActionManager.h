#pragma once
// Runs every action in the engine. A running action keeps its target alive.
// Actions added during a frame are first stepped in the next frame; actions
// removed while the manager iterates are unlinked after the pass, so an
// action's callback may stop any action, its own included. What a removed
// entry held is let go through the autorelease pool, so nothing is freed in
// the middle of a call into the manager.
//
// Costs, n running actions in all and k on the target asked about:
//   addAction, removeAction                      O(1) (amortised)
//   removeAllActionsFromTarget, ...ByTag, get... O(k)
//   numberOfRunningActions, size                 O(1)
//   update, removeActionsOutside                 O(n)
// Actions step in the order they were added, whatever was removed between.
#include "engine/core/Ref.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    // Drops the actions of every node that does not hang under `root`: when a
    // scene goes, an action on a node that was never added to it (or was
    // taken out) would otherwise keep that node alive for good, skipped as
    // paused frame after frame.
    void removeActionsOutside(const Node* root);
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned numberOfRunningActions(const Node* target) const;
    std::size_t size() const { return live_; }

    void beginFrame(std::uint64_t n) { frame_ = n; }
    void update(double dt);
    void clear();

  private:
    struct Entry {
        RefPtr<Action> action; // both null once the entry is dead
        RefPtr<Node> target;
        // Its neighbours among the actions of its target, in the order they
        // were added.
        Action* prevOnTarget;
        Action* nextOnTarget;
        std::uint64_t addedFrame;
        // The action's footprint, read in ahead of its step (none when it
        // is too spread out to be worth it).
        const char* hot;
        std::uint32_t hotBytes;
        bool alive;
    };
    // A target's running actions, linked through their entries.
    struct OnTarget {
        Action* first = nullptr;
        Action* last = nullptr;
        unsigned count = 0;
    };
    // Marks entry i dead, unlinks it, keeps the target's action count, stops
    // the action and hands what the entry held to the autorelease pool.
    void retire(std::size_t i);
    // The entry of an action this manager runs, or null.
    Entry* entryOf(const Action* a);
    // The entry of an action this manager runs (which has one).
    Entry& linksOf(const Action* a);
    // Drops dead entries once they outnumber the live ones, unless a pass is
    // under way.
    void compactIfSparse();
    void compact();

    std::vector<Entry> entries_; // in the order the actions were added
    std::unordered_map<const Node*, OnTarget> byTarget_;
    std::size_t live_ = 0;
    std::uint64_t frame_ = 0;
    // Passes over entries_ under way (the frame's, clear(), a scene change):
    // entries keep their places until the last one ends.
    unsigned walking_ = 0;
};

} // namespace eng
