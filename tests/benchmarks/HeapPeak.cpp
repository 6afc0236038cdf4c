/*
 * Replaces the C allocation functions process-wide so a benchmark can learn the most heap held at
 * once between startWatching and stopWatching. Each replacement forwards to the __libc_ functions.
 * While watching, each block's usable size is added or subtracted from a running total whose
 * maximum is kept in peak.
 */
#include "HeapPeak.h"
#include "LibcAllocator.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

namespace
{
std::atomic<bool> watching { false };
std::atomic<std::int64_t> heldSinceStart { 0 };
std::atomic<std::int64_t> peak { 0 };

void noteMade (void* block) noexcept
{
    if (block == nullptr || ! watching.load (std::memory_order_relaxed))
        return;

    // Usable size can exceed the requested size.
    const auto size = static_cast<std::int64_t> (malloc_usable_size (block));
    const auto held = heldSinceStart.fetch_add (size) + size;
    auto highest = peak.load();

    // compare_exchange_weak reloads highest on failure, so the loop ends once peak is at least
    // held.
    while (held > highest && ! peak.compare_exchange_weak (highest, held)) {}
}

void noteFreed (void* block) noexcept
{
    if (block != nullptr && watching.load (std::memory_order_relaxed))
        heldSinceStart.fetch_sub (static_cast<std::int64_t> (malloc_usable_size (block)));
}
} // namespace

void HeapPeak::startWatching() noexcept
{
    // The total is net from here, so freeing an older block lowers it.
    heldSinceStart.store (0);
    peak.store (0);
    watching.store (true);
}

size_t HeapPeak::stopWatching() noexcept
{
    watching.store (false);
    return static_cast<size_t> (peak.load());
}

extern "C"
{
void* malloc (size_t size) noexcept
{
    auto* block = __libc_malloc (size);
    noteMade (block);
    return block;
}

void* calloc (size_t count, size_t size) noexcept
{
    auto* block = __libc_calloc (count, size);
    noteMade (block);
    return block;
}

void* realloc (void* block, size_t size) noexcept
{
    noteFreed (block);
    auto* moved = __libc_realloc (block, size);
    // The old block was already subtracted; if realloc fails with a non-zero size it is still live
    // and is added back.
    noteMade (moved != nullptr || size == 0 ? moved : block);
    return moved;
}

void free (void* block) noexcept
{
    noteFreed (block);
    __libc_free (block);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    auto* block = __libc_memalign (alignment, size);
    noteMade (block);
    return block;
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    // Going through this file's memalign counts the block once.
    return memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    auto* block = memalign (alignment, size);

    if (block == nullptr)
        return ENOMEM;

    *result = block;
    return 0;
}
}
