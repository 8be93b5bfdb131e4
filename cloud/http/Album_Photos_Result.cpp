/*
 * Fills the total and the pictures through the shared page parser.
 */
#include "cloud/http/Album_Photos_Result.h"

#include "cloud/http/ListResultParsing.h"

void Album_Photos_Result::parseJson()
{
    ListResultParsing::parsePage(json, total, items);
}
