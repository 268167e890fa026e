#include "host/terminal/glyphs.h"

#include <array>

namespace vyx::host {

namespace {

// Box-drawing and other graphics with a line-drawing stand-in. Double and
// mixed lines have none of their own and take the single line's.
struct AcsGlyph {
    uint8_t cp437;
    char letter;
};
// clang-format off
constexpr AcsGlyph ACS_GLYPHS[] = {
    {0xB3, 'x'}, {0xBA, 'x'},                                         // vertical lines
    {0xC4, 'q'}, {0xCD, 'q'},                                         // horizontal lines
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},               // upper left corners
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},               // upper right corners
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},               // lower left corners
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},               // lower right corners
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},               // tees pointing right
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},               // tees pointing left
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},               // tees pointing down
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},               // tees pointing up
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},               // crosses
    {0xB0, 'h'}, {0xB1, 'a'}, {0xB2, 'a'},                            // shades
    {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'},  // blocks
    {0xFE, '0'},
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0x04, '`'}, {0x07, '~'}, {0xF9, '~'}, {0xFA, '~'},
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'},               // arrows up, down
    {0x1A, '+'}, {0x10, '+'}, {0x1B, ','}, {0x11, ','},               // arrows right, left
};
// clang-format on

constexpr std::array<char, 256> make_acs_table() {
    std::array<char, 256> t{};
    for (const AcsGlyph& g : ACS_GLYPHS) t[g.cp437] = g.letter;
    return t;
}
constexpr auto ACS = make_acs_table();

// Look-alikes of 00h-1Fh, 7Fh-AFh and E0h-FFh; 20h-7Eh are themselves and
// B0h-DFh are drawn from lines and blocks.
constexpr char LOW[] = " oo****o0o0fMMM*><|!PS_|^v><L-^v";
constexpr char HIGH[] = "^CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char GREEK[] = "aBGpSsmtFTOd8fen=+><()/=o..Vn2# ";
static_assert(sizeof LOW - 1 == 0x20 && sizeof HIGH - 1 == 0x31 && sizeof GREEK - 1 == 0x20);

constexpr char BOX_LOOK[] = "###|++++++|+++++++++-++++++++=+++++++++++++#####";
static_assert(sizeof BOX_LOOK - 1 == 0x30);

// Glyphs of B0h-DFh with a stroke to the right edge.
constexpr std::array<bool, 256> make_right_table() {
    std::array<bool, 256> t{};
    for (uint8_t c : {0xB0, 0xB1, 0xB2, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8,
                      0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4,
                      0xD5, 0xD6, 0xD7, 0xD8, 0xDA, 0xDB, 0xDC, 0xDE, 0xDF, 0x16})
        t[c] = true;
    return t;
}
constexpr auto RIGHT = make_right_table();

}  // namespace

char acs_letter(uint8_t cp437) { return ACS[cp437]; }

char ascii_look_alike(uint8_t c) {
    if (c < 0x20) return LOW[c];
    if (c < 0x7F) return static_cast<char>(c);
    if (c < 0xB0) return HIGH[c - 0x7F];
    if (c < 0xE0) return BOX_LOOK[c - 0xB0];
    return GREEK[c - 0xE0];
}

bool reaches_right_edge(uint8_t cp437) { return RIGHT[cp437]; }

}  // namespace vyx::host
