// The table of tests/layers.txt, read by the layout tests (includes and calls) and by the
// dialog-catalogue test (which folders hold sources).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace layout {

struct Layers {
  std::map<std::string, std::set<std::string>> allowed;  // folder -> folders it may include
  std::vector<std::string> folders;                      // the folders with a rule, in file order
  std::set<std::string> qt;
  std::set<std::string> unchecked;
  std::set<std::pair<std::string, std::string>> exceptions;  // (file, header)
  std::vector<std::string> problems;

  // True when a file of `from` may use `to`: its own folder, or one its rule names.
  bool Allows(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    auto rule = allowed.find(from);
    return rule != allowed.end() && rule->second.count(to) != 0;
  }
};

inline Layers ReadLayers(const std::filesystem::path& file) {
  Layers layers;
  std::ifstream in(file);
  if (!in) {
    layers.problems.push_back("cannot read " + file.string());
    return layers;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
      if (line.find_first_not_of(" \t\r") != std::string::npos)
        layers.problems.push_back("layers.txt line " + std::to_string(number) + ": no ':'");
      continue;
    }
    const std::string key = line.substr(0, colon);
    std::istringstream rest(line.substr(colon + 1));
    std::vector<std::string> words;
    for (std::string w; rest >> w;) words.push_back(w);
    if (key == "qt") {
      layers.qt.insert(words.begin(), words.end());
    } else if (key == "unchecked") {
      layers.unchecked.insert(words.begin(), words.end());
    } else if (key == "exception") {
      if (words.size() != 2) layers.problems.push_back("layers.txt line " + std::to_string(number) + ": FILE HEADER");
      else layers.exceptions.insert({words[0], words[1]});
    } else {
      if (!layers.allowed.count(key)) layers.folders.push_back(key);
      layers.allowed[key].insert(words.begin(), words.end());
    }
  }
  return layers;
}

}  // namespace layout
