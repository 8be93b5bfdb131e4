#pragma once

#include "cloud/http/HttpResultIf.h"

#include <QString>

// The outcome of one synchronous call.
struct RequestResultWrapper
{
    // The failure text; empty on success and also when the reply was not a readable envelope.
    QString error;
    // Set only when the envelope's "result" was "ok".
    HttpResultIfPtr result;
};
