#pragma once
// The contents and selection of a sorted list box (LBS_SORT): entries kept in
// order without regard to ASCII case, an entry equal to others going after
// them, and at most one selected entry.

#include <string>
#include <vector>

namespace slurline {

class SortedList {
public:
    // Answers the index the entry got.
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    const std::string& GetText(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& Items() const { return items_; }
    // -1: no selection.
    int GetCurSel() const { return selection_; }
    // An index outside the list (-1 included) leaves no selection; answers
    // whether an entry is selected.
    bool SetCurSel(int index);

private:
    std::vector<std::string> items_;
    int selection_ = -1;
};

} // namespace slurline
