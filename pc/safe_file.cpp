/*
 * Writes files by making a temporary one in the target's folder and renaming it over the name, and
 * reads files up to a size limit. write_file_safely and WholeFile rename only after the last byte
 * is written and the descriptor closed; PieceFile renames first and keeps writing through the same
 * descriptor. A pipe, socket or device skips the rename and is opened and written directly.
 * Failures travel as strerror text, and a class that has failed a write refuses further ones until
 * it is opened again.
 */
#include "pc/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vyx::pc {

namespace {

std::string reason(int err) { return std::strerror(err); }

// Loops because write may take fewer bytes than asked; an interrupted call is simply repeated. On
// false, errno holds the cause, which callers turn into text.
bool write_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        ssize_t k = ::write(fd, data, n);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return false;
        // A zero return sets no errno, so one is supplied for the caller's message.
        if (k == 0) {
            errno = ENOSPC;
            return false;
        }
        data += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Whether `path` names (or links to) a pipe, a socket or a device: written
// into as it is, never replaced.
bool is_stream(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISBLK(st.st_mode);
}

// SHARED_BY_UMASK lies above the 07777 permission bits, so it cannot be confused with a real mode.
// The umask can only be read by setting it, hence the second call that puts it back. With umask
// 022 the result is 0644.
mode_t mode_for(mode_t mode) {
    if (mode != SHARED_BY_UMASK) return mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file beside `path`, made exclusively; its name in `temp`.
int make_beside(const std::string& path, mode_t mode, std::string& temp, std::string& why) {
    // The folder part keeps its slash: "out/a.bin" gives "out/" and "a.bin", and the pattern
    // "out/.a.bin.XXXXXX". Staying in the same folder keeps the later rename within one file
    // system.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        why = reason(EISDIR);
        return -1;
    }
    std::vector<char> pattern(folder.begin(), folder.end());
    // Cutting the name to 64 bytes leaves room for the dot and suffix when the name itself is near
    // the file system's length limit.
    const std::string tail = "." + name.substr(0, 64) + ".XXXXXX";
    pattern.insert(pattern.end(), tail.begin(), tail.end());
    pattern.push_back(0);
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        why = reason(errno);
        return -1;
    }
    temp = pattern.data();
    // mkostemp creates the file as 0600; fchmod sets the exact mode, which the umask does not
    // alter.
    if (fchmod(fd, mode_for(mode)) != 0) {
        why = reason(errno);
        ::close(fd);
        unlink(temp.c_str());
        return -1;
    }
    return fd;
}

// The new file takes the name (a link by that name is replaced). A folder
// by that name is refused.
bool put_in_place(const std::string& temp, const std::string& path, std::string& why) {
    struct stat st {};
    // lstat looks at the name itself, so a link to a folder is not refused but replaced by the
    // rename.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        why = reason(EISDIR);
        unlink(temp.c_str());
        return false;
    }
    if (rename(temp.c_str(), path.c_str()) != 0) {
        why = reason(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Without O_CREAT a stream that has vanished is an error, not a new plain file. O_NOCTTY keeps a
// terminal from becoming the controlling one.
int open_stream(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) why = reason(errno);
    return fd;
}

}  // namespace

bool write_file_safely(const std::string& path, std::string_view bytes, mode_t mode, std::string& why) {
    if (is_stream(path)) {
        int fd = open_stream(path, why);
        if (fd < 0) return false;
        const bool ok = write_all(fd, bytes.data(), bytes.size());
        if (!ok) why = reason(errno);
        ::close(fd);
        return ok;
    }
    std::string temp;
    int fd = make_beside(path, mode, temp, why);
    if (fd < 0) return false;
    if (!write_all(fd, bytes.data(), bytes.size())) {
        // The reason is taken before close and unlink, which may change errno.
        why = reason(errno);
        ::close(fd);
        unlink(temp.c_str());
        return false;
    }
    // Some file systems report a failed write only at close, so the result is checked while the
    // old file still has its name.
    if (::close(fd) != 0) {
        why = reason(errno);
        unlink(temp.c_str());
        return false;
    }
    return put_in_place(temp, path, why);
}

// Only exact multiples use the larger unit: 33554432 gives "32 MiB", but 1536 gives "1536 bytes".
std::string size_words(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool read_file_limited(const std::string& path, size_t limit, std::string& out, std::string& why) {
    out.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = "cannot read it (" + reason(errno) + ")";
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        why = "cannot read it (" + reason(EISDIR) + ")";
        return false;
    }
    // Refuses an oversized regular file before reading any of it. Pipes and devices have no useful
    // size, so the loop below checks the limit again, which also covers a file that grows
    // meanwhile.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit) {
        ::close(fd);
        why = "larger than " + size_words(limit);
        return false;
    }
    char block[65536];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = "cannot read it (" + reason(errno) + ")";
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        // Checked before appending, so exactly `limit` bytes are accepted and one more is refused.
        if (out.size() + static_cast<size_t>(n) > limit) {
            ::close(fd);
            out.clear();
            out.shrink_to_fit();
            why = "larger than " + size_words(limit);
            return false;
        }
        out.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

PieceFile::~PieceFile() { close(); }

void PieceFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool PieceFile::open(const std::string& path, mode_t mode, std::string& why) {
    close();
    failed_.clear();
    whole_ = 0;
    if (is_stream(path)) {
        fd_ = open_stream(path, why);
        regular_ = false;
        return fd_ >= 0;
    }
    std::string temp;
    int fd = make_beside(path, mode, temp, why);
    if (fd < 0) return false;
    // The descriptor follows the file through the rename, so later pieces land under the final
    // name. On failure put_in_place has already removed the temporary file.
    if (!put_in_place(temp, path, why)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    regular_ = true;
    return true;
}

bool PieceFile::write(std::string_view piece) {
    if (fd_ < 0 || !failed_.empty()) return false;
    if (write_all(fd_, piece.data(), piece.size())) {
        // Advances only after a whole piece. After pieces of 100 and 50 bytes, a third that stops
        // 30 bytes in leaves 180, and the cut below returns the file to 150.
        whole_ += piece.size();
        return true;
    }
    failed_ = reason(errno);
    // The piece cut short goes: the file ends with its last whole piece.
    if (regular_ && ftruncate(fd_, static_cast<off_t>(whole_)) != 0) {
    }
    return false;
}

WholeFile::~WholeFile() { abandon(); }

// Can be called repeatedly: both members are reset, so a second call does nothing. An empty temp_
// means there is no temporary file left to remove.
void WholeFile::abandon() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

bool WholeFile::open(const std::string& path, mode_t mode, std::string& why) {
    abandon();
    why_.clear();
    path_ = path;
    stream_ = is_stream(path);
    if (stream_) {
        // Made in the temporary folder, then copied into the stream.
        std::string folder = std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
        fd_ = make_beside(folder + "/vyx-export", OWNER_ONLY, temp_, why);
    } else {
        fd_ = make_beside(path, mode, temp_, why);
    }
    // make_beside removes its own file when it fails after creating it, so the name must not stay
    // here to be unlinked again.
    if (fd_ < 0) temp_.clear();
    return fd_ >= 0;
}

bool WholeFile::write(const void* data, size_t n) {
    if (fd_ < 0 || !why_.empty()) return false;
    if (write_all(fd_, static_cast<const char*>(data), n)) return true;
    why_ = reason(errno);
    return false;
}

bool WholeFile::patch(uint64_t offset, const void* data, size_t n) {
    if (fd_ < 0 || !why_.empty()) return false;
    // pwrite leaves the file position alone, so later write calls still continue at the end.
    if (pwrite(fd_, data, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n)) return true;
    why_ = reason(errno);
    return false;
}

bool WholeFile::commit() {
    if (fd_ < 0 || !why_.empty()) {
        abandon();
        return false;
    }
    if (stream_) {
        int out = open_stream(path_, why_);
        // The temporary file is open for reading as well as writing, so it is rewound and copied
        // out through the same descriptor.
        bool ok = out >= 0 && lseek(fd_, 0, SEEK_SET) == 0;
        char block[65536];
        while (ok) {
            ssize_t n = ::read(fd_, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            ok = write_all(out, block, static_cast<size_t>(n));
        }
        if (!ok && why_.empty()) why_ = reason(errno);
        if (out >= 0) ::close(out);
        abandon();
        return ok;
    }
    if (::close(fd_) != 0) {
        // The descriptor is given up even when close fails; clearing it stops abandon from closing
        // that number again.
        fd_ = -1;
        why_ = reason(errno);
        abandon();
        return false;
    }
    fd_ = -1;
    const bool ok = put_in_place(temp_, path_, why_);
    // The temporary name is gone either way, renamed or unlinked by put_in_place, so the
    // destructor has nothing to remove.
    temp_.clear();
    return ok;
}

}  // namespace vyx::pc
