#pragma once

// Qt's threads and thread pools synchronise inside Qt, which is not built with the thread sanitizer, so the sanitizer
// cannot see that a thread's work is over before another thread takes what it left. These marks say so where our
// code relies on it: the thread that is done marks the object handed over, the thread that goes on marks it taken.
// Outside a thread-sanitized build they are nothing.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
#endif

namespace tavrin {

inline void HandOver([[maybe_unused]] const void *object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void *>(object));
#endif
}

inline void TakeOver([[maybe_unused]] const void *object)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void *>(object));
#endif
}

} // namespace tavrin
