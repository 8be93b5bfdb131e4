#pragma once

#include <QString>
#include <atomic>
#include <functional>

namespace platform {

// Copies and moves that never replace what lies at the target: the target is taken in the same
// step that creates it, so a name that another writer takes after the caller's check is left
// alone and the call answers Exists. A Failed answer leaves errno as the failing call set it.
class NoReplaceFile
{
public:
    enum Result { Done, Exists, Failed };

    // The name tried at each attempt (0 first) and the step that takes it.
    using CandidateName = std::function<QString(int attempt)>;
    using Claim = std::function<Result(const QString &path)>;

    // Copies a regular file's bytes and permission bits into a target created exclusively. A
    // failed copy removes the partial target it made.
    static Result copy(const QString &from, const QString &to);
    // Renames in place; across file systems copies into a target created exclusively up to the
    // source's end, keeping the modification time, puts the copy on disk, then removes the
    // source. A source that changed while it was copied (size, modification time, or another
    // file at its name) is kept beside the copy and the answer is Failed (errno EBUSY); a source
    // that cannot be removed leaves the copy and answers Failed. While copying, stop is read
    // every MiB: once it is set the partial copy is removed, the source stays and the answer is
    // Failed (errno ECANCELED).
    static Result move(const QString &from, const QString &to,
                       const std::atomic<bool> *stop = nullptr);

    // Claims the candidates in turn until one is not taken: the path claimed, or an empty text
    // when a claim failed for another reason than a taken name.
    static QString claimFirstFreeName(const CandidateName &candidate, const Claim &claim);
};

} // namespace platform
