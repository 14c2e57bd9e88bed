#pragma once
// IUnknown for our own COM classes: a reference-counted object implementing
// a list of interfaces.
//
//   class HGlobalStream final : public ComObject<SingleThreadedCount, IStream, IGlobalMemoryAccess> {
//       // only the interfaces' own methods
//   };
//
// QueryInterface looks the IID up in a table made from the list: each
// interface answers for itself and for the interfaces it derives from (see
// InterfaceBase), and IID_IUnknown answers the first interface, so the
// object's identity never changes. A class that refuses an interface at run
// time overrides QueryInterface and calls this one for the rest.
//
// The counting policy says how references are counted and whether the last
// release deletes the object. An object starts with one reference, which
// its creator owns. Classes built on CCmdTarget keep the class library's
// interface maps instead.

#include <array>
#include <atomic>
#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/Unknown.h"

namespace lyra {

// For an object used on one thread only.
class SingleThreadedCount {
public:
    static constexpr bool kDeletesObject = true;
    ULONG addRef() { return ++refs_; }
    ULONG release() { return --refs_; }

private:
    ULONG refs_ = 1;
};

// For an object whose references are taken and dropped on several threads.
class MultiThreadedCount {
public:
    static constexpr bool kDeletesObject = true;
    ULONG addRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Acquire-release, so that the thread that deletes sees every write the
    // other holders made before they let go.
    ULONG release() { return refs_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    std::atomic<ULONG> refs_{1};
};

// For an object embedded in another one (a connection point in its source):
// it lends the owner's count, so it lives exactly as long as its owner and
// never deletes itself.
class BorrowedCount {
public:
    static constexpr bool kDeletesObject = false;
    explicit BorrowedCount(IUnknown* owner) : owner_(owner) {}
    ULONG addRef() { return owner_->AddRef(); }
    ULONG release() { return owner_->Release(); }
    IUnknown* owner() const { return owner_; }

private:
    IUnknown* owner_;
};

template <class Counting, class... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a COM object implements at least one interface");

public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = findInterface(riid);
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return count_.addRef(); }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG left = count_.release();
        if constexpr (Counting::kDeletesObject) {
            if (left == 0)
                delete this;
        }
        return left;
    }

    // What a query for IID_IUnknown answers, without a new reference.
    IUnknown* identity() { return static_cast<First*>(this); }

protected:
    ComObject() = default;
    // Arguments for the counting policy.
    template <class... Args>
    requires(sizeof...(Args) > 0 && std::constructible_from<Counting, Args...>) explicit ComObject(Args&&... args)
        : count_(std::forward<Args>(args)...) {}
    virtual ~ComObject() = default;

    Counting& counting() { return count_; }

    // The interface pointer for riid, without a new reference; null when
    // the object has no such interface.
    void* findInterface(REFIID riid) {
        static constexpr auto table = makeTable();
        for (const Entry& e : table)
            if (*e.iid == riid)
                return e.get(this);
        return nullptr;
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

    struct Entry {
        const IID* iid;
        void* (*get)(ComObject* self);
    };

    // Interface I, reached through the listed interface Via, so that two
    // listed interfaces sharing a base never make the cast ambiguous.
    template <class I, class Via>
    static void* cast(ComObject* self) {
        return static_cast<I*>(static_cast<Via*>(self));
    }

    template <class I>
    static constexpr std::size_t chainLength() {
        if constexpr (std::is_same_v<I, IUnknown>)
            return 0;
        else
            return 1 + chainLength<typename InterfaceBase<I>::type>();
    }

    template <class Via, class I, std::size_t N>
    static constexpr void addChain(std::array<Entry, N>& table, std::size_t& at) {
        if constexpr (!std::is_same_v<I, IUnknown>) {
            table[at++] = Entry{&InterfaceId<I>::value, &cast<I, Via>};
            addChain<Via, typename InterfaceBase<I>::type>(table, at);
        }
    }

    static constexpr auto makeTable() {
        std::array<Entry, 1 + (chainLength<Interfaces>() + ...)> table{};
        std::size_t at = 0;
        table[at++] = Entry{&IID_IUnknown, &cast<IUnknown, First>};
        (addChain<Interfaces, Interfaces>(table, at), ...);
        return table;
    }

    Counting count_;
};

} // namespace lyra
