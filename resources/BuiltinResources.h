#pragma once

// Makes the built-in resource trees visible under ":/". The trees live in a static library, so
// nothing pulls them into the program unless some code asks for them by this call. Safe to call
// more than once and from any thread.
void registerBuiltinResources();
