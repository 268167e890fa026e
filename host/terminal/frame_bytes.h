// The bytes of one terminal frame as they are composed: a buffer kept from
// frame to frame that grows when it must, with appends that are a bounds
// check and a store, so composing a frame costs about what its bytes do.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace vyx::host {

class FrameBytes {
  public:
    void clear() { size_ = 0; }
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    const char* data() const { return buffer_.data(); }

    FrameBytes& operator+=(char c) {
        room(1);
        buffer_[size_++] = c;
        return *this;
    }
    FrameBytes& operator+=(const std::string& s) {
        append(s.data(), s.size());
        return *this;
    }
    FrameBytes& operator+=(const char* s) {
        append(s, std::strlen(s));
        return *this;
    }
    void append(const char* bytes, size_t n) {
        room(n);
        std::memcpy(buffer_.data() + size_, bytes, n);
        size_ += n;
    }
    // Up to 8 bytes from `bytes` (which has 8 to read), `n` of them kept.
    void append_short(const char* bytes, size_t n) {
        room(8);
        std::memcpy(buffer_.data() + size_, bytes, 8);
        size_ += n;
    }
    // A number in decimal (0 and up).
    void number(int v) {
        room(12);
        size_ = static_cast<size_t>(put_number(buffer_.data() + size_, v) - buffer_.data());
    }

    // Room for `n` more bytes, written straight at the pointer returned;
    // `commit` then takes the end of what was written. Nothing else may be
    // appended in between.
    char* reserve(size_t n) {
        room(n);
        return buffer_.data() + size_;
    }
    void commit(const char* end) { size_ = static_cast<size_t>(end - buffer_.data()); }

    // `v` (0 and up) in decimal at `at` (room for 11 bytes); returns the end.
    static char* put_number(char* at, int v) {
        if (v < 10) {
            *at++ = static_cast<char>('0' + v);
        } else if (v < 100) {
            *at++ = static_cast<char>('0' + v / 10);
            *at++ = static_cast<char>('0' + v % 10);
        } else if (v < 1000) {
            *at++ = static_cast<char>('0' + v / 100);
            *at++ = static_cast<char>('0' + v / 10 % 10);
            *at++ = static_cast<char>('0' + v % 10);
        } else {
            char digits[12];
            int n = 0;
            for (unsigned u = static_cast<unsigned>(v); u > 0; u /= 10)
                digits[n++] = static_cast<char>('0' + u % 10);
            while (n > 0) *at++ = digits[--n];
        }
        return at;
    }

  private:
    void room(size_t n) {
        if (size_ + n > buffer_.size()) buffer_.resize((size_ + n) * 2 + 4096);
    }
    std::vector<char> buffer_;
    size_t size_ = 0;
};

}  // namespace vyx::host
