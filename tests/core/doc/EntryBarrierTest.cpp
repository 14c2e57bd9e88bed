// Whatever a document's own code throws stops at the interface method the
// host called: the host gets E_OUTOFMEMORY or E_UNEXPECTED and the document
// stays usable.

#include <new>
#include <stdexcept>

#include "core/doc/CPersistDoc.h"
#include "core/doc/DocHostFixture.h"
#include "core/doc/PersistSupport.h"

namespace lyra::doctest {
namespace {

enum class Step { None, Connect, Notify, Position, SaveSize, ClassId, Serialize };

// A document that throws from the step it is told to, with bad_alloc or
// another exception.
class ThrowingDoc : public CPersistDoc {
public:
    static CObject* CreateObject() { return new ThrowingDoc; }

    Step step = Step::None;
    bool outOfMemory = true;

    HRESULT OnConnect(IUnknown* host, DWORD flags, DWORD reserved, DWORD* caps) override {
        raiseAt(Step::Connect);
        return CPersistDoc::OnConnect(host, flags, reserved, caps);
    }
    void OnHostNotify(const SEQNOTIFY* notify) override {
        raiseAt(Step::Notify);
        CPersistDoc::OnHostNotify(notify);
    }
    void OnHostPosition(LONG ticks, LONG reserved) override {
        raiseAt(Step::Position);
        CPersistDoc::OnHostPosition(ticks, reserved);
    }
    DWORD GetSaveSize() override {
        raiseAt(Step::SaveSize);
        return CPersistDoc::GetSaveSize();
    }
    void GetPluginClassID(CLSID* clsid) override {
        raiseAt(Step::ClassId);
        CPersistDoc::GetPluginClassID(clsid);
    }
    void Serialize(CArchive& ar) override {
        raiseAt(Step::Serialize);
        CPersistDoc::Serialize(ar);
    }

private:
    void raiseAt(Step s) const {
        if (s != step)
            return;
        if (outOfMemory)
            throw std::bad_alloc();
        throw std::runtime_error("the document failed");
    }
};

struct Case {
    const char* entry;
    Step step;
    // Calls the entry on a connected document.
    HRESULT (*call)(host::SeqHost& host, DocRef<ThrowingDoc>& doc);
};

const Case kCases[] = {
    {"ISeqPlugin::Connect", Step::Connect,
     [](host::SeqHost& host, DocRef<ThrowingDoc>& doc) {
         ComPtr<IUnknown> connection = host.newConnection();
         DWORD caps = 0;
         return doc.query<ISeqPlugin>()->Connect(connection.get(), host.player(), 1, 0, &caps);
     }},
    {"ISeqNotifySink::OnNotify", Step::Notify,
     [](host::SeqHost&, DocRef<ThrowingDoc>& doc) {
         SEQNOTIFY notify{};
         return doc.query<ISeqNotifySink>()->OnNotify(&notify);
     }},
    {"ISeqPositionSink::OnPosition", Step::Position,
     [](host::SeqHost&, DocRef<ThrowingDoc>& doc) { return doc.query<ISeqPositionSink>()->OnPosition(480, 0); }},
    {"IPersistStream::GetSizeMax", Step::SaveSize,
     [](host::SeqHost&, DocRef<ThrowingDoc>& doc) {
         ULARGE_INTEGER size{};
         return doc.query<IPersistStream>()->GetSizeMax(&size);
     }},
    {"IPersistStream::GetClassID", Step::ClassId,
     [](host::SeqHost&, DocRef<ThrowingDoc>& doc) {
         CLSID clsid{};
         return doc.query<IPersistStream>()->GetClassID(&clsid);
     }},
    {"IPersistStream::Save", Step::Serialize,
     [](host::SeqHost&, DocRef<ThrowingDoc>& doc) {
         ComPtr<IStream> stream = newGlobalStream();
         return doc.query<IPersistStream>()->Save(stream.get(), TRUE);
     }},
};

TEST(DocumentEntryBarrier, AnExceptionInsideAnEntryBecomesItsFailureAndTheDocumentLivesOn) {
    for (const Case& c : kCases) {
        for (bool outOfMemory : {true, false}) {
            SCOPED_TRACE(std::string(c.entry) + (outOfMemory ? " bad_alloc" : " other"));
            host::SeqHost host;
            const auto before = host.counters();
            {
                DocRef<ThrowingDoc> doc;
                if (c.step != Step::Connect) {
                    ASSERT_EQ(host.connect(doc.query<ISeqPlugin>().get()), S_OK);
                }
                doc->step = c.step;
                doc->outOfMemory = outOfMemory;
                EXPECT_EQ(c.call(host, doc), outOfMemory ? E_OUTOFMEMORY : E_UNEXPECTED);

                // The same entry works once the fault is gone.
                doc->step = Step::None;
                EXPECT_EQ(c.call(host, doc), S_OK);
                host.disconnect(doc.query<ISeqPlugin>().get());
                doc.query<ISeqPlugin>()->Disconnect();
            }
            EXPECT_EQ(host.counters(), before);
        }
    }
}

} // namespace
} // namespace lyra::doctest

namespace lyra::doctest {
namespace {

// A connection whose own step throws is undone as one whose step fails: the
// host gets its failure and the document keeps nothing of the host, so the
// host's references are back where they were while the document lives on
// and no notification or position reaches it.
TEST(DocumentEntryBarrier, AConnectThatThrowsLetsGoOfTheHostAsARefusedOneDoes) {
    for (bool outOfMemory : {true, false}) {
        SCOPED_TRACE(outOfMemory ? "bad_alloc" : "other");
        host::SeqHost host;
        const auto before = host.counters();
        DocRef<ThrowingDoc> doc;
        doc->step = Step::Connect;
        doc->outOfMemory = outOfMemory;
        {
            ComPtr<IUnknown> connection = host.newConnection();
            DWORD caps = 0;
            EXPECT_EQ(doc.query<ISeqPlugin>()->Connect(connection.get(), host.player(), 1, 0, &caps),
                      outOfMemory ? E_OUTOFMEMORY : E_UNEXPECTED);
        }
        EXPECT_EQ(host.counters(), before) << "the document still holds the host";
        EXPECT_FALSE(doc->BeginRead()) << "the document still reads the host's song";
    }
}

} // namespace
} // namespace lyra::doctest
