/*
 * Reads a page through the shared list parser, which appends to items, so a second parse would
 * double them.
 */
#include "cloud/http/Files_Lists_Result.h"

#include "cloud/http/ListResultParsing.h"

void Files_Lists_Result::parseJson()
{
    ListResultParsing::parsePage(json, total, items);
}
