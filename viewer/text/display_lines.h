#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

    DisplayLines() = default;
    // A moved-from object is left empty, so it may be filled again.
    DisplayLines(DisplayLines&& other) noexcept { swap(other); }
    DisplayLines& operator=(DisplayLines&& other) noexcept
    {
        DisplayLines(std::move(other)).swap(*this);
        return *this;
    }
    void swap(DisplayLines& other) noexcept
    {
        chars_.swap(other.chars_);
        std::swap(used_, other.used_);
        std::swap(capacity_, other.capacity_);
        ends_.swap(other.ends_);
    }

    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    void clear()
    {
        used_ = 0;
        ends_.clear();
    }
    // Room for this many characters of all lines together, and for lineCount lines. Throws
    // std::bad_alloc when the memory cannot be had; the lines are then as they were.
    void reserve(size_t charCount, size_t lineCount = 0)
    {
        ends_.reserve(lineCount);
        if (charCount <= capacity_) return;
        std::unique_ptr<wchar_t[]> bigger(new wchar_t[charCount]);
        std::copy(chars_.get(), chars_.get() + used_, bigger.get());
        chars_ = std::move(bigger);
        capacity_ = charCount;
    }
    void push_back(std::wstring_view line)
    {
        AppendToOpenLine(line);
        CloseOpenLine();
    }

    size_t capacity() const { return capacity_; }

    size_t OpenLineSize() const { return used_ - (ends_.empty() ? 0 : ends_.back()); }
    // Room for count more characters of the open line; they join it with GrowOpenLine.
    wchar_t* RoomInOpenLine(size_t count)
    {
        if (capacity_ - used_ < count) reserve(std::max(2 * capacity_, used_ + count));
        return chars_.get() + used_;
    }
    void GrowOpenLine(size_t count) { used_ += count; }
    void AppendToOpenLine(std::wstring_view text)
    {
        std::copy(text.begin(), text.end(), RoomInOpenLine(text.size()));
        used_ += text.size();
    }
    void AppendToOpenLine(wchar_t c) { *RoomInOpenLine(1) = c, ++used_; }
    void AppendToOpenLine(size_t count, wchar_t c)
    {
        std::fill_n(RoomInOpenLine(count), count, c);
        used_ += count;
    }
    // Takes count characters off the end of the open line, or all it has.
    void ShortenOpenLine(size_t count) { used_ -= std::min(count, OpenLineSize()); }
    void CloseOpenLine() { ends_.push_back(used_); }
    std::wstring_view operator[](size_t index) const
    {
        const size_t start = index ? ends_[index - 1] : 0;
        return std::wstring_view(chars_.get() + start, ends_[index] - start);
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
    std::unique_ptr<wchar_t[]> chars_;  // capacity_ characters, of which the first used_ are lines
    size_t used_ = 0;
    size_t capacity_ = 0;
    std::vector<size_t> ends_;
};
