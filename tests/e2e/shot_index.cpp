/*
 * Gathers a folder's PNG files with their write times, sorts the pairs and prints them as a static
 * HTML page of linked figures. The links are bare file names, so the page has to stay beside its
 * pictures.
 */
#include "tests/e2e/shot_index.h"

#include "graph/FormText.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace veltrino::e2e {

void writeShotIndex(const std::filesystem::path& folder, const std::string& title) {
    std::vector<std::pair<std::filesystem::file_time_type, std::string>> shots;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The extension is compared case-sensitively: a name ending in .PNG is left out.
        if (entry.is_regular_file() && entry.path().extension() == ".png")
            shots.emplace_back(entry.last_write_time(), entry.path().filename().string());
    }
    std::sort(shots.begin(), shots.end());
    std::ofstream page(folder / "index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << graph::htmlEscape(title)
         << "</title>\n<style>body{font-family:sans-serif;background:#222;color:#eee}"
            "figure{display:inline-block;margin:12px;vertical-align:top}"
            "img{width:360px;border:1px solid #555}figcaption{text-align:center}</style></head>\n<body><h1>"
         << graph::htmlEscape(title) << "</h1>\n";
    for (const auto& [written, name] : shots) {
        // The filter above let in only names ending in .png, so cutting four characters for the
        // caption cannot underflow: "p1.png" is captioned "p1".
        const std::string shown = graph::htmlEscape(name);
        page << "<figure><a href=\"" << shown << "\"><img src=\"" << shown << "\" alt=\"" << shown
             << "\"></a><figcaption>" << graph::htmlEscape(name.substr(0, name.size() - 4))
             << "</figcaption></figure>\n";
    }
    page << "</body></html>\n";
    // A failed open puts the stream in an error state that later writes keep, so one check here
    // covers it.
    if (!page) throw std::runtime_error("cannot write " + (folder / "index.html").string());
}

}  // namespace veltrino::e2e
