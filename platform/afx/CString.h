#pragma once
// CString: the class library's string, holding UTF-8 text (the stand-in's
// "ANSI" code page). Lengths and indexes count bytes. Case-insensitive
// operations fold ASCII letters only, so multibyte characters compare as
// they are.

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/afx/AfxDefs.h"

class CString {
public:
    CString() = default;
    CString(LPCSTR text); // null is the empty string
    CString(LPCSTR text, int length);
    CString(char ch, int repeat = 1);
    explicit CString(std::string_view text) : m_text(text) {}
    explicit CString(std::string text) : m_text(std::move(text)) {}

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    char GetAt(int index) const;
    void SetAt(int index, char ch);
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return m_text.c_str(); }
    const std::string& str() const { return m_text; }

    CString& operator=(LPCSTR text);
    CString& operator=(char ch);
    CString& operator+=(const CString& text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);

    // Byte-wise comparison: < 0, 0 or > 0.
    int Compare(LPCSTR text) const;
    // As Compare, with ASCII letters folded to lower case.
    int CompareNoCase(LPCSTR text) const;
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator<(const CString& a, LPCSTR b) { return a.Compare(b) < 0; }
    friend bool operator<(LPCSTR a, const CString& b) { return b.Compare(a) > 0; }

    // Substrings; counts and positions beyond the ends are clamped.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCSTR charSet) const;
    CString SpanExcluding(LPCSTR charSet) const;

    // Byte index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(LPCSTR sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR charSet) const;

    void MakeUpper(); // ASCII only
    void MakeLower(); // ASCII only
    void MakeReverse();
    void TrimLeft();  // ASCII white space
    void TrimRight(); // ASCII white space
    void TrimLeft(char target);
    void TrimRight(char target);
    // Answers the number of replacements.
    int Replace(char oldCh, char newCh);
    int Replace(LPCSTR oldText, LPCSTR newText);
    int Remove(char ch);
    // Answer the new length.
    int Insert(int index, char ch);
    int Insert(int index, LPCSTR text);
    int Delete(int index, int count = 1);

    // printf-style formatting; pass strings as LPCSTR.
    void Format(LPCSTR format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(LPCSTR format, va_list args);
    // The string resource id of the current module's resources; FALSE (and
    // the string unchanged) when there is none.
    BOOL LoadString(UINT id);

    // Direct access to a buffer of at least minLength bytes plus a
    // terminator; ReleaseBuffer(-1) takes the length up to the terminator.
    LPSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    LPSTR GetBufferSetLength(int length);

private:
    std::string m_text;
};
