/*
 * Replaces the C library's allocation functions and its mutex and read-write lock entry points
 * with versions that bump a process-wide count and then call the library's own implementation.
 * startWatching zeroes both counts and turns counting on; stopWatching turns it off and returns
 * the totals. Calls made from any thread between the two are counted. The replacements are active
 * for the whole process, but they add to a count only while watching is set.
 */
#include "AudioThreadResourceCounter.h"
#include "LibcAllocator.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace
{
// Gate checked by note: while it is false, every replacement still forwards its call but counts
// nothing, so allocations made by the test framework outside a window are ignored.
std::atomic<bool> watching { false };
std::atomic<long> heapCalls { 0 };
std::atomic<long> locks { 0 };

// Relaxed ordering is used because each count is a plain tally that stopWatching reads back;
// nothing else is ordered through it.
void note (std::atomic<long>& count) noexcept
{
    if (watching.load (std::memory_order_relaxed))
        count.fetch_add (1, std::memory_order_relaxed);
}

// Notes the call in the given count, then hands it to the C library's own function.
template <typename Function, typename... Arguments>
auto counted (std::atomic<long>& count, Function* function, Arguments... arguments) noexcept
{
    // The call is noted before it is made, so a call that then blocks or fails still counts.
    note (count);
    return function (arguments...);
}
} // namespace

void AudioThreadResourceCounter::startWatching() noexcept
{
    // Counts are zeroed before watching is set, so nothing from an earlier window carries into
    // this one.
    heapCalls.store (0);
    locks.store (0);
    watching.store (true);
}

AudioThreadResourceCounter::Counts AudioThreadResourceCounter::stopWatching() noexcept
{
    // Watching is cleared first, so the counts returned are those of the window just closed.
    watching.store (false);
    return { heapCalls.load(), locks.load() };
}

// The C library's own lock entry points, under the names it exports for exactly this use.
extern "C"
{
// Declared by hand so the lock replacements below can reach the library's own functions instead of
// calling themselves.
int __pthread_mutex_lock (pthread_mutex_t*);
int __pthread_mutex_trylock (pthread_mutex_t*);
int __pthread_rwlock_rdlock (pthread_rwlock_t*);
int __pthread_rwlock_wrlock (pthread_rwlock_t*);
}

// The mutex entry points are exported only under the library's first symbol version.
__asm__ (".symver __pthread_mutex_lock,__pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver __pthread_mutex_trylock,__pthread_mutex_trylock@GLIBC_2.2.5");
__asm__ (".symver __pthread_rwlock_rdlock,__pthread_rwlock_rdlock@GLIBC_2.2.5");
__asm__ (".symver __pthread_rwlock_wrlock,__pthread_rwlock_wrlock@GLIBC_2.2.5");

extern "C"
{
void* malloc (size_t size) noexcept
{
    return counted (heapCalls, __libc_malloc, size);
}

void* calloc (size_t count, size_t size) noexcept
{
    return counted (heapCalls, __libc_calloc, count, size);
}

void* realloc (void* block, size_t size) noexcept
{
    return counted (heapCalls, __libc_realloc, block, size);
}

void free (void* block) noexcept
{
    // free on a null pointer releases nothing, so only a real release is counted as a heap call.
    if (block != nullptr)
        note (heapCalls);
    __libc_free (block);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    return counted (heapCalls, __libc_memalign, alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    return counted (heapCalls, __libc_memalign, alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    // On failure ENOMEM is returned and result is not written; it is written only on success.
    auto* block = counted (heapCalls, __libc_memalign, alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}

// Every lock attempt counts, including a trylock that fails to get the mutex.
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    return counted (locks, __pthread_mutex_lock, mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    return counted (locks, __pthread_mutex_trylock, mutex);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* lock) noexcept
{
    return counted (locks, __pthread_rwlock_rdlock, lock);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* lock) noexcept
{
    return counted (locks, __pthread_rwlock_wrlock, lock);
}
}
