/*
 * Hands out one client, built on the first call and shared afterwards.
 */
#include "cloud/placeholders/PSorrelIpcClient.h"

PSorrelIpcClient *PSorrelIpcClient::instance()
{
    static PSorrelIpcClient client;
    return &client;
}
