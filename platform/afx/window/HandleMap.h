#pragma once
// The calling thread's map from handles (windows, menus, device contexts,
// GDI objects) to the class library's objects that wrap them.
//
// A permanent object is one the program made and attached; it stays in the
// map until it is detached. A temporary object is made by FromHandle for a
// handle without a permanent one; the map owns it. Temporaries stay valid
// until the thread's next idle point (deleteTemporaries) or until their
// handle is gone (swept when the map grows), so a pointer from FromHandle may
// be used throughout the handler that asked for it.

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

namespace lyra::afx {

template <class Handle, class Object>
class HandleMap {
public:
    struct Traits {
        // A new object wrapping the handle, not yet in the map.
        std::function<std::unique_ptr<Object>(Handle)> makeTemporary;
        // Takes the handle out of a temporary before it is deleted, so that
        // deleting it leaves the handle alone.
        std::function<void(Object&)> release;
        // Whether the handle still names something.
        std::function<bool(Handle)> alive;
    };

    // The calling thread's map of this kind; traits are taken from the first
    // call of each thread.
    static HandleMap& forThread(const Traits& traits) {
        if (!current()) {
            thread_local Holder holder;
            current() = new HandleMap(traits);
        }
        return *current();
    }

    Object* lookupPermanent(Handle handle) const {
        auto it = permanent_.find(handle);
        return it == permanent_.end() ? nullptr : it->second;
    }
    void setPermanent(Handle handle, Object* object) { permanent_[handle] = object; }
    // After the thread's end, the last removal frees the map.
    void removePermanent(Handle handle) {
        permanent_.erase(handle);
        if (threadEnded_ && permanent_.empty()) {
            current() = nullptr;
            delete this;
        }
    }

    // The permanent object, else the temporary one (made on first use).
    Object* fromHandle(Handle handle) {
        if (!handle)
            return nullptr;
        if (Object* object = lookupPermanent(handle))
            return object;
        auto it = temporary_.find(handle);
        if (it != temporary_.end())
            return it->second.get();
        if (temporary_.size() >= sweepAt_)
            sweepDeadTemporaries();
        std::unique_ptr<Object> made = traits_.makeTemporary(handle);
        Object* object = made.get();
        temporary_.emplace(handle, std::move(made));
        return object;
    }

    bool isTemporary(const Object* object) const {
        for (const auto& [handle, owned] : temporary_)
            if (owned.get() == object)
                return true;
        return false;
    }

    void deleteTemporaries() {
        auto doomed = std::move(temporary_);
        temporary_.clear();
        for (auto& [handle, owned] : doomed)
            traits_.release(*owned);
    }

private:
    explicit HandleMap(const Traits& traits) : traits_(traits) {}

    void sweepDeadTemporaries() {
        for (auto it = temporary_.begin(); it != temporary_.end();) {
            if (traits_.alive(it->first)) {
                ++it;
                continue;
            }
            traits_.release(*it->second);
            it = temporary_.erase(it);
        }
        sweepAt_ = std::max<std::size_t>(64, temporary_.size() * 2);
    }

    // The map is held by a plain pointer, which outlives the thread's
    // objects: a static object of a library unloaded at exit detaches after
    // them. The holder frees the temporaries when the thread ends, and the
    // map too unless permanent objects remain.
    static HandleMap*& current() {
        thread_local HandleMap* map = nullptr;
        return map;
    }
    struct Holder {
        ~Holder() {
            HandleMap* map = current();
            if (!map)
                return;
            map->deleteTemporaries();
            map->threadEnded_ = true;
            if (map->permanent_.empty()) {
                current() = nullptr;
                delete map;
            }
        }
    };

    Traits traits_;
    std::unordered_map<Handle, Object*> permanent_;
    std::unordered_map<Handle, std::unique_ptr<Object>> temporary_;
    std::size_t sweepAt_ = 64;
    bool threadEnded_ = false;
};

} // namespace lyra::afx
