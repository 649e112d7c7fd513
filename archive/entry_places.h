#pragma once
#include <cstdint>
#include <vector>

#include <unzip.h>

// Where the first entry of each name starts in an archive's directory, noted while listing, so
// that a read can go there instead of searching the directory from its first entry. Names are
// kept as 64-bit hashes only: a place found is a candidate whose name the caller compares with
// the one it wants, and when they differ it searches as before.
class EntryPlaces {
public:
    // Notes the place of the entry that the listing has reached, exactly and with a-z folded to
    // A-Z; entries must come in directory order from the first, and an entry noted again (by a
    // second listing) or a later entry of a name noted before changes nothing. false when memory
    // ran out, and then nothing is noted any more until Clear.
    bool Note(const char* name, const unz64_file_pos& place);

    // The noted place for name, compared exactly or ignoring ASCII case, or null.
    const unz64_file_pos* Find(const char* name, bool exactCase);

    // Forgets every place, for an archive closed or replaced.
    void Clear();

private:
    struct Place {
        uint64_t key;
        unz64_file_pos place;
    };

    // Sorted by key and then by directory order, one place a key: the earliest.
    struct Table {
        std::vector<Place> places;
        bool sorted = true;
        const unz64_file_pos* Find(uint64_t key);
    };

    Table exact_, folded_;
    bool noting_ = true;
};
