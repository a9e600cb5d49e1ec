// Setting up and tearing down many actions and timers: N nodes, one action
// (or one timer) each, for N = 1,000, 10,000 and 100,000. Each case fits
// its times against N: linear set-up reads "O(N)" with a flat time per item.
// Only the manager's work is timed: the nodes and actions are made before,
// and what the case leaves behind is cleared after, with the clock stopped.
#include "engine/actions/ActionManager.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Engine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace eng;

// An engine and `n` nodes that outlive the frames of one case.
struct Bed {
    explicit Bed(std::size_t n) {
        Engine::create();
        nodes.reserve(n);
        for (std::size_t i = 0; i < n; ++i) nodes.emplace_back(Node::create());
        AutoreleasePool::drain();
    }
    ~Bed() {
        Engine::get().actionManager().clear();
        Engine::get().scheduler().clear();
        AutoreleasePool::drain();
        nodes.clear();
        Engine::destroy();
    }
    // One fresh action a node, held here so the cases can stop them.
    std::vector<RefPtr<Action>> freshActions() const {
        std::vector<RefPtr<Action>> made;
        made.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) made.emplace_back(MoveBy::create(1.0, {1.f, 1.f}));
        AutoreleasePool::drain();
        return made;
    }
    void runAll(const std::vector<RefPtr<Action>>& actions) const {
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->runAction(actions[i].get());
    }
    void scheduleAll() const {
        Scheduler& s = Engine::get().scheduler();
        for (const RefPtr<Node>& n : nodes)
            s.schedule(
                n.get(), kTick, [](float) {}, 0.5, kRepeatForever, 0.0);
    }
    void clearAll() const {
        Engine::get().actionManager().clear();
        Engine::get().scheduler().clear();
        AutoreleasePool::drain();
    }

    static inline const TimerKey kTick{static_cast<Selector>(&Node::update)};
    std::vector<RefPtr<Node>> nodes;
};

// Times `work(bed, made)` for N nodes, where `made = prepare(bed)` runs
// with the clock stopped, as does clearing what the work left behind.
template <class Prepare, class Work> void measure(benchmark::State& state, Prepare prepare, Work work) {
    Bed bed(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto made = prepare(bed);
        state.ResumeTiming();
        work(bed, made);
        state.PauseTiming();
        bed.clearAll();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

using Actions = std::vector<RefPtr<Action>>;

void BM_RunActions(benchmark::State& state) {
    measure(
        state, [](const Bed& bed) { return bed.freshActions(); },
        [](const Bed& bed, const Actions& actions) { bed.runAll(actions); });
}

void BM_StopActions(benchmark::State& state) {
    measure(
        state,
        [](const Bed& bed) {
            Actions actions = bed.freshActions();
            bed.runAll(actions);
            return actions;
        },
        // Oldest first, as a screen's actions mostly end.
        [](const Bed& bed, const Actions& actions) {
            for (std::size_t i = 0; i < actions.size(); ++i) bed.nodes[i]->stopAction(actions[i].get());
        });
}

void BM_ScheduleTimers(benchmark::State& state) {
    measure(
        state, [](const Bed&) { return 0; }, [](const Bed& bed, int) { bed.scheduleAll(); });
}

void BM_UnscheduleTimers(benchmark::State& state) {
    measure(
        state,
        [](const Bed& bed) {
            bed.scheduleAll();
            return 0;
        },
        [](const Bed& bed, int) {
            for (const RefPtr<Node>& n : bed.nodes) Engine::get().scheduler().unschedule(n.get(), Bed::kTick);
        });
}

#define CHORES_SETUP_SIZES                                                                                   \
    RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity()
BENCHMARK(BM_RunActions)->CHORES_SETUP_SIZES;
BENCHMARK(BM_StopActions)->CHORES_SETUP_SIZES;
BENCHMARK(BM_ScheduleTimers)->CHORES_SETUP_SIZES;
BENCHMARK(BM_UnscheduleTimers)->CHORES_SETUP_SIZES;

} // namespace
