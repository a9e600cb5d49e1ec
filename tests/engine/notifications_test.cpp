#include "engine/platform/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng {
namespace {

// Observers record "<label>" when called; owners are just distinct addresses.
class NotificationsTest : public ::testing::Test {
  protected:
    // Captures a heap-held label by value, so a callback that outlives its
    // own std::function (self-removal without a copy) shows up under ASan.
    std::function<void()> record(const std::string& label) {
        const std::string held = label + std::string(32, ' ');
        return [this, held] { calls.push_back(held.substr(0, held.size() - 32)); };
    }
    Notifications n;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
};

TEST_F(NotificationsTest, PostCallsObserversOfThatNameInOrderOfAdding) {
    n.add("event_come_to_foreground", &a, record("a"));
    n.add("event_come_to_background", &b, record("b"));
    n.add("event_come_to_foreground", &c, record("c"));
    n.post("event_come_to_foreground");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    n.post("nobody listens");
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(NotificationsTest, RemoveByOwnerOrByNameAndOwner) {
    n.add("x", &a, record("a.x"));
    n.add("y", &a, record("a.y"));
    n.add("x", &b, record("b.x"));
    n.add("y", &b, record("b.y"));
    n.remove("x", &b);
    EXPECT_EQ(n.observerCount(), 3u);
    n.remove(&a);
    EXPECT_EQ(n.observerCount(), 1u);
    n.post("x");
    n.post("y");
    EXPECT_EQ(calls, (std::vector<std::string>{"b.y"}));
}

TEST_F(NotificationsTest, AddingAgainReplacesTheCallback) {
    n.add("x", &a, record("old"));
    n.add("x", &a, record("new"));
    n.add("x", &a, nullptr); // an empty callback is ignored
    EXPECT_EQ(n.observerCount(), 1u);
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(NotificationsTest, ObserverRemovingItselfDuringPost) {
    n.add("x", &a, [this] {
        n.remove(&a);
        record("a")(); // still running after its own entry is gone
    });
    n.add("x", &b, record("b"));
    n.post("x");
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationsTest, ObserverRemovedByAnEarlierOneIsNotCalled) {
    n.add("x", &a, [this] {
        calls.push_back("a");
        n.remove("x", &b);
        n.remove(&c);
    });
    n.add("x", &b, record("b"));
    n.add("x", &c, record("c"));
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    EXPECT_EQ(n.observerCount(), 1u);
}

TEST_F(NotificationsTest, ObserverAddedDuringPostWaitsForTheNextPost) {
    n.add("x", &a, [this] {
        calls.push_back("a");
        n.add("x", &b, record("b"));
        // Many adds force the list to grow while post walks it.
        for (int i = 0; i < 64; ++i) n.add("other", &calls + i, [] {});
    });
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationsTest, ObserverReplacedByTheSameOwnerDuringPostIsNotCalledTwice) {
    // Removes everything, then subscribes again under the same owner: the new
    // subscription is a different one and belongs to the next post.
    n.add("x", &a, [this] {
        calls.push_back("a");
        n.remove(&a);
        n.remove(&b);
        n.add("x", &b, record("b again"));
    });
    n.add("x", &b, record("b"));
    n.post("x");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(NotificationsTest, PostFromInsideAPost) {
    n.add("outer", &a, [this] {
        calls.push_back("outer");
        n.post("inner");
    });
    n.add("inner", &b, [this] {
        calls.push_back("inner");
        n.remove(&a);
    });
    n.post("outer");
    n.post("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

// The trace's view: every name posted, in order, whether anyone observes it
// or not, and before its observers run (so a post they make comes after).
TEST_F(NotificationsTest, OnPostSeesEveryNameBeforeItsObservers) {
    n.onPost = [this](const std::string& name) { calls.push_back("posted " + name); };
    n.add("outer", &a, [this] {
        calls.push_back("outer");
        n.post("inner");
    });
    n.post("nobody listens");
    n.post("outer");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"posted nobody listens", "posted outer", "outer", "posted inner"}));
    n.onPost = nullptr;
    n.post("outer");
    EXPECT_EQ(calls.size(), 5u);
}

} // namespace
} // namespace eng
