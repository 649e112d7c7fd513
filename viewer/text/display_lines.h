#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "viewer/text/document_text.h"

// The display lines of a laid-out text. A line that is a piece of the text as it stands is held
// as a view into the text, which the lines share, so a book's lines take a few bytes each instead
// of a second copy of the book; only a line that shows otherwise (a tab as spaces, a line joined
// across a line break) keeps characters of its own. Those are kept end to end in a few large
// blocks, so a long book is a handful of allocations instead of one per line, and a block never
// moves once made, so a grown store needs no room for two copies of itself. The layout builds
// each line as the open line after the last one; it counts as a line once it is closed.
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
        text_.swap(other.text_);
        spans_.swap(other.spans_);
        blocks_.swap(other.blocks_);
        std::swap(block_, other.block_);
        std::swap(blockStart_, other.blockStart_);
        std::swap(filled_, other.filled_);
        std::swap(open_, other.open_);
    }

    size_t size() const { return spans_.size(); }
    bool empty() const { return spans_.empty(); }
    // No lines; the room for them stays.
    void clear()
    {
        spans_.clear();
        block_ = 0;
        blockStart_ = 0;
        filled_ = 0;
        open_ = OpenLine();
    }
    // No lines, and text is the one that lines taken from it are views into from now on.
    void StartOver(const DocumentText& text)
    {
        clear();
        text_ = text;
    }
    const DocumentText& Text() const { return text_; }

    // Room for this many characters of lines of their own, and for lineCount lines. Throws
    // std::bad_alloc when the memory cannot be had; the lines are then as they were.
    void reserve(size_t ownCharCount, size_t lineCount = 0)
    {
        spans_.reserve(lineCount);
        const size_t have = capacity();
        if (ownCharCount <= have) return;
        if (ownCharCount >= kOwn) throw std::bad_alloc();  // own lines are counted in 31 bits
        // In blocks of a bounded size, which a crowded address space finds more easily than one.
        std::vector<Block> more;
        for (size_t left = ownCharCount - have; left != 0;) {
            const size_t size = std::min(left, kLargestReservedBlock);
            more.push_back(Block{std::unique_ptr<wchar_t[]>(new wchar_t[size]), size});
            left -= size;
        }
        blocks_.reserve(blocks_.size() + more.size());
        for (Block& block : more) blocks_.push_back(std::move(block));
    }
    void push_back(std::wstring_view line)
    {
        AppendToOpenLine(line);
        CloseOpenLine();
    }

    // The room for characters of lines of their own, used or not.
    size_t capacity() const
    {
        size_t total = 0;
        for (const Block& block : blocks_) total += block.size;
        return total;
    }
    size_t OpenLineSize() const { return open_.length; }
    // Adds count code units of the text from position on to the open line. While the open line is
    // the text from one position on, it stays a view.
    void AppendFromText(size_t position, size_t count)
    {
        if (count == 0) return;
        if (open_.length == 0) {
            open_.own = false;
            open_.start = position;
            open_.length = count;
            return;
        }
        if (!open_.own && open_.start + open_.length == position) {
            open_.length += count;
            return;
        }
        AppendToOpenLine(std::wstring_view(text_.data() + position, count));
    }
    // Adds characters that do not stand so in the text: the open line keeps its own from now on.
    void AppendToOpenLine(std::wstring_view text)
    {
        std::copy(text.begin(), text.end(), RoomInOwnLine(text.size()));
        open_.length += text.size();
    }
    void AppendToOpenLine(wchar_t c) { *RoomInOwnLine(1) = c, ++open_.length; }
    void AppendToOpenLine(size_t count, wchar_t c)
    {
        std::fill_n(RoomInOwnLine(count), count, c);
        open_.length += count;
    }
    // Takes count characters off the end of the open line, or all it has. What is left of a line
    // that was a view of the text before it took characters of its own is a view again.
    void ShortenOpenLine(size_t count)
    {
        open_.length -= std::min(count, open_.length);
        if (open_.own && open_.length <= open_.viewLength) open_ = OpenLine{false, open_.viewStart, open_.length};
    }
    void CloseOpenLine()
    {
        if (open_.own) {
            spans_.push_back(Span{kOwn | static_cast<uint32_t>(blockStart_ + filled_),
                                  static_cast<uint32_t>(open_.length)});
            filled_ += open_.length;
        } else {
            spans_.push_back(Span{static_cast<uint32_t>(open_.start), static_cast<uint32_t>(open_.length)});
        }
        // An empty open line is a view; where it would start does not matter.
        open_.own = false;
        open_.length = 0;
    }
    std::wstring_view operator[](size_t index) const
    {
        const Span span = spans_[index];
        if (!(span.start & kOwn)) return std::wstring_view(text_.data() + span.start, span.length);
        // The block that holds the line: the last one that starts at or before it.
        size_t at = span.start & ~kOwn;
        size_t block = 0;
        while (at >= blocks_[block].size) at -= blocks_[block++].size;
        return std::wstring_view(blocks_[block].chars.get() + at, span.length);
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
    // A line: where it starts in the text, or, with kOwn set, in the characters of own lines
    // counted through the blocks, and how long it is. A text, and the own characters, stay below
    // 2^31 code units in a 32-bit process.
    struct Span {
        uint32_t start;
        uint32_t length;
    };
    static constexpr uint32_t kOwn = 0x80000000u;
    static constexpr size_t kFirstBlock = 4096;            // characters; each new block is twice the last
    static constexpr size_t kLargestGrownBlock = 1u << 20;
    static constexpr size_t kLargestReservedBlock = 1u << 24;

    struct Block {
        std::unique_ptr<wchar_t[]> chars;
        size_t size;
    };
    // The line being built: a view of length units of the text from start, or, when own, the
    // length characters behind filled_ in block block_; viewStart and viewLength say which piece
    // of the text it was before it took characters of its own.
    struct OpenLine {
        bool own = false;
        size_t start = 0;
        size_t length = 0;
        size_t viewStart = 0;
        size_t viewLength = 0;
    };

    size_t BlockStart(size_t block) const
    {
        size_t start = 0;
        for (size_t i = 0; i < block; ++i) start += blocks_[i].size;
        return start;
    }
    // Room for count more characters behind the open line, which is made a line of its own first.
    // The open line moves to the next block when its block is full; blocks already made, by a
    // reservation or by an earlier layout, are used before a new one is made.
    wchar_t* RoomInOwnLine(size_t count)
    {
        if (!open_.own) {
            const OpenLine view = open_;
            open_ = OpenLine{true, 0, 0, view.start, view.length};
            if (view.length != 0) {
                wchar_t* room = RoomInOwnLine(view.length);
                std::copy(text_.data() + view.start, text_.data() + view.start + view.length, room);
                open_.length = view.length;
            }
        }
        const size_t needed = open_.length + count;
        if (block_ >= blocks_.size() || blocks_[block_].size - filled_ < needed) MoveOpenLineToNextBlock(needed);
        return blocks_[block_].chars.get() + filled_ + open_.length;
    }
    void MoveOpenLineToNextBlock(size_t needed)
    {
        const size_t from = block_;
        const bool inBlock = from < blocks_.size();
        size_t next = inBlock ? from + 1 : from;
        while (next < blocks_.size() && blocks_[next].size < needed) ++next;
        if (next >= blocks_.size()) {
            const size_t last = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
            const size_t size = std::max(needed, std::min(2 * last, kLargestGrownBlock));
            if (BlockStart(blocks_.size()) + size >= kOwn) throw std::bad_alloc();
            blocks_.push_back(Block{std::unique_ptr<wchar_t[]>(new wchar_t[size]), size});
            next = blocks_.size() - 1;
        }
        if (inBlock && open_.length != 0) {
            const wchar_t* line = blocks_[from].chars.get() + filled_;
            std::copy(line, line + open_.length, blocks_[next].chars.get());
        }
        // Blocks skipped stay empty; the lines behind them count through them all the same.
        for (size_t i = from; inBlock && i < next; ++i) blockStart_ += blocks_[i].size;
        if (!inBlock) blockStart_ = BlockStart(next);
        filled_ = 0;
        block_ = next;
    }

    DocumentText text_;
    std::vector<Span> spans_;
    std::vector<Block> blocks_;
    size_t block_ = 0;       // the block being filled
    size_t blockStart_ = 0;  // where it starts in the characters counted through the blocks
    size_t filled_ = 0;      // its characters taken by closed lines
    OpenLine open_;
};
