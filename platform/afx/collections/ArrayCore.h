#pragma once
// The growable array behind CPtrArray, CObArray, CDWordArray, CByteArray,
// CWordArray and CStringArray. Indexes are zero-based; an index outside the
// array is a programmer error (assertion). Growing keeps the elements;
// SetSize's grow-by decides how much capacity is added at a time.

#include <algorithm>
#include <vector>

#include "platform/afx/CObject.h"

namespace lyra::afx {

template <class T, class Arg = T>
class ArrayCore : public CObject {
public:
    ArrayCore() = default;
    ~ArrayCore() override = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_data.empty(); }
    // New elements are zero (empty); growBy -1 keeps the current step.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        ASSERT(newSize >= 0);
        if (growBy >= 0)
            m_nGrowBy = growBy;
        Reserve(newSize);
        m_data.resize(static_cast<std::size_t>(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() {
        m_data.clear();
        m_data.shrink_to_fit();
    }

    const T& GetAt(INT_PTR index) const { return m_data[Checked(index)]; }
    T& ElementAt(INT_PTR index) { return m_data[Checked(index)]; }
    void SetAt(INT_PTR index, Arg value) { m_data[Checked(index)] = T(value); }
    T& operator[](INT_PTR index) { return ElementAt(index); }
    const T& operator[](INT_PTR index) const { return GetAt(index); }
    T* GetData() { return m_data.data(); }
    const T* GetData() const { return m_data.data(); }

    // Sets the element, growing the array first when index is past its end.
    void SetAtGrow(INT_PTR index, Arg value) {
        ASSERT(index >= 0);
        if (index >= GetSize())
            SetSize(index + 1);
        m_data[static_cast<std::size_t>(index)] = T(value);
    }
    // Answers the new element's index.
    INT_PTR Add(Arg value) {
        Reserve(GetSize() + 1);
        m_data.push_back(T(value));
        return GetUpperBound();
    }
    INT_PTR Append(const ArrayCore& other) {
        const INT_PTR first = GetSize();
        Reserve(first + other.GetSize());
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return first;
    }
    void Copy(const ArrayCore& other) {
        if (&other != this)
            m_data = other.m_data;
    }
    // An index at or past the end grows the array to it first.
    void InsertAt(INT_PTR index, Arg value, INT_PTR count = 1) {
        ASSERT(index >= 0 && count >= 0);
        if (index > GetSize())
            SetSize(index);
        Reserve(GetSize() + count);
        m_data.insert(m_data.begin() + index, static_cast<std::size_t>(count), T(value));
    }
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        ASSERT(index >= 0 && count >= 0 && index + count <= GetSize());
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

private:
    std::size_t Checked(INT_PTR index) const {
        ASSERT(index >= 0 && index < GetSize());
        return static_cast<std::size_t>(index);
    }
    void Reserve(INT_PTR size) {
        const auto wanted = static_cast<std::size_t>(size);
        if (wanted <= m_data.capacity())
            return;
        std::size_t step =
            m_nGrowBy > 0 ? static_cast<std::size_t>(m_nGrowBy) : std::max<std::size_t>(4, m_data.size() / 8);
        m_data.reserve(std::max(wanted, m_data.size() + step));
    }

    std::vector<T> m_data;
    INT_PTR m_nGrowBy = 0;
};

} // namespace lyra::afx
