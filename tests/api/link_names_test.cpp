// Every public operation and variable is linked under vyx_ and its own name:
// the name in each VYX_LINK(...) is the name its declaration declares
// (VYX_CRT(name) declares crt_name, VYX_DOS(name) dos_name), so that a copied line cannot link one
// operation under another's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Declaration {
    std::string header, text, declared, linked;
};

// The statements of a header that hold VYX_LINK, comments and the
// preprocessor's lines left out, each with what it declares and links.
std::vector<Declaration> declarations(const std::filesystem::path& header) {
    std::ifstream file(header);
    std::stringstream all;
    all << file.rdbuf();
    std::string text = all.str();
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    text = std::regex_replace(text, std::regex(R"(//[^\n]*)"), " ");
    text = std::regex_replace(text, std::regex(R"((^|\n)[ \t]*#[^\n]*)"), "\n");
    // The declared name: a VYX_NAME, VYX_CRT or VYX_DOS(_RT) wrapper followed
    // by its parameters, by the parameters of a function pointer, or by the
    // link.
    const std::regex declared(R"(VYX_(NAME|CRT|DOS_RT|DOS)\((\w+)\)\s*(\(|\)\s*\(|VYX_LINK|\[))");
    const std::regex linked(R"(VYX_LINK\((\w+)\))");
    std::vector<Declaration> out;
    size_t start = 0;
    for (size_t end; (end = text.find_first_of(";{}", start)) != std::string::npos; start = end + 1) {
        const std::string statement = text.substr(start, end - start);
        std::smatch link;
        if (!std::regex_search(statement, link, linked)) continue;
        Declaration d{header.filename().string(), statement, "", link[1]};
        std::smatch name;
        if (std::regex_search(statement, name, declared))
            d.declared = (name[1] == "CRT" ? "crt_" : name[1] == "NAME" ? "" : "dos_") + name[2].str();
        out.push_back(d);
    }
    return out;
}

TEST(PublicHeaders, EachLinkNameIsTheNameItsDeclarationDeclares) {
    size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VYX_SOURCE_DIR "/include/vyx")) {
        if (entry.path().extension() != ".h") continue;
        for (const Declaration& d : declarations(entry.path())) {
            ++checked;
            EXPECT_EQ(d.declared, d.linked) << d.header << ":" << d.text;
        }
    }
    // The headers declare their operations this way; none found means the
    // reading above no longer matches them.
    EXPECT_GT(checked, 100u);
}

TEST(PublicHeaders, TheCheckCatchesAMismatchedLinkName) {
    const std::filesystem::path fixture = std::filesystem::temp_directory_path() / "vyx_link_names_fixture.h";
    {
        std::ofstream out(fixture);
        out << "/** a comment VYX_LINK(ignored) */\n"
               "int VYX_NAME(qbox)(int top) VYX_LINK(qfill);\n"
               "extern void (*VYX_NAME(hook))(void) VYX_LINK(hook);\n"
               "VYX_NAME(Window)* VYX_NAME(wopen)(VYX_NAME(Window)* w) VYX_LINK(wopen);\n"
               "int VYX_CRT(puts)(const char* s) VYX_LINK(crt_puts);\n"
               "extern int VYX_NAME(box_fg) VYX_LINK(box_bg);\n";
    }
    const std::vector<Declaration> found = declarations(fixture);
    std::filesystem::remove(fixture);
    ASSERT_EQ(found.size(), 5u);
    const std::pair<const char*, const char*> expected[] = {
        {"qbox", "qfill"}, {"hook", "hook"}, {"wopen", "wopen"}, {"crt_puts", "crt_puts"}, {"box_fg", "box_bg"}};
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].declared, expected[i].first) << found[i].text;
        EXPECT_EQ(found[i].linked, expected[i].second) << found[i].text;
    }
}

}  // namespace
