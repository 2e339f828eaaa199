/*
 * Starts from the placeholder parts, keeping their dialogs, and swaps in the real book and
 * typewriter screens, each built on the frame.
 */
#include "app/book_screen_view.h"
#include "app/screen_views.h"
#include "app/typewriter_screen_view.h"

namespace qf {

FrameParts programParts() {
    FrameParts parts = placeholderParts();
    parts.bookView = [](AppFrame &frame) { return std::make_unique<BookScreenView>(frame); };
    parts.typewriterView = [](AppFrame &frame) { return std::make_unique<TypewriterScreenView>(frame); };
    return parts;
}

} // namespace qf
