/*
 * Finds a code's category by testing fixed sets that share no code, so the order of the tests does
 * not affect the result.
 */
#include "system/classify/ClassifyCodeGroups.h"

#include <QSet>

int classifyCodeToGroup(int code)
{
    // Categories do not follow code order: 9 gives 3 but 6 gives 4.
    static const QSet<int> group1 = { 1, 2, 3 };
    static const QSet<int> group2 = { 4 };
    static const QSet<int> group3 = { 9, 10, 11, 12, 13 };
    static const QSet<int> group4 = { 6, 7, 8 };
    static const QSet<int> group5 = { 14 };
    static const QSet<int> group6 = { 15 };
    if (group1.contains(code))
        return 1;
    if (group2.contains(code))
        return 2;
    if (group3.contains(code))
        return 3;
    if (group4.contains(code))
        return 4;
    if (group5.contains(code))
        return 5;
    if (group6.contains(code))
        return 6;
    return 0;
}
