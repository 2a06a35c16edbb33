#include "engine/save/prefs_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/save/prefs_format.h"
#include "engine/save/small_file.h"

namespace fd::engine {

namespace fs = std::filesystem;

namespace {

// Beside a store's own file: a temporary file while it is written, and kept unreadable copies.
std::string TempPrefix(const std::string& fileName) {
    return fileName + ".tmp-";
}
std::string CorruptPrefix(const std::string& fileName) {
    return fileName + ".corrupt-";
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool WriteAll(int fd, const std::string& text, int& err) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            return false;
        }
        if (n == 0) {
            err = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFd(int fd, int& err) {
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) err = errno;
    return rc == 0;
}

// Makes a rename inside `folder` durable. Filesystems that cannot sync a folder say EINVAL;
// there is nothing more to do on those.
bool SyncFolder(const fs::path& folder, int& err) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        err = errno;
        return false;
    }
    bool ok = SyncFd(fd, err) || err == EINVAL;
    ::close(fd);
    return ok;
}

// Renames `from` to `to` unless `to` exists. Sets `err` to EEXIST when it does.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& err) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;
    // The filesystem cannot refuse to replace; check first instead.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        err = EEXIST;
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

// Temporary files of writers that were killed mid-write; ours are named after our pid.
void RemoveStaleTemps(const fs::path& folder, const std::string& fileName) {
    const std::string prefix = TempPrefix(fileName);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        auto pid = static_cast<pid_t>(std::stol(digits));
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // its writer may still be at work
        ::unlink(it->path().c_str());
    }
}

}  // namespace

PrefsFile::PrefsFile(fs::path folder, Warn warn, std::string fileName)
    : PrefsStore(std::move(warn)), folder_(std::move(folder)), fileName_(std::move(fileName)) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    RemoveStaleTemps(folder_, fileName_);
    Load();
    // A folder that takes no save is the save's news; a store beside it does not repeat it.
    if (fileName_ == kFileName) CheckWritable();
}

// A folder where nothing can be saved is news at the start, once; the flushes that then fail
// say nothing more until one succeeds.
void PrefsFile::CheckWritable() {
    std::error_code ec;
    std::string reason;
    if (fs::exists(folder_, ec) && !fs::is_directory(folder_, ec)) {
        reason = "it is not a folder";
    } else if (!fs::is_directory(folder_, ec)) {
        reason = "it cannot be created";
    } else if (::faccessat(AT_FDCWD, folder_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        reason = ErrnoText(errno);
    }
    if (reason.empty()) return;
    failureReported_ = true;
    SafeWarn("prefs: cannot save in " + folder_.string() + ": " + reason +
             "; the game goes on, but its progress is not kept until it can be");
}

fs::path PrefsFile::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return fs::path(xdg) / "fourdoors";
    const char* home = std::getenv("HOME");
    fs::path base;
    if (home != nullptr && home[0] != '\0') {
        base = home;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        base = pw->pw_dir;
    }
    return base / ".local" / "share" / "fourdoors";
}

PrefsFile::Entries PrefsFile::ReadFromDisk(const fs::path& folder) {
    const SmallFile file = ReadSmallFile(folder / kFileName);
    if (file.outcome != SmallFile::Outcome::kRead) return {};
    std::string problem;
    return ParsePrefs(file.text, problem);
}

void PrefsFile::Load() {
    const SmallFile file = ReadSmallFile(FilePath());
    std::string problem;
    switch (file.outcome) {
        case SmallFile::Outcome::kMissing:
            return;
        case SmallFile::Outcome::kUnreadable:
            problem = file.problem;
            break;
        case SmallFile::Outcome::kRead:
            values_ = ParsePrefs(file.text, problem);
            break;
    }
    if (problem.empty()) return;

    corruptPending_ = true;
    std::string keptAs;
    const bool kept = KeepCorruptAside(keptAs);
    WarnUnreadable(FilePath().string(), problem, kept ? KeptAs(keptAs) : NotKept(keptAs));
    // What could be read goes back on disk at once, before anything can end the run: the
    // next start must not depend on a milestone that may never come. A file that could not
    // be kept aside still lies where it was and reads the same next time.
    if (kept) Flush();
}

// On success `result` holds the name the file was kept under, otherwise the reason.
bool PrefsFile::KeepCorruptAside(std::string& result) {
    const std::string base = CorruptPrefix(fileName_) + UtcStamp();
    for (int n = 0; n < 1000; ++n) {
        std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        int err = 0;
        if (RenameNoReplace(FilePath(), folder_ / name, err)) {
            corruptPending_ = false;
            SyncFolder(folder_, err);
            result = name;
            return true;
        }
        if (err == ENOENT) {  // someone else moved it already
            corruptPending_ = false;
            result = name;
            return true;
        }
        if (err != EEXIST) {
            result = ErrnoText(err);
            return false;
        }
    }
    result = "too many kept copies";
    return false;
}

// The copies of unreadable saves kept aside, after a full clear. A folder that lay at
// prefs.json and was moved aside is left alone: it is no save of ours.
void PrefsFile::RemoveKeptCopies() {
    dropKeptCopies_ = false;
    const std::string prefix = CorruptPrefix(fileName_);
    std::vector<std::string> failures;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code kindError;
        if (fs::is_directory(it->symlink_status(kindError))) {
            failures.push_back(name + " (a folder)");
        } else if (::unlink(it->path().c_str()) != 0 && errno != ENOENT) {
            failures.push_back(name + " (" + ErrnoText(errno) + ")");
        }
    }
    if (ec) failures.push_back(folder_.string() + " (" + ec.message() + ")");
    int err = 0;
    SyncFolder(folder_, err);
    if (failures.empty()) return;
    std::string names;
    for (const auto& f : failures) names += (names.empty() ? "" : ", ") + f;
    SafeWarn("prefs: the clear could not remove every copy of an unreadable save: " +
             OneLine(names));
}

void PrefsFile::Flush() {
    std::string error;
    Written written = Written::kNo;
    try {
        written = WriteAtomically(error);
        if (written != Written::kNo && dropKeptCopies_) RemoveKeptCopies();
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unknown error";
    }
    if (written == Written::kDurably) {
        failureReported_ = false;
        return;
    }
    if (failureReported_) return;
    failureReported_ = true;
    if (written == Written::kNotSynced) {
        SafeWarn("prefs: saved " + FilePath().string() + ", but " + OneLine(error) +
                 "; the new save is in place but may not survive a power cut");
    } else {
        SafeWarn("prefs: cannot save " + FilePath().string() + ": " + OneLine(error) +
                 "; the file on disk is unchanged");
    }
}

// After a full clear the empty store replaces whatever lies at prefs.json: nothing of the old
// progress is to be kept.
PrefsFile::Written PrefsFile::WriteAtomically(std::string& error) {
    if (corruptPending_ && !dropKeptCopies_) {
        std::string why;
        if (!KeepCorruptAside(why)) {
            error = "the unreadable file cannot be kept aside: " + why;
            return Written::kNo;
        }
    }
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return Written::kNo;
    }

    const std::string text = SerializePrefs(values_);
    const fs::path temp = folder_ / (TempPrefix(fileName_) + std::to_string(::getpid()));
    const fs::path target = FilePath();
    ::unlink(temp.c_str());  // a leftover of ours; O_EXCL below refuses anything else
    int fd;
    do {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + ErrnoText(errno);
        return Written::kNo;
    }

    int err = 0;
    bool ok = WriteAll(fd, text, err);
    if (!ok) error = "cannot write " + temp.string() + ": " + ErrnoText(err);
    if (ok && !SyncFd(fd, err)) {
        ok = false;
        error = "cannot sync " + temp.string() + ": " + ErrnoText(err);
    }
    // After a successful fsync, EINTR from close loses nothing.
    if (::close(fd) != 0 && errno != EINTR && ok) {
        ok = false;
        error = "cannot close " + temp.string() + ": " + ErrnoText(errno);
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = "cannot replace " + target.string() + ": " + ErrnoText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Written::kNo;
    }
    corruptPending_ = false;
    if (!SyncFolder(folder_, err)) {
        error = "cannot sync " + folder_.string() + ": " + ErrnoText(err);
        return Written::kNotSynced;
    }
    return Written::kDurably;
}

}  // namespace fd::engine
