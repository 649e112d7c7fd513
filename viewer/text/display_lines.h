#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The display lines of a laid-out text, kept end to end in one buffer: a long book is then a
// handful of allocations instead of one per line, which the layout would otherwise spend most
// of its time on. The layout builds each line in place as the open line after the last one; it
// counts as a line once it is closed.
class DisplayLines {
public:
    class const_iterator {
    public:
        const_iterator(const DisplayLines& lines, size_t index) : lines_(&lines), index_(index) {}
        std::wstring_view operator*() const { return (*lines_)[index_]; }
        const_iterator& operator++() { ++index_; return *this; }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const DisplayLines* lines_;
        size_t index_;
    };
    using iterator = const_iterator;
    using value_type = std::wstring_view;

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    void clear()
    {
        chars_.clear();
        ends_.clear();
    }
    // Room for this many characters of all lines together.
    void reserve(size_t charCount) { chars_.reserve(charCount); }
    void push_back(std::wstring_view line)
    {
        chars_.append(line);
        ends_.push_back(chars_.size());
    }

    size_t OpenLineSize() const { return chars_.size() - (ends_.empty() ? 0 : ends_.back()); }
    void AppendToOpenLine(std::wstring_view text) { chars_.append(text); }
    void AppendToOpenLine(wchar_t c) { chars_.push_back(c); }
    void AppendToOpenLine(size_t count, wchar_t c) { chars_.append(count, c); }
    // Takes count characters off the end of the open line, or all it has.
    void ShortenOpenLine(size_t count) { chars_.resize(chars_.size() - std::min(count, OpenLineSize())); }
    void CloseOpenLine() { ends_.push_back(chars_.size()); }
    std::wstring_view operator[](size_t index) const
    {
        const size_t start = index ? ends_[index - 1] : 0;
        return std::wstring_view(chars_.data() + start, ends_[index] - start);
    }
    const_iterator begin() const { return const_iterator(*this, 0); }
    const_iterator end() const { return const_iterator(*this, size()); }

    bool operator==(const std::vector<std::wstring>& other) const
    {
        if (other.size() != size()) return false;
        for (size_t i = 0; i < size(); ++i)
            if ((*this)[i] != other[i]) return false;
        return true;
    }

private:
    std::wstring chars_;
    std::vector<size_t> ends_;
};
