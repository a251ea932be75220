// Weak handles to nodes, for what may outlive them: callbacks kept elsewhere and members of other
// objects hold these, never a raw node pointer.
#pragma once
#include "engine/Node.h"
#include <memory>

namespace engine {

// The node as a weak handle of its own type; empty for null. The node must be owned by a shared_ptr.
template <class T> std::weak_ptr<T> weakRef(T* node) {
    if (!node) return {};
    return std::static_pointer_cast<T>(node->shared_from_this());
}

} // namespace engine
