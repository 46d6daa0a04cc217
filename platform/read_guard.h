// What a reader may open and what it may ask for.
//
// Every reader opens its file through OpenForReading (or OpenStreamForReading): the open never
// blocks (a FIFO with no writer, a device that waits) and anything but a regular file (a
// directory, FIFO, socket or device) is refused with a message naming what it is.
//
// Before a reader allocates a grid larger than kLargeAllocation it asks CheckMemoryFor, which
// compares the bytes with the machine's physical memory (less what this process already holds) and
// refuses with a message giving both, so a tiny file claiming a huge size is refused at once and a
// legitimately huge one does not invite the out-of-memory killer.
//
// A refusal's message is kept for the calling thread (TakeReadRefusal), so that the file road can
// show it in place of its generic "may not be of type" text. The readers themselves keep
// returning their own codes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

// A file descriptor open for reading (O_CLOEXEC, blocking again once it is known to be a regular
// file), or -1 with the reason in *error (and kept as the thread's read refusal).
int OpenForReading(const std::string& path, std::string* error = nullptr);
// The same as a stdio stream opened with `mode` ("rb" or "r"); null on failure.
std::FILE* OpenStreamForReading(const std::string& path, const char* mode = "rb", std::string* error = nullptr);
// The whole file as text (through OpenForReading); false with the reason on failure.
bool ReadWholeFile(const std::string& path, std::string& text, std::string* error = nullptr);
// True when the path names a regular file; otherwise false with the reason, as OpenForReading.
bool IsRegularFile(const std::string& path, std::string* error = nullptr);

// Allocations from this size up are compared with the physical memory first.
constexpr uint64_t kLargeAllocation = uint64_t(256) << 20;

// The machine's physical memory in bytes (0 when it cannot be found).
uint64_t PhysicalMemory();
// The bytes this process holds in memory now (its resident set; 0 when unknown).
uint64_t ResidentMemory();
// Gives the memory freed inside the allocator's pools back to the system: after a computation
// whose many small pieces (spread over the threads' pools) are gone, before something large is
// allocated.
void ReturnFreedMemory();
// True when `bytes` may be allocated: below kLargeAllocation always; above it while bytes plus
// what the process holds fit in the physical memory. Otherwise false with a message such as
// "needs 17.2 GB; this machine has 24 GB" in *error (and kept as the thread's read refusal).
bool CheckMemoryFor(uint64_t bytes, std::string* error = nullptr);
// Makes CheckMemoryFor compare with `bytes` in place of the physical memory (0 restores it): for
// tests and fuzz targets that must stay within limits of their own.
void SetMemoryCeiling(uint64_t bytes);
// "17.2 GB", "512 MB": decimal units, one decimal below 100.
std::string FormatBytes(uint64_t bytes);

// The reason the last open or memory check of this thread refused, then forgotten; empty when
// none refused since the last call.
std::string TakeReadRefusal();
// Forgets a kept refusal (before a read starts).
void ClearReadRefusal();
// Keeps `reason` as the thread's read refusal: for readers that find a file incomplete ("the image
// data end after 37 of 12000 rows"), so the file road says so in place of its generic text.
void SetReadRefusal(std::string reason);

}  // namespace platform
