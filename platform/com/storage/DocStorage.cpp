/*
 * Implements IStorage on a tree of StorageElement objects held in memory. Storages and streams
 * opened from one document share its CompoundDocument and point at elements of the same tree, so
 * an edit is visible to the others at once. Methods check arguments and access first, then change
 * the element and call document_->changed(); Commit hands the document to flush. The opens count
 * on an element keeps it from being opened twice, and its reverted mark cuts off objects whose
 * element was removed. Copies go through the target's IStorage interface, so the target need not
 * be a DocStorage.
 */
#include "platform/com/storage/DocStorage.h"

#include <algorithm>

#include "platform/com/storage/CompoundFileFormat.h"
#include "platform/com/storage/CompoundFileReader.h"
#include "platform/com/storage/DocStream.h"
#include "platform/com/storage/StatEnumerator.h"
#include "platform/com/storage/StorageModes.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

namespace {

// STGM_CREATE is what lets a copy replace an element of the same name instead of failing.
constexpr DWORD kCopyMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

HRESULT checkName(const OLECHAR* name) {
    if (!name)
        return STG_E_INVALIDPOINTER;
    return cfb::isValidElementName(name) ? S_OK : STG_E_INVALIDNAME;
}

// The list ends with a null pointer, and a null list excludes nothing. Names match by the format's
// comparison, not by plain equality.
bool excluded(SNB exclude, std::u16string_view name) {
    for (OLECHAR** p = exclude; p && *p; ++p)
        if (cfb::compareNames(*p, name) == 0)
            return true;
    return false;
}

// A detached copy, so that copying into one's own descendants terminates.
std::shared_ptr<StorageElement> snapshot(const StorageElement& e) {
    // The opens count and reverted mark are not carried over: the copy is a new element that no
    // object has open.
    auto copy = std::make_shared<StorageElement>();
    copy->name = e.name;
    copy->type = e.type;
    copy->clsid = e.clsid;
    copy->stateBits = e.stateBits;
    copy->created = e.created;
    copy->modified = e.modified;
    copy->data = e.data;
    copy->pending = e.pending; // still unread: the copy reads the same bytes
    for (const auto& c : e.children)
        copy->children.push_back(snapshot(*c));
    return copy;
}

// The new name is passed separately because MoveElementTo may store the stream under a name other
// than its own.
HRESULT writeStreamInto(StorageElement& stream, IStorage* target, const std::u16string& name) {
    // The bytes may still be waiting in the source; data and its size can be relied on only after
    // this.
    if (HRESULT hr = stream.load(); FAILED(hr))
        return hr;
    ComPtr<IStream> out;
    if (HRESULT hr = target->CreateStream(name.c_str(), kCopyMode, 0, 0, out.put()); FAILED(hr))
        return hr;
    ULONG written = 0;
    if (HRESULT hr = out->Write(stream.data.data(), static_cast<ULONG>(stream.data.size()), &written); FAILED(hr))
        return hr;
    // A write that succeeds but stores fewer bytes still counts as a failed copy.
    return written == stream.data.size() ? S_OK : STG_E_MEDIUMFULL;
}

// Copies a storage's contents into target: streams replace those of the
// same name, storages merge with those of the same name.
HRESULT copyContents(const StorageElement& source, IStorage* target, bool withStorages, SNB exclude) {
    target->SetClass(source.clsid);
    for (const auto& c : source.sortedChildren()) {
        // Applies to the direct children only, as the recursive call below passes no exclusion
        // list.
        if (excluded(exclude, c->name))
            continue;
        if (c->type == STGTY_STREAM) {
            if (HRESULT hr = writeStreamInto(*c, target, c->name); FAILED(hr))
                return hr;
            continue;
        }
        if (!withStorages)
            continue;
        ComPtr<IStorage> sub;
        HRESULT hr =
            target->OpenStorage(c->name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, sub.put());
        // Opening comes first so that an existing storage is merged into. Creating first would,
        // with STGM_CREATE in kCopyMode, replace it and lose what it held.
        if (FAILED(hr))
            hr = target->CreateStorage(c->name.c_str(), kCopyMode, 0, 0, sub.put());
        if (FAILED(hr))
            return hr;
        if (hr = copyContents(*c, sub.get(), true, nullptr); FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

// Counts itself as an opener of the element for as long as it lives; the destructor takes the
// count back. Depth 0 marks the document's root storage, the only one that uses rootName.
DocStorage::DocStorage(std::shared_ptr<CompoundDocument> document, std::shared_ptr<StorageElement> element, DWORD mode,
                       std::size_t depth, std::u16string rootName)
    : document_(std::move(document)), element_(std::move(element)), mode_(mode), depth_(depth),
      rootName_(std::move(rootName)) {
    ++element_->opens;
}

DocStorage::~DocStorage() {
    --element_->opens;
    // Substorages and streams share the document, but only the root storage's end closes it.
    if (depth_ == 0)
        document_->close();
}

// A reverted element is reported before missing write access, so an object whose element was
// removed gives STG_E_REVERTED for reads and writes alike.
HRESULT DocStorage::usable(bool forWriting) const {
    if (element_->reverted)
        return STG_E_REVERTED;
    if (forWriting && !modeWrites(mode_))
        return STG_E_ACCESSDENIED;
    return S_OK;
}

// The checks shared by the four create and open methods. On success existing holds the child of
// that name, or null if there is none; whether that is an error is left to the caller. The caller
// clears its out pointer only after this has shown it is not null.
HRESULT DocStorage::prepareChild(const OLECHAR* name, DWORD mode, bool creating, void* out,
                                 std::shared_ptr<StorageElement>* existing) const {
    if (!out)
        return STG_E_INVALIDPOINTER;
    if (HRESULT hr = checkName(name); FAILED(hr))
        return hr;
    if (HRESULT hr = checkElementMode(mode); FAILED(hr))
        return hr;
    // STGM_CREATE asks for replacement, which has no meaning when opening.
    if (!creating && (mode & STGM_CREATE))
        return STG_E_INVALIDFLAG;
    // A child can be written only through a parent that can be.
    if (HRESULT hr = usable(creating || modeWrites(mode)); FAILED(hr))
        return hr;
    *existing = element_->child(name);
    return S_OK;
}

// Puts a new, empty element in the tree, in place of old if that is not null. Callers have already
// refused the case where old is in use.
std::shared_ptr<StorageElement> DocStorage::replaceChild(const std::shared_ptr<StorageElement>& old,
                                                         std::u16string name, DWORD type) {
    if (old) {
        // Marks the old element before unlinking it, so anything that still holds it answers
        // STG_E_REVERTED instead of working on a detached element.
        old->revertAll();
        std::erase(element_->children, old);
    }
    auto fresh = std::make_shared<StorageElement>();
    fresh->name = std::move(name);
    fresh->type = type;
    // Streams get no times, in line with the file format, where only storages carry them.
    if (type == STGTY_STORAGE)
        fresh->created = fresh->modified = currentFileTime();
    element_->children.push_back(fresh);
    document_->changed();
    return fresh;
}

HRESULT DocStorage::CreateStream(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStream** stream) {
    return guardHresult([&]() -> HRESULT {
        std::shared_ptr<StorageElement> existing;
        if (HRESULT hr = prepareChild(name, mode, true, stream, &existing); FAILED(hr))
            return hr;
        *stream = nullptr;
        if (existing && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        // Replacing would pull the element away from under whoever has it open, so STGM_CREATE
        // does not override this.
        if (existing && existing->inUse())
            return STG_E_ACCESSDENIED;
        auto element = replaceChild(existing, name, STGTY_STREAM);
        *stream = new DocStream(document_, std::move(element), mode);
        return S_OK;
    });
}

HRESULT DocStorage::OpenStream(const OLECHAR* name, void*, DWORD mode, DWORD, IStream** stream) {
    return guardHresult([&]() -> HRESULT {
        std::shared_ptr<StorageElement> existing;
        if (HRESULT hr = prepareChild(name, mode, false, stream, &existing); FAILED(hr))
            return hr;
        *stream = nullptr;
        // A storage of that name is reported as not found, just like a missing element.
        if (!existing || existing->type != STGTY_STREAM)
            return STG_E_FILENOTFOUND;
        // One opener at a time, even if both only want to read.
        if (existing->opens > 0)
            return STG_E_ACCESSDENIED;
        *stream = new DocStream(document_, std::move(existing), mode);
        return S_OK;
    });
}

// The depth limit is tested before anything is replaced, so a refusal leaves an existing element
// alone. A storage at depth 255 can still create a child at 256, but that child can create no
// storages, only streams.
HRESULT DocStorage::CreateStorage(const OLECHAR* name, DWORD mode, DWORD, DWORD, IStorage** storage) {
    return guardHresult([&]() -> HRESULT {
        std::shared_ptr<StorageElement> existing;
        if (HRESULT hr = prepareChild(name, mode, true, storage, &existing); FAILED(hr))
            return hr;
        *storage = nullptr;
        // Deeper nesting could not be read back.
        if (depth_ + 1 > cfb::kMaxStorageDepth)
            return STG_E_ACCESSDENIED;
        if (existing && !(mode & STGM_CREATE))
            return STG_E_FILEALREADYEXISTS;
        if (existing && existing->inUse())
            return STG_E_ACCESSDENIED;
        auto element = replaceChild(existing, name, STGTY_STORAGE);
        *storage = new DocStorage(document_, std::move(element), mode, depth_ + 1);
        return S_OK;
    });
}

HRESULT DocStorage::OpenStorage(const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD,
                                IStorage** storage) {
    return guardHresult([&]() -> HRESULT {
        std::shared_ptr<StorageElement> existing;
        if (HRESULT hr = prepareChild(name, mode, false, storage, &existing); FAILED(hr))
            return hr;
        *storage = nullptr;
        // Neither a priority storage nor an exclusion list is supported on opening, so both must
        // be null.
        if (priority || exclude)
            return STG_E_INVALIDPARAMETER;
        if (!existing || existing->type != STGTY_STORAGE)
            return STG_E_FILENOTFOUND;
        // A storage that is already open is refused here, which also means that copyContents
        // cannot merge into it.
        if (existing->opens > 0)
            return STG_E_ACCESSDENIED;
        *storage = new DocStorage(document_, std::move(existing), mode, depth_ + 1);
        return S_OK;
    });
}

// Merges this storage's contents into target. Read access is enough on this side; target enforces
// its own.
HRESULT DocStorage::CopyTo(DWORD excludeIidCount, const IID* excludeIids, SNB exclude, IStorage* target) {
    return guardHresult([&]() -> HRESULT {
        if (!target)
            return STG_E_INVALIDPOINTER;
        if (HRESULT hr = usable(false); FAILED(hr))
            return hr;
        bool withStorages = true;
        // Only IID_IStorage has an effect, leaving out substorages; other interface ids are
        // ignored.
        for (DWORD i = 0; excludeIids && i < excludeIidCount; ++i)
            if (excludeIids[i] == IID_IStorage)
                withStorages = false;
        // The snapshot is taken in full before the first write, so target may lie within this
        // storage without the copy picking up its own output.
        return copyContents(*snapshot(*element_), target, withStorages, exclude);
    });
}

// Copies the element and, for a move, removes the original afterwards. The new name is required in
// both cases.
HRESULT DocStorage::MoveElementTo(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) {
    return guardHresult([&]() -> HRESULT {
        if (!target)
            return STG_E_INVALIDPOINTER;
        if (flags != STGMOVE_MOVE && flags != STGMOVE_COPY)
            return STG_E_INVALIDFLAG;
        if (HRESULT hr = checkName(name); FAILED(hr))
            return hr;
        if (HRESULT hr = checkName(newName); FAILED(hr))
            return hr;
        // Only a move changes this storage, so a copy also works from a read-only one.
        if (HRESULT hr = usable(flags == STGMOVE_MOVE); FAILED(hr))
            return hr;
        const auto source = element_->child(name);
        if (!source)
            return STG_E_FILENOTFOUND;
        // Applies to copying as well as moving: an element in use is not handed on in either case.
        if (source->inUse())
            return STG_E_ACCESSDENIED;
        // Taken before target is touched, since target may belong to the same tree and creating
        // there can replace elements.
        const auto copy = snapshot(*source);
        HRESULT hr = S_OK;
        if (copy->type == STGTY_STREAM) {
            hr = writeStreamInto(*copy, target, newName);
        } else {
            ComPtr<IStorage> sub;
            hr = target->CreateStorage(newName, kCopyMode, 0, 0, sub.put());
            if (SUCCEEDED(hr))
                hr = copyContents(*copy, sub.get(), true, nullptr);
        }
        // The original is removed only once the copy has succeeded in full.
        if (FAILED(hr) || flags == STGMOVE_COPY)
            return hr;
        source->revertAll();
        std::erase(element_->children, source);
        document_->changed();
        return S_OK;
    });
}

// Flushes the whole document, whichever storage in it is asked, and ignores the commit flags.
HRESULT DocStorage::Commit(DWORD) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = usable(false); FAILED(hr))
            return hr;
        return document_->flush();
    });
}

// Edits go straight into the shared tree with no record of the earlier state, so there is nothing
// to undo; the call only reports whether this storage is still attached.
HRESULT DocStorage::Revert() { return usable(false); }

HRESULT DocStorage::EnumElements(DWORD, void*, DWORD, IEnumSTATSTG** elements) {
    return guardHresult([&]() -> HRESULT {
        if (!elements)
            return STG_E_INVALIDPOINTER;
        *elements = nullptr;
        if (HRESULT hr = usable(false); FAILED(hr))
            return hr;
        // The list is gathered now, in name order, so elements created or destroyed later do not
        // change what this enumerator goes through.
        auto items = std::make_shared<std::vector<StatEnumerator::Item>>();
        for (const auto& c : element_->sortedChildren())
            items->push_back({c->name, c->type, c->size(), c->clsid, c->stateBits, c->created, c->modified});
        *elements = new StatEnumerator(std::move(items));
        return S_OK;
    });
}

// Works on elements that are open, unlike RenameElement and MoveElementTo, which refuse them.
HRESULT DocStorage::DestroyElement(const OLECHAR* name) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = checkName(name); FAILED(hr))
            return hr;
        if (HRESULT hr = usable(true); FAILED(hr))
            return hr;
        // Holding a shared_ptr keeps the element alive after it has been erased from the children.
        const auto victim = element_->child(name);
        if (!victim)
            return STG_E_FILENOTFOUND;
        // Whatever is still open on it answers STG_E_REVERTED from now on.
        victim->revertAll();
        std::erase(element_->children, victim);
        document_->changed();
        return S_OK;
    });
}

HRESULT DocStorage::RenameElement(const OLECHAR* oldName, const OLECHAR* newName) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = checkName(oldName); FAILED(hr))
            return hr;
        if (HRESULT hr = checkName(newName); FAILED(hr))
            return hr;
        if (HRESULT hr = usable(true); FAILED(hr))
            return hr;
        const auto element = element_->child(oldName);
        if (!element)
            return STG_E_FILENOTFOUND;
        // Finding the element itself is no clash, so renaming it to the name it already has
        // succeeds.
        const auto clash = element_->child(newName);
        if (clash && clash != element)
            return STG_E_FILEALREADYEXISTS;
        if (element->inUse())
            return STG_E_ACCESSDENIED;
        element->name = newName;
        document_->changed();
        return S_OK;
    });
}

// A null name means this storage itself, and a null time leaves that time as it is. The access
// time is accepted but not stored.
HRESULT DocStorage::SetElementTimes(const OLECHAR* name, const FILETIME* created, const FILETIME*,
                                    const FILETIME* modified) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = usable(true); FAILED(hr))
            return hr;
        std::shared_ptr<StorageElement> element = element_;
        if (name) {
            if (HRESULT hr = checkName(name); FAILED(hr))
                return hr;
            element = element_->child(name);
            if (!element)
                return STG_E_FILENOTFOUND;
        }
        if (created)
            element->created = *created;
        if (modified)
            element->modified = *modified;
        document_->changed();
        return S_OK;
    });
}

HRESULT DocStorage::SetClass(REFCLSID clsid) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = usable(true); FAILED(hr))
            return hr;
        element_->clsid = clsid;
        document_->changed();
        return S_OK;
    });
}

HRESULT DocStorage::SetStateBits(DWORD bits, DWORD mask) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = usable(true); FAILED(hr))
            return hr;
        // Bits outside the mask keep their value. With old bits 0x0F, new bits 0x30 and mask 0x3C,
        // 0x03 survives and 0x30 is added, giving 0x33.
        element_->stateBits = (element_->stateBits & ~mask) | (bits & mask);
        document_->changed();
        return S_OK;
    });
}

HRESULT DocStorage::Stat(STATSTG* stat, DWORD statFlag) {
    return guardHresult([&]() -> HRESULT {
        if (HRESULT hr = usable(false); FAILED(hr))
            return hr;
        // The root reports the name given when it was opened, not its element's. The fields below
        // are set only after fillStat has accepted stat and the flag.
        if (HRESULT hr = fillStat(stat, statFlag, depth_ == 0 ? rootName_ : element_->name, STGTY_STORAGE, 0, mode_);
            FAILED(hr))
            return hr;
        stat->clsid = element_->clsid;
        stat->grfStateBits = element_->stateBits;
        stat->ctime = element_->created;
        stat->mtime = element_->modified;
        return S_OK;
    });
}

} // namespace lyra
