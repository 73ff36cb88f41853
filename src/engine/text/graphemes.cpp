/*
 * Finds where user-perceived characters begin and end in UTF-8 text, so that moving or cutting by
 * byte offset does not split one. Each function settles the trivial offsets or an empty text
 * itself, then asks a short-lived Boundaries, which points the thread's ICU break iterator at the
 * text. Offsets beyond the end count as the end.
 */
#include "engine/text/graphemes.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace engine::graphemes {
namespace {

// The boundaries of one text, on a break iterator made once for each thread (making one reads its rules).
class Boundaries {
public:
    // Retargets the iterator that all instances on a thread share, so an earlier instance must not
    // be used once another is made. The text's bytes must outlive the instance, which only refers
    // to them.
    explicit Boundaries(std::string_view text) : size_(text.size()) {
        UErrorCode status = U_ZERO_ERROR;
        // An empty view may have no data, which the text would take for a string ended by a zero.
        text_ = utext_openUTF8(nullptr, text.empty() ? "" : text.data(), static_cast<int64_t>(text.size()),
                               &status);
        iterator_ = Iterator();
        iterator_->setText(text_, status);
        // One check serves both calls, since ICU functions do nothing when handed a status that
        // already failed.
        if (U_FAILURE(status)) {
            Fail("the text's letters cannot be told apart: {}", u_errorName(status));
        }
    }
    ~Boundaries() { utext_close(text_); }
    // A copy would close the same UText twice.
    Boundaries(const Boundaries&) = delete;
    Boundaries& operator=(const Boundaries&) = delete;

    // Positions in a UText over UTF-8 are byte offsets, so they pass to and from the iterator
    // without conversion.
    std::size_t Following(std::size_t offset) { return Or(iterator_->following(Index(offset)), size_); }
    std::size_t Preceding(std::size_t offset) { return Or(iterator_->preceding(Index(offset)), 0); }
    bool IsBoundary(std::size_t offset) { return iterator_->isBoundary(Index(offset)) != 0; }

private:
    static icu::BreakIterator* Iterator() {
        thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::BreakIterator> made(
                icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
            if (U_FAILURE(status) || !made) {
                Fail("no break iterator for letters: {}", u_errorName(status));
            }
            return made;
        }();
        return iterator.get();
    }
    static int32_t Index(std::size_t offset) { return static_cast<int32_t>(offset); }
    // A boundary, or the end the iterator ran into.
    static std::size_t Or(int32_t boundary, std::size_t end) {
        // DONE is a negative marker, and cast straight to size_t it would become a huge offset.
        return boundary == icu::BreakIterator::DONE ? end : static_cast<std::size_t>(boundary);
    }

    std::size_t size_;
    UText* text_ = nullptr;
    icu::BreakIterator* iterator_ = nullptr;
};

}  // namespace

std::size_t Next(std::string_view text, std::size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    return Boundaries(text).Following(offset);
}

std::size_t Previous(std::string_view text, std::size_t offset) {
    if (offset == 0 || text.empty()) {
        return 0;
    }
    // From the end of the text or beyond, this gives the start of the last character.
    return Boundaries(text).Preceding(std::min(offset, text.size()));
}

std::size_t Floor(std::string_view text, std::size_t offset) {
    if (offset == 0 || offset >= text.size()) {
        return std::min(offset, text.size());
    }
    Boundaries boundaries(text);
    // Preceding looks strictly before the offset, so an offset already on a boundary has to be
    // tested first or it would move back a whole character.
    return boundaries.IsBoundary(offset) ? offset : boundaries.Preceding(offset);
}

std::string_view Truncate(std::string_view text, std::size_t characters) {
    Boundaries boundaries(text);
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = boundaries.Following(end);
        // The budget is counted in the units of utf8::Length, and one character on screen may cost
        // several. It is taken whole or not at all: with 2 left, one of length 3 ends the loop.
        const std::size_t length = utf8::Length(text.substr(end, next - end));
        if (length > characters) {
            break;
        }
        // Cannot wrap below zero, because a longer piece has already left the loop.
        characters -= length;
        end = next;
    }
    // A view into the caller's text, not a copy.
    return text.substr(0, end);
}

}  // namespace engine::graphemes
