#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "res/EntryInflater.h"
#include "res/ReadOnlyFile.h"

namespace res {

// Reads one package file: finds entries through the hint index, walks them in file
// order, inflates the selected entry on demand and digests the whole file on demand.
// The file stays open and is read at given offsets through one read-ahead window, so that
// walking a bucket of small records and loading the one found mostly costs one system call,
// not one per record and another for the bytes; only the index, the selected entry (with its
// record header), that window and the digest are held. Const operations fill those
// buffers, so a reader is for one thread.
class Package {
public:
    Package();
    ~Package();
    Package(const Package&) = delete;
    Package& operator=(const Package&) = delete;

    bool openFile(const std::string& path);
    // Why the last openFile failed; empty after a success.
    const std::string& getOpenFailure() const { return openFailure; }
    bool readHeader();
    void close();
    bool isOpen() const { return file.isOpen(); }

    bool select(const std::string& name);
    bool select(std::uint32_t entryOffset);
    void deselect();
    bool hasContent(const std::string& name) const;
    std::uint32_t findContent(const std::string& name) const;
    bool firstContent();
    bool nextContent();
    std::string getContentId() const;
    std::uint32_t getContentCount() const { return entryCount; }

    const std::vector<char>& getContentData() const;
    std::uint32_t getContentSize() const;
    // Hands the loaded bytes to the caller; a later getContentData reads them again.
    std::vector<char>& acquireContent();
    // False (and empty content) for a damaged entry, also when memory runs out.
    bool readData() const;

    // How many of the entries the header counts cannot be read: the count less the whole records
    // whose name a look-up finds; 1 when that leaves none but a record runs past the end of the
    // file; 0 for a sound file. Walks every record header (and looks each name up when the
    // index does not lead to every record).
    std::uint32_t countCutOffEntries() const;

    // The 32-byte BLAKE2s digest of the whole file; empty when closed or unreadable.
    const std::vector<char>& getHash() const;
    bool updateHash() const;

    static const std::vector<char> returnEmpty;

private:
    struct RecordHeader {
        std::string name;
        std::uint8_t reserved = 0;
        std::uint8_t compressed = 0;
        std::uint32_t storedSize = 0;
        // Where the stored bytes begin: just after the header.
        std::uint64_t dataOffset = 0;
    };

    // The count bytes at offset, from the window or read into it (with what follows them);
    // null when they run past the end of the file.
    const char* bytesAt(std::uint64_t offset, std::size_t count) const;
    bool inWindow(std::uint64_t offset, std::size_t count) const;
    void dropWindow() const;
    // Reads the record header at offset; false when it runs past the end of the file.
    bool readRecordHeader(std::uint64_t offset, RecordHeader& header) const;
    bool isWhole(const RecordHeader& header) const;
    struct WalkedRecord {
        std::uint32_t offset = 0;
        std::uint8_t hint = 0;
    };
    bool walkWholeRecords(std::vector<WalkedRecord>& records) const;
    bool isIndexConsistent(const std::vector<WalkedRecord>& records) const;
    std::uint64_t countFoundByName(const std::vector<WalkedRecord>& records) const;
    // The offset of the whole record that the name selects (0 when none) with its header.
    std::uint32_t locate(const std::string& name, RecordHeader& header) const;
    void selectRecord(std::uint32_t offset, RecordHeader header);
    // Selects the record at the given offset; false (and nothing selected) when it is bad.
    bool selectAt(std::uint32_t offset);
    void clearSelection();
    bool isSelected() const { return isOpen() && !selectedName.empty(); }
    bool loadSelectedEntry() const;

    ReadOnlyFile file;
    std::uint32_t currentEntryOffset = 0;
    // The header of the record at currentEntryOffset when it has been read (else 0).
    std::uint32_t headerOffset = 0;
    RecordHeader currentHeader;
    std::string selectedName;
    std::uint8_t reservedByte = 0;
    mutable std::vector<char> content;
    mutable bool contentLoaded = false;
    std::uint32_t entryCount = 0;
    std::vector<std::uint32_t> hintIndex;
    mutable std::vector<char> digest;
    mutable EntryInflater inflater;
    // How much a read brings at least: more in packages of small records.
    std::size_t readAhead = 0;
    mutable std::vector<char> window;
    mutable std::uint64_t windowOffset = 0;
    mutable std::size_t windowSize = 0;
    std::string openFailure;
};

}  // namespace res
