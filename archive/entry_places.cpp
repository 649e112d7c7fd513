#include "archive/entry_places.h"

#include <algorithm>
#include <new>

namespace {

// 64-bit FNV-1a of the name's bytes, with a-z taken as A-Z when folding.
uint64_t KeyOf(const char* name, bool fold)
{
    uint64_t key = 14695981039346656037ull;
    for (const char* c = name; *c != '\0'; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (fold && byte >= 'a' && byte <= 'z') byte = static_cast<unsigned char>(byte - 'a' + 'A');
        key = (key ^ byte) * 1099511628211ull;
    }
    return key;
}

}  // namespace

bool EntryPlaces::Note(const char* name, const unz64_file_pos& place)
{
    if (!noting_) return false;
    try {
        exact_.places.push_back({KeyOf(name, false), place});
        folded_.places.push_back({KeyOf(name, true), place});
    } catch (const std::bad_alloc&) {
        // A place noted after one that was lost could be a later entry of the lost one's name.
        Clear();
        noting_ = false;
        return false;
    }
    exact_.sorted = folded_.sorted = false;
    return true;
}

const unz64_file_pos* EntryPlaces::Find(const char* name, bool exactCase)
{
    return exactCase ? exact_.Find(KeyOf(name, false)) : folded_.Find(KeyOf(name, true));
}

void EntryPlaces::Clear()
{
    exact_ = Table();
    folded_ = Table();
    noting_ = true;
}

// Sorted when first asked after noting, which keeps the listing itself at a push per entry.
const unz64_file_pos* EntryPlaces::Table::Find(uint64_t key)
{
    const auto byKeyThenOrder = [](const Place& a, const Place& b) {
        return a.key != b.key ? a.key < b.key : a.place.num_of_file < b.place.num_of_file;
    };
    if (!sorted) {
        std::sort(places.begin(), places.end(), byKeyThenOrder);
        places.erase(std::unique(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.key == b.key; }),
                     places.end());
        sorted = true;
    }
    const auto found = std::lower_bound(places.begin(), places.end(), key,
                                        [](const Place& p, uint64_t k) { return p.key < k; });
    return found != places.end() && found->key == key ? &found->place : nullptr;
}
