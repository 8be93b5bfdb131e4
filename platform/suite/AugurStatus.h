#pragma once

// The outcome of a remote-configuration request: 0 when the service answered.
enum AugurStatus : int {
    AugurOk = 0,
    AugurFailed = 1,
};
