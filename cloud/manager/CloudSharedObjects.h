#pragma once

class SingleObjMgr;

// The start-up registrations of the shared network objects: the shared network thread, then the
// user-info reader, the HTTP client and the thumbnail fetcher on it; afterwards the registry
// itself lives on that thread. A name registered already keeps its object. GUI thread only.
void registerCloudSharedObjects(SingleObjMgr &registry);
