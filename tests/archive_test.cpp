/*
 * Checks that Unzipper opens, lists and reads zip archives exactly, and that it turns damaged or
 * oversized entries down without writing outside the caller's memory. Tests open a fixture
 * archive, list it into ZipEntryInfo records where names or sizes matter, read entries into a
 * GuardedBuffer and compare them with the expected bytes kept for the same directory index. An
 * Unzipper holds one archive at a time, and listing and reading work only between a successful
 * Open and Close. The last test sets a reader that has listed its archive against one that has
 * not, since both must answer alike.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/unzipper.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_folder.h"
#include "viewer/code_page.h"
#include "viewer/picture/viewer_picture.h"

// tools/make_zip_fixtures.py writes the archives here at build time.
#ifndef QUILLET_ZIP_FIXTURES
#error "QUILLET_ZIP_FIXTURES must name the folder of the zip fixtures"
#endif

namespace {

using Bytes = std::vector<unsigned char>;

// Narrow path for std::fopen in Expected; Unzipper::Open takes the wide path of FixturePath
// instead.
std::string HostFixturePath(const std::string& name)
{
    return std::string(QUILLET_ZIP_FIXTURES) + "/" + name;
}

// The archive's Windows path; the fixtures' names are ASCII.
std::wstring FixturePath(const std::string& name)
{
    // The iterator pair widens each char on its own, without a code page, which gives the right
    // letter only for ASCII names.
    return HostPath(QUILLET_ZIP_FIXTURES, std::wstring(name.begin(), name.end()));
}

// The bytes that the fixture script put into entry index (directory order) of archive.
Bytes Expected(const std::string& archive, int index)
{
    Bytes bytes;
    // Binary mode matters: text mode on Windows would turn CR LF into LF and stop at a 0x1A byte,
    // so the sizes would no longer match the archive.
    FILE* file = std::fopen(HostFixturePath("expected/" + archive + "/" + std::to_string(index)).c_str(), "rb");
    if (file == nullptr) {
        // ADD_FAILURE marks the test as failed but does not end it, so callers go on with an empty
        // result.
        ADD_FAILURE() << "no expected bytes for " << archive << " entry " << index;
        return bytes;
    }
    unsigned char chunk[4096];
    size_t got;
    // A short count is still appended, and the loop ends at the 0 after it: 10000 bytes arrive as
    // 4096, 4096 and 1808.
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    return bytes;
}

// A buffer of the size handed to ReadEntry followed by guard bytes that must survive every read.
struct GuardedBuffer {
    static constexpr size_t kGuardSize = 64;
    static constexpr unsigned char kFill = 0xA5;

    // The guard is part of the same vector, so even a size of 0 gives a data pointer that is not
    // null. Content and guard start with the same fill.
    explicit GuardedBuffer(uint32_t size) : size(size), bytes(size + kGuardSize, kFill) {}
    Bytes Content() const { return Bytes(bytes.begin(), bytes.begin() + size); }
    // Looks only at the 64 bytes behind size; what a failed read left in front of them does not
    // matter here.
    bool GuardIntact() const
    {
        return std::all_of(bytes.begin() + size, bytes.end(), [](unsigned char b) { return b == kFill; });
    }

    // The number to hand to ReadEntry; bytes.size() is 64 larger and would let a read run over the
    // guard unnoticed.
    uint32_t size;
    Bytes bytes;
};

// Turns a listing into plain strings, so that one comparison checks count, order and names
// together.
std::vector<std::string> NamesOf(const std::vector<ZipEntryInfo>& records)
{
    std::vector<std::string> names;
    for (const ZipEntryInfo& record : records)
        names.emplace_back(record.name);
    return names;
}

TEST(Unzipper, OpenFailsForWhatIsNotAReadableArchiveAndLaterCallsFail)
{
    const char* paths[] = {"missing.zip", "not_a_zip.zip", "truncated.zip"};
    for (const char* name : paths) {
        SCOPED_TRACE(name);
        Unzipper zip;
        EXPECT_FALSE(zip.Open(FixturePath(name).c_str()));
        std::vector<ZipEntryInfo> records;
        // After a failed Open the object acts as if nothing were open: -1 for the listing, with
        // the vector left as it was, and false for a read.
        EXPECT_EQ(-1, zip.ListEntries(records));
        EXPECT_TRUE(records.empty());
        GuardedBuffer buffer(16);
        EXPECT_FALSE(zip.ReadEntry("stored.bin", buffer.bytes.data(), buffer.size, true));
    }
}

// Spelled in the ANSI code page, these paths would hold '?' and name no file: they hold letters
// that code page 1252 lacks (Hangul, Greek) and ones that 949 lacks as well (Thai, Georgian).
TEST(Unzipper, OpensAnArchiveByAPathTheAnsiCodePageCannotSpell)
{
    const struct {
        const wchar_t* folder;
        const wchar_t* name;
    } cases[] = {
        {L"quillet-archive-한글-ไทย", L"basic.zip"},
        {L"quillet-archive-plain", L"Ελληνικά ქართული.zip"},
    };
    for (const auto& c : cases) {
        const std::wstring path = TempFolder(c.folder) + L"\\" + c.name;
        SCOPED_TRACE(WideToAnsi(path));
        // FALSE lets the copy replace one left behind by an interrupted run.
        ASSERT_TRUE(CopyFileW(FixturePath("basic.zip").c_str(), path.c_str(), FALSE));
        // Proves the premise of the test: the narrow spelling of the path names no file, so the
        // Open below can succeed only through the wide one.
        ASSERT_EQ(GetFileAttributesA(WideToAnsi(path).c_str()), INVALID_FILE_ATTRIBUTES);

        Unzipper zip;
        ASSERT_TRUE(zip.Open(path.c_str()));
        std::vector<ZipEntryInfo> records;
        EXPECT_EQ(5, zip.ListEntries(records));
        EXPECT_EQ((std::vector<std::string>{"stored.bin", "deflated.txt", "empty.txt", "folder/", "page01.jpg"}),
                  NamesOf(records));
        const Bytes expected = Expected("basic.zip", 1);
        GuardedBuffer buffer(static_cast<uint32_t>(expected.size()));
        EXPECT_TRUE(zip.ReadEntry("deflated.txt", buffer.bytes.data(), buffer.size, true));
        EXPECT_EQ(expected, buffer.Content());
        // Close has to come before the deletion, because Windows refuses to delete a file that is
        // open without delete sharing.
        zip.Close();
        EXPECT_TRUE(DeleteFileW(path.c_str())) << "closing lets the archive go";
    }
}

TEST(Unzipper, ListsEveryEntryInDirectoryOrderWithItsSizes)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    // ASSERT rather than EXPECT, since the lines below index records up to 4.
    ASSERT_EQ(5, zip.ListEntries(records));

    const std::vector<std::string> names = {"stored.bin", "deflated.txt", "empty.txt", "folder/", "page01.jpg"};
    EXPECT_EQ(names, NamesOf(records));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Expected("basic.zip", i).size(), records[i].uncompressedSize) << names[i];
    // The stored entry has equal sizes, the deflated one must shrink below a quarter (40000 bytes
    // to less than 10000), and the folder has no data. Swapped size fields would fail the second
    // check.
    EXPECT_EQ(records[0].uncompressedSize, records[0].compressedSize);
    EXPECT_LT(records[1].compressedSize, records[1].uncompressedSize / 4);
    EXPECT_EQ(0u, records[3].compressedSize);
}

TEST(Unzipper, ListingAppendsWithoutEmptyingAndCountsTheWholeArray)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    std::vector<ZipEntryInfo> records(1);
    std::strcpy(records[0].name, "kept");
    // The result is the size of the vector after the call, not the number of entries added: 1 + 5
    // = 6, then 6 + 5 = 11.
    EXPECT_EQ(6, zip.ListEntries(records));
    EXPECT_EQ(11, zip.ListEntries(records));

    ASSERT_EQ(11u, records.size());
    EXPECT_STREQ("kept", records[0].name);
    // Records 1 to 5 come from the first listing and 6 to 10 from the second, so a repeated
    // listing starts again at the first entry.
    for (int i = 1; i <= 5; ++i)
        EXPECT_STREQ(records[i].name, records[i + 5].name);
    EXPECT_STREQ("page01.jpg", records[10].name);
}

TEST(Unzipper, ListingStopsAtAnEntryThatCannotBeDecompressed)
{
    // The second of three entries is bzip2, which minizip would hand back raw; or its local
    // header is damaged, so minizip refuses to open it; or it has no bytes but a CRC-32 that is
    // not 0, which minizip reports on closing it, after its record was appended.
    const struct {
        const char* archive;
        std::vector<std::string> listed;
    } cases[] = {
        {"bzip2_second.zip", {"first.txt"}},
        {"bad_local_second.zip", {"first.txt"}},
        {"bad_crc_empty_second.zip", {"first.txt", "second.txt"}},
    };
    for (const auto& c : cases) {
        const std::string archive = c.archive;
        SCOPED_TRACE(archive);
        Unzipper zip;
        ASSERT_TRUE(zip.Open(FixturePath(archive).c_str()));
        std::vector<ZipEntryInfo> records;
        // The -1 does not take back what was appended: the caller keeps the records up to the
        // stop.
        EXPECT_EQ(-1, zip.ListEntries(records));
        EXPECT_EQ(c.listed, NamesOf(records));

        // For the entry with the wrong CRC-32 this buffer has size 0, and the read must still fail
        // although there is nothing to copy.
        GuardedBuffer second(static_cast<uint32_t>(Expected(archive, 1).size()));
        EXPECT_FALSE(zip.ReadEntry("second.txt", second.bytes.data(), second.size, true));
        GuardedBuffer third(static_cast<uint32_t>(Expected(archive, 2).size()));
        // An entry behind the stop can still be read by name, even though the listing never
        // reached it.
        EXPECT_TRUE(zip.ReadEntry("third.txt", third.bytes.data(), third.size, true));
        EXPECT_EQ(Expected(archive, 2), third.Content());
    }
}

TEST(Unzipper, ArchiveWithoutEntriesListsNothing)
{
    // minizip takes an end record found at offset 0 for none at all, so an empty archive opens
    // only when some bytes come before its end record.
    Unzipper bare;
    EXPECT_FALSE(bare.Open(FixturePath("empty.zip").c_str()));

    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("empty_after_stub.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    // No entries gives the same -1 as a failed listing, so the result alone does not tell an empty
    // archive from a damaged one.
    EXPECT_EQ(-1, zip.ListEntries(records));
    EXPECT_TRUE(records.empty());
}

TEST(Unzipper, ReadsStoredAndDeflatedEntriesWhole)
{
    // The first two span several 4096-byte chunks; the stored one holds every byte value.
    const struct {
        const char* name;
        int index;
    } cases[] = {{"stored.bin", 0}, {"deflated.txt", 1}, {"page01.jpg", 4}};
    // One reader serves all three reads, so each read must leave the archive ready for the next.
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes expected = Expected("basic.zip", c.index);
        GuardedBuffer buffer(static_cast<uint32_t>(expected.size()));
        EXPECT_TRUE(zip.ReadEntry(c.name, buffer.bytes.data(), buffer.size, true));
        EXPECT_EQ(expected, buffer.Content());
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(Unzipper, EntryOfNoBytesReadsTrueAndWritesNothing)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    for (const char* name : {"empty.txt", "folder/"}) {
        SCOPED_TRACE(name);
        // With size 0 the data pointer stands on the first guard byte, so a single written byte
        // would show.
        GuardedBuffer buffer(0);
        EXPECT_TRUE(zip.ReadEntry(name, buffer.bytes.data(), 0, true));
        EXPECT_TRUE(buffer.GuardIntact());
        // A null buffer is accepted when the size is 0, because no byte has to be stored.
        EXPECT_TRUE(zip.ReadEntry(name, nullptr, 0, true));
    }
}

TEST(Unzipper, LooksNamesUpExactlyOrIgnoringAsciiCase)
{
    // The flag decides only about case: Page01.JPG is found once case is ignored, while page01.jp,
    // a mere beginning of a name, is not found even then.
    const struct {
        const char* name;
        bool caseSensitive;
        bool found;
    } cases[] = {
        {"page01.jpg", true, true},
        {"Page01.JPG", true, false},
        {"Page01.JPG", false, true},
        {"page01.jp", false, false},
        {"missing.jpg", true, false},
    };
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    const Bytes expected = Expected("basic.zip", 4);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.caseSensitive ? " exact" : " any case"));
        GuardedBuffer buffer(static_cast<uint32_t>(expected.size()));
        EXPECT_EQ(c.found, zip.ReadEntry(c.name, buffer.bytes.data(), buffer.size, c.caseSensitive));
        if (c.found)
            EXPECT_EQ(expected, buffer.Content());
    }
}

TEST(Unzipper, DuplicatedNameAlwaysFindsTheFirstEntry)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("duplicate.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    ASSERT_EQ(2, zip.ListEntries(records));
    const Bytes first = Expected("duplicate.zip", 0);
    // Ties record 0 to the first entry before its size is used for the buffer. The later entry of
    // the same name is shorter, so finding that one would give other bytes.
    ASSERT_EQ(first.size(), records[0].uncompressedSize);

    GuardedBuffer buffer(records[0].uncompressedSize);
    EXPECT_TRUE(zip.ReadEntry("dup.txt", buffer.bytes.data(), buffer.size, true));
    EXPECT_EQ(first, buffer.Content());
}

TEST(Unzipper, NeverWritesPastTheBuffer)
{
    // Each buffer is smaller than the entry that the name finds: one byte short, the listed size
    // of the later, shorter entry of a duplicated name, or a small buffer for a listed size of
    // gigabytes (also one that only a zip64 field gives).
    const struct {
        const char* archive;
        const char* name;
        uint32_t bufferSize;
    } cases[] = {
        {"basic.zip", "stored.bin", 9999},
        {"basic.zip", "deflated.txt", 39999},
        {"duplicate.zip", "dup.txt", 10},
        {"sizes.zip", "huge.txt", 12000},
        {"zip64_size.zip", "big.bin", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.name);
        Unzipper zip;
        ASSERT_TRUE(zip.Open(FixturePath(c.archive).c_str()));
        GuardedBuffer buffer(c.bufferSize);
        // Too small a buffer is a failure, not a shortened success: stored.bin has 10000 bytes, so
        // 9999 must give false. The guard shows that the last byte was not written anyway.
        EXPECT_FALSE(zip.ReadEntry(c.name, buffer.bytes.data(), buffer.size, true));
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(Unzipper, WrongCrcFailsWithTheWholeEntryInTheBuffer)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("bad_crc.zip").c_str()));
    const Bytes expected = Expected("bad_crc.zip", 0);
    GuardedBuffer buffer(static_cast<uint32_t>(expected.size()));
    // The checksum can be judged only after the last byte is unpacked, so the data are already in
    // the buffer when the read returns false. A filled buffer is therefore no sign of success;
    // only the result is.
    EXPECT_FALSE(zip.ReadEntry("bad.txt", buffer.bytes.data(), buffer.size, true));
    EXPECT_EQ(expected, buffer.Content());
}

TEST(Unzipper, ListedSizeThatDisagreesWithTheDataFails)
{
    // The buffer is as large as the listing says; the data end 10 bytes early, or go on 10 bytes
    // past the listed size.
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("sizes.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    ASSERT_EQ(4, zip.ListEntries(records));
    // The fourth entry claims 4294967280 bytes, too many to allocate here, so the loop below stops
    // after the first three.
    EXPECT_EQ(0xFFFFFFF0u, records[3].uncompressedSize);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(records[i].name);
        const Bytes data = Expected("sizes.zip", i);
        // Only the part that both sizes cover can be compared. With 100 bytes listed, data of 90
        // bytes are compared over 90 and data of 110 bytes over 100.
        const size_t common = std::min<size_t>(data.size(), records[i].uncompressedSize);
        GuardedBuffer buffer(records[i].uncompressedSize);
        EXPECT_FALSE(zip.ReadEntry(records[i].name, buffer.bytes.data(), buffer.size, true));
        EXPECT_TRUE(std::equal(data.begin(), data.begin() + common, buffer.bytes.begin()));
        EXPECT_TRUE(buffer.GuardIntact());
    }
}

TEST(Unzipper, SizeBeyond32BitsIsListedAsTheLargest32BitSize)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("zip64_size.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    ASSERT_EQ(1, zip.ListEntries(records));
    // The field has 32 bits, and a larger size is held at the maximum instead of wrapping.
    // Wrapped, a size of 4294967306 (2^32 + 10) would read as 10 and look like a small entry.
    EXPECT_EQ(0xFFFFFFFFu, records[0].uncompressedSize);
    EXPECT_EQ(10u, records[0].compressedSize);
}

TEST(Unzipper, NameOf300BytesIsCutTo259AndCannotBeRead)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("long_name.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    ASSERT_EQ(3, zip.ListEntries(records));
    // 259 characters and the terminating zero take 260 bytes.
    const std::string cut(259, 'n');
    EXPECT_EQ((std::vector<std::string>{"before.txt", cut, "after.txt"}), NamesOf(records));

    GuardedBuffer buffer(4);
    // Neither spelling works: the full name is refused, and the cut one equals no name in the
    // directory. A caller that reads by listed names must expect this failure.
    EXPECT_FALSE(zip.ReadEntry(std::string(300, 'n').c_str(), buffer.bytes.data(), buffer.size, true));
    EXPECT_FALSE(zip.ReadEntry(cut.c_str(), buffer.bytes.data(), buffer.size, true));
    EXPECT_TRUE(buffer.GuardIntact());
    // The long name must not end the search for entries behind it; after.txt holds 5 bytes.
    GuardedBuffer after(5);
    EXPECT_TRUE(zip.ReadEntry("after.txt", after.bytes.data(), after.size, true));
    EXPECT_EQ(Expected("long_name.zip", 2), after.Content());
}

TEST(Unzipper, EncryptedEntryIsListedButNotRead)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("encrypted.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    EXPECT_EQ(2, zip.ListEntries(records));
    // The count above is only an EXPECT, so at() throws on a short listing where [] would read
    // past the end.
    GuardedBuffer locked(records.at(1).uncompressedSize);
    EXPECT_FALSE(zip.ReadEntry("locked.txt", locked.bytes.data(), locked.size, true));
    // Read after the refused entry, which shows that the refusal leaves the archive usable.
    GuardedBuffer plain(records.at(0).uncompressedSize);
    EXPECT_TRUE(zip.ReadEntry("plain.txt", plain.bytes.data(), plain.size, true));
    EXPECT_EQ(Expected("encrypted.zip", 0), plain.Content());
}

TEST(Unzipper, OpeningAgainReplacesTheArchiveAndCloseEndsIt)
{
    Unzipper zip;
    ASSERT_TRUE(zip.Open(FixturePath("basic.zip").c_str()));
    // There is no Close in between: the second Open has to drop the first archive itself, and 2
    // records instead of 5 show that it did.
    ASSERT_TRUE(zip.Open(FixturePath("duplicate.zip").c_str()));
    std::vector<ZipEntryInfo> records;
    EXPECT_EQ(2, zip.ListEntries(records));
    EXPECT_EQ((std::vector<std::string>{"dup.txt", "dup.txt"}), NamesOf(records));

    zip.Close();
    records.clear();
    EXPECT_EQ(-1, zip.ListEntries(records));
    GuardedBuffer buffer(64);
    EXPECT_FALSE(zip.ReadEntry("dup.txt", buffer.bytes.data(), buffer.size, true));
    // A failed Open on a closed reader leaves it closed.
    EXPECT_FALSE(zip.Open(FixturePath("not_a_zip.zip").c_str()));
    EXPECT_EQ(-1, zip.ListEntries(records));
}

// A reader that has listed its archive goes straight to a listed entry; one that never listed
// it searches the directory from the first entry, and each read must give what that search gives:
// the first of a duplicated name, the exact case, entries after where the listing stopped, the
// failures of damaged entries, in any order and twice in a row.
TEST(Unzipper, ListedArchiveReadsWhatTheSearchReadsInAnyOrder)
{
    const char* archives[] = {"basic.zip", "duplicate.zip", "bzip2_second.zip", "bad_crc_empty_second.zip",
                              "long_name.zip", "sizes.zip", "bad_crc.zip", "encrypted.zip"};
    for (const char* archive : archives) {
        SCOPED_TRACE(archive);
        Unzipper zip;
        ASSERT_TRUE(zip.Open(FixturePath(archive).c_str()));
        std::vector<ZipEntryInfo> records;
        // The result is not checked, because bzip2_second.zip and bad_crc_empty_second.zip give -1
        // here. What was listed before the stop is still used for the requests.
        zip.ListEntries(records);
        std::vector<std::pair<std::string, uint32_t>> requests;
        for (const ZipEntryInfo& record : records) {
            // The cap of 1048576 bytes keeps the buffers small for sizes.zip, where one entry
            // lists almost 4 GB. Both readers get the same cap, so their results stay comparable.
            const uint32_t size = std::min<uint32_t>(record.uncompressedSize, 1u << 20);
            std::string swapped = record.name;
            // Swaps the case of every letter, so dup.txt becomes DUP.TXT. Lookups below are exact,
            // and both readers must treat the swapped name alike.
            for (char& c : swapped)
                c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
            requests.insert(requests.end(), {{record.name, size}, {swapped, size}});
        }
        // In bzip2_second.zip the first two names exist but lie at or behind the stop; missing.txt
        // tests a name that is absent.
        for (const char* unlisted : {"second.txt", "third.txt", "missing.txt"}) requests.push_back({unlisted, 64});
        std::vector<size_t> order;
        // Three requests give the order 2, 1, 0, 0, 0, 1, 1, 2, 2: backwards first, then forwards
        // with each read repeated. Testing i before lowering it keeps the unsigned index from
        // wrapping at 0.
        for (size_t i = requests.size(); i-- > 0;) order.push_back(i);
        for (size_t i = 0; i < requests.size(); ++i) order.insert(order.end(), {i, i});

        for (size_t index : order) {
            const std::string& name = requests[index].first;
            const uint32_t size = requests[index].second;
            SCOPED_TRACE(name.substr(0, 40));
            // A new reader for each request has neither a listing nor an earlier read to lean on,
            // so it has to search.
            Unzipper searching;
            ASSERT_TRUE(searching.Open(FixturePath(archive).c_str()));
            GuardedBuffer listed(size), searched(size);
            EXPECT_EQ(zip.ReadEntry(name.c_str(), listed.bytes.data(), size, true),
                      searching.ReadEntry(name.c_str(), searched.bytes.data(), size, true));
            // Compares the whole vectors, guard included, so failed reads must also leave the same
            // partial data.
            EXPECT_EQ(listed.bytes, searched.bytes);
        }
    }
}

}  // namespace
