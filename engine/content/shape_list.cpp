/*
 * Keeps a drawing as encoded bytes until Get first asks for it; a set owner_ means not yet
 * decoded, and decoding releases it.
 */
#include "engine/content/content.h"

namespace fd::engine {

ShapeList ShapeList::Encoded(std::shared_ptr<const void> owner, std::string_view bytes,
                             Decoder decode) {
    ShapeList list;
    list.owner_ = std::move(owner);
    list.encoded_ = bytes;
    list.decode_ = decode;
    return list;
}

const std::vector<Shape>& ShapeList::Get() const {
    if (owner_) {
        shapes_ = decode_(encoded_);
        owner_.reset();
    }
    return shapes_;
}

}  // namespace fd::engine
