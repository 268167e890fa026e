// Writes the ROM fonts, as the native renderer rasterises them, as a C++
// source that defines render::rom_font() from compiled-in tables, for a build
// that has neither FreeType nor the font files (the web page). Also writes
// the fonts' credit, taken from the fonts-pc package's copyright file, as a
// line of HTML for the page.
//
//   vyx-glyph-tables TABLES.cpp CREDIT.html [COPYRIGHT-FILE]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "render/font.h"
#include "render/render.h"

using namespace vyx::render;

namespace {

// The generated rom_font() uses the numeric value of a FontKind as its index into TABLES, and the
// tables are written in this order. Each entry must therefore stand at the position equal to its
// enum value, or a kind would get another font's glyphs.
constexpr FontKind KINDS[] = {FontKind::CGA_8x8, FontKind::EGA_8x14, FontKind::VGA_8x16,
                              FontKind::VGA_9x16, FontKind::MDA_9x14};

std::string tables_source() {
    std::ostringstream out;
    // The text names MAX_GLYPH_HEIGHT instead of giving its value, so the output has to be
    // compiled with the same value as this tool or the row counts no longer agree.
    out << "// Written by vyx-glyph-tables from the fonts of the fonts-pc package: not to be\n"
           "// edited or committed.\n"
           "#include \"render/font.h\"\n\n"
           "namespace vyx::render {\n\nnamespace {\n\n"
           "struct Table {\n    int width, height;\n    uint16_t rows[256][MAX_GLYPH_HEIGHT];\n};\n\n"
           "const Table TABLES[] = {\n";
    for (FontKind kind : KINDS) {
        const Font& font = rom_font(kind);
        out << "    {" << font.width << ", " << font.height << ", {\n";
        for (int code = 0; code < 256; ++code) {
            out << "        {";
            // Rows past the font's own height are written too, which gives every glyph the same
            // number of entries; the height field tells how many count.
            for (int line = 0; line < MAX_GLYPH_HEIGHT; ++line) {
                // A 16-bit row takes six characters and the terminator, so 0x3C becomes "0x003C"
                // and fits.
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%04X", font.rows[size_t(code)][size_t(line)]);
                out << (line ? "," : "") << hex;
            }
            out << "},\n";
        }
        out << "    }},\n";
    }
    // The generated function copies a table into a static Font the first time its kind is asked
    // for; later calls return a reference to that same object.
    out << "};\n\n}  // namespace\n\n"
           "const Font& rom_font(FontKind kind) {\n"
           "    static Font fonts[std::size(TABLES)];\n"
           "    static bool made[std::size(TABLES)] = {};\n"
           "    const size_t i = static_cast<size_t>(kind);\n"
           "    if (!made[i]) {\n"
           "        fonts[i].width = TABLES[i].width;\n"
           "        fonts[i].height = TABLES[i].height;\n"
           "        for (size_t c = 0; c < 256; ++c)\n"
           "            for (size_t l = 0; l < MAX_GLYPH_HEIGHT; ++l) fonts[i].rows[c][l] = TABLES[i].rows[c][l];\n"
           "        made[i] = true;\n"
           "    }\n"
           "    return fonts[i];\n"
           "}\n\n"
           "}  // namespace vyx::render\n";
    return out.str();
}

// Each character is looked at once, so the ampersands put in here are not escaped again: "A & <B>"
// gives "A &amp; &lt;B&gt;".
std::string html_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The first value of a field of the machine-readable copyright file, from
// the paragraph that covers every file.
std::string field(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    std::string line;
    // The name must start the line and be followed directly by the colon. Only that line's text is
    // taken, not any continuation lines.
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) {
            std::string v = line.substr(name.size() + 1);
            while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(0, 1);
            return v;
        }
    // An absent field looks the same as an empty one; credit() accepts that for Upstream-Name but
    // throws for the other two.
    return "";
}

std::string credit(const std::string& copyright_path) {
    std::ifstream file(copyright_path);
    std::stringstream text;
    // This reads through the buffer and leaves the state of the file stream alone, so the test of
    // it below tells whether the file opened.
    text << file.rdbuf();
    const std::string upstream = field(text.str(), "Upstream-Name");
    const std::string holder = field(text.str(), "Copyright");
    const std::string licence = field(text.str(), "License");
    if (!file || holder.empty() || licence.empty())
        throw std::runtime_error(copyright_path + ": no Copyright and License fields; the page must credit the fonts");
    std::string shown_licence = licence;
    if (licence.rfind("CC-BY-SA-4.0", 0) == 0) shown_licence = "CC BY-SA 4.0";
    std::string line = "The PC fonts";
    if (!upstream.empty()) line += " (" + upstream + ")";
    line += " are &copy; " + html_escaped(holder) + ", licensed under the "
            "<a href=\"https://creativecommons.org/licenses/by-sa/4.0/\">" + html_escaped(shown_licence) +
            "</a> licence, as the Debian package fonts-pc gives them; the glyphs here are "
            "rasterised from them unchanged.";
    return line;
}

bool write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes what is still buffered, so a late write error shows in the test that
    // follows.
    out.close();
    if (!out) std::cerr << "vyx-glyph-tables: cannot write " << path << "\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: vyx-glyph-tables TABLES.cpp CREDIT.html [COPYRIGHT-FILE]\n";
        return 2;
    }
    try {
        const std::string tables = tables_source();
        const std::string line = credit(argc > 3 ? argv[3] : "/usr/share/doc/fonts-pc/copyright");
        // The credit is written only if the tables were; a failure of either gives status 1.
        return write(argv[1], tables) && write(argv[2], line + "\n") ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "vyx-glyph-tables: " << e.what() << "\n";
        return 1;
    }
}
