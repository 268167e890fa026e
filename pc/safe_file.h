// Files the library and its tools write (recordings, frame logs, pictures,
// exports), written so that a name cannot be turned against its user: no
// symbolic link is followed to a file elsewhere and no existing file is
// written into. A new file is made beside the name (created exclusively,
// with the mode asked for) and renamed over it, so the name either keeps
// what it had or gets the whole new file, and a link by that name is
// replaced, not followed. A name that is a pipe, a socket or a device (or a
// link to one), such as /dev/stdout or a FIFO a reader waits on, is written
// into as it is: the bytes are what its reader asked for.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vyx::pc {

// The mode of files that hold what a user typed or saw: owner-only.
constexpr mode_t OWNER_ONLY = 0600;
// The mode of files meant to be shared (pictures, exports): 0666 less the
// process's umask, as any file a program makes.
constexpr mode_t SHARED_BY_UMASK = 0x10000;

// Writes `bytes` to `path` as above; false with `why` (the reason, as
// strerror says it) when the file could not be written whole, in which
// case `path` is as it was.
bool write_file_safely(const std::string& path, std::string_view bytes, mode_t mode, std::string& why);

// Reads the whole of `path` into `out` when it holds at most `limit` bytes;
// false with `why` said otherwise ("larger than 32 MiB", or the reason it
// could not be read). Never holds more than `limit` bytes and a block, so a
// name that is endless (/dev/zero, a pipe that never ends) costs no more.
bool read_file_limited(const std::string& path, size_t limit, std::string& out, std::string& why);
// "32 MiB", "512 KiB", "100 bytes": a limit as a message says it.
std::string size_words(size_t bytes);

// A file written as it goes, a complete piece (an event line, a frame) at a
// time. The first write failure (a full disk) is kept: the file is cut back
// to the end of the last piece written whole, so what it holds reads as a
// shorter file of the same kind, and nothing more is written.
class PieceFile {
  public:
    PieceFile() = default;
    PieceFile(const PieceFile&) = delete;
    PieceFile& operator=(const PieceFile&) = delete;
    ~PieceFile();
    // Opens `path` as write_file_safely does (the new file is in place at
    // once, so a session that ends badly still leaves what it wrote).
    bool open(const std::string& path, mode_t mode, std::string& why);
    // Writes one piece whole; false once a write has failed (`failed()`
    // then holds the reason, from the first failure on).
    bool write(std::string_view piece);
    bool is_open() const { return fd_ >= 0; }
    const std::string& failed() const { return failed_; }
    void close();

  private:
    int fd_ = -1;
    bool regular_ = false;
    uint64_t whole_ = 0;  // bytes of the pieces written whole
    std::string failed_;
};

// A file made whole before it takes its name (an export): written, patched
// where its format needs it, then put in place by commit() as
// write_file_safely does. Abandoned (never committed), it leaves nothing.
class WholeFile {
  public:
    WholeFile() = default;
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();
    bool open(const std::string& path, mode_t mode, std::string& why);
    // False from the first failure on (`why()` says it).
    bool write(const void* data, size_t n);
    bool patch(uint64_t offset, const void* data, size_t n);
    bool commit();
    const std::string& why() const { return why_; }

  private:
    void abandon();
    std::string path_, temp_;
    int fd_ = -1;
    bool stream_ = false;  // the name is a pipe or a device: copied there at the end
    std::string why_;
};

}  // namespace vyx::pc
