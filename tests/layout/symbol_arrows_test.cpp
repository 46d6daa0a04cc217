// The calls keep to the layers too. The include test cannot see a call through a method declared
// in a low folder and defined in a higher one (a SurfMap method of a subsystem, a list the shell
// defines): here every object of the logic library is read with nm, and each symbol it needs that
// an object of another folder defines is an arrow between the two folders, allowed only where
// tests/layers.txt allows the include.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/layers_table.h"

namespace fs = std::filesystem;

namespace {

struct Object {
  std::string source;  // the source file, from the source folder ("core/select_ops.cpp")
  std::string folder;  // its first folder ("core")
  std::set<std::string> defined;
  std::set<std::string> undefined;
};

std::string Demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

// The arrows that run against the table: one line per call, naming both objects and the symbol.
// A symbol counts as reachable when any object of an allowed folder defines it (a weak definition
// of an inline function or a template in the caller's own folder is enough for the linker).
std::vector<std::string> WrongArrows(const std::vector<Object>& objects, const layout::Layers& layers) {
  std::map<std::string, std::vector<const Object*>> definers;
  for (const Object& o : objects)
    for (const std::string& s : o.defined) definers[s].push_back(&o);
  std::vector<std::string> wrong;
  for (const Object& o : objects)
    for (const std::string& s : o.undefined) {
      auto it = definers.find(s);
      if (it == definers.end()) continue;  // from outside the library (the C++ runtime, libpng, ...)
      bool reachable = false;
      for (const Object* d : it->second) reachable = reachable || layers.Allows(o.folder, d->folder);
      if (reachable) continue;
      const Object* d = it->second.front();
      wrong.push_back(o.source + " calls " + Demangled(s) + ", defined in " + d->source + " (" + o.folder +
                      "/ may not use " + d->folder + "/)");
    }
  return wrong;
}

// nm -P -g: "name type [value size]" for every external symbol; U is needed, w and v are weak
// references that may stay unresolved, every other type a definition.
bool ReadSymbols(const std::string& nm, Object& object, const std::string& path, std::string& error) {
  const std::string command = "'" + nm + "' -P -g '" + path + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    error = "cannot run " + command;
    return false;
  }
  std::string output;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) {
    error = command + " failed:\n" + output;
    return false;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string name, type;
    if (!(words >> name >> type) || type.size() != 1) continue;
    if (type == "U") object.undefined.insert(name);
    else if (type != "w" && type != "v") object.defined.insert(name);
  }
  return true;
}

// The library's objects from the list the build writes, each with the folder of its source.
std::vector<Object> ReadObjects(const fs::path& list, std::vector<std::string>& problems) {
  std::vector<Object> objects;
  std::ifstream in(list);
  if (!in) {
    problems.push_back("cannot read the object list " + list.string());
    return objects;
  }
  const std::string marker = "/ferrow_core.dir/";
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    const std::string path = fs::path(line).lexically_normal().generic_string();
    const auto at = path.find(marker);
    if (at == std::string::npos || path.size() < 2 || path.compare(path.size() - 2, 2, ".o") != 0) {
      problems.push_back("not an object of the library: " + path);
      continue;
    }
    Object o;
    o.source = path.substr(at + marker.size(), path.size() - 2 - at - marker.size());
    o.folder = o.source.substr(0, o.source.find('/'));
    if (!fs::exists(fs::path(FERROW_SOURCE_DIR) / o.source)) {
      problems.push_back("no source " + o.source + " for " + path);
      continue;
    }
    std::string error;
    if (!ReadSymbols(FERROW_NM, o, path, error)) problems.push_back(error);
    objects.push_back(std::move(o));
  }
  return objects;
}

layout::Layers TableFor(const std::vector<std::string>& lines) {
  const fs::path file = fs::temp_directory_path() / ("ferrow_layers_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(file);
    for (const auto& l : lines) out << l << "\n";
  }
  layout::Layers layers = layout::ReadLayers(file);
  fs::remove(file);
  return layers;
}

TEST(SymbolArrows, EveryCallOfTheLibraryRunsAlongAnAllowedArrow) {
  const layout::Layers layers = layout::ReadLayers(fs::path(FERROW_SOURCE_DIR) / "tests" / "layers.txt");
  for (const auto& p : layers.problems) ADD_FAILURE() << p;
  std::vector<std::string> problems;
  const std::vector<Object> objects = ReadObjects(FERROW_CORE_OBJECTS, problems);
  for (const auto& p : problems) ADD_FAILURE() << p;
  std::set<std::string> folders;
  for (const Object& o : objects) {
    folders.insert(o.folder);
    if (!layers.allowed.count(o.folder)) ADD_FAILURE() << o.source << ": folder " << o.folder << "/ has no line in tests/layers.txt";
  }
  // The list is the library's: at least the bottom layers and the shell are in it.
  for (const char* f : {"platform", "core", "shell"}) EXPECT_TRUE(folders.count(f)) << "no object of " << f << "/ read";
  for (const auto& w : WrongArrows(objects, layers)) ADD_FAILURE() << w;
}

// The arrow logic on made-up objects: a call up is caught with both objects and the symbol named,
// a call down or within a folder passes, and so does a symbol the caller's own folder also
// defines (an inline function emitted in both).
TEST(SymbolArrows, FindsACallUpThroughAMethodDeclaredBelow) {
  const layout::Layers layers = TableFor({"generate: core platform", "core: platform", "platform:"});
  ASSERT_TRUE(layers.problems.empty());
  const std::string fill = "_ZN7SurfMap10FillBasinsEif";  // SurfMap::FillBasins(int, float)
  const std::string normal = "_ZNK7SurfMap9GetNormalEiiPff";
  const std::string inlineHelper = "_ZN4core10UnitNormalEfffPf";
  std::vector<Object> objects = {
      {"core/select_ops.cpp", "core", {}, {fill, inlineHelper, "png_create_read_struct"}},
      {"core/surf_map.cpp", "core", {normal, inlineHelper}, {"_ZN8platform7GetHostEv"}},
      {"generate/basin_fill.cpp", "generate", {fill, inlineHelper}, {normal}},
      {"platform/host.cpp", "platform", {"_ZN8platform7GetHostEv"}, {}},
  };
  const std::vector<std::string> wrong = WrongArrows(objects, layers);
  ASSERT_EQ(wrong.size(), 1u);
  EXPECT_EQ(wrong[0],
            "core/select_ops.cpp calls SurfMap::FillBasins(int, float), defined in generate/basin_fill.cpp "
            "(core/ may not use generate/)");
}

}  // namespace
