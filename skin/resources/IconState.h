#pragma once

// Which look of an icon is rendered: 0 normal, 1 active, 2 selected, 3 disabled from the
// requested folder; 4 to 7 the same four looks derived from a built-in icon for the dark skin.
struct IconState
{
    explicit constexpr IconState(int value)
        : index(value)
    {
    }
    int index;

    static constexpr int DerivedOffset = 4;

    constexpr bool isDerived() const { return index >= DerivedOffset; }
    constexpr bool isDisabled() const { return index == 3 || index == 7; }
};
