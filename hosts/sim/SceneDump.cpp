/*
 * Writes a live node tree as JSON by walking it depth first through one shared JsonWriter.
 * dumpScene puts the running scene inside a small header object, dumpNode starts at a given node,
 * and both hand over to writeNode, which writes one object and calls itself for the children
 * inside that object. The helpers append to the same writer, so each has to close what it opens
 * and leave the enclosing object ready for its next key. The calls follow the key order given in
 * SceneDump.h.
 */
#include "hosts/sim/SceneDump.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/StateSource.h"
#include "game/app/TimerNames.h"
#include "hosts/sim/Json.h"
#include "hosts/sim/TraceWriter.h"

namespace chores::sim {

namespace {

void pair(JsonWriter& w, const char* key, float a, float b) {
    w.key(key).beginArray().value(a).value(b).endArray();
}

// A shown image that is null or not a Sprite fails the cast and gives an empty name, so the caller
// can write the key without a check.
std::string shownImageName(const eng::MenuItemImage* item) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(item->shownImage());
    return sprite ? sprite->imageName() : std::string();
}

// A game class's state as the members of one JSON object.
class JsonState final : public StateWriter {
  public:
    // Holds the writer by reference and opens no object itself: the caller must have begun one,
    // and the writer must outlive this.
    explicit JsonState(JsonWriter& w) : w_(w) {}
    void field(std::string_view name, int value) override { w_.key(name).value(value); }
    void field(std::string_view name, float value) override { w_.key(name).value(value); }
    void field(std::string_view name, std::span<const int> values) override {
        w_.key(name).beginArray();
        for (const int v : values) w_.value(v);
        w_.endArray();
    }

  private:
    JsonWriter& w_;
};

// Leaves the key out when no engine exists, as there is then no scheduler to ask, and when the
// node has no timers.
void writeTimers(JsonWriter& w, const eng::Node* n) {
    if (!eng::Engine::exists()) return;
    const std::vector<eng::Scheduler::TimerInfo> timers = eng::Engine::get().scheduler().timersOf(n);
    if (timers.empty()) return;
    w.key("timers").beginArray();
    for (const eng::Scheduler::TimerInfo& t : timers) {
        w.beginObject();
        w.key("name");
        if (const std::string name = timerName(t.key); !name.empty())
            w.value(name);
        else
            w.null();
        w.key("interval").value(static_cast<float>(t.interval));
        w.key("repeat");
        // The engine's own marker for endless repeats is turned into -1, so readers of the dump
        // need not know its value.
        if (t.repeat == eng::kRepeatForever)
            w.value(-1);
        else
            w.value(t.repeat);
        w.key("due").value(static_cast<float>(t.due));
        w.endObject();
    }
    w.endArray();
}

// The casts are independent tests, so one node can fill several of the optional groups: a menu,
// for example, is also a layer and gets both touch and enabled. n must not be null; dumpNode and
// dumpScene check that before the first call.
void writeNode(JsonWriter& w, const eng::Node* n) {
    using namespace eng;
    const auto* sprite = dynamic_cast<const Sprite*>(n);
    const auto* imageItem = dynamic_cast<const MenuItemImage*>(n);
    const auto* item = dynamic_cast<const MenuItem*>(n);
    const auto* label = dynamic_cast<const Label*>(n);
    const auto* layer = dynamic_cast<const Layer*>(n);
    const auto* menu = dynamic_cast<const Menu*>(n);
    const auto* particles = dynamic_cast<const ParticleSystem*>(n);
    const auto* streak = dynamic_cast<const MotionStreak*>(n);
    const auto* state = dynamic_cast<const StateSource*>(n);

    w.beginObject();
    w.key("kind").value(n->kind());
    if (const std::string cls = gameClassName(n); !cls.empty()) w.key("class").value(cls);
    if (sprite)
        w.key("image").value(sprite->imageName());
    else if (imageItem)
        w.key("image").value(shownImageName(imageItem));
    if (label) w.key("text").value(label->string());
    w.key("tag").value(n->tag());
    w.key("z").value(n->zOrder());
    pair(w, "pos", n->x(), n->y());
    // A position is relative to the parent, so the parent does the conversion; a node without one
    // is already in world points.
    const Vec2 world = n->parent() ? n->parent()->convertToWorldSpace(n->position()) : n->position();
    pair(w, "world", world.x, world.y);
    const Rect box = n->worldBoundingBox();
    w.key("box")
        .beginArray()
        .value(box.origin.x)
        .value(box.origin.y)
        .value(box.size.width)
        .value(box.size.height)
        .endArray();
    pair(w, "anchor", n->anchorPoint().x, n->anchorPoint().y);
    const Size size = n->contentSize();
    pair(w, "size", size.width, size.height);
    pair(w, "scale", n->scaleX(), n->scaleY());
    w.key("rotation").value(n->rotation());
    w.key("visible").value(n->isVisible());
    w.key("opacity").value(static_cast<int>(n->opacity()));
    const Color3B c = n->color();
    w.key("color")
        .beginArray()
        .value(static_cast<int>(c.r))
        .value(static_cast<int>(c.g))
        .value(static_cast<int>(c.b))
        .endArray();
    // Written for every node, false for those that are not sprites.
    w.key("flipX").value(sprite ? sprite->isFlipX() : false);
    w.key("actions").value(n->numberOfRunningActions());
    if (layer) w.key("touch").value(layer->isTouchEnabled());
    if (menu)
        w.key("enabled").value(menu->isEnabled());
    else if (item)
        w.key("enabled").value(item->isEnabled());
    if (label) w.key("font").value(label->fontName()).key("fontSize").value(label->fontSize());
    if (particles) {
        w.key("file").value(particles->file());
        w.key("duration").value(particles->duration());
        w.key("active").value(particles->isActive());
        w.key("particles").value(static_cast<std::uint64_t>(particles->particleCount()));
    }
    if (streak) {
        w.key("fade").value(streak->fadeTime());
        w.key("minSeg").value(streak->minSegment());
        w.key("stroke").value(streak->strokeWidth());
        w.key("image").value(streak->imageName());
    }
    writeTimers(w, n);
    if (state) {
        // The game's field names get an object of their own, so they cannot clash with the node's
        // keys.
        w.key("state").beginObject();
        JsonState out(w);
        state->describeState(out);
        w.endObject();
    }
    w.key("children").beginArray();
    for (const Node* child : n->children()) writeNode(w, child);
    w.endArray();
    w.endObject();
}

} // namespace

std::string dumpNode(const eng::Node* node) {
    JsonWriter w;
    if (node)
        writeNode(w, node);
    else
        w.null();
    return w.take();
}

// With no running scene the header is still written and root is null; screenName is called with
// the null pointer then, so it has to accept one.
std::string dumpScene(eng::Engine& engine) {
    eng::Scene* scene = engine.runningScene();
    JsonWriter w;
    w.beginObject();
    w.key("frame").value(static_cast<std::uint64_t>(engine.frameCount()));
    w.key("scene").value(screenName(scene));
    w.key("paused").value(engine.isPaused());
    w.key("root");
    if (scene)
        writeNode(w, scene);
    else
        w.null();
    w.endObject();
    return w.take();
}

} // namespace chores::sim
