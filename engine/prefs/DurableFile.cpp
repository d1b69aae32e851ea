/*
 * Reads, replaces and sets aside whole files so that an interrupted write leaves the existing one
 * intact. Write prepares the folder, clears an old temporary, fills and syncs a new one, renames
 * it over the target and syncs the folder. A failure up to the rename leaves the target as it was;
 * after it the write counts as done and only a warning can follow. Two process-wide hooks let
 * other code run at the stages of a write and after a finished one.
 */
#include "engine/prefs/DurableFile.h"

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsInternal.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace engine
{
namespace
{
std::function<void()>& AfterWriteHook()
{
    static std::function<void()> hook;
    return hook;
}

prefs_internal::WriteStageHook& StageHook()
{
    static prefs_internal::WriteStageHook hook = nullptr;
    return hook;
}

// Does nothing until a hook is set; the hook runs inside Write, at the point the stage names.
void ReachStage(prefs_internal::WriteStage stage)
{
    if (StageHook())
        StageHook()(stage);
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

std::string FolderOf(const std::string& file)
{
    std::size_t slash = file.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "a/b.txt" gives "a" and a bare "b.txt" gives "."; for "/b.txt" the substring would be empty,
    // so the root is returned by name.
    return slash == 0 ? std::string("/") : file.substr(0, slash);
}

bool WriteAll(int fd, const char* data, std::size_t size, int& error)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked: if 4 of 10 are accepted, data moves on by 4 and
        // the loop goes round for the other 6.
        ssize_t n = ::write(fd, data, size);
        if (n < 0)
        {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string TooLarge(std::size_t maxSize)
{
    return "it is larger than the " + std::to_string(maxSize) + " bytes such a file may have";
}
} // namespace

namespace prefs_internal
{
void SetWriteStageHook(WriteStageHook hook)
{
    StageHook() = hook;
}
} // namespace prefs_internal

void DurableFile::SetAfterWriteHook(std::function<void()> hook)
{
    AfterWriteHook() = std::move(hook);
}

bool DurableFile::RemoveTemporary(const std::string& path, std::string& reason)
{
    // Whatever stands at the temporary's name (a file, a link — never what it points at — or a
    // folder with its contents) is ours: only a write that died leaves it there.
    std::error_code error;
    // A name that does not exist is no error for remove_all, so the usual case of no leftover
    // succeeds.
    std::filesystem::remove_all(path + ".tmp", error);
    if (error)
    {
        reason = error.message();
        return false;
    }
    return true;
}

DurableFile::ReadResult DurableFile::Read(const std::string& path, std::size_t maxSize, std::string& out,
                                          std::string& reason)
{
    out.clear();
    struct stat st;
    // stat follows links, so a link to a regular file is read like the file itself.
    if (::stat(path.c_str(), &st) != 0)
    {
        // ENOTDIR: a file stands where a folder on the path should be, so there is nothing to read;
        // the first write reports the problem.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        reason = "it cannot be examined: " + ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    // Checked before opening: opening a pipe for reading would block.
    if (!S_ISREG(st.st_mode))
    {
        reason = S_ISDIR(st.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return ReadResult::Bad;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        reason = "it cannot be opened: " + ErrnoText(errno);
        return ReadResult::Unreadable;
    }
    // The path may have been replaced between stat and open; fstat describes the file that is
    // really open, so type and size are checked on that.
    if (::fstat(fd, &st) != 0)
    {
        reason = "it cannot be examined: " + ErrnoText(errno);
        ::close(fd);
        return ReadResult::Unreadable;
    }
    // Refusing by the reported size avoids reading a file that is already too large; the loop
    // below repeats the limit on the bytes received.
    if (!S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > maxSize)
    {
        reason = S_ISREG(st.st_mode) ? TooLarge(maxSize) : "it is not a regular file";
        ::close(fd);
        return ReadResult::Bad;
    }
    char buffer[4096];
    for (;;)
    {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            reason = "reading it failed: " + ErrnoText(errno);
            ::close(fd);
            // Drops the part already read, so out holds content only when the result is Read.
            out.clear();
            return ReadResult::Unreadable;
        }
        if (n == 0)
            break;
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > maxSize) // it grew while being read
        {
            reason = TooLarge(maxSize);
            ::close(fd);
            out.clear();
            return ReadResult::Bad;
        }
    }
    ::close(fd);
    return ReadResult::Read;
}

bool DurableFile::MoveAside(const std::string& path, std::string& aside, std::string& error)
{
    struct stat st;
    for (int n = 1;; ++n)
    {
        aside = path + ".corrupt-" + std::to_string(n);
        // lstat does not follow links, so even a dangling link counts as a taken name. With
        // .corrupt-1 and .corrupt-2 present, the loop stops at .corrupt-3.
        if (::lstat(aside.c_str(), &st) != 0)
        {
            if (errno != ENOENT)
            {
                error = ErrnoText(errno); // the folder cannot be examined: give up
                aside.clear();
                return false;
            }
            break;
        }
        // Stops before ++n would overflow a signed int.
        if (n == INT_MAX)
        {
            error = ErrnoText(EEXIST);
            aside.clear();
            return false;
        }
    }
    // The new name is in the same folder, so no content is copied.
    if (::rename(path.c_str(), aside.c_str()) != 0)
    {
        error = ErrnoText(errno);
        aside.clear();
        return false;
    }
    return true;
}

bool DurableFile::Write(const std::string& path, std::string_view text, std::string& error, std::string& warning)
{
    warning.clear();
    const std::string folder = FolderOf(path);
    std::string folderError;
    if (!DataFolder::CreateFolder(folder, folderError))
    {
        error = "the folder " + folder + " is not usable: " + folderError;
        return false;
    }

    // The temporary is created fresh: never through a link planted at its name, never reusing an
    // entry that is already there.
    const std::string temp = path + ".tmp";
    std::string removeError;
    if (!RemoveTemporary(path, removeError))
    {
        error = "removing the leftover " + temp + " failed: " + removeError;
        return false;
    }
    // O_EXCL makes this fail if something has reappeared at the name since the removal. The mode
    // 0644 is still narrowed by the process's umask.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = "creating " + temp + " failed: " + ErrnoText(errno);
        return false;
    }
    // Shared exit for failures once the temporary exists: closes it if still open, deletes it and
    // fills in error. The error code comes in by value because close and unlink may overwrite
    // errno.
    auto fail = [&](const std::string& step, int code)
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        error = step + " failed: " + ErrnoText(code);
        return false;
    };

    int code = 0;
    // Written in two parts so that the stage hook can run with the temporary incomplete: 5 bytes
    // go out as 2 and then 3. An empty text writes nothing and still yields an empty file.
    const std::size_t half = text.size() / 2;
    if (!WriteAll(fd, text.data(), half, code))
        return fail("writing " + temp, code);
    ReachStage(prefs_internal::WriteStage::TempHalfWritten);
    if (!WriteAll(fd, text.data() + half, text.size() - half, code))
        return fail("writing " + temp, code);
    // Has to come before the rename; otherwise a crash could leave the new name pointing at
    // content that never reached the disk.
    if (::fsync(fd) != 0)
        return fail("syncing " + temp, errno);
    const int closeResult = ::close(fd);
    // Marks the descriptor as gone, so fail does not close a number that may already belong to
    // another file.
    fd = -1;
    if (closeResult != 0)
        return fail("closing " + temp, errno);
    ReachStage(prefs_internal::WriteStage::TempSynced);

    // rename swaps the name in one step, so a reader opening the path finds either the old file or
    // the new one.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return fail("replacing the file", errno);
    ReachStage(prefs_internal::WriteStage::Renamed);

    // The rename is only durable once the folder entry is on disk too.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        // EINVAL and ENOTSUP mean that the file system cannot sync a folder, which is not worth a
        // warning.
        if (::fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP)
            warning = "syncing the folder failed: " + ErrnoText(errno);
        ::close(dirFd);
    }
    // Reached only once the new file is in place, including when a warning was set.
    if (AfterWriteHook())
        AfterWriteHook()();
    return true;
}
} // namespace engine
