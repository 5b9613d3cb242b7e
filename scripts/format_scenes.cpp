// Puts the game's data files in the scene form (scene_form.h): vectors and colours on one line, a
// node's header on one line, every number kept as written.
//
//   format-scenes PATH...           rewrites each file in place (a folder: every .json file below it)
//   format-scenes --check PATH...   changes nothing; names each file not in the form
//
// Exit status: 0 when every file is (now) in the form, 1 when a file is out of form, unreadable or
// not JSON, 2 on a wrong command line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "scene_form.h"

namespace {

namespace fs = std::filesystem;

// The files a path stands for: itself, or every .json file below a folder, in name order.
std::vector<fs::path> FilesOf(const fs::path& path) {
    if (!fs::is_directory(path)) return {path};
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args.front() == "--check";
    if (check) args.erase(args.begin());
    if (args.empty()) {
        std::cerr << "usage: format-scenes [--check] FILE|FOLDER...\n";
        return 2;
    }

    int status = 0;
    for (const std::string& arg : args) {
        for (const fs::path& file : FilesOf(arg)) {
            std::string text;
            if (!ReadFile(file, text)) {
                std::cerr << file.string() << ": cannot read\n";
                status = 1;
                continue;
            }
            std::string why;
            const std::optional<std::string> formed = sceneform::FormatSceneText(text, &why);
            if (!formed) {
                std::cerr << file.string() << ": not JSON (" << why << ")\n";
                status = 1;
                continue;
            }
            if (*formed == text) continue;
            if (check) {
                std::cerr << file.string() << ": not in the scene form (format-scenes " << file.string()
                          << " rewrites it)\n";
                status = 1;
                continue;
            }
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << *formed;
            if (!out) {
                std::cerr << file.string() << ": cannot write\n";
                status = 1;
            }
        }
    }
    return status;
}
