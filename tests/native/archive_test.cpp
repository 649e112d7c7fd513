// The archive reader, natively. A reader that has listed its archive goes straight to a listed
// entry; one that has not listed searches the directory from its first entry for every read, and
// serves here as the measure of what each read must give.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "bench/zip_writer.h"

#ifndef QUILLET_ZIP_FIXTURES
#error "QUILLET_ZIP_FIXTURES must name the folder of the zip fixtures"
#endif

namespace {

using Bytes = std::vector<unsigned char>;

constexpr size_t kGuard = 64;
constexpr unsigned char kFill = 0xA5;
constexpr uint32_t kLargestBuffer = 1u << 20;

// The paths here are ASCII, so each byte is its own wide character.
std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

std::string TempPath(const std::string& name)
{
    return "/tmp/quillet-native-" + std::to_string(getpid()) + "-" + name;
}

struct Outcome {
    bool read;
    Bytes buffer;  // the bytes handed to ReadEntry and the guard after them
    bool operator==(const Outcome& other) const { return read == other.read && buffer == other.buffer; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome)
{
    return out << (outcome.read ? "read" : "failed") << ", " << outcome.buffer.size() << " bytes starting "
               << testing::PrintToString(Bytes(outcome.buffer.begin(),
                                               outcome.buffer.begin() + std::min<size_t>(outcome.buffer.size(), 12)));
}

Outcome Read(Unzipper& zip, const std::string& name, uint32_t size, bool caseSensitive)
{
    Bytes buffer(size + kGuard, kFill);
    const bool read = zip.ReadEntry(name.c_str(), buffer.data(), size, caseSensitive);
    return {read, buffer};
}

// The read of a reader that has opened the archive and never listed it.
Outcome Searched(const std::string& archive, const std::string& name, uint32_t size, bool caseSensitive)
{
    Unzipper zip;
    zip.Open(Wide(archive).c_str());
    return Read(zip, name, size, caseSensitive);
}

std::string SwappedCase(std::string name)
{
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

struct Request {
    std::string name;
    uint32_t size;
};

// Every listed name with the listed size of its last entry, as the picture viewer sizes its
// buffer, the same names in swapped case, and names that no listing gives.
std::vector<Request> RequestsFor(const std::vector<ZipEntryInfo>& listed)
{
    std::vector<Request> requests;
    for (const ZipEntryInfo& entry : listed) {
        const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
        const auto same = std::find_if(requests.begin(), requests.end(), [&](const Request& r) { return r.name == entry.name; });
        if (same != requests.end()) same->size = size;
        else requests.push_back({entry.name, size});
    }
    const size_t listedNames = requests.size();
    for (size_t i = 0; i < listedNames; ++i) requests.push_back({SwappedCase(requests[i].name), requests[i].size});
    for (const char* name : {"", "second.txt", "third.txt", "missing.txt"}) requests.push_back({name, 4096});
    requests.push_back({std::string(255, 'x'), 16});
    requests.push_back({std::string(256, 'y'), 16});
    return requests;
}

// An archive of names that the search tells apart or not: letter case, a name met twice (the
// later entry the longer), names of 255 and 256 bytes, an empty name and one holding a zero byte.
std::string WriteNamesArchive()
{
    const std::string path = TempPath("names.zip");
    ZipWriter zip;
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    zip.Add("Page01.jpg", bytes("capital P"), false);
    zip.Add("page01.jpg", bytes("all small"), true);
    zip.Add("PAGE01.JPG", bytes("all capitals"), false);
    zip.Add("dup.bin", bytes("short"), true);
    zip.Add("dup.bin", bytes("the later and longer entry of the name"), false);
    zip.Add(std::string(255, 'x'), bytes("255"), false);
    zip.Add(std::string(256, 'y'), bytes("256"), false);
    zip.Add(std::string("z\0tail", 6), bytes("cut at its zero byte"), false);
    zip.Add("z", bytes("plain z"), false);
    zip.Add("", bytes("no name"), false);
    zip.Add("page01.JPG", bytes("small then capitals"), true);
    return zip.Save(path.c_str()) ? path : std::string();
}

std::vector<std::string> FixtureArchives()
{
    std::vector<std::string> paths;
    if (DIR* folder = opendir(QUILLET_ZIP_FIXTURES)) {
        while (const dirent* item = readdir(folder)) {
            const std::string name = item->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".zip") == 0)
                paths.push_back(std::string(QUILLET_ZIP_FIXTURES) + "/" + name);
        }
        closedir(folder);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Reads the requests in the order of indexes from the listed reader and compares each with the
// search's read.
void ExpectSameReads(Unzipper& zip, const std::string& archive, const std::vector<Request>& requests,
                     const std::vector<size_t>& order, bool caseSensitive)
{
    for (size_t index : order) {
        const Request& r = requests[index];
        SCOPED_TRACE(testing::PrintToString(r.name.substr(0, 40)) + (caseSensitive ? " exact" : " any case"));
        EXPECT_EQ(Read(zip, r.name, r.size, caseSensitive), Searched(archive, r.name, r.size, caseSensitive));
    }
}

TEST(UnzipperPlaces, ListedArchiveReadsWhatTheSearchReadsInEveryOrder)
{
    const std::string names = WriteNamesArchive();
    ASSERT_FALSE(names.empty());
    std::vector<std::string> archives = FixtureArchives();
    ASSERT_GE(archives.size(), 10u) << "the fixtures are written at build time";
    archives.push_back(names);

    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        std::vector<ZipEntryInfo> listed;
        {
            Unzipper lister;
            if (lister.Open(Wide(archive).c_str())) lister.ListEntries(listed);
        }
        const std::vector<Request> requests = RequestsFor(listed);
        std::vector<size_t> forward(requests.size());
        for (size_t i = 0; i < forward.size(); ++i) forward[i] = i;
        const std::vector<size_t> backward(forward.rbegin(), forward.rend());
        std::vector<size_t> twice;
        for (size_t i : forward) twice.insert(twice.end(), {i, i});

        Unzipper zip;
        const bool opened = zip.Open(Wide(archive).c_str());
        // A read before the listing, then the listing, then reads in every order and mode, then
        // a second listing (which appends every record again) and the reads once more.
        ExpectSameReads(zip, archive, requests, backward, true);
        std::vector<ZipEntryInfo> records;
        zip.ListEntries(records);
        EXPECT_EQ(records.size(), listed.size());
        for (bool caseSensitive : {true, false}) {
            ExpectSameReads(zip, archive, requests, forward, caseSensitive);
            ExpectSameReads(zip, archive, requests, backward, caseSensitive);
            ExpectSameReads(zip, archive, requests, twice, caseSensitive);
        }
        zip.ListEntries(records);
        EXPECT_EQ(records.size(), 2 * listed.size());
        ExpectSameReads(zip, archive, requests, backward, false);
        ExpectSameReads(zip, archive, requests, forward, true);
        if (!opened) EXPECT_TRUE(listed.empty());
    }
    std::remove(names.c_str());
}

TEST(UnzipperPlaces, NamesTheSearchTellsApartStayApart)
{
    const std::string archive = WriteNamesArchive();
    ASSERT_FALSE(archive.empty());
    Unzipper zip;
    ASSERT_TRUE(zip.Open(Wide(archive).c_str()));
    std::vector<ZipEntryInfo> listed;
    ASSERT_EQ(11, zip.ListEntries(listed));
    EXPECT_STREQ("z", listed[7].name) << "a stored zero byte ends the listed name";

    const auto text = [](const Outcome& o, size_t size) { return std::string(o.buffer.begin(), o.buffer.begin() + size); };
    const struct {
        const char* name;
        bool caseSensitive;
        const char* bytes;  // null when the read must fail
    } cases[] = {
        {"page01.jpg", true, "all small"},
        {"PAGE01.JPG", true, "all capitals"},
        {"page01.JPG", true, "small then capitals"},
        {"PAGE01.jpg", true, nullptr},
        {"pAgE01.JpG", false, "capital P"},  // the first of the four in the directory
        {"page01.JPG", false, "capital P"},
        {"z", true, "cut at its zero byte"},  // the earlier of the two entries that read as "z"
        {"Z", false, "cut at its zero byte"},
        {"", true, "no name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.caseSensitive ? " exact" : " any case"));
        const uint32_t size = c.bytes ? static_cast<uint32_t>(std::strlen(c.bytes)) : 16;
        const Outcome outcome = Read(zip, c.name, size, c.caseSensitive);
        EXPECT_EQ(outcome.read, c.bytes != nullptr);
        if (c.bytes) EXPECT_EQ(text(outcome, size), c.bytes);
    }
    // A name met twice reads its first entry, also into the buffer that the later, longer entry's
    // listed size gives.
    const Outcome dup = Read(zip, "dup.bin", listed[4].uncompressedSize, true);
    EXPECT_TRUE(dup.read);
    EXPECT_EQ(text(dup, 5), "short");
    EXPECT_EQ(dup.buffer[5], kFill);
    EXPECT_TRUE(Read(zip, std::string(255, 'x'), 3, true).read);
    EXPECT_FALSE(Read(zip, std::string(256, 'y'), 3, true).read);
    std::remove(archive.c_str());
}

Outcome ReadAt(Unzipper& zip, const ZipEntryPlace& place, uint32_t size)
{
    Bytes buffer(size + kGuard, kFill);
    const bool read = zip.ReadEntryAt(place, buffer.data(), size);
    return {read, buffer};
}

// Every listed entry reads by its place, and it is the entry itself: the first entry of a name
// reads what the search by that name reads, in any order, a later entry of a name and one whose
// name the search refuses read their own bytes. A second reader of the same file that never
// listed it reads the same at each place, as a reader on another thread does.
TEST(UnzipperPlaces, EveryListedEntryReadsByItsPlace)
{
    const std::string names = WriteNamesArchive();
    ASSERT_FALSE(names.empty());
    std::vector<std::string> archives = FixtureArchives();
    archives.push_back(names);
    int compared = 0;
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        Unzipper zip, other;
        if (!zip.Open(Wide(archive).c_str())) continue;
        ASSERT_TRUE(other.Open(Wide(archive).c_str()));
        std::vector<ZipEntryInfo> listed;
        zip.ListEntries(listed);
        for (const ZipEntryInfo& entry : listed) {
            const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
            EXPECT_EQ(ReadAt(other, entry.place, size), ReadAt(zip, entry.place, size)) << entry.name;
        }
        for (bool backward : {true, false}) {
            for (size_t k = 0; k < listed.size(); ++k) {
                const size_t i = backward ? listed.size() - 1 - k : k;
                const ZipEntryInfo& entry = listed[i];
                SCOPED_TRACE(testing::PrintToString(std::string(entry.name).substr(0, 40)));
                const uint32_t size = entry.uncompressedSize <= kLargestBuffer ? entry.uncompressedSize : 4096;
                const bool firstOfName = std::none_of(listed.begin(), listed.begin() + static_cast<long>(i),
                    [&](const ZipEntryInfo& earlier) { return std::strcmp(earlier.name, entry.name) == 0; });
                if (!firstOfName || std::strlen(entry.name) > 255) continue;
                EXPECT_EQ(ReadAt(zip, entry.place, size), Searched(archive, entry.name, size, true));
                ++compared;
            }
        }
    }
    EXPECT_GE(compared, 60);

    Unzipper zip;
    ASSERT_TRUE(zip.Open(Wide(names).c_str()));
    std::vector<ZipEntryInfo> listed;
    ASSERT_EQ(11, zip.ListEntries(listed));
    const auto text = [](const Outcome& o, size_t size) { return std::string(o.buffer.begin(), o.buffer.begin() + size); };
    const Outcome later = ReadAt(zip, listed[4].place, listed[4].uncompressedSize);
    EXPECT_TRUE(later.read);
    EXPECT_EQ(text(later, listed[4].uncompressedSize), "the later and longer entry of the name");
    const Outcome longName = ReadAt(zip, listed[6].place, 3);
    EXPECT_TRUE(longName.read) << "a name of 256 bytes, which the search refuses";
    EXPECT_EQ(text(longName, 3), "256");
    // A place that holds no directory record, and any place while no archive is open.
    ZipEntryPlace between = listed[1].place;
    between.directoryOffset += 1;
    EXPECT_FALSE(ReadAt(zip, between, 16).read);
    Unzipper closed;
    EXPECT_FALSE(ReadAt(closed, listed[0].place, 16).read);
    std::remove(names.c_str());
}

// Names as zip tools write them: a name that is not ASCII carries the UTF-8 flag, its bytes
// listed as they stand; an ASCII name carries none.
TEST(UnzipperPlaces, ListingTellsTheUtf8FlagOfEachName)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(Wide(std::string(QUILLET_ZIP_FIXTURES) + "/utf8_names.zip").c_str()));
    std::vector<ZipEntryInfo> listed;
    ASSERT_EQ(3, zip.ListEntries(listed));
    EXPECT_STREQ(listed[0].name, "\xED\x95\x9C\xEA\xB8\x80/\xEC\xB2\xAB\xEC\xA7\xB8.txt");
    EXPECT_TRUE(listed[0].utf8Name);
    EXPECT_FALSE(listed[1].utf8Name);
    EXPECT_TRUE(listed[2].utf8Name);
    const Outcome later = ReadAt(zip, listed[2].place, listed[2].uncompressedSize);
    EXPECT_TRUE(later.read);
    EXPECT_EQ(std::string(later.buffer.begin(), later.buffer.begin() + 25), "a later entry of the name");
}

// Two archives whose directories start at the same offset and hold the same name at different
// places: what the first listing saw must not lead a read of the second archive.
TEST(UnzipperPlaces, AnotherArchiveOpenedForgetsThePlacesOfTheFirst)
{
    const auto bytes = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    const std::string first = TempPath("first.zip"), second = TempPath("second.zip");
    {
        ZipWriter zip;
        zip.Add("p.txt", bytes("twelve bytes"), false);
        zip.Add("q.txt", bytes("six by"), false);
        ASSERT_TRUE(zip.Save(first.c_str()));
    }
    {
        ZipWriter zip;
        zip.Add("q.txt", bytes("the first q!"), false);
        zip.Add("q.txt", bytes("later!"), false);
        ASSERT_TRUE(zip.Save(second.c_str()));
    }
    for (bool listSecond : {false, true}) {
        SCOPED_TRACE(listSecond ? "second archive listed" : "second archive not listed");
        Unzipper zip;
        ASSERT_TRUE(zip.Open(Wide(first).c_str()));
        std::vector<ZipEntryInfo> records;
        ASSERT_EQ(2, zip.ListEntries(records));
        ASSERT_TRUE(Read(zip, "q.txt", 6, true).read);
        ASSERT_TRUE(zip.Open(Wide(second).c_str()));
        if (listSecond) ASSERT_EQ(4, zip.ListEntries(records));
        const Outcome outcome = Read(zip, "q.txt", 12, true);
        EXPECT_TRUE(outcome.read);
        EXPECT_EQ(std::string(outcome.buffer.begin(), outcome.buffer.begin() + 12), "the first q!");
        EXPECT_FALSE(Read(zip, "p.txt", 12, true).read);
    }
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// An archive written again in place while it is open, each entry where it stood and only the
// bytes of one changed (an archiver re-saving it), reads by its places what the file holds now.
TEST(UnzipperPlaces, AnArchiveWrittenAgainInPlaceReadsAsItIsNow)
{
    const std::string path = TempPath("rewritten.zip");
    const auto save = [&](char fill) {
        ZipWriter zip;
        zip.Add("a.bin", Bytes(3000, 'a'), false);
        zip.Add("b.bin", Bytes(3000, static_cast<unsigned char>(fill)), false);
        zip.Add("c.bin", Bytes(3000, 'c'), false);
        return zip.Save(path.c_str());
    };
    ASSERT_TRUE(save('b'));
    Unzipper zip;
    ASSERT_TRUE(zip.Open(Wide(path).c_str()));
    std::vector<ZipEntryInfo> listed;
    ASSERT_EQ(3, zip.ListEntries(listed));
    for (const ZipEntryInfo& entry : listed) ASSERT_TRUE(ReadAt(zip, entry.place, 3000).read) << entry.name;
    ASSERT_TRUE(save('B'));
    const Outcome now = ReadAt(zip, listed[1].place, 3000);
    EXPECT_TRUE(now.read);
    EXPECT_EQ(Bytes(now.buffer.begin(), now.buffer.begin() + 3000), Bytes(3000, 'B'));
    std::remove(path.c_str());
}

// The bytes this process has read from files so far, as the kernel counts them.
long long BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

long long BytesReadBy(Unzipper& zip, const std::string& name, Bytes& buffer, bool& read)
{
    const long long before = BytesReadSoFar();
    read = zip.ReadEntry(name.c_str(), buffer.data(), static_cast<uint32_t>(buffer.size()), true);
    return BytesReadSoFar() - before;
}

// Counted in bytes read rather than in time: a listed entry near the end of a big directory is
// reached without reading the directory records before it.
TEST(UnzipperPlaces, EntryNearTheEndOfABigDirectoryReadsNoMoreThanOneNearItsStart)
{
    ASSERT_GE(BytesReadSoFar(), 0) << "the kernel's count of bytes read is needed";
    constexpr int kEntries = 50000;
    const std::string path = TempPath("many.zip");
    const auto nameOf = [](int i) { return "chapter/" + std::to_string(100000 + i) + ".bmp"; };
    {
        ZipWriter zip;
        const Bytes picture(246, 0x80);
        for (int i = 0; i < kEntries; ++i) zip.Add(nameOf(i), picture, false);
        ASSERT_TRUE(zip.Save(path.c_str()));
    }
    Bytes buffer(246);
    bool read = false;
    Unzipper searching;
    ASSERT_TRUE(searching.Open(Wide(path).c_str()));
    const long long searched = BytesReadBy(searching, nameOf(kEntries - 10), buffer, read);
    EXPECT_TRUE(read);
    EXPECT_GT(searched, 3000000) << "the search reads the 3.2 MB of directory records before the entry";

    Unzipper zip;
    ASSERT_TRUE(zip.Open(Wide(path).c_str()));
    std::vector<ZipEntryInfo> records;
    ASSERT_EQ(kEntries, zip.ListEntries(records));
    for (int round = 0; round < 2; ++round) {
        const long long early = BytesReadBy(zip, nameOf(10), buffer, read);
        EXPECT_TRUE(read);
        const long long late = BytesReadBy(zip, nameOf(kEntries - 10), buffer, read);
        EXPECT_TRUE(read);
        EXPECT_LE(late, early + 64 * 1024) << "entry 10 read " << early << " bytes of the file, entry "
                                           << kEntries - 10 << " read " << late;
    }
    std::remove(path.c_str());
}

}  // namespace
