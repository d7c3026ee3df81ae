/*
 * Gives the config tests their file handling: scratch directories, small workbooks written cell by
 * cell, access to single parts inside an xlsx archive, and a way to run the import tool as a
 * separate process. A test typically writes or alters a workbook in a TempDir, runs the tool on it
 * and inspects the exit code and captured output. The helpers that use ASSERT return early on
 * failure, but their caller carries on, so a later error may only be a consequence of the first.
 */
#include "TestSupport.h"

#include "engine/core/Paths.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sylvark_test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sylvark-config-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs the
    // writable buffer, and the final path is read from it afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void writeXlsx(const std::filesystem::path& file, const std::vector<XSheet>& sheets) {
    lxw_workbook* wb = workbook_new(file.c_str());
    ASSERT_NE(wb, nullptr);
    for (const XSheet& s : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, s.name.c_str());
        for (std::size_t r = 0; r < s.rows.size(); ++r) {
            for (std::size_t c = 0; c < s.rows[r].size(); ++c) {
                const XCell& cell = s.rows[r][c];
                const auto row = static_cast<lxw_row_t>(r);
                const auto col = static_cast<lxw_col_t>(c);
                // A cell holding neither a string nor a number is not written, but it still takes
                // up its column, so later cells in the row keep their place.
                if (const auto* text = std::get_if<std::string>(&cell)) worksheet_write_string(ws, row, col, text->c_str(), nullptr);
                else if (const auto* num = std::get_if<double>(&cell)) worksheet_write_number(ws, row, col, *num, nullptr);
            }
        }
    }
    // libxlsxwriter assembles the file on closing; before this call there is no finished workbook
    // to read.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

// Returns an empty string both when the archive cannot be opened and when the part is absent, so a
// caller cannot tell these cases apart from an empty part.
std::string readPart(const std::filesystem::path& xlsx, const std::string& part) {
    int err = 0;
    zip_t* za = zip_open(xlsx.c_str(), ZIP_RDONLY, &err);
    if (!za) return {};
    std::string out;
    zip_stat_t st;
    if (zip_stat(za, part.c_str(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(za, part.c_str(), 0);
        out.resize(st.size);
        if (f) {
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    // Discarding closes the archive without writing anything back.
    zip_discard(za);
    return out;
}

// Works on a copy, leaving src untouched. A part mapped to nullopt is deleted and must exist; a
// part with bytes is replaced or added; parts not named stay as they are.
void rewriteZip(const std::filesystem::path& src, const std::filesystem::path& dst,
                const std::map<std::string, std::optional<std::string>>& parts) {
    std::filesystem::copy_file(src, dst, std::filesystem::copy_options::overwrite_existing);
    int err = 0;
    zip_t* za = zip_open(dst.c_str(), 0, &err);
    ASSERT_NE(za, nullptr);
    std::vector<std::string> keep; // libzip reads the buffers at zip_close
    // Reserving room for every part keeps the vector from reallocating. A reallocation would move
    // short strings, whose bytes live inside the string object, and leave libzip with dangling
    // pointers.
    keep.reserve(parts.size());
    for (const auto& [name, bytes] : parts) {
        if (!bytes) {
            const zip_int64_t i = zip_name_locate(za, name.c_str(), 0);
            ASSERT_GE(i, 0) << name;
            ASSERT_EQ(zip_delete(za, static_cast<zip_uint64_t>(i)), 0);
            continue;
        }
        keep.push_back(*bytes);
        zip_source_t* s = zip_source_buffer(za, keep.back().data(), keep.back().size(), 0);
        ASSERT_NE(s, nullptr);
        ASSERT_GE(zip_file_add(za, name.c_str(), s, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(za), 0);
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Output goes to files rather than pipes, so a tool that prints a lot cannot block on a full pipe
// while the parent waits. If the tool cannot be started, the child leaves with 127 through _exit,
// which skips destructors and so does not delete the directory the parent still needs.
RunResult runImportTool(const std::vector<std::string>& args) {
    TempDir io;
    const std::filesystem::path outFile = io / "out", errFile = io / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int o = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(o, 1);
        ::dup2(e, 2);
        std::vector<char*> argv;
        std::string tool = SYLVARK_IMPORT_TOOL;
        argv.push_back(tool.data());
        // execv takes non-const pointers, so the arguments are copied; the copies must stay alive
        // until the call, and the list must end in a null pointer.
        std::vector<std::string> copies(args);
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(tool.c_str(), argv.data());
        ::_exit(127);
    }
    RunResult r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit status and is reported as -1. The files are read only
    // after the wait, when the output is complete.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outFile);
    r.err = readFile(errFile);
    return r;
}

std::filesystem::path fixture(const std::string& name) { return std::filesystem::path(SYLVARK_TEST_FIXTURES) / name; }
std::filesystem::path committedExcels() { return eng::Paths::contentDir() / "Games/Sylvark/Excels"; }
std::filesystem::path committedAssets() { return eng::Paths::contentDir() / "Sylvark/DataAssets"; }

} // namespace sylvark_test
