#pragma once
// The writing system a text must be shaped in. The font renderer shapes
// every text as of no particular script unless told one, which leaves Indic
// conjuncts and vowel signs unjoined and out of order.
#include <string_view>

namespace cvx {

// The ISO 15924 tag ("Deva") of the first character in `utf8` that belongs
// to a script needing complex shaping; "Zzzz" (unknown: the renderer's own
// default) when there is none or the text is not valid UTF-8. A static
// string, so it costs no allocation.
const char* ShapingScript(std::string_view utf8);

}  // namespace cvx
