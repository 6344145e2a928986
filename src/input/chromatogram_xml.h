#pragma once
// The XML part of a chromatogram file: the passport and the peak tables of the channels. Internal
// to the chromatogram file reader and writer.

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <vector>

#include "input/chromatogram_file.h"

namespace zeta::chromatogram_xml {

// Where the XML text `text` holds a character reference to U+0000 ("&#0;", "&#x00;", or one whose
// value wraps to 0 in 32 bits as pugixml computes it), as a byte offset into `text`; none when it
// holds none. The text is read in the encoding pugixml takes it for (UTF-8, or UTF-16 or UTF-32 by
// its first bytes). XML allows no such character; pugixml would decode it to a NUL that silently
// ends the text it is in, so the reader refuses the file instead.
std::optional<std::size_t> FindNulCharacterReference(const char* text, std::size_t size);

// Replaces `passport` with the contents of the document's root/passport element (everything reads
// as 0, empty text or false when missing) and the peaks of the channels the root/channels element
// names. A channel element whose number is missing or negative, or names no channel, is skipped;
// a later element for the same number replaces the peaks of an earlier one.
void ReadDocument(const pugi::xml_document& document, ChromatogramPassport& passport,
                  std::vector<ChromatogramChannel>& channels);

// A channel with peaks whose number an earlier channel already has, or null. The file can attach
// a peak table only to the first channel of a number.
const ChromatogramChannel* FirstRepeatedNumberWithPeaks(
    const std::vector<ChromatogramChannel>& channels);

// Builds the XML part: declaration, root with version 1, passport, channels with their peak tables
// (one `channel` element per channel number, for the first channel of that number).
void BuildDocument(const ChromatogramPassport& passport,
                   const std::vector<ChromatogramChannel>& channels, pugi::xml_document& document);

}  // namespace zeta::chromatogram_xml
