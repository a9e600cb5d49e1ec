#pragma once
// Intrusive reference counting. A new object starts with one reference; a
// creator hands it to the autorelease pool, which drops that reference at the
// end of the frame, so an object nobody retained by then is freed.
#include <cstddef>
#include <utility>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    void release();
    // Queues one release for the end of the current frame; returns this.
    Ref* autorelease();
    unsigned refCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    unsigned refs_ = 1;
};

// Owning pointer for engine internals (children, running actions, handlers).
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

  private:
    T* p_ = nullptr;
};

// The pool of pending end-of-frame releases.
class AutoreleasePool {
  public:
    static void add(Ref* r);
    // Releases everything queued so far; objects queued while draining are
    // released in the same call.
    static void drain();
    static std::size_t pending();
};

} // namespace eng
