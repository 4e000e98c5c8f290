// Mapped storage for the solver's tables.
#include "pagevector.h"

#include <sys/mman.h>

#include <new>

namespace vardello {

namespace {

// Below this a table lives on the heap: a mapping per small search would cost a system call
// and fresh zeroed pages each time, and what small tables keep is negligible.
constexpr std::size_t smallestMapping = std::size_t{1} << 20;

} // namespace

void* mapPages(std::size_t bytes) {
    if (bytes < smallestMapping) {
        return ::operator new(bytes);
    }
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        throw std::bad_alloc();
    }
    return pages;
}

void preferLargePages(void* pages, std::size_t bytes) {
    if (bytes >= smallestMapping) {
        madvise(pages, bytes, MADV_HUGEPAGE); // advice only: without it the pages stay small
    }
}

void unmapPages(void* pages, std::size_t bytes) {
    if (bytes < smallestMapping) {
        ::operator delete(pages);
        return;
    }
    munmap(pages, bytes);
}

} // namespace vardello
