#include "engine/content/compact.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/scene_check.h"

namespace fd::engine {

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'F', 'D', 'S', 'C', 'E', 'N', 'E', '5'};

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
    const RegularFile in(file, size);
    if (!in.IsOpen() || in.Size() != size) return std::nullopt;
    static_assert((64 << 10) % Hasher::kBlock == 0);
    std::array<char, 64 << 10> piece;
    Hasher h;
    for (std::uint64_t at = 0; at < size;) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at));
        if (!in.ReadAt(at, piece.data(), n)) return std::nullopt;
        h.Add(std::string_view(piece.data(), n));
        at += n;
    }
    // One byte more would mean it grew while read.
    char more = 0;
    if (in.ReadAt(size, &more, 1)) return std::nullopt;
    return h.Value();
}

// Which component types the scenes were validated against.
std::uint64_t RegistryHash(const ComponentRegistry& registry) {
    std::string names;
    for (const auto* t : registry.All()) names += t->TypeName() + '\n';
    return Hash(names);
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
    // A drawing is written as a block of its own, so that a reader can keep it encoded.
    template <class Encode>
    void Block(Encode&& encode) {
        std::string block;
        Writer inner(block);
        encode(inner);
        Str(block);
    }
    void Enter() {}
    void Leave() {}

  private:
    std::string& out_;
};

class Reader {
  public:
    static constexpr bool kReading = true;
    // Drawings stay encoded where they lie in the input, which `owner` keeps (a reader
    // without one reads no drawing).
    Reader(std::string_view in, fs::path folder, std::shared_ptr<const void> owner = {})
        : in_(in), folder_(std::move(folder)), owner_(std::move(owner)) {}
    template <class T>
    void Raw(T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(&v, Take(sizeof v), sizeof v);
    }
    void Str(std::string& s) {
        std::uint32_t n = 0;
        Raw(n);
        const char* p = Take(n);
        s = std::string(p, n);  // built in place: cheaper than assigning into the empty string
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
        std::string_view name;
        View(name);
        if (name != lastName_ || lastFile_.empty()) {
            lastName_ = name;
            lastFile_ = (folder_ / name).string();
        }
        file = lastFile_;
    }
    // A drawing's block, kept encoded where it lies.
    ShapeList EncodedShapes(ShapeList::Decoder decode) {
        std::string_view block;
        View(block);
        if (!owner_) throw Damaged{};
        return ShapeList::Encoded(owner_, block, decode);
    }
    void Enter() {
        if (++depth_ > kMaxDepth + 2) throw Damaged{};
    }
    void Leave() { --depth_; }
    bool AtEnd() const { return at_ == in_.size(); }
    const char* Take(std::size_t n) {
        if (n > in_.size() - at_) throw Damaged{};
        const char* p = in_.data() + at_;
        at_ += n;
        return p;
    }

  private:
    std::string_view in_;
    std::size_t at_ = 0;
    fs::path folder_;
    std::string lastName_, lastFile_;
    std::shared_ptr<const void> owner_;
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
void Visit(IO& io, std::vector<Point>& v);
template <class IO>
void Visit(IO& io, std::vector<float>& v);
template <class IO, class V>
void Visit(IO& io, std::map<std::string, V>& v);
template <class IO>
void Visit(IO& io, Color& v);
template <class IO>
void Visit(IO& io, Vec3& v);
template <class IO>
void Visit(IO& io, OpArg& v);
template <class IO>
void Visit(IO& io, Shape& v);
template <class IO>
void Visit(IO& io, ShapeList& v);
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
void Visit(IO& io, WhenDef& v);
template <class IO>
void Visit(IO& io, StripCell& v);
template <class IO>
void Visit(IO& io, StripDef& v);
template <class IO>
void Visit(IO& io, ObjectDef& v);
template <class IO>
void Visit(IO& io, SceneDef& v);
template <class IO>
void Visit(IO& io, CompactScenes::SourceFile& v);
template <class IO>
void Visit(IO& io, CompactScenes::Entry& v);

template <class IO, class... T>
void Fields(IO& io, T&... fields) {
    (Visit(io, fields), ...);
}

// Plain numbers side by side, read as one block: one bounds check for them all.
template <class IO, class... T>
void Numbers(IO& io, T&... v) {
    static_assert(((std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)&&...));
    if constexpr (IO::kReading) {
        const char* p = io.Take((sizeof(T) + ...));
        ((std::memcpy(&v, p, sizeof v), p += sizeof v), ...);
    } else {
        (io.Raw(v), ...);
    }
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
// A vector of plain values (a line's points, a sound's notes): its count, then its bytes as one
// block.
template <class IO, class T>
void VisitPlainVector(IO& io, std::vector<T>& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::size_t bytes = io.Count(v.size() * sizeof(T));
    if (bytes % sizeof(T) != 0) throw Damaged{};
    const std::size_t n = bytes / sizeof(T);
    if constexpr (IO::kReading) {
        v.resize(n);
        if (n) std::memcpy(v.data(), io.Take(n * sizeof(T)), n * sizeof(T));
    } else {
        for (auto& e : v) io.Raw(e);
    }
}
template <class IO>
void Visit(IO& io, std::vector<Point>& v) {
    VisitPlainVector(io, v);
}
template <class IO>
void Visit(IO& io, std::vector<float>& v) {
    VisitPlainVector(io, v);
}
template <class IO, class V>
void Visit(IO& io, std::map<std::string, V>& v) {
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
    Numbers(io, v.r, v.g, v.b, v.a);
}
template <class IO>
void Visit(IO& io, Vec3& v) {
    Numbers(io, v.x, v.y, v.z);
}
template <class IO>
void Visit(IO& io, OpArg& v) {
    VisitEnum(io, v.kind, 4);
    Fields(io, v.i, v.b, v.text);
}
template <class IO>
void Visit(IO& io, Shape& v) {
    VisitEnum(io, v.kind, 5);
    Numbers(io, v.x, v.y, v.w, v.h, v.r, v.width, v.size, v.align);
    Fields(io, v.points, v.fill, v.stroke, v.text, v.bold);
}
// A whole encoding of one T from the reader; nothing for any other bytes.
template <class T>
std::optional<T> DecodeWhole(Reader in) {
    try {
        T value;
        Visit(in, value);
        if (in.AtEnd()) return value;
    } catch (const Damaged&) {
    }
    return std::nullopt;
}
// The shapes of a drawing, decoded when the drawing is first asked for; a drawing that is not
// one the loader could have given draws nothing.
std::vector<Shape> DecodeShapes(std::string_view bytes) {
    auto shapes = DecodeWhole<std::vector<Shape>>(Reader(bytes, {}));
    if (!shapes || ShapesProblem(*shapes)) return {};
    return std::move(*shapes);
}
template <class IO>
void Visit(IO& io, ShapeList& v) {
    if constexpr (IO::kReading) {
        v = io.EncodedShapes(&DecodeShapes);
    } else {
        io.Block([&v](Writer& inner) {
            std::vector<Shape> shapes = v.Get();
            Visit(inner, shapes);
        });
    }
}
template <class IO>
void Visit(IO& io, SoundDef& v) {
    Fields(io, v.notes, v.noteSeconds, v.wave, v.volume);
}
template <class IO>
void Visit(IO& io, KeyDef& v) {
    VisitEnum(io, v.kind, 5);
    Numbers(io, v.t, v.duration, v.from, v.to, v.fromPos.x, v.fromPos.y, v.fromPos.z, v.toPos.x,
            v.toPos.y, v.toPos.z);
    Fields(io, v.target, v.op, v.arg);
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
    VisitEnum(io, v.kind, 4);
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
void Visit(IO& io, WhenDef& v) {
    Fields(io, v.type, v.field, v.zero);
}
template <class IO>
void Visit(IO& io, StripCell& v) {
    Fields(io, v.col, v.row, v.shapes, v.say);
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
    Numbers(io, v.x, v.y, v.w, v.h, v.pos.x, v.pos.y, v.pos.z, v.scale, v.opacity, v.radius,
            v.layer, v.topLayer);
    Fields(io, v.active, v.hasRect, v.fill, v.shapes, v.tap, v.label, v.caption, v.say, v.readsText,
           v.catchesTaps, v.clip, v.strip, v.sound, v.animator, v.components, v.when, v.children);
    io.Leave();
}
template <class IO>
void Visit(IO& io, SceneDef& v) {
    Fields(io, v.name, v.areas, v.texts, v.catalogueFiles);
}

template <class IO>
void Visit(IO& io, CompactScenes::SourceFile& v) {
    Fields(io, v.name);
    Numbers(io, v.size, v.mtimeNs, v.ctimeNs, v.inode, v.hash);
}

template <class IO>
void Visit(IO& io, CompactScenes::Entry& v) {
    Fields(io, v.scene, v.files);
    io.Raw(v.offset);
    io.Raw(v.size);
    io.Raw(v.hash);
}

// The form: the magic, the hash and size of the directory, the directory (the registry's hash
// and one entry a scene), then the scenes' encodings one after another.
constexpr std::size_t kHead = sizeof kMagic + sizeof(std::uint64_t) + sizeof(std::uint32_t);

// What tells a file from an edited one without reading it: its size, its modification time
// (which tools may put back), its change time and inode (which none can); nothing when it is not
// a plain file.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0, ctimeNs = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const struct stat& st) {
    return FileStamp{static_cast<std::uint64_t>(st.st_size), Nanoseconds(st.st_mtim),
                     Nanoseconds(st.st_ctim), static_cast<std::uint64_t>(st.st_ino)};
}
std::optional<FileStamp> StampOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return StampOf(st);
}
FileStamp StampOf(const CompactScenes::SourceFile& f) {
    return FileStamp{f.size, f.mtimeNs, f.ctimeNs, f.inode};
}

}  // namespace

CompactScenes::CompactScenes(const fs::path& file, const ComponentRegistry& registry, Warn warn)
    : registry_(&registry), warn_(std::move(warn)) {
    RegularFile in(file, kMaxCompactBytes);
    if (!in.IsOpen()) {
        // A build without the form is usual; anything else at its place is worth a word.
        if (in.Problem() != RegularFile::Fault::Missing && warn_)
            warn_("the compact scenes " + file.string() + " " +
                  Describe(in.Problem(), kMaxCompactBytes) +
                  "; the scenes are read from their JSON");
        return;
    }
    size_ = in.Size();
    file_.emplace(std::move(in));
    ReadDirectory(registry);
}

CompactScenes CompactScenes::FromBytes(std::string bytes, const ComponentRegistry& registry) {
    CompactScenes c;
    c.registry_ = &registry;
    c.memory_ = std::move(bytes);
    c.size_ = c.memory_.size();
    c.ReadDirectory(registry);
    return c;
}

CompactScenes::~CompactScenes() = default;

CompactScenes::CompactScenes(CompactScenes&& other) noexcept
    : file_(std::move(other.file_)),
      memory_(std::move(other.memory_)),
      size_(other.size_),
      entries_(std::move(other.entries_)),
      registry_(other.registry_),
      warn_(std::move(other.warn_)) {}

std::optional<CompactScenes::Piece> CompactScenes::Bytes(std::uint64_t offset,
                                                         std::uint64_t size) const {
    if (offset > size_ || size > size_ - offset) return std::nullopt;
    // Memory of its own, not zeroed first: every byte is written before it is read.
    Piece piece{std::shared_ptr<char[]>(new char[size]), static_cast<std::size_t>(size)};
    char* data = const_cast<char*>(piece.data.get());
    if (!file_) {
        std::memcpy(data, memory_.data() + offset, piece.size);
        return piece;
    }
    // Read, not mapped: a mapped file cut meanwhile faults on access, a read one only comes
    // short (and a rewritten one fails its hash).
    if (!file_->ReadAt(offset, data, piece.size)) return std::nullopt;
    return piece;
}

// The directory, checked against its hash and the registry; on any fault the form holds nothing.
void CompactScenes::ReadDirectory(const ComponentRegistry& registry) {
    const auto head = Bytes(0, kHead);
    if (!head || std::memcmp(head->data.get(), kMagic, sizeof kMagic) != 0) return;
    std::uint64_t stored = 0;
    std::uint32_t length = 0;
    std::memcpy(&stored, head->data.get() + sizeof kMagic, sizeof stored);
    std::memcpy(&length, head->data.get() + sizeof kMagic + sizeof stored, sizeof length);
    const auto directory = Bytes(kHead, length);
    if (!directory || stored != Hash(directory->View())) return;
    try {
        Reader in(directory->View(), {});
        std::uint64_t reg = 0;
        in.Raw(reg);
        if (reg != RegistryHash(registry)) return;
        std::vector<Entry> entries;
        Visit(in, entries);
        if (!in.AtEnd()) return;
        // The encodings fill the rest of the form, one after another.
        std::uint64_t next = kHead + length;
        for (const auto& e : entries) {
            if (e.offset != next || e.size > size_ - next) return;
            next += e.size;
        }
        if (next != size_) return;
        entries_ = std::move(entries);
    } catch (const Damaged&) {
    }
}

const CompactScenes::Entry* CompactScenes::Find(const std::string& scene) const {
    for (const auto& e : entries_)
        if (e.scene == scene) return &e;
    return nullptr;
}

std::vector<std::string> CompactScenes::Names() const {
    std::vector<std::string> names;
    for (const auto& e : entries_) names.push_back(e.scene);
    return names;
}

bool CompactScenes::IsFresh(const std::string& scene, const fs::path& folder) const {
    const Entry* entry = Find(scene);
    if (!entry) return false;
    for (const auto& f : entry->files) {
        if (!IsSceneFileName(f.name)) return false;
        const fs::path file = folder / f.name;
        const auto stamp = StampOf(file);
        if (!stamp || stamp->size != f.size) return false;
        if (*stamp != StampOf(f) && HashOfFile(file, f.size) != f.hash) return false;
    }
    return true;
}

std::optional<SceneDef> CompactScenes::Decode(const std::string& scene,
                                              const fs::path& folder) const {
    const Entry* entry = Find(scene);
    if (!entry) return std::nullopt;
    const auto encoding = Bytes(entry->offset, entry->size);
    if (!encoding) {
        if (warn_)
            warn_("the compact scenes were cut short since the start; " + scene +
                  " is read from its JSON");
        return std::nullopt;
    }
    if (Hash(encoding->View()) != entry->hash) return std::nullopt;
    auto def = DecodeWhole<SceneDef>(Reader(encoding->View(), folder, encoding->data));
    if (!def || def->name != scene) return std::nullopt;
    if (const auto problem = SceneProblem(*def, *registry_)) {
        if (warn_)
            warn_("the compact scenes' " + scene + " is not valid content (" + *problem +
                  "); it is read from its JSON");
        return std::nullopt;
    }
    return def;
}

bool CompactScenes::Intact(const std::string& scene) const {
    const Entry* entry = Find(scene);
    if (!entry) return false;
    const auto encoding = Bytes(entry->offset, entry->size);
    return encoding && Hash(encoding->View()) == entry->hash;
}

std::optional<SceneDef> DecodeScene(std::string_view encoding, const fs::path& folder,
                                    const ComponentRegistry& registry) {
    // The scene's drawings keep to a copy of the bytes, which the caller may not keep.
    const auto copy = std::make_shared<const std::string>(encoding);
    auto def = DecodeWhole<SceneDef>(Reader(*copy, folder, copy));
    if (!def || SceneProblem(*def, registry)) return std::nullopt;
    return def;
}

std::string EncodeScene(const SceneDef& scene) {
    std::string out;
    Writer w(out);
    SceneDef copy = scene;
    Visit(w, copy);
    return out;
}

std::string WriteCompactScenes(const fs::path& contentDir, const ComponentRegistry& registry) {
    std::vector<CompactScenes::Entry> entries;
    std::string encodings;
    for (const auto& name : SceneNames(contentDir)) {
        SceneDef scene = LoadScene(contentDir, name, registry);
        CompactScenes::Entry entry;
        entry.scene = name;
        std::vector<std::string> files{"scene.json"};
        for (const auto& area : scene.areas)
            files.push_back(fs::path(area.file).filename().string());
        for (const auto& [code, file] : scene.catalogueFiles) files.push_back(file);
        for (const auto& f : files) {
            const fs::path file = contentDir / name / f;
            const RegularFile in(file, kMaxFileBytes);
            const auto text = in.ReadAll();
            if (!text) throw ContentError(file.string(), "-", "changed while read");
            // A file changed while it was read keeps no stamp: a start then hashes it.
            const FileStamp stamp = in.Unchanged() ? StampOf(in.Status()) : FileStamp{};
            entry.files.push_back(
                {f, text->size(), stamp.mtimeNs, stamp.ctimeNs, stamp.inode, Hash(*text)});
        }
        const std::string encoding = EncodeScene(scene);
        entry.offset = encodings.size();  // from the end of the directory, for now
        entry.size = encoding.size();
        entry.hash = Hash(encoding);
        encodings += encoding;
        entries.push_back(std::move(entry));
    }
    // The directory's size does not depend on the offsets: write it once to learn it.
    const auto directory = [&] {
        std::string out;
        Writer w(out);
        w.Raw(RegistryHash(registry));
        Visit(w, entries);
        return out;
    };
    const std::uint64_t start = kHead + directory().size();
    for (auto& e : entries) e.offset += start;
    const std::string dir = directory();
    std::string out(kMagic, sizeof kMagic);
    Writer head(out);
    head.Raw(Hash(dir));
    head.Raw(static_cast<std::uint32_t>(dir.size()));
    return out + dir + encodings;
}

std::string WithHashesPutRight(std::string form, const ComponentRegistry& registry) {
    if (form.size() < kHead) return form;
    std::uint32_t length = 0;
    std::memcpy(&length, form.data() + sizeof kMagic + sizeof(std::uint64_t), sizeof length);
    if (length > form.size() - kHead) return form;
    std::string directory = form.substr(kHead, length);
    try {
        Reader in(directory, {});
        std::uint64_t reg = 0;
        in.Raw(reg);
        std::vector<CompactScenes::Entry> entries;
        Visit(in, entries);
        if (in.AtEnd()) {
            for (auto& e : entries)
                if (e.offset <= form.size() && e.size <= form.size() - e.offset)
                    e.hash = Hash(std::string_view(form).substr(e.offset, e.size));
            directory.clear();
            Writer out(directory);
            out.Raw(RegistryHash(registry));
            Visit(out, entries);
            form.replace(kHead, length, directory);
        }
    } catch (const Damaged&) {
    }
    const std::uint64_t hash = Hash(directory);
    std::memcpy(form.data() + sizeof kMagic, &hash, sizeof hash);
    return form;
}

std::optional<SceneDef> ReadCompactScene(const CompactScenes& compact, const fs::path& contentDir,
                                         const std::string& scene) {
    if (!compact.IsFresh(scene, contentDir / scene)) return std::nullopt;
    return compact.Decode(scene, contentDir / scene);
}

SceneDef LoadSceneCompactFirst(const CompactScenes& compact, const fs::path& contentDir,
                               const std::string& scene, const ComponentRegistry& registry) {
    if (auto def = ReadCompactScene(compact, contentDir, scene)) return std::move(*def);
    return LoadScene(contentDir, scene, registry);
}

SceneLibrary LoadScenesCompactFirst(const fs::path& contentDir,
                                    std::shared_ptr<const CompactScenes> compact,
                                    const ComponentRegistry& registry) {
    SceneLibrary scenes;
    for (const auto& name : SceneNames(contentDir)) {
        if (compact && compact->IsFresh(name, contentDir / name))
            scenes.AddDeferred(name, [compact, contentDir, name, &registry] {
                if (auto def = compact->Decode(name, contentDir / name)) return std::move(*def);
                return LoadScene(contentDir, name, registry);
            });
        else
            scenes.AddLoaded(name, LoadScene(contentDir, name, registry));
    }
    return scenes;
}

SceneLibrary LoadScenesFromCompact(std::shared_ptr<const CompactScenes> compact) {
    const auto names = compact->Names();
    if (names.empty()) throw ContentError("the compact form", "-", "it holds no scene");
    SceneLibrary scenes;
    for (const auto& name : names) {
        if (!compact->Intact(name))
            throw ContentError("the compact form", name, "the scene's encoding is damaged");
        scenes.AddDeferred(name, [compact, name] {
            auto def = compact->Decode(name, name);
            if (!def) throw ContentError("the compact form", name, "the scene does not decode");
            return std::move(*def);
        });
    }
    return scenes;
}

std::optional<std::string> CompactFormProblem(const CompactScenes& compact,
                                              const fs::path& contentDir,
                                              const ComponentRegistry& registry) {
    const auto names = SceneNames(contentDir);
    if (names.empty()) return "the content folder holds no scene";
    if (compact.Names() != names) return "it holds other scenes than the content folder";
    for (const auto& name : names) {
        if (!compact.IsFresh(name, contentDir / name))
            return name + " was written from other files than the content folder's";
        const auto decoded = compact.Decode(name, contentDir / name);
        if (!decoded) return name + " does not decode";
        if (EncodeScene(*decoded) != EncodeScene(LoadScene(contentDir, name, registry)))
            return name + " decodes to another scene than its JSON gives";
    }
    return std::nullopt;
}

}  // namespace fd::engine
