#pragma once

/// Marks what a library offers to others; everything else is hidden.
#define TAVRIN_API __attribute__((visibility("default")))

/// Marks a plain function that is exported under exactly its name.
#define TAVRIN_EXPORT extern "C" TAVRIN_API
