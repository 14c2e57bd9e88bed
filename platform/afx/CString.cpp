/*
 * Implements the string on top of a std::string. Mid, Right, Insert and Delete pass their int
 * positions and counts through clampIndex first, and searches turn npos into -1. Formatting and
 * text replacement build their result in a separate string and move it in at the end. GetBuffer
 * instead hands out the storage itself and relies on ReleaseBuffer to set the length again after
 * the caller has written to it.
 */
#include "platform/afx/CString.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/afx/AfxModuleState.h"
#include "platform/win32/resource/Resources.h"

namespace {

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// With size 5, an index of -2 gives 0 and 9 gives 5. The sign is tested before the cast, because a
// negative int would become a huge size_t.
std::size_t clampIndex(int index, std::size_t size) {
    if (index < 0)
        return 0;
    return std::min(static_cast<std::size_t>(index), size);
}

} // namespace

CString::CString(LPCSTR text) : m_text(text ? text : "") {}

CString::CString(LPCSTR text, int length) {
    if (text && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<std::size_t>(repeat), ch);
}

char CString::GetAt(int index) const {
    ASSERT(index >= 0 && index < GetLength());
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char ch) {
    ASSERT(index >= 0 && index < GetLength());
    m_text[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator=(LPCSTR text) {
    m_text = text ? text : "";
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text)
        m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
CString operator+(const CString& a, LPCSTR b) { return CString(a.m_text + (b ? b : "")); }
CString operator+(LPCSTR a, const CString& b) { return CString((a ? a : "") + b.m_text); }
CString operator+(const CString& a, char b) { return CString(a.m_text + b); }

int CString::Compare(LPCSTR text) const {
    const int r = m_text.compare(text ? text : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(LPCSTR text) const {
    const char* a = m_text.c_str();
    const char* b = text ? text : "";
    for (;; ++a, ++b) {
        // Compared as unsigned, so that bytes from 0x80 up sort after ASCII even where char is
        // signed.
        const auto ca = static_cast<unsigned char>(foldAscii(*a));
        const auto cb = static_cast<unsigned char>(foldAscii(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        // Both texts ended together. A shorter text has already differed at its terminator: "ab"
        // against "abc" gives -1.
        if (ca == 0)
            return 0;
    }
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    const std::size_t from = clampIndex(first, m_text.size());
    // The count is limited to what is left after the start: Mid(3, 10) of "hello" takes 2 bytes,
    // "lo". A negative count gives an empty string.
    const std::size_t n = clampIndex(count, m_text.size() - from);
    return CString(std::string_view(m_text).substr(from, n));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    const std::size_t n = clampIndex(count, m_text.size());
    return CString(std::string_view(m_text).substr(m_text.size() - n));
}

CString CString::SpanIncluding(LPCSTR charSet) const {
    // When every byte is in the set this is npos, and substr then takes the whole text.
    const std::size_t n = m_text.find_first_not_of(charSet ? charSet : "");
    return CString(std::string_view(m_text).substr(0, n));
}

CString CString::SpanExcluding(LPCSTR charSet) const {
    const std::size_t n = m_text.find_first_of(charSet ? charSet : "");
    return CString(std::string_view(m_text).substr(0, n));
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR sub, int start) const {
    // A start equal to the length is allowed here, unlike in the character search, so an empty sub
    // can be found at the very end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    const std::size_t at = m_text.find(sub, static_cast<std::size_t>(start));
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const {
    const std::size_t at = m_text.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCSTR charSet) const {
    const std::size_t at = m_text.find_first_of(charSet ? charSet : "");
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() { std::transform(m_text.begin(), m_text.end(), m_text.begin(), upperAscii); }
void CString::MakeLower() { std::transform(m_text.begin(), m_text.end(), m_text.begin(), foldAscii); }
void CString::MakeReverse() { std::reverse(m_text.begin(), m_text.end()); }

void CString::TrimLeft() { m_text.erase(m_text.begin(), std::find_if_not(m_text.begin(), m_text.end(), isAsciiSpace)); }

void CString::TrimRight() {
    // base() turns the reverse iterator into the position just after the last byte that is kept.
    // For text that is all white space this is the beginning, so everything is erased.
    m_text.erase(std::find_if_not(m_text.rbegin(), m_text.rend(), isAsciiSpace).base(), m_text.end());
}

// The index of the first other byte is also the number of bytes to erase; npos, when there is no
// other byte, empties the string.
void CString::TrimLeft(char target) { m_text.erase(0, m_text.find_first_not_of(target)); }

void CString::TrimRight(char target) {
    const std::size_t last = m_text.find_last_not_of(target);
    m_text.erase(last == std::string::npos ? 0 : last + 1);
}

int CString::Replace(char oldCh, char newCh) {
    int n = 0;
    for (char& c : m_text)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int CString::Replace(LPCSTR oldText, LPCSTR newText) {
    // An empty search text would match without moving forward, and the loop below would never end.
    if (!oldText || !*oldText)
        return 0;
    const std::string_view from(oldText);
    const std::string_view to(newText ? newText : "");
    std::string out;
    int n = 0;
    std::size_t at = 0;
    // The search goes on behind the match in the old text, so inserted text is not searched again:
    // replacing "aa" by "a" in "aaa" gives "aa" and a count of 1.
    for (std::size_t hit; (hit = m_text.find(from, at)) != std::string::npos; at = hit + from.size()) {
        out.append(m_text, at, hit - at);
        out.append(to);
        ++n;
    }
    out.append(m_text, at, std::string::npos);
    m_text = std::move(out);
    return n;
}

int CString::Remove(char ch) {
    const auto old = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(old - m_text.size());
}

int CString::Insert(int index, char ch) {
    m_text.insert(clampIndex(index, m_text.size()), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCSTR text) {
    if (text)
        m_text.insert(clampIndex(index, m_text.size()), text);
    return GetLength();
}

int CString::Delete(int index, int count) {
    const std::size_t from = clampIndex(index, m_text.size());
    m_text.erase(from, clampIndex(count, m_text.size() - from));
    return GetLength();
}

void CString::Format(LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(LPCSTR format, va_list args) {
    ASSERT(format != nullptr);
    va_list measure;
    // vsnprintf uses up the list it is given, so the measuring pass works on a copy and args stays
    // fresh for the second pass.
    va_copy(measure, args);
    const int n = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (n < 0) {
        // A format that cannot be carried out leaves the string empty, not with its former text.
        m_text.clear();
        return;
    }
    // One byte more than the text, because vsnprintf also writes a terminator; the resize below
    // drops it again.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<std::size_t>(n));
    // Replaced only now, so the string's own text can be one of the arguments.
    m_text = std::move(out);
}

BOOL CString::LoadString(UINT id) {
    const lyra::ResourceSet* set = lyra::findResources(AfxGetResourceHandle());
    if (!set)
        return FALSE;
    for (const auto& s : set->strings)
        if (s.id == id) {
            m_text = s.text;
            return TRUE;
        }
    return FALSE;
}

LPSTR CString::GetBuffer(int minLength) {
    // The buffer only grows here, and the added bytes are zero. The length stays enlarged until
    // ReleaseBuffer is called, and the pointer is valid only until the string next changes.
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0)
        newLength = static_cast<int>(std::strlen(m_text.c_str()));
    // Clamped to the present size, so a release can shorten the string but not extend it past the
    // buffer.
    m_text.resize(clampIndex(newLength, m_text.size()));
}

LPSTR CString::GetBufferSetLength(int length) {
    m_text.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return m_text.data();
}
