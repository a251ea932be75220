// Weak handles to nodes, for what may outlive them: callbacks kept elsewhere and members of other
// objects hold these, never a raw node pointer.
#pragma once
#include "engine/Node.h"
#include <cassert>
#include <memory>

namespace engine {

// The node as a weak handle of its own type; empty for null. The node must be owned by a shared_ptr.
template <class T> std::weak_ptr<T> weakRef(T* node) {
    if (!node) return {};
    return std::static_pointer_cast<T>(node->shared_from_this());
}

// A weak handle that reads like the pointer it replaces, for members of state that closures share: it
// is null once its node is gone, never dangling. What must stay alive across a call that may remove the
// node takes `lock()`.
template <class T> class NodeRef {
  public:
    NodeRef() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): assigned from lookups as the raw pointer was
    NodeRef(T* node) : ref_(weakRef(node)) {}

    T* get() const { return ref_.lock().get(); }
    std::shared_ptr<T> lock() const { return ref_.lock(); }
    // NOLINTNEXTLINE(google-explicit-constructor): passed on where the raw pointer was
    operator T*() const { return get(); }
    T* operator->() const {
        T* node = get();
        assert(node && "a node used through its handle after it was gone");
        return node;
    }

  private:
    std::weak_ptr<T> ref_;
};

} // namespace engine
