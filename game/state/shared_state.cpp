/*
 * Expands the field tables of the header into the three functions of each state type: the driver's
 * view, the reset of transient fields and the listing of stored fields and item states. All three
 * work on the type's static `values`, so listed pointers reach the live fields. DescribeState runs
 * every listing once and keeps the result.
 */
#include "game/state/shared_state.h"

namespace fd::game {

namespace {

// How the driver shows each kind of field.
SharedValue Shown(int v) {
    return v;
}
SharedValue Shown(bool v) {
    return v;
}
SharedValue Shown(const std::string& v) {
    return v;
}
// Serves the `char* const` constant. Without this overload a pointer would convert to bool rather
// than to std::string, and the driver would show true instead of the text.
SharedValue Shown(const char* v) {
    return std::string(v);
}
template <std::size_t N>
SharedValue Shown(const std::array<int, N>& v) {
    return std::vector<int>(v.begin(), v.end());
}
// The listeners by their number; the banner view as "banner" while there is one.
SharedValue Shown(const DebugListeners& v) {
    return static_cast<int>(v.size());
}
SharedValue Shown(const std::unique_ptr<BannerView>& v) {
    return v ? SharedValue(std::string("banner")) : SharedValue();
}

// Assigns into the existing object, so the static references and the stored field pointers stay
// valid. T is given by the caller because a start value of `{}` has no type to deduce.
template <Role R, class T>
void ResetIfTransient(T& field, T start) {
    if constexpr (R.nonSave) field = std::move(start);
}

template <Role R, class T>
void DescribeField(const char* key, T& field, std::vector<SaveKey>& keys,
                   std::vector<ItemInfo>& items) {
    // The discarded branch is not compiled for this T, so strings and arrays may pass through
    // although `&field` would not fit SaveKey's int pointer.
    if constexpr (R.read != 0) {
        static_assert(std::is_same_v<T, int>, "only integers are stored");
        keys.push_back({key, &field, R.read});
    }
    if constexpr (R.slot != 0) items.push_back({&field, R.slot, R.row, R.restore});
}

}  // namespace

#define FD_SHOW_FIELD(type, name, start, role) {#name, [] { return Shown(values.name); }},
// Variadic because a value such as {7, 2, 6, 0} reaches the macro as four arguments: braces do not
// protect commas.
#define FD_SHOW_CONSTANT(type, name, ...) {#name, [] { return Shown(name); }},
#define FD_RESET_IF_TRANSIENT(type, name, start, role) \
    ResetIfTransient<role, type>(values.name, start);
// The key is joined at compile time, so KeySasita gives "KeySasitaSave", a literal that SaveKey
// can point to for the whole run.
#define FD_DESCRIBE(type, name, start, role) \
    DescribeField<role>(#name "Save", values.name, keys, items);
#define FD_DEFINE_STATE(Type, FIELDS, CONSTANTS)                                \
    std::vector<SharedField> Type##State::Shared() {                            \
        return {FIELDS(FD_SHOW_FIELD) CONSTANTS(FD_SHOW_CONSTANT)};             \
    }                                                                           \
    void Type##State::ResetTransient() {                                        \
        FIELDS(FD_RESET_IF_TRANSIENT)                                           \
    }                                                                           \
    void Type##State::Describe([[maybe_unused]] std::vector<SaveKey>& keys,     \
                               [[maybe_unused]] std::vector<ItemInfo>& items) { \
        FIELDS(FD_DESCRIBE)                                                     \
    }

FD_STATE_TYPES(FD_DEFINE_STATE)

#define FD_RESET_STATE(Type, FIELDS, CONSTANTS) Type##State::values = {};

void ResetAllSharedState() {
    // Covers the kept fields too, unlike ResetTransient: the banner view is released and the debug
    // listeners are dropped.
    FD_STATE_TYPES(FD_RESET_STATE)
}

#define FD_DESCRIBE_STATE(Type, FIELDS, CONSTANTS) Type##State::Describe(d.keys, d.items);

const StateDescription& DescribeState() {
    // Built on the first call. The pointers inside remain right after any reset, since `values` is
    // assigned to and never replaced by another object.
    static const StateDescription description = [] {
        StateDescription d;
        FD_STATE_TYPES(FD_DESCRIBE_STATE)
        return d;
    }();
    return description;
}

}  // namespace fd::game
