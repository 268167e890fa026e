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
        char* at = buffer_.data() + size_;
        if (v < 10) {
            at[0] = static_cast<char>('0' + v);
            size_ += 1;
        } else if (v < 100) {
            at[0] = static_cast<char>('0' + v / 10);
            at[1] = static_cast<char>('0' + v % 10);
            size_ += 2;
        } else if (v < 1000) {
            at[0] = static_cast<char>('0' + v / 100);
            at[1] = static_cast<char>('0' + v / 10 % 10);
            at[2] = static_cast<char>('0' + v % 10);
            size_ += 3;
        } else {
            const std::string digits = std::to_string(v);
            append(digits.data(), digits.size());
        }
    }

  private:
    void room(size_t n) {
        if (size_ + n > buffer_.size()) buffer_.resize((size_ + n) * 2 + 4096);
    }
    std::vector<char> buffer_;
    size_t size_ = 0;
};

}  // namespace vyx::host
