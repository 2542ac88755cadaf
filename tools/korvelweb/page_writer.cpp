/*
 * Hands the page's block to the sink and refills it from the start, growing it only for a request
 * larger than the whole block. The caller must flush last, as destruction sends nothing.
 */
#include "tools/korvelweb/page_writer.h"

#include <cstdio>
#include <cstdlib>

namespace korvel {

void page_room_broken(const char* what, std::size_t bytes, std::size_t room_left) {
    std::fprintf(stderr, "korvelweb: the page writer's room is broken: %s of %zu bytes, %zu bytes left in the room\n",
                 what, bytes, room_left);
    std::abort();
}

PageWriter::PageWriter(const PageSink& sink) : sink_(sink), block_(PIECE_BYTES + SPARE_BYTES) {}

void PageWriter::flush() {
    if (used_ != 0) sink_(std::string_view(block_.data(), used_));
    used_ = 0;
}

void PageWriter::make_room(std::size_t bytes) {
    // Flushing first puts the cursor at 0, so the whole block is free for the request.
    flush();
    if (block_.size() < bytes) block_.resize(bytes);
}

void PageWriter::end_checked(const PageRoom& room) {
    const char* start = block_.data() + used_;
    if (!room_open_) page_room_broken("the end of a room that is not open", 0, 0);
    if (room.at_ < start || room.end_ > block_.data() + block_.size()) {
        page_room_broken("the end of a room of another place", 0, 0);
    }
    room_open_ = false;
}

}  // namespace korvel
