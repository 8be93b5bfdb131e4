#pragma once

// The rows of foundation/core/CommandTable.txt, generated at build time (CommandNameTable.cpp in
// the build tree). Read them through commandNameById.
struct CommandNameEntry
{
    int id;
    const char *name;
};

extern const CommandNameEntry kCommandNameTable[];
extern const int kCommandNameCount;
