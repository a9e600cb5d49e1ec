#pragma once
// Runs every action in the engine. A running action keeps its target alive.
// Actions added during a frame are first stepped in the next frame; actions
// removed while the manager iterates are unlinked after the pass, so an
// action's callback may stop any action, its own included. What a removed
// entry held is let go through the autorelease pool, so nothing is freed in
// the middle of a call into the manager.
#include "engine/core/Ref.h"

#include <cstdint>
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
    std::size_t size() const;

    void beginFrame(std::uint64_t n) { frame_ = n; }
    void update(double dt);
    void clear();

  private:
    struct Entry {
        RefPtr<Action> action;
        RefPtr<Node> target;
        std::uint64_t addedFrame;
        bool alive;
    };
    // Marks entry i dead, keeps the target's action count and stops the action.
    void retire(std::size_t i);
    void compact();

    std::vector<Entry> entries_;
    std::uint64_t frame_ = 0;
    bool iterating_ = false;
    bool dirty_ = false;
};

} // namespace eng
