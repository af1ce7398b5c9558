/*
 * Keeps a UTF-16 text in one malloc block and hands out a pointer just past the length at its
 * front. Freeing and measuring step back over that length, so both need the exact pointer that was
 * handed out.
 */
#include "platform/core/WideString.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t prefix = sizeof(int32_t);

} // namespace

TavrinWideString TavrinAllocString(const TavrinChar *text, int32_t length)
{
    // The largest length is 1073741820, whose block of 2147483646 bytes still fits an int32_t; the
    // check runs before the sizes are multiplied.
    if (length < 0 || std::size_t(length) > (std::numeric_limits<int32_t>::max() - prefix) / sizeof(TavrinChar) - 1)
        return nullptr;
    auto *block = static_cast<char *>(std::malloc(prefix + (std::size_t(length) + 1) * sizeof(TavrinChar)));
    if (!block)
        return nullptr;
    std::memcpy(block, &length, prefix);
    auto *units = reinterpret_cast<TavrinChar *>(block + prefix);
    if (text)
        std::memcpy(units, text, std::size_t(length) * sizeof(TavrinChar));
    else
        std::memset(units, 0, std::size_t(length) * sizeof(TavrinChar));
    units[length] = 0;
    return units;
}

void TavrinFreeString(TavrinWideString text)
{
    if (text)
        std::free(reinterpret_cast<char *>(text) - prefix);
}

int32_t TavrinStringLength(const TavrinChar *text)
{
    if (!text)
        return 0;
    int32_t length = 0;
    std::memcpy(&length, reinterpret_cast<const char *>(text) - prefix, prefix);
    return length;
}

namespace tavrin {

TavrinWideString ToWide(const QString &text)
{
    TavrinWideString wide = TavrinAllocString(reinterpret_cast<const TavrinChar *>(text.utf16()), int32_t(text.size()));
    if (!wide)
        throw std::bad_alloc();
    return wide;
}

QString FromWide(const TavrinChar *text)
{
    // Passing the length keeps zero units inside the text, where conversion would otherwise stop.
    return QString::fromUtf16(text, TavrinStringLength(text));
}

} // namespace tavrin
