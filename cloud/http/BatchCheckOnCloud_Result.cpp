/*
 * Turns the reply's array into one item per file.
 */
#include "cloud/http/BatchCheckOnCloud_Result.h"

#include "cloud/http/ListResultParsing.h"

void BatchCheckOnCloud_Result::parseJson()
{
    // The data is a bare array without a total, so the page parser isn't used.
    if (json.isArray())
        ListResultParsing::appendRecords(json.toArray(), items);
}
