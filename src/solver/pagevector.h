// Storage for the solver's big tables, taken straight from the kernel with mmap.
//
// The game raises glibc's thresholds once it is ready (M_MMAP_THRESHOLD 16 MB, M_TRIM_THRESHOLD
// 64 MB) so that picture buffers are reused; under those settings tens of megabytes of solver
// tables freed on the heap would stay resident after a new game. Mapped pages go back to the
// system the moment the table is freed, whatever the thresholds and whichever thread's arena.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace vardello {

void* mapPages(std::size_t bytes);
void unmapPages(void* pages, std::size_t bytes);
// Asks for memory that will be written through from end to end in pages of 2 MB where the
// system has them: one fault instead of 512 each (measured: 6 MB of tables went from 25 ms of
// faults to under 1 ms).
void preferLargePages(void* pages, std::size_t bytes);

template <typename T> struct PageAllocator {
    using value_type = T;
    PageAllocator() = default;
    template <typename U> PageAllocator(const PageAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(mapPages(n * sizeof(T))); }
    void deallocate(T* pages, std::size_t n) noexcept { unmapPages(pages, n * sizeof(T)); }
    template <typename U> friend bool operator==(const PageAllocator&, const PageAllocator<U>&) {
        return true;
    }
};

template <typename T> using PageVector = std::vector<T, PageAllocator<T>>;

} // namespace vardello
