#pragma once

#include <cstddef>

namespace chartfile {

// Bytes in anonymous pages of their own: growing moves no byte, and a page takes memory only once
// it is written, so a buffer grown far ahead costs only what was put into it.
class PageBuffer {
  public:
    // Throws std::bad_alloc. `filledAtOnce`: the first `size` bytes are about to be written
    // whole, so their pages are made now.
    explicit PageBuffer(std::size_t size, bool filledAtOnce = false);
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer();

    char* data() { return data_; }
    std::size_t size() const { return size_; }
    // Keeps the first min(size(), size) bytes; throws std::bad_alloc.
    void resize(std::size_t size);

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;
};

}  // namespace chartfile
