/*
 * Fills the total and the albums through the shared page parser.
 */
#include "cloud/http/Album_Lists_Result.h"

#include "cloud/http/ListResultParsing.h"

void Album_Lists_Result::parseJson()
{
    ListResultParsing::parsePage(json, total, items);
}
