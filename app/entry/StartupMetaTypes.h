#pragma once

// Registers the types that signals queue across threads, before anything could queue them.
void registerStartupMetaTypes();
