#pragma once

#include <cstddef>

// The C library's own allocator, under the names it exports for exactly this
// use: a replacement of the malloc family hands its calls on to these.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);
void* __libc_memalign (size_t, size_t);
}
