/*
 * Builds a whole zip archive in memory and writes it to disk in one go. Each added entry goes into
 * one shared byte buffer as a local header, name and body, while a record of its sizes, checksum
 * and position is kept aside. Saving turns those records into the central directory, appends it
 * and the end record to the same buffer, and writes the buffer out. Saving therefore comes after
 * the last entry has been added.
 */
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes a plain zip archive (no zip64) of stored or raw-deflated entries for the benchmarks.
class ZipWriter {
public:
    struct Entry {
        std::string name;
        uint16_t method;
        uint32_t crc, compressedSize, size, offset;
    };

    // Adds data under name; deflated when deflate is set, and then compressed gets the raw
    // deflate stream (the bytes inflate reads back).
    void Add(const std::string& name, const std::vector<unsigned char>& data, bool deflate,
             std::vector<unsigned char>* compressed = nullptr)
    {
        std::vector<unsigned char> body = deflate ? RawDeflate(data) : data;
        // The offset is the buffer's size before the header is written, so it points at the
        // entry's own local header. The checksum covers the uncompressed data even when the body
        // is deflated.
        Entry e{name, static_cast<uint16_t>(deflate ? 8 : 0),
                static_cast<uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size()))),
                static_cast<uint32_t>(body.size()), static_cast<uint32_t>(data.size()),
                static_cast<uint32_t>(bytes.size())};
        Put32(0x04034b50); Put16(20); Put16(0); Put16(e.method); Put16(0); Put16(0);
        Put32(e.crc); Put32(e.compressedSize); Put32(e.size);
        Put16(static_cast<uint16_t>(name.size())); Put16(0);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.insert(bytes.end(), body.begin(), body.end());
        entries.push_back(e);
        // Moved out only now, since the body had to be copied into the archive first.
        if (compressed) *compressed = std::move(body);
    }

    bool Save(const char* path)
    {
        const uint32_t directoryStart = static_cast<uint32_t>(bytes.size());
        for (const Entry& e : entries) {
            Put32(0x02014b50); Put16(20); Put16(20); Put16(0); Put16(e.method); Put16(0); Put16(0);
            Put32(e.crc); Put32(e.compressedSize); Put32(e.size);
            Put16(static_cast<uint16_t>(e.name.size())); Put16(0); Put16(0); Put16(0); Put16(0);
            Put32(0); Put32(e.offset);
            bytes.insert(bytes.end(), e.name.begin(), e.name.end());
        }
        // Taken before the end record is appended, so it covers the directory entries alone.
        const uint32_t directorySize = static_cast<uint32_t>(bytes.size()) - directoryStart;
        Put32(0x06054b50); Put16(0); Put16(0);
        Put16(static_cast<uint16_t>(entries.size())); Put16(static_cast<uint16_t>(entries.size()));
        Put32(directorySize); Put32(directoryStart); Put16(0);
        FILE* file = std::fopen(path, "wb");
        if (!file) return false;
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose comes first so that the file is closed even after a short write; its result
        // counts because buffered bytes may fail only then.
        return std::fclose(file) == 0 && ok;
    }

    static std::vector<unsigned char> RawDeflate(const std::vector<unsigned char>& data)
    {
        z_stream z{};
        // Negative window bits leave out the zlib header and trailer, which a zip entry must not
        // carry.
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        // deflateBound gives room for the worst case, so a single Z_FINISH call can complete the
        // stream.
        std::vector<unsigned char> out(deflateBound(&z, static_cast<uLong>(data.size())));
        z.next_in = const_cast<unsigned char*>(data.data());
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

private:
    void Put16(uint16_t v) { bytes.push_back(static_cast<unsigned char>(v)); bytes.push_back(static_cast<unsigned char>(v >> 8)); }
    // Low half first, giving little-endian order: 0x04034b50 becomes the bytes 50 4b 03 04.
    void Put32(uint32_t v) { Put16(static_cast<uint16_t>(v)); Put16(static_cast<uint16_t>(v >> 16)); }

    std::vector<unsigned char> bytes;
    std::vector<Entry> entries;
};
