#pragma once
// What the document tests share: a stand-in host with its accounting, a view
// that records what the document hands it, and ownership of a document
// through its COM reference count.

#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "core/access/CMPmsg.h"
#include "core/access/CStaffMPmsg.h"
#include "core/doc/COMPSDoc.h"
#include "host/SeqHost.h"
#include "platform/afx/CView.h"

namespace lyra::doctest {

// A view without a window: it records the hints it receives and the
// messages posted to it (from any thread).
class RecordingView : public CView {
public:
    struct Post {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Hint {
        SEQNOTIFY notify;
        bool staff;
    };

    BOOL PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        std::lock_guard<std::mutex> lock(mutex_);
        posts_.push_back({message, wParam, lParam});
        return TRUE;
    }
    void OnUpdate(CView*, LPARAM, CObject* hint) override {
        ++updates;
        if (const CMPmsg* message = DYNAMIC_DOWNCAST(CMPmsg, hint))
            hints.push_back({message->m_notify, message->IsKindOf(RUNTIME_CLASS(CStaffMPmsg)) != 0});
    }
    std::vector<Post> posts() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return posts_;
    }

    int updates = 0;
    std::vector<Hint> hints;

private:
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};

// Holds the document's first reference and releases it at the end.
template <class Doc>
class DocRef {
public:
    DocRef() : doc_(static_cast<Doc*>(Doc::CreateObject())) {}
    ~DocRef() { reset(); }
    DocRef(const DocRef&) = delete;
    DocRef& operator=(const DocRef&) = delete;
    Doc* operator->() const { return doc_; }
    Doc* get() const { return doc_; }
    void reset() {
        if (Doc* d = std::exchange(doc_, nullptr))
            d->ExternalRelease();
    }
    template <class I>
    ComPtr<I> query() const {
        ComPtr<I> out;
        doc_->ExternalQueryInterface(&InterfaceId<I>::value, out.putVoid());
        return out;
    }

private:
    Doc* doc_;
};

// A host with one connected document of class Doc.
template <class Doc>
class ConnectedDoc : public ::testing::Test {
protected:
    void SetUp() override {
        beforeConnect = host.counters();
        plugin = doc.template query<ISeqPlugin>();
        ASSERT_TRUE(plugin);
        ASSERT_EQ(host.connect(plugin.get(), &caps), S_OK);
    }
    void TearDown() override {
        if (plugin && connected)
            host.disconnect(plugin.get());
        plugin.reset();
        doc.reset();
        EXPECT_EQ(host.counters(), beforeConnect) << "the document left something behind on the host";
    }
    void disconnect() {
        host.disconnect(plugin.get());
        connected = false;
    }

    host::SeqHost host;
    host::HostCounters beforeConnect{};
    DocRef<Doc> doc;
    ComPtr<ISeqPlugin> plugin;
    DWORD caps = 0;
    bool connected = true;
};

} // namespace lyra::doctest
