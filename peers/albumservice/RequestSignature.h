#pragma once

#include <QString>

namespace httplib {
struct Request;
}

class AccountStore;

// The user of a request signed with a live session of the account service: "Authorization:
// OVRA-HMAC-SHA256 token=<access token>, sig=<hex HMAC-SHA256 keyed with the token over
// METHOD\nTARGET\nDATE>" with "X-Ovra-Date" (seconds since the epoch) at most 300 s from now.
// Empty for anything else.
QString signedRequestUser(AccountStore &accounts, const httplib::Request &request);
