// The preferences store, kept on disk as <folder>/prefs.json: a JSON object of key to 32-bit
// integer, one key per line, keys sorted. Setting changes memory only; Flush replaces the file
// atomically, so that a crash at any moment leaves the previous save or the new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/save/prefs_store.h"

namespace fd::engine {

class PrefsFile : public PrefsStore {
  public:
    using Entries = PrefsEntries;

    static constexpr const char* kFileName = "prefs.json";

    // Creates `folder` when missing and reads prefs.json from it. A missing file is an empty
    // store. A file that cannot be read (not a regular file, too large, not a JSON object of
    // 32-bit integers, a key written twice) is renamed to prefs.json.corrupt-<UTC time> (never
    // overwritten), `warn` gets one line about it, and the entries that could be read are
    // written back at once. `warn` also hears about failed writes.
    // `fileName` names a store of another kind kept the same way beside the save (the
    // player's settings); its temporary and kept copies are named after it.
    PrefsFile(std::filesystem::path folder, Warn warn, std::string fileName = kFileName);

    // $XDG_DATA_HOME/fourdoors when that is set to an absolute path, else
    // $HOME/.local/share/fourdoors.
    static std::filesystem::path DefaultFolder();

    // What <folder>/prefs.json holds now: its readable entries, empty when there is no file.
    // Touches nothing on disk.
    static Entries ReadFromDisk(const std::filesystem::path& folder);

    // Writes the whole store. Never throws; a failure is reported once through `warn` until a
    // write succeeds again, and the previous file stays as it was. The first write after
    // DeleteAll also removes the copies of unreadable saves kept aside.
    void Flush() override;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path FilePath() const { return folder_ / fileName_; }

  private:
    // Whether a write put the new file in place, and whether the folder's entry is on disk too.
    enum class Written { kNo, kNotSynced, kDurably };

    void Load();
    void CheckWritable();
    bool KeepCorruptAside(std::string& error);
    void RemoveKeptCopies();
    Written WriteAtomically(std::string& error);

    std::filesystem::path folder_;
    std::string fileName_;
    // The unreadable file still sits under the real name and must be moved before a write.
    bool corruptPending_ = false;
    bool failureReported_ = false;
};

}  // namespace fd::engine
