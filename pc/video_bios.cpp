// The video BIOS: interrupt 10h (modes, cursor, pages, fonts, adapter
// information) and interrupt 11h (the equipment word), installed at power-on
// for the adapter the machine is configured with.
#include "pc/video_bios.h"

#include <algorithm>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/machine_state.h"
#include "pc/services.h"
#include "pc/video_state.h"

namespace vyx::pc {

namespace video {

namespace {

Registers card_registers;
FarPtr print_screen_routine{};

constexpr uint16_t CRTC_MONO = 0x3B4;
constexpr uint16_t CRTC_COLOUR = 0x3D4;
constexpr uint16_t BLANK_CELL = 0x0720;
constexpr uint16_t SHAPE_COLOUR = 0x0607;  // CGA-style underline cursor
constexpr uint16_t SHAPE_MONO = 0x0B0C;    // MDA-style underline cursor
constexpr uint8_t MODE_CONTROL_BLINK = 0x20;
constexpr uint8_t EGA_INFO_EMULATION_OFF = 0x01;
constexpr uint8_t EGA_INFO_KEPT_MEMORY = 0x80;
constexpr uint8_t MODE_KEEP_MEMORY = 0x80;

const AdapterInfo& card() { return *card_registers.card; }
bool keeps_ega_data() { return card().ega_bios || card().combination_bios; }

// ---------------------------------------------------------------- cursor shape

// The shape the card is programmed with for a requested shape. With cursor
// emulation on (EGA, VGA and MCGA; data area 0087h bit 0 clear), a shape in the
// 8-line CGA cell (14-line MDA cell in mode 7) is scaled to the real cell;
// shapes outside that cell, and hidden shapes, go to the card unchanged.
void program_cursor_shape(uint8_t start, uint8_t end) {
    Registers& hw = card_registers;
    bool emulate = keeps_ega_data() && !(bda_byte(bda::EGA_INFO) & EGA_INFO_EMULATION_OFF);
    int reference = hw.mode == 7 ? 14 : 8;
    if (emulate && !(start & 0x20) && start < reference && end < reference &&
        hw.char_height != reference) {
        start = static_cast<uint8_t>(start * hw.char_height / reference);
        end = static_cast<uint8_t>(end * hw.char_height / reference);
    }
    hw.cursor_start = start;
    hw.cursor_end = end;
    touch_video();
}

// The underline cursor a font of `height` lines gets when it is loaded.
struct Shape {
    uint8_t start, end;
};
constexpr Shape font_cursor(int height) {
    switch (height) {
        case 8: return {6, 7};
        case 14: return {11, 12};
        default: return {13, 14};
    }
}

// ---------------------------------------------------------------- services

// 00h: set video mode.
void set_mode_service(Regs& r) { set_mode(r.al(), true); }

// 01h: set cursor shape (CH start line, CL end line).
void cursor_shape_service(Regs& r) { set_cursor_shape(r.ch(), r.cl()); }

// 02h: set cursor position (BH page, DH row, DL column).
void set_cursor_service(Regs& r) {
    if (r.bh() > 7) return;
    set_cursor_of(r.bh(), {r.dh(), r.dl()});
    if (r.bh() == bda_byte(bda::ACTIVE_PAGE)) sync_hardware_cursor();
}

// 03h: read cursor position and shape of page BH.
void read_cursor_service(Regs& r) {
    if (r.bh() > 7) return;
    CursorPos pos = cursor_of(r.bh());
    r.set_dh(static_cast<uint8_t>(pos.row));
    r.set_dl(static_cast<uint8_t>(pos.col));
    r.cx = bda_word(bda::CURSOR_SHAPE);
}

// 05h: select the displayed page (AL), one of the pages the mode has.
void select_page_service(Regs& r) {
    ModeView m = current_mode();
    if (!m.info || r.al() >= m.pages) return;
    Registers& hw = card_registers;
    auto start = static_cast<uint16_t>(r.al() * m.page_size);
    set_bda_byte(bda::ACTIVE_PAGE, r.al());
    set_bda_word(bda::PAGE_OFFSET, start);
    hw.page = r.al();
    hw.display_start = start;
    sync_hardware_cursor();
}

// 0Fh: read video mode (AH columns, AL mode, BH displayed page). The EGA BIOS
// gives bit 7 of AL when the mode was set without clearing memory. The data
// area lies in plain memory and is read as it is (read_video_mode's short
// way gives the same answer without the call).
void read_mode_service(Regs& r) {
    const VideoMode answer = bios_mode_answer();
    r.set_ah(answer.columns);
    r.set_al(answer.mode);
    r.set_bh(answer.page);
}

// 10h/AL=03h: attribute bit 7 blinks (BL 1) or gives a bright background (BL 0).
void blink_service(Regs& r) {
    if (card().adapter == Adapter::MDA || card().adapter == Adapter::CGA) return;
    if (r.al() != 0x03 || r.bl() > 1) return;
    uint8_t control = bda_byte(bda::MODE_CONTROL);
    bool blink = r.bl() == 1;
    control = blink ? (control | MODE_CONTROL_BLINK) : (control & ~MODE_CONTROL_BLINK);
    set_bda_byte(bda::MODE_CONTROL, control);
    card_registers.blink = blink;
    touch_video();
}

// 11h: character generator. AL 01h/02h/04h load the ROM 8x14/8x8/8x16 font
// into block BL; AL 11h/12h/14h load it and reprogram the card for its
// height, which changes the number of text rows.
void font_service(Regs& r) {
    Registers& hw = card_registers;
    ModeView m = current_mode();
    if (!m.info || !m.info->text) return;
    int height = 0;
    switch (r.al() & 0x0F) {
        case 0x01: height = 14; break;
        case 0x02: height = 8; break;
        case 0x04: height = 16; break;
        default: return;
    }
    bool reprogram = (r.al() & 0xF0) == 0x10;
    if ((r.al() & 0xE0) != 0) return;
    switch (card().adapter) {
        case Adapter::MDA:
        case Adapter::CGA: return;
        case Adapter::EGA:
            if (height == 16 || r.bl() > 3) return;
            break;
        case Adapter::MCGA:
            if (height != 16 || r.bl() > 3) return;
            break;
        case Adapter::VGA:
            if (r.bl() > 7) return;
            break;
    }
    hw.font_blocks[r.bl()] = static_cast<uint8_t>(height);
    if (!reprogram) return;

    int rows = card().text_scan_lines / height;
    // Pages start on a 256-byte boundary, as the mode table's 800h and 1000h do.
    auto page_size = static_cast<uint16_t>((rows * m.columns * 2 + 0xFF) & ~0xFF);
    set_bda_byte(bda::ROWS_MINUS_1, static_cast<uint8_t>(rows - 1));
    set_bda_word(bda::CHAR_HEIGHT, static_cast<uint16_t>(height));
    set_bda_word(bda::PAGE_SIZE, page_size);
    hw.rows = rows;
    hw.char_height = height;

    ModeView now = current_mode();
    if (bda_byte(bda::ACTIVE_PAGE) >= now.pages) set_bda_byte(bda::ACTIVE_PAGE, 0);
    hw.page = bda_byte(bda::ACTIVE_PAGE);
    hw.display_start = static_cast<uint16_t>(hw.page * page_size);
    set_bda_word(bda::PAGE_OFFSET, hw.display_start);

    Shape shape = font_cursor(height);
    set_bda_word(bda::CURSOR_SHAPE, static_cast<uint16_t>(shape.start << 8 | shape.end));
    hw.cursor_start = shape.start;
    hw.cursor_end = shape.end;
    sync_hardware_cursor();
}

void print_screen_handler(Regs&) { ++card_registers.print_screens; }

// 12h: alternate select. BL 10h: EGA information (BH 0 colour/1 mono, BL
// memory size, CH feature bits, CL switches). BL 20h: select the alternate
// print-screen routine. Without an EGA BIOS the registers come back as given.
void alternate_select_service(Regs& r) {
    if (!card().ega_bios) return;
    switch (r.bl()) {
        case 0x10: {
            uint8_t switches = bda_byte(bda::EGA_SWITCHES);
            r.set_bh(bda_word(bda::CRTC_PORT) == CRTC_MONO ? 1 : 0);
            r.set_bl((bda_byte(bda::EGA_INFO) >> 5) & 0x03);
            r.set_ch(switches >> 4);
            r.set_cl(switches & 0x0F);
            break;
        }
        case 0x20: set_vector(0x05, print_screen_routine); break;
        default: break;
    }
}

// 1Ah/AL=00h: read display combination (AL 1Ah, BL active, BH alternate).
void display_combination_service(Regs& r) {
    if (!card().combination_bios || r.al() != 0x00) return;
    bool mono = bda_byte(bda::VIDEO_MODE) == 7;
    r.set_al(0x1A);
    r.set_bl(mono ? card().mono_display_code : card().colour_display_code);
    r.set_bh(0x00);
}

void int10(Regs& r) {
    switch (r.ah()) {
        case 0x00: set_mode_service(r); break;             // set video mode
        case 0x01: cursor_shape_service(r); break;         // set cursor shape
        case 0x02: set_cursor_service(r); break;           // set cursor position
        case 0x03: read_cursor_service(r); break;          // read cursor position and shape
        case 0x05: select_page_service(r); break;          // select display page
        case 0x06: scroll_up(r); break;                    // scroll window up
        case 0x07: scroll_down(r); break;                  // scroll window down
        case 0x08: read_cell(r); break;                    // read character and attribute
        case 0x09: write_cells(r, true); break;            // write character and attribute
        case 0x0A: write_cells(r, false); break;           // write character only
        case 0x0E: teletype(r); break;                     // teletype output
        case 0x0F: read_mode_service(r); break;            // read video mode
        case 0x10: blink_service(r); break;                // palette: blink/intensity
        case 0x11: font_service(r); break;                 // character generator
        case 0x12: alternate_select_service(r); break;     // alternate select
        case 0x1A: display_combination_service(r); break;  // display combination code
        default: break;
    }
}

// Interrupt 11h: the equipment word.
void int11(Regs& r) { r.ax = bda_word(bda::EQUIPMENT); }

void fill_adapter_data() {
    const AdapterInfo& c = card();
    uint16_t equipment = bda_word(bda::EQUIPMENT);
    set_bda_word(bda::EQUIPMENT,
                 static_cast<uint16_t>((equipment & ~EQUIP_VIDEO_MASK) | c.equipment_video));
    if (!c.ega_bios) return;
    set_bda_byte(bda::EGA_INFO, c.ega_info);
    set_bda_byte(bda::EGA_SWITCHES, c.ega_switches);
    set_bda_byte(bda::VGA_FLAGS, c.vga_flags);
    set_bda_byte(bda::DCC_INDEX, c.dcc_index);
}

}  // namespace

Registers& regs() { return card_registers; }

// ---------------------------------------------------------------- shared helpers

ModeView current_mode() {
    ModeView v{};
    uint8_t mode = bda_byte(bda::VIDEO_MODE) & 0x7F;
    v.info = mode_on(card().adapter, mode);
    v.columns = bda_word(bda::COLUMNS);
    v.page_size = bda_word(bda::PAGE_SIZE);
    v.rows = keeps_ega_data() ? bda_byte(bda::ROWS_MINUS_1) + 1 : (v.info ? v.info->rows : 25);
    v.segment = v.info && v.info->mono ? 0xB000 : 0xB800;
    if (v.info) {
        v.pages = pages_of(*v.info, card().adapter);
        uint32_t size = v.info->mono ? card().mono_text_size : card().colour_text_size;
        if (v.info->text && v.page_size != 0)
            v.pages = std::min<int>(v.pages, static_cast<int>(size / v.page_size));
    }
    return v;
}

CursorPos cursor_of(int page) {
    uint16_t w = bda_word(static_cast<uint16_t>(bda::CURSOR_POS + page * 2));
    return {w >> 8, w & 0xFF};
}

void set_cursor_of(int page, CursorPos pos) {
    set_bda_word(static_cast<uint16_t>(bda::CURSOR_POS + page * 2),
                 static_cast<uint16_t>((pos.row & 0xFF) << 8 | (pos.col & 0xFF)));
}

FarPtr cell_at(const ModeView& m, int page, int row, int col) {
    return {m.segment, static_cast<uint16_t>(page * m.page_size + (row * m.columns + col) * 2)};
}

void sync_hardware_cursor() {
    Registers& hw = card_registers;
    ModeView m = current_mode();
    CursorPos pos = cursor_of(bda_byte(bda::ACTIVE_PAGE) & 7);
    hw.cursor_location =
        static_cast<uint16_t>(hw.display_start / 2 + pos.row * m.columns + pos.col);
    touch_video();
}

void set_cursor_shape(uint8_t start, uint8_t end) {
    set_bda_word(bda::CURSOR_SHAPE, static_cast<uint16_t>(start << 8 | end));
    program_cursor_shape(start, end);
}

bool set_mode(uint8_t mode_and_flag, bool tell_console) {
    Registers& hw = card_registers;
    const AdapterInfo& c = card();
    bool keep = (mode_and_flag & MODE_KEEP_MEMORY) != 0;
    const ModeInfo* m = mode_on(c.adapter, mode_and_flag & 0x7F);
    if (!m) return false;

    uint16_t segment = m->mono ? 0xB000 : 0xB800;
    uint32_t size = m->mono ? c.mono_text_size : c.colour_text_size;
    map_video(uint32_t(segment) << 4, size);
    if (!keep) fill_words({segment, 0}, m->text ? BLANK_CELL : 0x0000, size / 2);

    set_bda_byte(bda::VIDEO_MODE, m->mode);
    set_bda_word(bda::COLUMNS, m->columns);
    set_bda_word(bda::PAGE_SIZE, m->page_size);
    set_bda_word(bda::PAGE_OFFSET, 0);
    for (int page = 0; page < 8; ++page) set_cursor_of(page, {0, 0});
    set_bda_byte(bda::ACTIVE_PAGE, 0);
    set_bda_word(bda::CRTC_PORT, m->mono ? CRTC_MONO : CRTC_COLOUR);
    set_bda_byte(bda::MODE_CONTROL, m->mode_control);

    hw.mode = m->mode;
    hw.rows = m->rows;
    hw.columns = m->columns;
    hw.char_height = char_height_of(*m, c.adapter);
    hw.page = 0;
    hw.display_start = 0;
    hw.blink = (m->mode_control & MODE_CONTROL_BLINK) != 0;
    hw.font_blocks.fill(0);

    if (keeps_ega_data()) {
        set_bda_byte(bda::ROWS_MINUS_1, static_cast<uint8_t>(m->rows - 1));
        set_bda_word(bda::CHAR_HEIGHT, static_cast<uint16_t>(hw.char_height));
    }
    if (c.ega_bios) {
        uint8_t info = bda_byte(bda::EGA_INFO) & ~EGA_INFO_KEPT_MEMORY;
        set_bda_byte(bda::EGA_INFO, keep ? (info | EGA_INFO_KEPT_MEMORY) : info);
    }
    uint16_t shape = m->mono ? SHAPE_MONO : SHAPE_COLOUR;
    set_cursor_shape(static_cast<uint8_t>(shape >> 8), static_cast<uint8_t>(shape & 0xFF));
    sync_hardware_cursor();
    activity();
    if (!keep && tell_console) console_screen_cleared();
    return true;
}

}  // namespace video

// ---------------------------------------------------------------- public

VideoBiosEntry video_bios_entry;

VideoMode read_video_mode_any() {
    // Powers the machine on when it is off; then the vector decides, as in
    // the short way.
    machine();
    const FarPtr vector = get_vector(0x10);
    if ((uint32_t{vector.seg} << 16 | vector.off) == video_bios_entry.vector) {
        ++machine_stats.int86_calls[0x10][0x0F];
        return bios_mode_answer();
    }
    Regs r;
    r.set_ah(0x0F);
    int86(0x10, r);
    return {r.ah(), r.al(), r.bh()};
}

void install_video_bios() {
    video::Registers& hw = video::card_registers;
    hw = video::Registers{};
    hw.card = &video::adapter_info(config().adapter);
    const FarPtr entry = install_handler(video::int10);
    video_bios_entry.vector = uint32_t{entry.seg} << 16 | entry.off;
    video_bios_entry.kept_memory_bit = hw.card->ega_bios ? video::EGA_INFO_KEPT_MEMORY : 0;
    set_vector(0x10, entry);
    set_vector(0x11, install_handler(video::int11));
    video::print_screen_routine =
        hw.card->ega_bios ? install_handler(video::print_screen_handler) : FarPtr{};
    video::fill_adapter_data();
    video::install_status_port();

    int wanted = config().start_mode;
    int usual = hw.card->adapter == Adapter::MDA ? 7 : 3;
    if (wanted < 0 || wanted > 0x7F || !video::set_mode(static_cast<uint8_t>(wanted), false))
        video::set_mode(static_cast<uint8_t>(usual), false);
}

uint64_t bell_count() { return video::regs().bells; }
uint64_t print_screen_count() { return video::regs().print_screens; }

int font_block_height(int block) {
    if (block < 0 || block > 7) return 0;
    return video::regs().font_blocks[block];
}

bool cursor_shape_visible(uint8_t start, uint8_t end, int char_height, bool split_block_shown) {
    if (start & 0x20) return false;
    if ((start & 0x1F) >= char_height) return false;
    if (!split_block_shown && (start & 0x1F) > (end & 0x1F)) return false;
    return true;
}

DisplayState display_state() {
    const video::Registers& hw = video::regs();
    DisplayState d;
    if (!powered() || hw.card == nullptr) {
        // Nothing is shown, and asking must not power a machine on.
        d.text = false;
        d.rows = 0;
        d.cols = 0;
        d.cursor_visible = false;
        return d;
    }
    const video::ModeInfo* m = video::find_mode(hw.mode);
    d.text = m && m->text;
    d.mode = hw.mode;
    d.rows = hw.rows;
    d.cols = hw.columns;
    d.page = hw.page;
    d.start = hw.display_start;
    d.char_height = hw.char_height;
    int relative = hw.cursor_location - hw.display_start / 2;
    d.cursor_row = relative >= 0 && hw.columns > 0 ? relative / hw.columns : -1;
    d.cursor_col = relative >= 0 && hw.columns > 0 ? relative % hw.columns : -1;
    d.cursor_start = hw.cursor_start;
    d.cursor_end = hw.cursor_end;
    bool split_shown = hw.card->adapter == Adapter::MDA || hw.card->adapter == Adapter::CGA;
    bool on_screen = relative >= 0 && d.cursor_row < hw.rows;
    d.cursor_visible = d.text && on_screen && cursor_shape_visible(hw.cursor_start, hw.cursor_end,
                                                                   hw.char_height, split_shown);
    d.blink = hw.blink;
    return d;
}

}  // namespace vyx::pc
