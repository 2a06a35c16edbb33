// The scenes in a compact binary form, written by the build from the validated JSON and read at
// start instead of the JSON while the content files are those it was written from.
//
// A start reads only the form's directory; a scene's encoding is read (and its hash checked)
// when the scene is first loaded, so a play decodes only the scenes it reaches. Every read is a
// copy into memory: a form cut or rewritten meanwhile is an error there (the scene then comes
// from its JSON), never a fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content.h"
#include "engine/content/scene_library.h"
#include "engine/files/regular_file.h"

namespace fd::engine {

// The compact form of every scene of `contentDir`, each loaded by the validating loader.
// Throws ContentError as LoadScene does.
std::string WriteCompactScenes(const std::filesystem::path& contentDir,
                               const ComponentRegistry& registry);

// The most a compact form may hold; a larger file is not read.
constexpr std::uint64_t kMaxCompactBytes = 64 << 20;

// A compact form, opened. One that is missing, damaged or from another registry holds no scene.
class CompactScenes {
  public:
    // Told what made the form (or one scene of it) unusable, when that is not the usual staleness.
    using Warn = std::function<void(const std::string&)>;

    // Reads the directory of the file; the file stays open for the scenes' encodings. Only a
    // regular file of at most kMaxCompactBytes is read: anything else is a warning and no scene.
    // `registry` must outlive the form.
    CompactScenes(const std::filesystem::path& file, const ComponentRegistry& registry,
                  Warn warn = {});
    // The same form held in memory.
    static CompactScenes FromBytes(std::string bytes, const ComponentRegistry& registry);
    ~CompactScenes();
    CompactScenes(CompactScenes&&) noexcept;
    CompactScenes(const CompactScenes&) = delete;
    CompactScenes& operator=(const CompactScenes&) = delete;
    CompactScenes& operator=(CompactScenes&&) = delete;

    bool Holds(const std::string& scene) const { return Find(scene) != nullptr; }
    // The scenes it holds, in its order.
    std::vector<std::string> Names() const;
    // Whether every file the scene was written from is in `folder` as it was then: the same
    // size, modification and change times and inode, or else the same size and bytes.
    bool IsFresh(const std::string& scene, const std::filesystem::path& folder) const;
    // The scene, its files named in `folder`; nothing when its encoding is damaged or gone, or
    // names what the registry lacks or breaks a rule of the content (which is warned of).
    std::optional<SceneDef> Decode(const std::string& scene,
                                   const std::filesystem::path& folder) const;
    // Whether the scene's encoding is all there and matches its hash (without decoding it).
    bool Intact(const std::string& scene) const;

    // What the directory says of each scene.
    struct SourceFile {
        std::string name;  // in the scene's folder
        std::uint64_t size = 0;
        std::int64_t mtimeNs = 0;
        std::int64_t ctimeNs = 0;  // the inode's change time, which no tool can put back
        std::uint64_t inode = 0;
        std::uint64_t hash = 0;
    };
    struct Entry {
        std::string scene;
        std::vector<SourceFile> files;
        std::uint64_t offset = 0, size = 0, hash = 0;  // the encoding, within the form
    };

  private:
    CompactScenes() = default;
    void ReadDirectory(const ComponentRegistry& registry);
    const Entry* Find(const std::string& scene) const;
    // Bytes of the form, read into memory of their own.
    struct Piece {
        std::shared_ptr<const char[]> data;
        std::size_t size = 0;
        std::string_view View() const { return {data.get(), size}; }
    };
    // A copy of bytes within the form; nothing when the form has fewer bytes than that now.
    std::optional<Piece> Bytes(std::uint64_t offset, std::uint64_t size) const;

    std::optional<RegularFile> file_;  // the open file, or nothing for bytes in memory
    std::string memory_;               // the bytes in memory
    std::uint64_t size_ = 0;
    std::vector<Entry> entries_;
    const ComponentRegistry* registry_ = nullptr;  // what a decoded scene is checked against
    Warn warn_;
};

// The form with every hash in it made that of the bytes it covers, and the registry's: a changed
// form that then reaches the decoder, for tests and fuzzing. Bytes that hold no directory get
// only the head's hash put right.
std::string WithHashesPutRight(std::string form, const ComponentRegistry& registry);

// The scene from `compact` when it holds the scene and it is fresh in `contentDir`.
std::optional<SceneDef> ReadCompactScene(const CompactScenes& compact,
                                         const std::filesystem::path& contentDir,
                                         const std::string& scene);

// The scene from the compact form, or else from the JSON as LoadScene gives it (with its errors).
SceneDef LoadSceneCompactFirst(const CompactScenes& compact,
                               const std::filesystem::path& contentDir, const std::string& scene,
                               const ComponentRegistry& registry);

// Every scene of the content folder. A scene fresh in the compact form is decoded when it is
// first loaded (from the JSON should its encoding be damaged by then); every other scene is
// loaded from its JSON now, so that its errors show at once. `registry` must outlive the library.
SceneLibrary LoadScenesCompactFirst(const std::filesystem::path& contentDir,
                                    std::shared_ptr<const CompactScenes> compact,
                                    const ComponentRegistry& registry);

// Every scene of the form alone, with no content folder beside it, each decoded when it is first
// loaded (its files named in a folder of the scene's name): for a build that ships the form it
// checked against its JSON (CompactFormProblem). Throws ContentError for a form that holds no
// scene or a scene whose encoding is damaged; a scene that does not decode throws it when loaded.
SceneLibrary LoadScenesFromCompact(std::shared_ptr<const CompactScenes> compact);

// What keeps the form from standing for the content folder on its own: a scene of the folder
// missing from it, stale or not decoding to what its JSON gives, or a scene the folder lacks;
// nothing when it is the folder's exact copy. Throws ContentError when the JSON does not load.
std::optional<std::string> CompactFormProblem(const CompactScenes& compact,
                                              const std::filesystem::path& contentDir,
                                              const ComponentRegistry& registry);

// One scene in the compact encoding, and back: its files named in `folder`. Nothing when the
// bytes are not a whole encoding or not a scene the loader could have given with `registry`.
std::string EncodeScene(const SceneDef& scene);
std::optional<SceneDef> DecodeScene(std::string_view encoding, const std::filesystem::path& folder,
                                    const ComponentRegistry& registry);

}  // namespace fd::engine
