#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace eng {

void Notifications::add(const std::string& name, const void* owner, std::function<void()> fn) {
    if (!fn) {
        misuse("Notifications::add null",
               "Notifications::add: no callback given; pass the function to run on \"" + name + "\"");
        return;
    }
    for (Obs& o : obs_) {
        if (o.owner == owner && o.name == name) {
            o.fn = std::move(fn);
            return;
        }
    }
    obs_.push_back(Obs{nextSerial_++, name, owner, std::move(fn)});
}

void Notifications::remove(const void* owner) {
    std::erase_if(obs_, [&](const Obs& o) { return o.owner == owner; });
}

void Notifications::remove(const std::string& name, const void* owner) {
    std::erase_if(obs_, [&](const Obs& o) { return o.owner == owner && o.name == name; });
}

void Notifications::post(const std::string& name) {
    if (onPost) onPost(name);
    // Callbacks may add and remove observers, so walk a snapshot of serials
    // and look each one up again before calling it.
    std::vector<std::uint64_t> due;
    for (const Obs& o : obs_)
        if (o.name == name) due.push_back(o.serial);
    for (std::uint64_t serial : due) {
        auto it = std::lower_bound(obs_.begin(), obs_.end(), serial,
                                   [](const Obs& o, std::uint64_t s) { return o.serial < s; });
        if (it == obs_.end() || it->serial != serial) continue; // removed meanwhile
        // A copy: the callback may remove itself, which destroys the original.
        const std::function<void()> fn = it->fn;
        fn();
    }
}

} // namespace eng
