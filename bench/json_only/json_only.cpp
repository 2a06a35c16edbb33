// The baseline of a cold start: a program that only parses every JSON file of the content
// folder into nlohmann's DOM, and exits.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fd_json_only CONTENT_DIR\n";
        return 2;
    }
    std::size_t values = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) return 1;
        values += doc.size();
    }
    return values > 0 ? 0 : 1;
}
