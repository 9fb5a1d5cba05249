/*
 * Shape picks a face for each character, then joins neighbours into runs that share face, weight,
 * size and script. ShapeRun appends the glyphs of one run, taking them from ShapeWhole, which asks
 * HarfBuzz only when the thread's cache lacks the run. Cached glyphs are relative to their run and
 * in em, so ShapeRun only has to shift their character index.
 */
#include "text/shaper.h"

#include <hb.h>

#include <array>
#include <string>
#include <unordered_map>

#include "text/code_points.h"
#include "text/font_native.h"

namespace Engine::Text {

namespace {

// The offset counts characters from the start of the run, which lets one entry serve the same run
// anywhere in a text and at any size.
struct CachedGlyph {
    std::uint32_t glyph;
    int offset;
    float advance, xOffset, yOffset;
};

// Reused by every shaping on the thread: the HarfBuzz buffer keeps its allocations, and runs once
// shaped are kept (a bounded set: texts are laid out again when their rect, best-fit size or
// revealed count changes, and a typewriter reveal lays out the same text every frame).
struct Buffers {
    // Counts the code points of all cached runs, not the runs: 65536 in total.
    static constexpr std::size_t kMaxCachedCodePoints = 1 << 16;

    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<std::uint32_t> codePoints;
    std::vector<const FontFace*> faces;
    std::unordered_map<std::u32string, std::vector<CachedGlyph>> runs;
    std::size_t cachedCodePoints = 0;
    std::u32string key;
    ~Buffers() { hb_buffer_destroy(buffer); }
};

// These characters end a run and produce no glyph, but they keep their index in the character
// array.
bool Unshaped(const StyledChar& c) {
    return c.hidden || c.codePoint == '\n' || IsInvisibleControl(c.codePoint);
}

// HB_SCRIPT_INVALID stands for "no script of its own". Spaces, digits and punctuation get it, so
// they can join a run of any script.
hb_script_t StrongScriptOf(hb_unicode_funcs_t* unicode, char32_t c) {
    hb_script_t script = hb_unicode_script(unicode, c);
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN
               ? HB_SCRIPT_INVALID
               : script;
}

// Latin, Greek and Cyrillic from a table: most characters of most texts.
hb_script_t StrongScript(hb_unicode_funcs_t* unicode, char32_t c) {
    constexpr char32_t kCommon = 0x500;
    // Built once, on the first call from any thread, and only read afterwards.
    static const std::array<hb_script_t, kCommon> common = [unicode] {
        std::array<hb_script_t, kCommon> table{};
        for (char32_t i = 0; i < kCommon; ++i) table[i] = StrongScriptOf(unicode, i);
        return table;
    }();
    return c < kCommon ? common[c] : StrongScriptOf(unicode, c);
}

// The whole run in one go, spaces included, so that pairs across spaces kern as they do inside
// words; lines are broken on the result.
const std::vector<CachedGlyph>& ShapeWhole(Buffers& buffers, const FontFace& face, int start, int end,
                                           hb_script_t script) {
    const auto length = static_cast<std::size_t>(end - start);
    // Face and script lead the key because the same characters shape differently under another of
    // either. Size is left out since the results are in em.
    buffers.key.assign({static_cast<char32_t>(face.Id()), static_cast<char32_t>(script)});
    buffers.key.append(reinterpret_cast<const char32_t*>(buffers.codePoints.data()) + start, length);
    // The reference points into the map and lasts until a later miss clears it, so the caller
    // copies the glyphs out before shaping another run.
    if (auto it = buffers.runs.find(buffers.key); it != buffers.runs.end()) return it->second;
    // A full cache is emptied at once instead of evicting single runs. A run longer than the limit
    // is still stored, and the next miss then clears it.
    if (buffers.cachedCodePoints + length > Buffers::kMaxCachedCodePoints) {
        buffers.runs.clear();
        buffers.cachedCodePoints = 0;
    }

    hb_buffer_t* buffer = buffers.buffer;
    hb_buffer_clear_contents(buffer);
    // HarfBuzz sees only the run, without the text around it. Clusters therefore count from 0, and
    // the result depends on nothing that the key leaves out.
    hb_buffer_add_codepoints(buffer, buffers.codePoints.data() + start, end - start, 0, end - start);
    // Left to right keeps clusters ascending, which the line breaking and the quad output both
    // need.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    // A run of nothing but digits, spaces or punctuation never found a script and is shaped as
    // Latin.
    hb_buffer_set_script(buffer, script == HB_SCRIPT_INVALID ? HB_SCRIPT_LATIN : script);
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_shape(face.GetNative().font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    const float em = 1.0f / face.GetNative().upem;
    std::vector<CachedGlyph> glyphs;
    glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs.push_back({infos[i].codepoint, static_cast<int>(infos[i].cluster), positions[i].x_advance * em,
                          positions[i].x_offset * em, positions[i].y_offset * em});
    buffers.cachedCodePoints += length;
    return buffers.runs.emplace(buffers.key, std::move(glyphs)).first->second;
}

void ShapeRun(Buffers& buffers, const FontFace* face, int start, int end, hb_script_t script,
              std::vector<ShapedGlyph>& out) {
    // Without a face each character becomes its own box glyph, 0.6 em wide.
    if (!face) {
        for (int i = start; i < end; ++i) out.push_back({nullptr, 0, i, 0.6f, 0, 0});
        return;
    }
    for (const CachedGlyph& g : ShapeWhole(buffers, *face, start, end, script))
        out.push_back({face, g.glyph, start + g.offset, g.advance, g.xOffset, g.yOffset});
}

}  // namespace

void Shape(const std::vector<StyledChar>& chars, const FontChain& fonts, std::vector<ShapedGlyph>& out) {
    thread_local Buffers buffers;
    out.clear();
    const int n = static_cast<int>(chars.size());
    buffers.codePoints.resize(chars.size());
    buffers.faces.resize(chars.size());
    for (int i = 0; i < n; ++i) {
        const char32_t c = chars[i].codePoint;
        // A tab is shaped as a space and so is one space wide; the original character stays in
        // chars.
        buffers.codePoints[i] = c == '\t' ? ' ' : c;
        // The previous character's face is an input to the choice, so this loop must go from front
        // to back. It is null at the start and after an unshaped character.
        buffers.faces[i] = Unshaped(chars[i])
                               ? nullptr
                               : fonts.FaceFor(buffers.codePoints[i], i + 1 < n ? chars[i + 1].codePoint : 0,
                                               chars[i].bold, i > 0 ? buffers.faces[i - 1] : nullptr);
    }
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    int start = 0;
    while (start < n) {
        if (Unshaped(chars[start])) {
            ++start;
            continue;
        }
        const FontFace* face = buffers.faces[start];
        hb_script_t script = StrongScript(unicode, buffers.codePoints[start]);
        int end = start + 1;
        for (; end < n; ++end) {
            const StyledChar& c = chars[end];
            if (Unshaped(c) || buffers.faces[end] != face || c.bold != chars[start].bold ||
                c.size != chars[start].size)
                break;
            const hb_script_t next = StrongScript(unicode, buffers.codePoints[end]);
            // A run takes the first real script it meets and ends at a different one. "12 ab" is
            // one Latin run, while "ab " followed by Cyrillic splits after the space.
            if (next != HB_SCRIPT_INVALID) {
                if (script == HB_SCRIPT_INVALID)
                    script = next;
                else if (next != script)
                    break;
            }
        }
        ShapeRun(buffers, face, start, end, script, out);
        start = end;
    }
}

}  // namespace Engine::Text
