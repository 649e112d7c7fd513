#pragma once
#include <cstdint>
#include <vector>

// How the platform's default squeeze narrows a row of `from` pixels to `to` pixels: destination
// column d is the AND of the source columns first[d] to last[d]. The runs are learned from the
// platform and checked against it (viewer/frame_rules.cpp).
struct ColumnRuns {
    int from = 0;
    int to = 0;
    std::vector<int32_t> first;
    std::vector<int32_t> last;
    // AND is idempotent, so a run of c columns is the AND of two overlapping runs of 2^level
    // columns, 2^level <= c, for any level up to that of the shortest run: the first starts at
    // first[d], the second at second[d] = last[d] - 2^level + 1.
    int level = 0;
    std::vector<int32_t> second;
    // For shuffles: destination pixels come `perChunk` at a time (0: never) from a window of 16
    // bytes of the levelled row at column base and the 16 bytes after it; each mask picks the
    // first or the second run's samples from one of the two (0x80 picks nothing).
    struct Chunk {
        int32_t base;
        uint8_t firstLow[16], firstHigh[16], secondLow[16], secondHigh[16];
    };
    int perChunk16 = 0, perChunk32 = 0;
    std::vector<Chunk> chunks16, chunks32;
};

// The row whose squeeze tells the runs: source pixel s has every bit set but bit s % 32.
void FillMarkerRow(uint32_t* row, int from);
// Reads the runs from the platform's squeeze of the marker row; false when it is not a squeeze
// into consecutive runs that cover the source once, a run is too long to read (32 or more), or
// the runs are too uneven for two runs of one length to make each (a squeeze gives runs of two
// neighbouring lengths).
bool ReadRunsFromMarkers(const uint32_t* squeezed, int from, int to, ColumnRuns& runs);

// Destination columns begin to end - 1 of one squeezed row of 32-bit pixels.
void SqueezeRow(const uint32_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out);
// The same of X1R5G5B5 pixels, widened as they are stored (WidenPixel).
void SqueezeRowWidened(const uint16_t* source, const ColumnRuns& runs, int begin, int end, uint32_t* out);
