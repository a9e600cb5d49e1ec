#pragma once
// The one body of a create(): a new reference-counted object handed to the
// autorelease pool, so it lives to the end of the frame unless retained.
//   return eng::make<MoveTo>(duration, to);
// A class whose constructor is not public names eng::Maker a friend.
#include <utility>

namespace eng {

struct Maker {
    template <class T, class... Args> static T* make(Args&&... args) {
        T* object = new T(std::forward<Args>(args)...);
        object->autorelease();
        return object;
    }
};

template <class T, class... Args> T* make(Args&&... args) {
    return Maker::make<T>(std::forward<Args>(args)...);
}

} // namespace eng
