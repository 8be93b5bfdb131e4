#pragma once

// The cloud client as a process: whether it runs (it holds its lock while it does) and its
// start through the suite launcher, which opens the suite's cloud-office app with automatic
// login and starts the client unless it already runs.

// The lock is only looked at, never taken.
bool isSorrelClientRunning();
// Starts the verified suite launcher; a missing or unverified launcher starts nothing.
void startSorrelZevaziApp();
