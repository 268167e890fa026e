// Each public record is declared once for C and C++: compiled as C and as
// C++ it has the same size and every field the same offset, so that a C
// program and the library (C++) read the same bytes. The records and their
// fields are read from the headers themselves, so a record or a field added
// later is compared too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/folder_test.h"

namespace {

struct Record {
    std::string name;
    std::vector<std::string> fields;
};

std::string without_comments(std::string text) {
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), " ");
    // What only C++ sees (a record's member functions).
    return std::regex_replace(text, std::regex(R"(#ifdef __cplusplus[\s\S]*?#endif)"), " ");
}

// The records a header defines (typedef struct NAME { fields } NAME;) and
// the names of their fields.
std::vector<Record> records_of(const std::string& header_text) {
    const std::string text = without_comments(header_text);
    const std::regex record(R"(typedef struct VYX_NAME\((\w+)\)\s*\{([^{}]*)\}\s*VYX_NAME\(\w+\);)");
    const std::regex pointer_to_function(R"(\(\s*\*\s*(\w+)\s*\))");
    const std::regex marker(R"(\bVYX_[A-Z_]+\b(?!\s*\())");
    const std::regex last_name(R"((\w+)\s*(\[[^\]]*\])?\s*$)");
    std::vector<Record> out;
    for (std::sregex_iterator it(text.begin(), text.end(), record), end; it != end; ++it) {
        Record r{(*it)[1], {}};
        std::stringstream body((*it)[2].str());
        for (std::string field; std::getline(body, field, ';');) {
            // A marker after the name (VYX_ZERO, C++'s zero initialiser) is no name.
            field = std::regex_replace(field, marker, " ");
            if (field.find_first_not_of(" \t\n") == std::string::npos) continue;
            std::smatch m;
            if (std::regex_search(field, m, pointer_to_function)) {
                r.fields.push_back(m[1]);
                continue;
            }
            // One type, one or more names: "int16_t top, left".
            std::stringstream names(field);
            for (std::string one; std::getline(names, one, ',');)
                if (std::regex_search(one, m, last_name)) r.fields.push_back(m[1]);
        }
        out.push_back(r);
    }
    return out;
}

std::vector<Record> public_records() {
    std::vector<Record> all;
    for (const auto& entry : std::filesystem::directory_iterator(VYX_SOURCE_DIR "/include/vyx")) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        for (Record& r : records_of(text.str())) all.push_back(std::move(r));
    }
    return all;
}

// A program that prints each record's size and each field's offset, one
// line each, in the language its compiler speaks.
std::string layout_program(const std::vector<Record>& records, bool cxx) {
    std::string p = cxx ? "#include <cstddef>\n#include <cstdio>\n#include \"vyx/vyx.h\"\nusing namespace vyx;\n"
                        : "#include <stddef.h>\n#include <stdio.h>\n#include \"vyx/vyx.h\"\n";
    p += "int main(void) {\n";
    for (const Record& r : records) {
        p += "    printf(\"" + r.name + " %zu\\n\", sizeof(" + r.name + "));\n";
        for (const std::string& f : r.fields)
            p += "    printf(\"" + r.name + "." + f + " %zu\\n\", offsetof(" + r.name + ", " + f + "));\n";
    }
    return p + "    return 0;\n}\n";
}

// Compiles and runs `source`; what it printed, or "" with the reason added
// to `why` when it does not build or run.
std::string run_program(const std::filesystem::path& dir, const std::string& compiler, const std::string& standard,
                        const std::string& name, const std::string& source, std::string& why) {
    const std::filesystem::path src = dir / name, exe = dir / (name + ".out"), out = dir / (name + ".txt");
    std::ofstream(src) << source;
    const std::string build = compiler + " " + standard + " -Wall -Werror -I" VYX_SOURCE_DIR "/include -I" VYX_BINARY_DIR
                              "/include " + src.string() + " -o " + exe.string() + " 2>&1";
    if (std::system((build + " > " + (dir / (name + ".log")).string()).c_str()) != 0) {
        std::ifstream log(dir / (name + ".log"));
        std::stringstream text;
        text << log.rdbuf();
        why += name + " does not build: " + text.str();
        return "";
    }
    if (std::system((exe.string() + " > " + out.string()).c_str()) != 0) {
        why += name + " does not run";
        return "";
    }
    std::ifstream file(out);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Layout, EachPublicRecordIsTheSameInCAndCxx) {
    vyx::testing::TempFolder folder("layout");
    const std::vector<Record> records = public_records();
    // The headers' records are found (FarPtr, the video context, the window
    // and the menus); none found means the reading no longer matches them.
    ASSERT_FALSE(records.empty());
    for (const Record& r : records) EXPECT_FALSE(r.fields.empty()) << r.name;
    std::string why;
    const std::string c = run_program(folder.path(), VYX_C_COMPILER, "-std=c99", "layout.c", layout_program(records, false), why);
    const std::string cxx =
        run_program(folder.path(), VYX_CXX_COMPILER, "-std=c++20", "layout.cpp", layout_program(records, true), why);
    ASSERT_EQ(why, "");
    EXPECT_NE(c, "");
    EXPECT_EQ(c, cxx);
}

TEST(LayoutReading, FindsEveryFieldOfARecord) {
    const std::vector<Record> found = records_of(R"(
typedef struct VYX_NAME(Sample) {
    VYX_NAME(cell)* saved; /**< a comment; with a semicolon */
    int16_t top, left;
    int zeroed VYX_ZERO;
    char name[13];
    void (*hook)(int a, int b);
#ifdef __cplusplus
    int size() const { return 1; }
#endif
} VYX_NAME(Sample);
typedef struct VYX_NAME(Opaque) VYX_NAME(Opaque);
)");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Sample");
    EXPECT_EQ(found[0].fields, (std::vector<std::string>{"saved", "top", "left", "zeroed", "name", "hook"}));
}

}  // namespace
