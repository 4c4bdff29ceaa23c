// Something that mirrors a transform's world pose elsewhere (a physics body or collider) and
// wants to hear when it changes, so that it never has to look at a transform that did not move.
// While watching, each change of the transform's world pose (its own move, a parent's, a new
// parent) puts the watcher on the queue it watches with, once until the queue's owner takes it
// off (Unlist). The queue belongs to the watcher's owner, who walks it whenever it suits.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Transform;

class TransformWatcher {
public:
    TransformWatcher() = default;
    TransformWatcher(const TransformWatcher&) = delete;
    TransformWatcher& operator=(const TransformWatcher&) = delete;

    bool watching() const { return watched_ != nullptr; }
    bool listed() const { return listedAt_ != kNotListed; }

protected:
    ~TransformWatcher() { Unwatch(); }

    // Starts listening to `transform`'s moves; the queue must outlive the watch. Not listed at first.
    void Watch(Transform& transform, std::vector<TransformWatcher*>& queue);
    // Stops listening; a listed watcher leaves its queue (its entry becomes nullptr, found by its
    // place: a queue that is not walked for a while may hold thousands).
    void Unwatch();
    // Onto the queue without a move, for a watcher whose own settings changed.
    void List() {
        if (listed() || !queue_) return;
        listedAt_ = queue_->size();
        queue_->push_back(this);
    }

public:
    // For the queue's owner, as it takes the watcher off the queue (which it only ever empties
    // whole, after walking it).
    void Unlist() { listedAt_ = kNotListed; }

private:
    friend class Transform;

    Transform* watched_ = nullptr;
    TransformWatcher* nextWatcher_ = nullptr;  // the next watcher of the same transform
    std::vector<TransformWatcher*>* queue_ = nullptr;
    static constexpr std::size_t kNotListed = ~std::size_t{0};
    std::size_t listedAt_ = kNotListed;  // the watcher's place in its queue
};

}  // namespace engine
