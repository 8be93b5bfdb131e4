#pragma once

// The icon style code a caller picks for a family of icons; it selects the recolouring rule.
// Kept apart from IconState as its own type because the two travel side by side in opposite
// orders through the rendering calls, and two plain ints would swap without a murmur.
struct IconStyle
{
    explicit constexpr IconStyle(int value)
        : code(value)
    {
    }
    int code;

    // Never derived from the built-in tree when a folder lacks the icon.
    static constexpr int NoBuiltinFallback = 6;
    // Ignores the current skin and asks the built-in tree only.
    static constexpr int IgnoreSkin = 8;
};
