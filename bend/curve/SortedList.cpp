/*
 * Keeps strings in ASCII case-insensitive order and shifts the selected index on insertion, so
 * that the selection stays with its entry.
 */
#include "bend/curve/SortedList.h"

#include <algorithm>

namespace slurline {

namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool lessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return fold(x) < fold(y); });
}

} // namespace

int SortedList::AddString(const std::string& text) {
    const auto at = std::upper_bound(items_.begin(), items_.end(), text, lessNoCase);
    const int index = static_cast<int>(at - items_.begin());
    items_.insert(at, text);
    // With index 2 selected, an insertion at 0, 1 or 2 pushes that entry to 3 and the selection
    // follows; one at 3 changes nothing.
    if (selection_ >= index)
        ++selection_;
    return index;
}

void SortedList::ResetContent() {
    items_.clear();
    selection_ = -1;
}

bool SortedList::SetCurSel(int index) {
    selection_ = (index >= 0 && index < GetCount()) ? index : -1;
    return selection_ >= 0;
}

} // namespace slurline
