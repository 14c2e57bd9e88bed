/*
 * Fixes the contract between storage objects and their callers: numeric flags, result codes, the
 * STATSTG layout, the interfaces and their identifiers. Callers reach methods by their place in
 * the interface and results by their value, so the order of methods and fields and every number
 * here must stay as they are. Objects such as HGlobalStream and StatEnumerator implement these
 * interfaces, and the Stg functions hand them out.
 */
#pragma once
// The structured-storage interfaces in COM slot order, their records, flags
// and result codes.

#include "platform/com/Unknown.h"

// ---- modes (STGM_*) -----------------------------------------------------------
constexpr DWORD STGM_DIRECT = 0x00000000;
// Nonzero mode values are combined with |, but the access and sharing parts are small numbers
// inside the word, not independent bits.
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_SIMPLE = 0x08000000;
// Zero, so it cannot be tested with &. A mode is read-only when neither STGM_WRITE nor
// STGM_READWRITE is present.
constexpr DWORD STGM_READ = 0x00000000;
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
// The sharing values must be compared as a whole after masking with 0x70. STGM_SHARE_DENY_READ is
// 0x30, which contains the bits of both STGM_SHARE_DENY_WRITE (0x20) and STGM_SHARE_EXCLUSIVE
// (0x10), so a plain & test would take it for either.
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_PRIORITY = 0x00040000;
constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
constexpr DWORD STGM_NOSCRATCH = 0x00100000;
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_CONVERT = 0x00020000;
// Also zero: it is simply the absence of STGM_CREATE, which is how the create functions test for
// it.
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;
constexpr DWORD STGM_DIRECT_SWMR = 0x00400000;

// ---- element types, seek origins, stat and commit flags, locks ------------------
constexpr DWORD STGTY_STORAGE = 1;
// Element types are plain numbers, not bits: 3 means a byte array, not a storage and a stream
// together.
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STGTY_LOCKBYTES = 3;
constexpr DWORD STGTY_PROPERTY = 4;

constexpr DWORD STREAM_SEEK_SET = 0;
// Moves from the current position or from the end may be negative, which is why Seek takes a
// signed LARGE_INTEGER but reports an unsigned position.
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// The default includes the name, so a caller that passes 0 takes on freeing pwcsName.
constexpr DWORD STATFLAG_DEFAULT = 0;
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STATFLAG_NOOPEN = 2;

constexpr DWORD STGC_DEFAULT = 0;
// Commit flags are separate bits and may be combined, for example 1 | 4 = 5.
constexpr DWORD STGC_OVERWRITE = 1;
constexpr DWORD STGC_ONLYIFCURRENT = 2;
constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
constexpr DWORD STGC_CONSOLIDATE = 8;

constexpr DWORD STGMOVE_MOVE = 0;
constexpr DWORD STGMOVE_COPY = 1;

// Lock kinds are bits as well, so grfLocksSupported can report several at once.
constexpr DWORD LOCK_WRITE = 1;
constexpr DWORD LOCK_EXCLUSIVE = 2;
constexpr DWORD LOCK_ONLYONCE = 4;

// ---- result codes -------------------------------------------------------------
constexpr HRESULT STG_E_INVALIDFUNCTION = MAKE_HRESULT_VALUE(0x80030001);
// The top bit marks failure, the 3 in 0x8003 is the storage facility, and the low 16 bits are the
// code. Many low codes equal the Win32 error of the same meaning: 0x80030070 carries 0x70, which
// is 112, the disk-full error.
constexpr HRESULT STG_E_FILENOTFOUND = MAKE_HRESULT_VALUE(0x80030002);
constexpr HRESULT STG_E_PATHNOTFOUND = MAKE_HRESULT_VALUE(0x80030003);
constexpr HRESULT STG_E_TOOMANYOPENFILES = MAKE_HRESULT_VALUE(0x80030004);
constexpr HRESULT STG_E_ACCESSDENIED = MAKE_HRESULT_VALUE(0x80030005);
constexpr HRESULT STG_E_INVALIDHANDLE = MAKE_HRESULT_VALUE(0x80030006);
constexpr HRESULT STG_E_INSUFFICIENTMEMORY = MAKE_HRESULT_VALUE(0x80030008);
constexpr HRESULT STG_E_INVALIDPOINTER = MAKE_HRESULT_VALUE(0x80030009);
constexpr HRESULT STG_E_NOMOREFILES = MAKE_HRESULT_VALUE(0x80030012);
constexpr HRESULT STG_E_DISKISWRITEPROTECTED = MAKE_HRESULT_VALUE(0x80030013);
constexpr HRESULT STG_E_SEEKERROR = MAKE_HRESULT_VALUE(0x80030019);
constexpr HRESULT STG_E_WRITEFAULT = MAKE_HRESULT_VALUE(0x8003001D);
constexpr HRESULT STG_E_READFAULT = MAKE_HRESULT_VALUE(0x8003001E);
constexpr HRESULT STG_E_SHAREVIOLATION = MAKE_HRESULT_VALUE(0x80030020);
constexpr HRESULT STG_E_LOCKVIOLATION = MAKE_HRESULT_VALUE(0x80030021);
constexpr HRESULT STG_E_FILEALREADYEXISTS = MAKE_HRESULT_VALUE(0x80030050);
constexpr HRESULT STG_E_INVALIDPARAMETER = MAKE_HRESULT_VALUE(0x80030057);
constexpr HRESULT STG_E_MEDIUMFULL = MAKE_HRESULT_VALUE(0x80030070);
constexpr HRESULT STG_E_ABNORMALAPIEXIT = MAKE_HRESULT_VALUE(0x800300FA);
constexpr HRESULT STG_E_INVALIDHEADER = MAKE_HRESULT_VALUE(0x800300FB);
constexpr HRESULT STG_E_INVALIDNAME = MAKE_HRESULT_VALUE(0x800300FC);
constexpr HRESULT STG_E_UNKNOWN = MAKE_HRESULT_VALUE(0x800300FD);
constexpr HRESULT STG_E_UNIMPLEMENTEDFUNCTION = MAKE_HRESULT_VALUE(0x800300FE);
constexpr HRESULT STG_E_INVALIDFLAG = MAKE_HRESULT_VALUE(0x800300FF);
constexpr HRESULT STG_E_INUSE = MAKE_HRESULT_VALUE(0x80030100);
constexpr HRESULT STG_E_NOTCURRENT = MAKE_HRESULT_VALUE(0x80030101);
constexpr HRESULT STG_E_REVERTED = MAKE_HRESULT_VALUE(0x80030102);
constexpr HRESULT STG_E_CANTSAVE = MAKE_HRESULT_VALUE(0x80030103);
constexpr HRESULT STG_E_OLDFORMAT = MAKE_HRESULT_VALUE(0x80030104);
constexpr HRESULT STG_E_OLDDLL = MAKE_HRESULT_VALUE(0x80030105);
constexpr HRESULT STG_E_SHAREREQUIRED = MAKE_HRESULT_VALUE(0x80030106);
constexpr HRESULT STG_E_NOTFILEBASEDSTORAGE = MAKE_HRESULT_VALUE(0x80030107);
constexpr HRESULT STG_E_EXTANTMARSHALLINGS = MAKE_HRESULT_VALUE(0x80030108);
constexpr HRESULT STG_E_DOCFILECORRUPT = MAKE_HRESULT_VALUE(0x80030109);
constexpr HRESULT STG_E_BADBASEADDRESS = MAKE_HRESULT_VALUE(0x80030110);
constexpr HRESULT STG_E_INCOMPLETE = MAKE_HRESULT_VALUE(0x80030201);
constexpr HRESULT STG_E_TERMINATED = MAKE_HRESULT_VALUE(0x80030202);
// The top bit is clear, so SUCCEEDED accepts it. A caller that cares must compare with this value.
constexpr HRESULT STG_S_CONVERTED = MAKE_HRESULT_VALUE(0x00030200);

// ---- records ----------------------------------------------------------------------
// What Stat and EnumElements report of an element. pwcsName is task memory
// (CoTaskMemFree) unless STATFLAG_NONAME asked for none.
struct STATSTG {
    // Must be null when there is no name, since callers may pass it to CoTaskMemFree, which
    // ignores null. StatEnumerator clears the whole record before filling it for this reason among
    // others.
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    // The modification time comes before the creation time. All three have the same type, so a
    // swap would compile without complaint.
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    // The bits set through IStorage::SetStateBits; their meaning is left to the application.
    DWORD grfStateBits;
    DWORD reserved;
};

// A null-terminated array of element names to exclude.
using SNB = OLECHAR**;

// ---- interfaces ------------------------------------------------------------------
struct ISequentialStream : IUnknown {
    // The count transferred may be less than the count asked for, so callers should go by read and
    // not by the result code alone. HGlobalStream accepts null for it.
    STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) PURE;
    STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) PURE;

protected:
    // Protected, so deleting through an interface pointer does not compile: an object is let go
    // with Release. The interfaces below do the same.
    ~ISequentialStream() = default;
};

// Read and Write keep the first places after the IUnknown methods, so an IStream can be used
// wherever an ISequentialStream is expected.
struct IStream : ISequentialStream {
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) PURE;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) PURE;
    STDMETHOD(Clone)(IStream** clone) PURE;

protected:
    ~IStream() = default;
};
using LPSTREAM = IStream*;

// Unlike a stream it has no current position: each read and write names its offset, so users of
// one array cannot disturb each other's place.
struct ILockBytes : IUnknown {
    STDMETHOD(ReadAt)(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) PURE;
    STDMETHOD(WriteAt)(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) PURE;
    STDMETHOD(Flush)() PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) PURE;

protected:
    ~ILockBytes() = default;
};

struct IEnumSTATSTG : IUnknown {
    // S_OK means the full count was delivered and S_FALSE that the list ended first, so entries
    // may still have arrived with S_FALSE.
    STDMETHOD(Next)(ULONG count, STATSTG* elements, ULONG* fetched) PURE;
    STDMETHOD(Skip)(ULONG count) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumSTATSTG** clone) PURE;

protected:
    ~IEnumSTATSTG() = default;
};

// Streams and nested storages are reached by name through their parent, and each is handed out as
// an interface of its own that the caller must release.
struct IStorage : IUnknown {
    STDMETHOD(CreateStream)(const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** stream) PURE;
    STDMETHOD(OpenStream)(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) PURE;
    STDMETHOD(CreateStorage)
    (const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** storage) PURE;
    STDMETHOD(OpenStorage)
    (const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** storage) PURE;
    // Interfaces are excluded by a counted array, but names by a null-terminated one, so only the
    // first needs a length.
    STDMETHOD(CopyTo)(DWORD excludeIidCount, const IID* excludeIids, SNB exclude, IStorage* target) PURE;
    STDMETHOD(MoveElementTo)(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) PURE;
    STDMETHOD(Commit)(DWORD flags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(EnumElements)(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) PURE;
    STDMETHOD(DestroyElement)(const OLECHAR* name) PURE;
    STDMETHOD(RenameElement)(const OLECHAR* oldName, const OLECHAR* newName) PURE;
    STDMETHOD(SetElementTimes)
    (const OLECHAR* name, const FILETIME* created, const FILETIME* accessed, const FILETIME* modified) PURE;
    STDMETHOD(SetClass)(REFCLSID clsid) PURE;
    // mask picks the bits to change and bits gives their new values. Starting from 0x0F, bits 0x01
    // with mask 0x03 gives 0x0D.
    STDMETHOD(SetStateBits)(DWORD bits, DWORD mask) PURE;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) PURE;

protected:
    ~IStorage() = default;
};
using LPSTORAGE = IStorage*;

// QueryInterface goes by these values, so one wrong digit makes an interface impossible to find
// although everything still compiles.
inline constexpr IID IID_ISequentialStream = lyra::guid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}");
inline constexpr IID IID_IStream = lyra::guid("{0000000C-0000-0000-C000-000000000046}");
inline constexpr IID IID_ILockBytes = lyra::guid("{0000000A-0000-0000-C000-000000000046}");
inline constexpr IID IID_IStorage = lyra::guid("{0000000B-0000-0000-C000-000000000046}");
inline constexpr IID IID_IEnumSTATSTG = lyra::guid("{0000000D-0000-0000-C000-000000000046}");

LYRA_INTERFACE_ID(ISequentialStream, IID_ISequentialStream);
LYRA_INTERFACE_ID(IStream, IID_IStream);
// IStream is the one interface here that derives from something other than IUnknown, so it is the
// one whose base has to be named.
LYRA_INTERFACE_BASE(IStream, ISequentialStream);
LYRA_INTERFACE_ID(ILockBytes, IID_ILockBytes);
LYRA_INTERFACE_ID(IStorage, IID_IStorage);
LYRA_INTERFACE_ID(IEnumSTATSTG, IID_IEnumSTATSTG);
