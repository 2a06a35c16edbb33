#include "engine/content/content.h"

namespace fd::engine {

ShapeList ShapeList::Encoded(std::shared_ptr<const std::string> bytes, std::size_t offset,
                             std::size_t size, Decoder decode) {
    ShapeList list;
    list.bytes_ = std::move(bytes);
    list.offset_ = offset;
    list.size_ = size;
    list.decode_ = decode;
    return list;
}

const std::vector<Shape>& ShapeList::Get() const {
    if (bytes_) {
        shapes_ = decode_(std::string_view(*bytes_).substr(offset_, size_));
        bytes_.reset();
    }
    return shapes_;
}

}  // namespace fd::engine
