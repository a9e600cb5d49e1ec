#pragma once
// The kit's variadic creators take a list of pointers that ends at the
// first null, whatever follows it.
#include <vector>

namespace chores {

template <class T, class... More> std::vector<T*> upToFirstNull(T* first, More... more) {
    std::vector<T*> items;
    for (T* p : {first, static_cast<T*>(more)...}) {
        if (!p) break;
        items.push_back(p);
    }
    return items;
}

} // namespace chores
