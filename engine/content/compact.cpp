#include "engine/content/compact.h"

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fd::engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'F', 'D', 'S', 'C', 'E', 'N', 'E', '1'};

// A fast 64-bit hash, four lanes of eight bytes at a time. It tells a changed or damaged file
// from the one the compact form was written from; it is no defence against a crafted one.
// Bytes come in pieces whose sizes are multiples of kBlock, but for the last.
class Hasher {
  public:
    static constexpr std::size_t kBlock = 32;
    void Add(std::string_view bytes) {
        const char* p = bytes.data();
        const std::size_t n = bytes.size();
        std::size_t i = 0;
        for (; i + kBlock <= n; i += kBlock)
            for (int k = 0; k < 4; ++k) {
                std::uint64_t w;
                std::memcpy(&w, p + i + 8 * k, 8);
                lane_[k] = (lane_[k] ^ w) * kMul;
                lane_[k] ^= lane_[k] >> 31;
            }
        tail_.append(p + i, n - i);
        size_ += n;
    }
    std::uint64_t Value() const {
        std::uint64_t h = size_ * kMul;
        for (int k = 0; k < 4; ++k) h = ((h ^ lane_[k]) * kMul) ^ (h >> 29);
        for (char c : tail_) h = ((h ^ static_cast<unsigned char>(c)) * kMul) ^ (h >> 29);
        return h ^ (h >> 32);
    }

  private:
    static constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t lane_[4] = {1, 2, 3, 4};
    std::uint64_t size_ = 0;
    std::string tail_;
};

std::uint64_t Hash(std::string_view bytes) {
    Hasher h;
    h.Add(bytes);
    return h.Value();
}

// The hash of a file's bytes, read in pieces (no copy of the whole file), or nothing when it
// cannot be read or its size is not `size`.
std::optional<std::uint64_t> HashOfFile(const fs::path& file, std::uint64_t size) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    static_assert((64 << 10) % Hasher::kBlock == 0);
    std::array<char, 64 << 10> piece;
    Hasher h;
    std::uint64_t total = 0;
    while (in) {
        in.read(piece.data(), piece.size());
        const auto got = static_cast<std::size_t>(in.gcount());
        h.Add(std::string_view(piece.data(), got));
        total += got;
        if (total > size) return std::nullopt;
    }
    if (!in.eof() || total != size) return std::nullopt;
    return h.Value();
}

// Which component types the scenes were validated against.
std::uint64_t RegistryHash(const ComponentRegistry& registry) {
    std::string names;
    for (const auto* t : registry.All()) names += t->TypeName() + '\n';
    return Hash(names);
}

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    const auto end = in.tellg();
    if (end < 0 || static_cast<std::uintmax_t>(end) > kMaxFileBytes) return std::nullopt;
    std::string text(static_cast<std::size_t>(end), '\0');
    in.seekg(0);
    if (!in.read(text.data(), end)) return std::nullopt;
    return text;
}

struct Damaged {};

class Writer {
  public:
    static constexpr bool kReading = false;
    explicit Writer(std::string& out) : out_(out) {}
    template <class T>
    void Raw(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        out_.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void Str(const std::string& s) {
        Raw(static_cast<std::uint32_t>(s.size()));
        out_ += s;
    }
    std::size_t Count(std::size_t n) {
        Raw(static_cast<std::uint32_t>(n));
        return n;
    }
    void View(std::string_view v) { Str(std::string(v)); }
    // A content file is kept as its name in the scene's folder.
    void File(std::string& file) { Str(fs::path(file).filename().string()); }
    void Enter() {}
    void Leave() {}

  private:
    std::string& out_;
};

class Reader {
  public:
    static constexpr bool kReading = true;
    Reader(std::string_view in, fs::path folder) : in_(in), folder_(std::move(folder)) {}
    template <class T>
    void Raw(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(&v, Take(sizeof v), sizeof v);
    }
    void Str(std::string& s) {
        std::uint32_t n = 0;
        Raw(n);
        s.assign(Take(n), n);
    }
    // Bytes that stay where they are, in the input.
    void View(std::string_view& v) {
        std::uint32_t n = 0;
        Raw(n);
        v = std::string_view(Take(n), n);
    }
    // A count never exceeds the bytes left, so a bad one cannot ask for much memory.
    std::size_t Count(std::size_t) {
        std::uint32_t n = 0;
        Raw(n);
        if (n > in_.size() - at_) throw Damaged{};
        return n;
    }
    // Every object of an area names the same file: its path is built once.
    void File(std::string& file) {
        std::string name;
        Str(name);
        if (name != lastName_ || lastFile_.empty()) {
            lastName_ = name;
            lastFile_ = (folder_ / name).string();
        }
        file = lastFile_;
    }
    void Enter() {
        if (++depth_ > kMaxDepth + 2) throw Damaged{};
    }
    void Leave() { --depth_; }
    bool AtEnd() const { return at_ == in_.size(); }

  private:
    const char* Take(std::size_t n) {
        if (n > in_.size() - at_) throw Damaged{};
        const char* p = in_.data() + at_;
        at_ += n;
        return p;
    }
    std::string_view in_;
    std::size_t at_ = 0;
    fs::path folder_;
    std::string lastName_, lastFile_;
    int depth_ = 0;
};

// One description of every definition's fields, for writing and for reading alike.
template <class IO>
void Visit(IO& io, float& v);
template <class IO>
void Visit(IO& io, int& v);
template <class IO>
void Visit(IO& io, bool& v);
template <class IO>
void Visit(IO& io, std::uint8_t& v);
template <class IO>
void Visit(IO& io, std::string& v);
template <class IO>
void Visit(IO& io, std::string_view& v);
template <class IO, class T>
void Visit(IO& io, std::optional<T>& v);
template <class IO, class T>
void Visit(IO& io, std::vector<T>& v);
template <class IO>
void Visit(IO& io, std::map<std::string, FieldValue>& v);
template <class IO>
void Visit(IO& io, Color& v);
template <class IO>
void Visit(IO& io, Point& v);
template <class IO>
void Visit(IO& io, Vec3& v);
template <class IO>
void Visit(IO& io, OpArg& v);
template <class IO>
void Visit(IO& io, Shape& v);
template <class IO>
void Visit(IO& io, SoundDef& v);
template <class IO>
void Visit(IO& io, KeyDef& v);
template <class IO>
void Visit(IO& io, ClipDef& v);
template <class IO>
void Visit(IO& io, AnimatorDef& v);
template <class IO>
void Visit(IO& io, TapDef& v);
template <class IO>
void Visit(IO& io, FieldValue& v);
template <class IO>
void Visit(IO& io, ComponentDef& v);
template <class IO>
void Visit(IO& io, StripCell& v);
template <class IO>
void Visit(IO& io, StripDef& v);
template <class IO>
void Visit(IO& io, ObjectDef& v);
template <class IO>
void Visit(IO& io, SceneDef& v);

template <class IO, class... T>
void Fields(IO& io, T&... fields) {
    (Visit(io, fields), ...);
}

// An enumeration as one byte, checked against its `count` values when read.
template <class IO, class E>
void VisitEnum(IO& io, E& e, int count) {
    auto v = static_cast<std::uint8_t>(e);
    io.Raw(v);
    if (v >= count) throw Damaged{};
    e = static_cast<E>(v);
}

template <class IO>
void Visit(IO& io, float& v) {
    io.Raw(v);
}
template <class IO>
void Visit(IO& io, int& v) {
    io.Raw(v);
}
template <class IO>
void Visit(IO& io, std::uint8_t& v) {
    io.Raw(v);
}
template <class IO>
void Visit(IO& io, bool& v) {
    auto b = static_cast<std::uint8_t>(v);
    io.Raw(b);
    if (b > 1) throw Damaged{};
    v = b;
}
template <class IO>
void Visit(IO& io, std::string& v) {
    io.Str(v);
}
template <class IO>
void Visit(IO& io, std::string_view& v) {
    io.View(v);
}
template <class IO, class T>
void Visit(IO& io, std::optional<T>& v) {
    bool has = v.has_value();
    Visit(io, has);
    if (!has) {
        v.reset();
        return;
    }
    if (!v) v.emplace();
    Visit(io, *v);
}
template <class IO, class T>
void Visit(IO& io, std::vector<T>& v) {
    v.resize(io.Count(v.size()));
    for (auto& e : v) Visit(io, e);
}
template <class IO>
void Visit(IO& io, std::map<std::string, FieldValue>& v) {
    const std::size_t n = io.Count(v.size());
    if constexpr (IO::kReading) {
        for (std::size_t i = 0; i < n; ++i) {
            std::string key;
            Visit(io, key);
            Visit(io, v[key]);
        }
        if (v.size() != n) throw Damaged{};
    } else {
        for (auto& [key, value] : v) {
            std::string k = key;
            Fields(io, k, value);
        }
    }
}
template <class IO>
void Visit(IO& io, Color& v) {
    Fields(io, v.r, v.g, v.b, v.a);
}
template <class IO>
void Visit(IO& io, Point& v) {
    Fields(io, v.x, v.y);
}
template <class IO>
void Visit(IO& io, Vec3& v) {
    Fields(io, v.x, v.y, v.z);
}
template <class IO>
void Visit(IO& io, OpArg& v) {
    VisitEnum(io, v.kind, 4);
    Fields(io, v.i, v.b, v.text);
}
template <class IO>
void Visit(IO& io, Shape& v) {
    VisitEnum(io, v.kind, 5);
    Fields(io, v.x, v.y, v.w, v.h, v.r, v.points, v.fill, v.stroke, v.width, v.text, v.size,
           v.align, v.bold);
}
template <class IO>
void Visit(IO& io, SoundDef& v) {
    Fields(io, v.notes, v.noteSeconds, v.wave, v.volume);
}
template <class IO>
void Visit(IO& io, KeyDef& v) {
    VisitEnum(io, v.kind, 5);
    Fields(io, v.t, v.duration, v.target, v.from, v.to, v.fromPos, v.toPos, v.op, v.arg);
}
template <class IO>
void Visit(IO& io, ClipDef& v) {
    Fields(io, v.name, v.length, v.triggers, v.states, v.keys);
}
template <class IO>
void Visit(IO& io, AnimatorDef& v) {
    Fields(io, v.clips, v.defaultClip);
}
template <class IO>
void Visit(IO& io, TapDef& v) {
    VisitEnum(io, v.kind, 3);
    Fields(io, v.type, v.op, v.arg, v.argText, v.target, v.objects);
}
template <class IO>
void Visit(IO& io, FieldValue& v) {
    Fields(io, v.objects, v.sounds);
}
template <class IO>
void Visit(IO& io, ComponentDef& v) {
    Fields(io, v.type, v.fields);
}
template <class IO>
void Visit(IO& io, StripCell& v) {
    Fields(io, v.col, v.row, v.shapes);
}
template <class IO>
void Visit(IO& io, StripDef& v) {
    Fields(io, v.cellW, v.cellH, v.cells);
}
template <class IO>
void Visit(IO& io, ObjectDef& v) {
    io.Enter();
    Fields(io, v.name, v.area, v.path);
    io.File(v.file);
    Fields(io, v.active, v.hasRect, v.x, v.y, v.w, v.h, v.pos, v.scale, v.opacity, v.fill, v.radius,
           v.shapes, v.tap, v.label, v.catchesTaps, v.layer, v.topLayer, v.strip, v.sound,
           v.animator, v.components, v.children);
    io.Leave();
}
template <class IO>
void Visit(IO& io, SceneDef& v) {
    Fields(io, v.name, v.areas);
}

// What a compact file says of one scene: the files it was written from and its encoding.
struct SourceFile {
    std::string name;  // in the scene's folder
    std::uint64_t size = 0, hash = 0;
};

struct Entry {
    std::string scene;
    std::vector<SourceFile> files;
    std::string_view encoding;  // within the compact file's bytes
};

template <class IO>
void Visit(IO& io, SourceFile& v) {
    Fields(io, v.name);
    io.Raw(v.size);
    io.Raw(v.hash);
}

template <class IO>
void Visit(IO& io, Entry& v) {
    Fields(io, v.scene, v.files, v.encoding);
}

struct Header {
    std::uint64_t registry = 0;
    std::vector<Entry> entries;
};

// The entries of a compact file, or nothing when it is damaged or from another registry.
std::optional<std::vector<Entry>> Entries(const std::string& compact,
                                          const ComponentRegistry& registry) {
    constexpr std::size_t kHead = sizeof kMagic + sizeof(std::uint64_t);
    if (compact.size() < kHead || std::memcmp(compact.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint64_t stored = 0;
    std::memcpy(&stored, compact.data() + sizeof kMagic, sizeof stored);
    const std::string_view payload = std::string_view(compact).substr(kHead);
    if (stored != Hash(payload)) return std::nullopt;
    try {
        Reader in(payload, {});
        std::uint64_t reg = 0;
        in.Raw(reg);
        if (reg != RegistryHash(registry)) return std::nullopt;
        std::vector<Entry> entries;
        Visit(in, entries);
        if (!in.AtEnd()) return std::nullopt;
        return entries;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

// The scene of an entry when every file it came from is unchanged in `folder`.
std::optional<SceneDef> SceneOf(const Entry& entry, const fs::path& folder) {
    for (const auto& f : entry.files) {
        if (f.name.empty() || f.name.find('/') != std::string::npos) return std::nullopt;
        std::error_code ec;
        const fs::path file = folder / f.name;
        if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) != f.size || ec)
            return std::nullopt;
        if (HashOfFile(file, f.size) != f.hash) return std::nullopt;
    }
    auto scene = DecodeScene(entry.encoding, folder);
    if (!scene || scene->name != entry.scene) return std::nullopt;
    return scene;
}

}  // namespace

std::optional<SceneDef> DecodeScene(std::string_view encoding, const fs::path& folder) {
    try {
        Reader in(encoding, folder);
        SceneDef scene;
        Visit(in, scene);
        if (!in.AtEnd()) return std::nullopt;
        return scene;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

std::string EncodeScene(const SceneDef& scene) {
    std::string out;
    Writer w(out);
    SceneDef copy = scene;
    Visit(w, copy);
    return out;
}

std::string WriteCompactScenes(const fs::path& contentDir, const ComponentRegistry& registry) {
    std::vector<Entry> entries;
    std::vector<std::string> encodings;
    const auto names = SceneNames(contentDir);
    encodings.reserve(names.size());  // the entries view them
    for (const auto& name : names) {
        SceneDef scene = LoadScene(contentDir, name, registry);
        Entry entry;
        entry.scene = name;
        std::vector<std::string> files{"scene.json"};
        for (const auto& area : scene.areas)
            files.push_back(fs::path(area.file).filename().string());
        for (const auto& f : files) {
            const std::string text = ReadContentFile(contentDir / name / f);
            entry.files.push_back({f, text.size(), Hash(text)});
        }
        entry.encoding = encodings.emplace_back(EncodeScene(scene));
        entries.push_back(std::move(entry));
    }
    std::string payload;
    Writer w(payload);
    w.Raw(RegistryHash(registry));
    Visit(w, entries);
    std::string out(kMagic, sizeof kMagic);
    Writer head(out);
    head.Raw(Hash(payload));
    return out + payload;
}

std::optional<SceneDef> ReadCompactScene(const std::string& compact, const fs::path& contentDir,
                                         const std::string& scene,
                                         const ComponentRegistry& registry) {
    auto entries = Entries(compact, registry);
    if (!entries) return std::nullopt;
    for (const auto& e : *entries)
        if (e.scene == scene) return SceneOf(e, contentDir / scene);
    return std::nullopt;
}

SceneDef LoadSceneCompactFirst(const std::string& compact, const fs::path& contentDir,
                               const std::string& scene, const ComponentRegistry& registry) {
    if (auto def = ReadCompactScene(compact, contentDir, scene, registry)) return std::move(*def);
    return LoadScene(contentDir, scene, registry);
}

std::map<std::string, SceneDef> LoadScenesCompactFirst(const fs::path& contentDir,
                                                       const std::string& compact,
                                                       const ComponentRegistry& registry) {
    const auto entries = Entries(compact, registry);
    std::map<std::string, SceneDef> scenes;
    for (const auto& name : SceneNames(contentDir)) {
        std::optional<SceneDef> def;
        if (entries)
            for (const auto& e : *entries)
                if (e.scene == name) def = SceneOf(e, contentDir / name);
        scenes.emplace(name, def ? std::move(*def) : LoadScene(contentDir, name, registry));
    }
    return scenes;
}

std::string ReadCompactFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {};
    return ReadWhole(file).value_or(std::string());
}

}  // namespace fd::engine
