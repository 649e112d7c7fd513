#pragma once
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <string_view>

// A document's decoded text (UTF-16 code units), shared without copying by the reader and by each
// layout made of it: display lines are views into the text, so a layout keeps the text it was made
// of for as long as it lives. Giving the reader a new text therefore never moves or frees the
// characters a viewer still shows or searches; the old text goes when its last layout does.
// Changing a text that a layout shares first gives the changer a copy of its own.
// The units are held in a block of their own rather than a std::wstring, which cannot hold more
// than 2^29 units in a 32-bit process, a quarter of what the address space can.
class DocumentText {
public:
    DocumentText() = default;
    DocumentText(std::wstring_view text) { Assign(text); }
    DocumentText(const std::wstring& text) { Assign(text); }
    DocumentText(const wchar_t* text) { Assign(text); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const wchar_t* data() const { return units_ ? units_.get() : L""; }
    wchar_t operator[](size_t at) const { return units_[at]; }
    operator std::wstring_view() const { return std::wstring_view(data(), size_); }
    operator std::wstring() const { return std::wstring(data(), size_); }

    // Makes this a new text of count code units, not set yet, and gives them to be filled before
    // the text is shared; nullptr, with the text empty, when they cannot be had.
    wchar_t* Resize(size_t count)
    {
        clear();
        if (count == 0) return nullptr;
        try {
            units_ = std::shared_ptr<wchar_t[]>(new wchar_t[count]);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        size_ = capacity_ = count;
        return units_.get();
    }
    void clear()
    {
        units_.reset();
        size_ = capacity_ = 0;
    }
    DocumentText& operator+=(std::wstring_view more)
    {
        if (more.empty()) return *this;
        if (!units_ || units_.use_count() > 1 || capacity_ - size_ < more.size()) {
            // Grown by half again, so that a text made piece by piece is copied a few times only.
            const size_t capacity = std::max(size_ + more.size(), size_ + size_ / 2);
            std::shared_ptr<wchar_t[]> grown(new wchar_t[capacity]);
            std::copy(data(), data() + size_, grown.get());
            units_ = std::move(grown);
            capacity_ = capacity;
        }
        std::copy(more.begin(), more.end(), units_.get() + size_);
        size_ += more.size();
        return *this;
    }
    void swap(DocumentText& other) noexcept
    {
        units_.swap(other.units_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    // True when both hold the very same characters, not a copy of them.
    bool SharesCharactersWith(const DocumentText& other) const
    {
        return units_ == other.units_ && size_ == other.size_;
    }

    friend bool operator==(const DocumentText& a, std::wstring_view b) { return std::wstring_view(a) == b; }
    friend bool operator!=(const DocumentText& a, std::wstring_view b) { return !(a == b); }

private:
    void Assign(std::wstring_view text)
    {
        wchar_t* units = Resize(text.size());
        if (!units && !text.empty()) throw std::bad_alloc();
        std::copy(text.begin(), text.end(), units);
    }

    std::shared_ptr<wchar_t[]> units_;  // empty when there is no text
    size_t size_ = 0;
    size_t capacity_ = 0;
};
