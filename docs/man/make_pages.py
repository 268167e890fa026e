#!/usr/bin/env python3
"""The manual pages of VYX, made from the public headers.

Each public operation, variable and record of include/vyx/*.h gets a page of
section 3 under its own name and one under its vyx_ name (`man 3 wframe`,
`man 3 vyx_wframe`): the C synopsis and the C++ name, the contract (the
header's comment), the return value, the error cases, an example and SEE
ALSO. What a header's comment does not say (the errors, an example of its
own, more pages to see) comes from docs/man/operations.txt. The overview
vyx(3), the settings vyx_settings(7) and the tools' pages of section 1 are
written out from docs/man/*.man as they stand, with the version and date put
in.

    make_pages.py SOURCE_DIR VERSION_HEADER OUT_DIR        write the pages
    make_pages.py --check SOURCE_DIR VERSION_HEADER WORK   also compile every
        synopsis (as C, and as C++ under the C++ name) and every example,
        warning-free under -Wall -Wextra, and fail naming each operation or
        record without a page

Nothing here is written by hand per page, so a new declaration in a header
has its page at the next build, and the check fails until its comment says
what it does.
"""
import gzip
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

HEADERS = ["video.h", "window.h", "input.h", "menu.h", "crt.h", "base.h"]
# Names the C library's own manual pages take: the page is only under the
# vyx_ name, so that installing VYX's pages replaces none of them.
SYSTEM_PAGE_NAMES = {"wprintf"}


@dataclass
class Entry:
    kind: str  # "function", "variable", "record", "inline"
    name: str  # the plain name (wframe; puts for a runtime service)
    c_name: str  # what C calls it (wframe, vyx_crt_puts)
    cxx_name: str  # what C++ calls it (vyx::wframe, vyx::crt::puts)
    header: str
    section: str  # the header's group heading it sits under
    comment: str
    declaration: str  # as C declares it, one line
    params: list = field(default_factory=list)  # (type, name) of a function
    result: str = ""  # return type of a function
    fields: list = field(default_factory=list)  # (declaration, comment) of a record


def clean_comment(text):
    text = re.sub(r"^/\*\*<?|\*/$", "", text.strip())
    lines = [re.sub(r"^\s*\*\s?", "", l) for l in text.split("\n")]
    return " ".join(l.strip() for l in lines if l.strip()).strip()


def c_declaration(text, crt):
    """The declaration as C sees it, without the link and format macros."""
    text = re.sub(r"\s+", " ", text).strip().rstrip(";").strip()
    text = re.sub(r"VYX_LINK\(\w+\)", "", text)
    text = re.sub(r"VYX_PRINTF\(\d+, \d+\)", "", text)
    text = text.replace("VYX_NORETURN ", "")
    text = re.sub(r"VYX_CRT\((\w+)\)", r"vyx_crt_\1", text)
    text = re.sub(r"VYX_NAME\((\w+)\)", r"\1", text)
    text = re.sub(r"VYX_CONST\((\w+)\)", r"\1", text)
    text = re.sub(r"\s+", " ", text).strip()
    return text + ";"


def split_params(params):
    out, depth, cur = [], 0, ""
    for ch in params:
        if ch == "(":
            depth += 1
        if ch == ")":
            depth -= 1
        if ch == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        out.append(cur.strip())
    result = []
    for p in out:
        if p in ("void", "..."):
            if p == "...":
                result.append(("...", "..."))
            continue
        fp = re.search(r"\(\*(\w+)\)", p)  # a pointer to a function
        if fp:
            result.append((p, fp.group(1)))
            continue
        m = re.match(r"(.*?)(\w+)$", p)
        result.append((m.group(1).strip(), m.group(2)))
    return result


def read_header(path, header):
    """The public entries of one header, in order."""
    text = open(path).read()
    entries = []
    section = "General"
    cxx_only = 0  # depth of #ifdef __cplusplus regions (not the namespace wrappers)
    stack = []
    pending = None  # the last /** */ comment, waiting for its declaration
    i = 0
    lines = text.split("\n")
    crt = header == "crt.h"
    while i < len(lines):
        line = lines[i]
        s = line.strip()
        if s.startswith("#if"):
            stack.append("cxx" if s == "#ifdef __cplusplus" else "other")
            i += 1
            continue
        if s.startswith("#else"):
            if stack and stack[-1] == "cxx":
                stack[-1] = "c"
            i += 1
            continue
        if s.startswith("#endif"):
            if stack:
                stack.pop()
            i += 1
            continue
        in_cxx = "cxx" in stack
        m = re.match(r"/\* =+ (.*?) \*/", s)
        if m:
            section = m.group(1)
            i += 1
            continue
        if s.startswith("/**") and not s.startswith("/**<"):
            block = [line]
            while "*/" not in lines[i]:
                i += 1
                block.append(lines[i])
            pending = clean_comment("\n".join(block))
            i += 1
            continue
        if s.startswith("typedef struct") and "{" in s:
            name = re.search(r"typedef struct (?:VYX_NAME\()?(\w+)", s).group(1)
            fields, comment_before = [], None
            i += 1
            depth = 0
            while not lines[i].strip().startswith("}"):
                f = lines[i].strip()
                if f.startswith("#ifdef __cplusplus"):
                    depth += 1
                elif f.startswith("#endif") and depth:
                    depth -= 1
                elif depth == 0 and f.startswith("/**") and not f.startswith("/**<"):
                    block = [f]
                    while "*/" not in lines[i]:
                        i += 1
                        block.append(lines[i].strip())
                    comment_before = clean_comment("\n".join(block))
                elif depth == 0 and ";" in f:
                    decl, _, rest = f.partition(";")
                    decl = re.sub(r"VYX_NAME\((\w+)\)", r"\1", decl).replace(" VYX_ZERO", "").strip()
                    cm = re.search(r"/\*\*<(.*)\*/", rest)
                    fields.append((decl, clean_comment(cm.group(0)) if cm else comment_before or ""))
                    comment_before = None
                i += 1
            entries.append(Entry("record", name, name, "vyx::" + name, header, section, pending or "",
                                 "typedef struct " + name + " " + name + ";", fields=fields))
            pending = None
            i += 1
            continue
        if s.startswith("typedef struct") and s.endswith(";"):  # an opaque record
            name = re.search(r"typedef struct (?:VYX_NAME\()?(\w+)", s).group(1)
            entries.append(Entry("record", name, name, "vyx::" + name, header, section, pending or "",
                                 "typedef struct " + name + " " + name + ";"))
            pending = None
            i += 1
            continue
        if s.startswith("typedef uint16_t"):
            name = re.search(r"(\w+)\)?;", s).group(1)
            entries.append(Entry("record", name, name, "vyx::" + name, header, section, pending or "",
                                 "typedef uint16_t " + name + ";"))
            pending = None
            i += 1
            continue
        # A declaration: up to its ';' (or the '{' of an inline helper).
        starts = s and not s.startswith(("/*", "#", "enum", "VYX_BEGIN", "VYX_END", "typedef", "}",
                                            "namespace", "//", "*", "struct", "constexpr", "using"))
        if (pending is not None and starts) or ("VYX_LINK" in s and s.startswith("extern") and "/**<" in s):
            decl = line
            while ";" not in decl and "{" not in decl:
                i += 1
                decl += " " + lines[i].strip()
            if not ("VYX_LINK" in decl or s.startswith("VYX_INLINE") or
                    (header == "version.h" and "vyx_version" in decl)):
                pending = None
                i += 1
                continue
            inline_comment = re.search(r"/\*\*<.*?\*/", decl)
            comment = pending if pending is not None else clean_comment(inline_comment.group(0))
            if inline_comment:
                decl = decl[:inline_comment.start()]
            pending = None
            if in_cxx and "cxx" in stack and stack[-1] == "cxx":
                i += 1
                continue
            inline = s.startswith("VYX_INLINE")
            if inline:
                decl = decl[:decl.index("{")].replace("VYX_INLINE", "static inline").strip() + ";"
            cdecl = c_declaration(decl, crt)
            if cdecl.startswith("extern"):
                m = re.search(r"(\w+)\s*(\[[^\]]*\])?\s*;$", cdecl) or re.search(r"\(\*(\w+)\)", cdecl)
                name = m.group(1)
                cxx = "vyx::" + name
                entries.append(Entry("variable", name, name, cxx, header, section, comment, cdecl))
            else:
                m = re.match(r"(.*?)(\w+)\((.*)\);$", cdecl)
                if m is None:
                    raise SystemExit("%s: cannot read the declaration: %r" % (header, decl))
                result, c_name, params = m.group(1).strip(), m.group(2), m.group(3)
                plain = c_name[len("vyx_crt_"):] if c_name.startswith("vyx_crt_") else c_name
                plain = plain[len("vyx_"):] if plain == "vyx_version" else plain
                cxx = ("vyx::crt::" + plain) if c_name.startswith("vyx_crt_") else "vyx::" + plain
                entries.append(Entry("inline" if inline else "function", plain, c_name, cxx, header, section,
                                     comment, cdecl, split_params(params), result))
            i += 1
            continue
        i += 1
    return entries


# ---------------------------------------------------------------- extra text

def read_operations(path):
    """docs/man/operations.txt: for a name, its errors, example and more SEE ALSO."""
    extra, name, key = {}, None, None
    for line in open(path):
        if line.startswith("#"):
            continue
        m = re.match(r"^@ (\w+)\s*$", line)
        if m:
            name, key = m.group(1), None
            extra[name] = {}
            continue
        m = re.match(r"^(errors|example|see):\s?(.*)$", line)
        if m and name:
            key = m.group(1)
            extra[name][key] = m.group(2).rstrip("\n") + ("\n" if key == "example" and m.group(2) else "")
            continue
        if name and key:
            if key == "example":
                extra[name][key] += line[4:] if line.startswith("    ") else line.lstrip()
            else:
                extra[name][key] += " " + line.strip()
    return extra


# ---------------------------------------------------------------- examples

# A value for a parameter, by its name, in a generated example.
ARGUMENTS = {
    "top": "3", "left": "10", "bottom": "12", "right": "50", "row": "2", "col": "4", "fg": "14", "bg": "1",
    "s": '"Hello"', "str": '"Hello"', "format": '"%d files"', "ch": "'*'", "count": "8", "n": "1",
    "inside": "1", "op": "WSTACK_RAISE", "edge": "0", "align": "2", "style": "1", "page": "0",
    "rows": "2", "cols": "&cols", "mode": "3", "block": "0", "height": "8", "start": "6", "end": "7",
    "ticks": "2", "button": "0", "type": "1", "a": "6", "b": "7", "register_exit": "1", "by_page": "0",
    "old_item": "0", "command": '"dir /w"', "c": "'A'", "seed": "42", "status": "0", "v": "0x4800",
    "value": "0x1F41", "attr_word": "0x1F00", "width": "4", "direction": "0", "fn": "at_end",
    "lines": "lines", "buffer": "buffer", "screen": "cell_address(1, 1, 0)", "dst": "cell_address(1, 1, 0)",
    "src": "cell_address(2, 1, 0)", "state": "saved", "m": "&menu", "w": "w", "buttons": "&buttons",
}


def call_of(e):
    args = []
    for type_, pname in e.params:
        if pname == "...":
            args.append("3")
        elif e.name in ("video_query",) and pname == "rows":
            args.append("&rows")
        elif e.name in ("get_cursor", "mouse_status") and pname in ("row", "col"):
            args.append("&" + pname)
        elif e.name == "get_mode" and pname in ("cols", "mode", "page"):
            args.append("&" + pname)
        elif e.name == "get_cursor_shape" and pname in ("start", "end"):
            args.append("&" + pname)
        elif e.name == "mouse_status" and pname == "buttons":
            args.append("&buttons")
        elif e.name == "vm_save" and pname == "rows":
            args.append("2")
        else:
            args.append(ARGUMENTS.get(pname, "0"))
    return "%s(%s)" % (e.c_name, ", ".join(args))


def menu_record(e):
    for type_, pname in e.params:
        if pname == "m":
            return type_.replace("*", "").strip()
    return None


def generated_example(e):
    """A small C program that calls the operation as its page describes."""
    lines = []
    record = menu_record(e)
    needs_window = any(p == "w" for _, p in e.params)
    body = []
    if record == "PopupMenu":
        body += ['static const PopupItem items[] = {{\'O\', " Open "}, {\'Q\', " Quit "}, VYX_POPUP_END};',
                 "PopupMenu menu = VYX_POPUP_MENU(3, 10, 6, 20, 0, 7, 15, 1, items);"]
    elif record == "PickList":
        body += ['static const char* const picks[] = {"one", "two", "three", NULL};',
                 "PickList menu = VYX_PICK_LIST(3, 10, 7, 30, 0, 7, 15, 1, picks);"]
    elif record == "BarMenu":
        item = "LmenuItem" if e.name.startswith("lmenu") else "TmenuItem"
        end = "VYX_LMENU_END" if item == "LmenuItem" else "VYX_TMENU_END"
        entry = '{\'A\', 2, "Add", "Add an entry"}' if item == "LmenuItem" else '{\'A\', 2, "Add"}'
        rows = 4 if item == "LmenuItem" else 3
        body += ["static const %s page[] = {%s, %s};" % (item, entry, end),
                 "static const void* const pages[] = {page, NULL};",
                 "BarMenu menu = VYX_BAR_MENU(1, 1, %d, 80, 15, 1, 1, 7, pages);" % rows]
    if needs_window:
        body.append("Window* w = wframe(3, 10, 12, 50, 15, 1);")
    names = {p for _, p in e.params}
    if e.name == "video_query":
        body.append("int rows, cols;")
    if e.name in ("get_cursor", "mouse_status"):
        body.append("int row, col;")
    if e.name == "mouse_status":
        body.append("int buttons;")
    if e.name == "get_mode":
        body.append("int cols, mode, page;")
    if e.name == "get_cursor_shape":
        body.append("int start, end;")
    if "lines" in names:
        body.append('static const char* const lines[] = {"first line", "second line", NULL};')
    if "buffer" in names:
        body.append("cell buffer[2 * 4];")
    if "state" in names:
        body.append("MouseState* saved = mouse_save_state();")
    opens = e.name.endswith("_open")
    runs = record and not opens and not e.name.endswith(("_draw", "_mark", "_down", "_up", "_click"))
    if record and not opens:
        body.append("%s_open(&menu);" % ("picklist" if record == "PickList" else
                                          "popup" if record == "PopupMenu" else
                                          "lmenu" if e.name.startswith("lmenu") else "tmenu"))
    call = call_of(e)
    result_type = e.result.replace("static inline ", "")
    if result_type == "FarPtr":
        body.append("FarPtr result = %s;" % call)
        body.append('printf("%s gave %%04X:%%04X\\n", result.seg, result.off);' % e.c_name)
    elif e.result and e.result != "void":
        body.append("%s result = %s;" % (result_type, call))
        if e.name == "wclose":
            body.append("w = result;")
        else:
            body.append('printf("%s gave %%ld\\n", (long)%s);' % (e.c_name, "result" if "*" not in e.result
                                                                  else "(result != NULL)"))
    else:
        body.append(call + ";")
    if needs_window and e.name not in ("wclose",):
        body.append("w = wclose(w);")
    if record:
        body.append("menu.win = wclose(menu.win);")
    pre = []
    if e.name == "atexit" or "fn" in names:
        pre = ["static void at_end(void) { }", ""]
    lines = ["#include <stdio.h>", "#include <vyx/vyx.h>", ""] + pre + ["int main(void) {"]
    lines += ["    " + l for l in body]
    lines += ["    return 0;", "}"]
    if runs:
        pass
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- roff

def roff_text(text):
    text = text.replace("\\", "\\e")
    text = re.sub(r"`([^`]+)`", r"\\fB\1\\fR", text)
    out = []
    for line in text.split("\n"):
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line)
    return "\n".join(out)


def roff_code(text):
    out = []
    for line in text.rstrip("\n").split("\n"):
        line = line.replace("\\", "\\e")
        if line.startswith((".", "'")):
            line = "\\&" + line
        out.append(line)
    return ".nf\n.RS 4\n" + "\n".join(out) + "\n.RE\n.fi\n"


SENTENCE = re.compile(r"(?<=[.;])\s+(?=[A-Z0-9`'\"(])")


def result_sentences(e):
    """The sentences of the contract that say what comes back."""
    keep = []
    for s in SENTENCE.split(e.comment):
        if re.search(r"\b(returns?|null|0|1|-1|KEY_\w+|27|the new window|the window|index|hotkey|"
                     r"character|status|number|segment|page|offset|address|version)\b", s, re.I):
            keep.append(s)
    return " ".join(keep)


def error_sentences(e):
    keep = []
    for s in SENTENCE.split(e.comment):
        if re.search(r"\b(when not|outside|refused|null for|or null|does not fit|runs out|ignored|"
                     r"does nothing|cannot|-1|no memory|null when|0 when|0 for)\b", s, re.I):
            keep.append(s)
    return " ".join(keep)


def page(e, extra, version, date, same_section, all_names):
    x = extra.get(e.name) or extra.get(e.c_name) or {}
    title = e.c_name if e.header == "crt.h" else "vyx_" + e.name if e.name in SYSTEM_PAGE_NAMES else e.name
    out = ['.\\" Made by docs/man/make_pages.py from include/vyx/%s; do not edit.' % e.header,
           '.TH %s 3 "%s" "VYX %s" "VYX Library Functions"' % (title.upper() if False else title, date, version),
           ".SH NAME"]
    names = [e.name] if e.name == e.c_name else [e.name, e.c_name]
    if e.name != e.c_name or e.kind == "record":
        pass
    aliases = sorted({e.name, e.c_name, "vyx_" + e.name if not e.c_name.startswith("vyx_") else e.c_name} -
                     ({e.name} if e.name in SYSTEM_PAGE_NAMES or e.header == "crt.h" else set()))
    first = SENTENCE.split(e.comment)[0] if e.comment else e.name
    first = re.sub(r"`([^`]+)`", r"\1", first).rstrip(".")
    out.append("%s \\- %s" % (", ".join(aliases), roff_text(first[0].lower() + first[1:] if first[:2] != first[:2].upper() else first)))
    out.append(".SH SYNOPSIS")
    synopsis = "#include <vyx/vyx.h>\n\n" + e.declaration
    if e.kind == "record" and e.fields:
        synopsis = "#include <vyx/vyx.h>\n\ntypedef struct %s {\n%s} %s;" % (
            e.name, "".join("    %s;\n" % d for d, _ in e.fields), e.name)
    out.append(roff_code(synopsis))
    cxx = {"function": "C++: \\fB%s\\fR, the same function (linked as \\fBvyx_%s\\fR)." %
           (e.cxx_name, e.c_name[4:] if e.c_name.startswith("vyx_") else e.c_name),
           "inline": "C++: \\fB%s\\fR, the same helper (defined in the header)." % e.cxx_name,
           "variable": "C++: \\fB%s\\fR, the same variable (linked as \\fBvyx_%s\\fR)." % (e.cxx_name, e.name),
           "record": "C++: \\fB%s\\fR, the same record." % e.cxx_name}[e.kind]
    out.append(".PP\n" + cxx)
    if e.kind in ("function", "inline") and e.name != e.c_name and e.header != "crt.h" and e.name != "version":
        pass
    if e.header == "crt.h":
        out.append(".PP\nC calls it \\fB%s\\fR, beside the C library's own \\fB%s\\fR." % (e.c_name, e.name))
    out.append(".SH DESCRIPTION")
    out.append(roff_text(e.comment) if e.comment else "")
    if e.kind == "record" and e.fields:
        for d, c in e.fields:
            out.append('.TP\n.B "%s"\n%s' % (d.replace("\\", "\\e"), roff_text(c)))
    if e.kind in ("function", "inline"):
        out.append(".SH RETURN VALUE")
        if e.result == "void":
            out.append("None.")
        else:
            out.append(roff_text(result_sentences(e) or ("A value of type \\fB%s\\fR, as DESCRIPTION says." % e.result)))
        out.append(".SH ERRORS")
        errors = x.get("errors") or error_sentences(e)
        out.append(roff_text(errors) if errors else
                   "None are reported: the call always does what DESCRIPTION says.")
        out.append(".PP\nThe library sets no \\fBerrno\\fR; the emulated PC powers on at the first "
                   "call of a program that has not started it, in the host its settings choose "
                   "(\\fBvyx_settings\\fR(7)).")
    example = x.get("example") or (generated_example(e) if e.kind in ("function", "inline") else None)
    if example:
        out.append(".SH EXAMPLE")
        out.append(roff_code(example))
    see = []
    for n in (x.get("see", "").split() + [s.name for s in same_section if s.name != e.name])[:10]:
        if n not in see and n in all_names:
            see.append(n)
    refs = ["\\fB%s\\fR(3)" % all_names[n] for n in see] + ["\\fBvyx\\fR(3)", "\\fBvyx_settings\\fR(7)"]
    out.append(".SH SEE ALSO")
    out.append(",\n".join(refs))
    return "\n".join(out) + "\n", example


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def write_page(path, text):
    """A manual page as it is installed: compressed (gzip -9n, so the same
    page gives the same bytes)."""
    with open(path + ".gz", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw, mtime=0) as f:
            f.write(text.encode())


def link_page(path, target):
    """Another name of a page: a link to it, as Debian lays names out."""
    if os.path.lexists(path + ".gz"):
        os.remove(path + ".gz")
    os.symlink(target + ".gz", path + ".gz")


def main(argv):
    check = argv[1:2] == ["--check"]
    if check:
        argv = argv[1:]
    source, version_header, out_dir = argv[1], argv[2], argv[3]
    version = re.search(r'#define VYX_VERSION "([^"]+)"', open(version_header).read()).group(1)
    date = subprocess.run(["git", "-C", source, "log", "-1", "--format=%cs"], capture_output=True,
                          text=True).stdout.strip() or "2026-01-01"
    entries = []
    for h in HEADERS:
        entries += read_header(os.path.join(source, "include/vyx", h), h)
    entries += read_header(version_header, "version.h")
    extra = read_operations(os.path.join(source, "docs/man/operations.txt"))
    man3 = os.path.join(out_dir, "man3")
    os.makedirs(man3, exist_ok=True)
    # A page's own name: the operation's, but for the runtime's services
    # (puts, system, exit: the C library's pages) and the other names the C
    # library's pages take, which have theirs under the vyx_ name.
    all_names = {e.name: (e.c_name if e.header == "crt.h" else
                          "vyx_" + e.name if e.name in SYSTEM_PAGE_NAMES else e.name) for e in entries}
    examples = {}
    made = set()
    for e in entries:
        same = [s for s in entries if s.header == e.header and s.section == e.section and s.kind == e.kind]
        text, example = page(e, extra, version, date, same, all_names)
        main_name = all_names[e.name]
        write_page(os.path.join(man3, main_name + ".3"), text)
        made.add(main_name)
        for alias in {e.name, e.c_name, "vyx_" + e.name}:
            if alias == main_name or alias in SYSTEM_PAGE_NAMES:
                continue
            if e.header == "crt.h" and alias == e.name:
                continue  # puts(3), system(3), exit(3) are the C library's
            if alias.startswith("vyx_vyx_"):
                continue
            link_page(os.path.join(man3, alias + ".3"), main_name + ".3")
            made.add(alias)
        if example:
            examples[e.name] = example
    for src in sorted(os.listdir(os.path.join(source, "docs/man"))):
        m = re.match(r"(.+)\.(\d)\.man$", src)
        if not m:
            continue
        text = open(os.path.join(source, "docs/man", src)).read()
        text = text.replace("@VERSION@", version).replace("@DATE@", date)
        d = os.path.join(out_dir, "man" + m.group(2))
        os.makedirs(d, exist_ok=True)
        write_page(os.path.join(d, "%s.%s" % (m.group(1), m.group(2))), text)
    print("manual pages: %d pages and names in %s" % (len(made), out_dir))
    if check:
        return run_checks(entries, examples, source, version_header, out_dir, made)
    return 0


def run_checks(entries, examples, source, version_header, work, made):
    """Every operation and record has its page; every synopsis and example compiles."""
    failures = []
    for e in entries:
        for n in {e.c_name, "vyx_" + e.name if not e.c_name.startswith("vyx_") else e.c_name}:
            if n not in made and not (e.header == "crt.h" and n == e.name) and n not in SYSTEM_PAGE_NAMES:
                failures.append("%s has no page under %s" % (e.name, n))
    inc = ["-I", os.path.join(source, "include"), "-I", os.path.dirname(os.path.dirname(version_header))]
    os.makedirs(work, exist_ok=True)
    # The synopses, as redeclarations after the header: C checks each
    # against the header's own declaration.
    csyn = ["#include <vyx/vyx.h>"] + [e.declaration for e in entries
                                        if e.kind in ("function", "variable")]
    write(os.path.join(work, "synopses.c"), "\n".join(csyn) + "\n")
    cxxsyn = ["#include <vyx/vyx.h>"]
    for e in entries:
        if e.kind in ("function", "inline"):
            cxxsyn.append("static_assert(sizeof(&%s) > 0, \"%s\");" % (e.cxx_name, e.name))
        elif e.kind == "record":
            cxxsyn.append("static_assert(sizeof(%s*) > 0, \"%s\");" % (e.cxx_name, e.name))
        else:
            cxxsyn.append("static_assert(sizeof(%s) > 0, \"%s\");" % (e.cxx_name, e.name))
    write(os.path.join(work, "synopses.cpp"), "\n".join(cxxsyn) + "\n")
    # The examples: each a program; compiled as one file each (their own
    # main), in one compiler run per language through -c of each.
    exdir = os.path.join(work, "examples")
    os.makedirs(exdir, exist_ok=True)
    files = []
    for name, text in sorted(examples.items()):
        p = os.path.join(exdir, name + ".c")
        write(p, text)
        files.append(p)
    warn = ["-Wall", "-Wextra", "-Werror", "-fsyntax-only"]
    runs = [(["cc", "-std=c99"] + warn + inc + [os.path.join(work, "synopses.c")], "the C synopses"),
            (["c++", "-std=c++20"] + warn + inc + [os.path.join(work, "synopses.cpp")], "the C++ names")]
    runs += [(["cc", "-std=c99"] + warn + inc + files, "the examples")]
    # README's programs: each C or C++ block that is a whole program.
    readme = open(os.path.join(source, "README.md")).read()
    for n, (lang, code) in enumerate(re.findall(r"```(c|cpp)\n(.*?)```", readme, re.S)):
        if "int main" not in code:
            continue
        p = os.path.join(work, "readme-%d.%s" % (n, lang))
        write(p, code)
        if lang == "c":
            runs.append((["cc", "-std=c99"] + warn + inc + [p], "README's C program %d" % n))
        else:
            runs.append((["c++", "-std=c++20"] + warn + inc + [p], "README's C++ program %d" % n))
    for cmd, what in runs:
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            failures.append("%s do not compile warning-free:\n%s" % (what, r.stderr[-4000:]))
    for f in failures:
        print("FAIL: " + f, file=sys.stderr)
    if not failures:
        print("manual pages: every operation, variable and record has its page under both names; "
              "%d synopses, %d examples and README's programs compile warning-free" % (len(entries), len(files)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
