#pragma once

/*
 * The one wide-string type that crosses the plain exported functions of the product's libraries. It can be used from
 * C as well as from C++.
 *
 * A TavrinWideString points to UTF-16 code units terminated by a zero unit. The four bytes before the first unit hold
 * the number of units as an int32_t, without the terminating zero, so a text may also hold zero units of its own.
 * Null stands for the empty text.
 *
 * Rules:
 *  - Only TavrinAllocString allocates one and only TavrinFreeString frees one, so that a string made by one library
 *    may be freed by another, and by a caller written in any language.
 *  - An argument passed in stays the caller's: the function reads it during the call and keeps no pointer to it.
 *  - A text passed out, as the result or through a TavrinWideString pointer, is allocated by the function and
 *    belongs to the caller, who frees it. Through a pointer, the function first frees what the pointer held, so the
 *    caller passes either null or a string of its own that it gives up.
 *  - The length prefix and the terminating zero are kept by these functions; a caller may change the units in place
 *    but not the length.
 */

#include <stdint.h>

#ifdef __cplusplus
#include "platform/core/Export.h"

#include <QString>

#include <utility>

using TavrinChar = char16_t;
#define TAVRIN_WIDE_EXPORT TAVRIN_EXPORT
#else
#include <uchar.h>
typedef char16_t TavrinChar;
#define TAVRIN_WIDE_EXPORT
#endif

typedef TavrinChar *TavrinWideString;

/* A copy of `length` units of `text`; with a null `text`, that many zero units. Null when `length` is negative or
   there is no memory. */
TAVRIN_WIDE_EXPORT TavrinWideString TavrinAllocString(const TavrinChar *text, int32_t length);
/* Frees a string of TavrinAllocString; null is allowed. */
TAVRIN_WIDE_EXPORT void TavrinFreeString(TavrinWideString text);
/* The number of units, without the terminating zero; 0 for null. */
TAVRIN_WIDE_EXPORT int32_t TavrinStringLength(const TavrinChar *text);

#ifdef __cplusplus
namespace tavrin {

/// A new string that the receiver frees.
[[nodiscard]] TAVRIN_API TavrinWideString ToWide(const QString &text);
[[nodiscard]] TAVRIN_API QString FromWide(const TavrinChar *text);

/// Owns one wide string and frees it when it dies.
class WideText {
public:
    WideText() = default;
    explicit WideText(const QString &text) : text_(ToWide(text)) {}
    ~WideText() { TavrinFreeString(text_); }
    WideText(WideText &&other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
    WideText &operator=(WideText &&other) noexcept
    {
        std::swap(text_, other.text_);
        return *this;
    }
    WideText(const WideText &) = delete;
    WideText &operator=(const WideText &) = delete;

    /// Takes over a string allocated by TavrinAllocString, such as the result of an export.
    [[nodiscard]] static WideText Adopt(TavrinWideString text)
    {
        WideText owner;
        owner.text_ = text;
        return owner;
    }

    [[nodiscard]] TavrinWideString Get() const { return text_; }
    [[nodiscard]] QString Text() const { return FromWide(text_); }
    /// Gives the string up to whoever frees it.
    [[nodiscard]] TavrinWideString Release() { return std::exchange(text_, nullptr); }
    /// For an out parameter: the string that the function passes out replaces this one.
    [[nodiscard]] TavrinWideString *Out() { return &text_; }

private:
    TavrinWideString text_ = nullptr;
};

} // namespace tavrin
#endif
